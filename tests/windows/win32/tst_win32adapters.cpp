// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 adapters as they run: the login item, the idle time, the app theme and the notice's own icon. Meant for
// a throw-away Wine prefix: it writes under the user's Run and theme keys.
#include "RecordedPlatformLog.h"
#include "TestRunner.h"
#include "shell/AppearancePreference.h"
#include "shell/IdleArithmetic.h"
#include "shell/LoginItem.h"
#include "shell/windows/BalloonNotice.h"
#include "shell/windows/LastInputIdleTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

// Runs the adapters against the real registry, tick count and notification area, and reads the
// outcome back from there as well as from the adapters. The warnings list is shared by the whole
// program, so a case that checks it clears it first. The registry cases put their values in place,
// check them and delete them again, which lets the next row start from nothing.
constexpr auto runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr auto themeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr auto themeValue = L"AppsUseLightTheme";

// Read straight from the registry, not through the code under test.
std::optional<std::wstring> runValue()
{
    wchar_t value[1024];
    // RegGetValueW takes this size in bytes, not characters, and ends the text with a null. A
    // value of another type than REG_SZ is refused and so reads as absent.
    DWORD bytes = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, runKey, L"Restova", RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

// A key that cannot be opened counts as holding no values.
DWORD runValueCount()
{
    HKEY key = nullptr;
    DWORD count = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(key);
    }
    return count;
}

void loginItemRegistersTheQuotedExecutable()
{
    struct Executable
    {
        const char* row;
        const wchar_t* path;
    };
    const Executable executables[] = {
        {"plain", L"C:\\Restova\\restova.exe"},
        {"spaces", L"C:\\Program Files\\Restova\\restova.exe"},
        {"beyond ASCII", L"C:\\Users\\Zoë Ångström\\Программы\\レストバ\\restova.exe"},
    };
    for (const Executable& executable : executables) {
        const TestRunner::Row row(executable.row);
        RecordedPlatformLog::clear();
        LoginItem item{std::filesystem::path(executable.path)};
        // Has another path, to show that isRegistered() asks for its own path and not just for any
        // value being there.
        const LoginItem other{std::filesystem::path(L"C:\\Elsewhere\\restova.exe")};
        // Holds only if no Restova value was there before the first row, and if each row removed
        // its own.
        CHECK(!item.isRegistered());

        CHECK(item.add());
        // Without the quotes, a path such as C:\Program Files\Restova\restova.exe could be cut at
        // the space when Windows starts it.
        const std::wstring quoted = L"\"" + std::wstring(executable.path) + L"\"";
        CHECK_EQUAL(runValue().value_or(L"(none)"), quoted);
        CHECK(item.isRegistered());
        CHECK(!other.isRegistered());

        // Once more: still the one value, unchanged.
        const DWORD values = runValueCount();
        CHECK(item.add());
        // The count would show a second value added under another name, which runValue() cannot
        // see.
        CHECK_EQUAL(runValueCount(), values);
        CHECK_EQUAL(runValue().value_or(L"(none)"), quoted);

        CHECK(item.remove());
        CHECK(!runValue().has_value());
        CHECK(!item.isRegistered());
        // Removing what is not there is no failure.
        CHECK(item.remove());
        CHECK(RecordedPlatformLog::warnings().empty());
    }
}

void idleTimeAcrossTheTickCountWrap()
{
    struct Ticks
    {
        const char* row;
        std::uint32_t earlier;
        std::uint32_t later;
        std::uint32_t elapsed;
    };
    // The count is 32 bits wide and starts again at 0. From 0xFFFFFFF0 it takes 0x10 ticks to
    // reach 0 and 0x10 more to reach the later count, so 0x20 in all.
    const Ticks table[] = {
        {"within the count", 1'000, 1'500, 500},
        {"no time", 42, 42, 0},
        {"across the wrap", 0xFFFF'FFF0u, 0x10, 0x20},
        {"from the last tick", 0xFFFF'FFFFu, 0, 1},
        {"the longest span", 0, 0xFFFF'FFFFu, 0xFFFF'FFFFu},
    };
    for (const Ticks& ticks : table) {
        const TestRunner::Row row(ticks.row);
        CHECK_EQUAL(ticksElapsed(ticks.earlier, ticks.later), ticks.elapsed);
    }
}

void idleTimeAnswersAtOnce()
{
    RecordedPlatformLog::clear();
    LastInputIdleTime source;
    bool answered = false;
    std::optional<std::uint32_t> idle;
    // The callback writes to locals by reference, so it must not run after this case returns. The
    // check right after asks for more: that it ran within the call.
    source.queryIdleMs([&](std::optional<std::uint32_t> idleMs) {
        answered = true;
        idle = idleMs;
    });
    CHECK(answered);
    CHECK(idle.has_value());
    // Never longer than the session has been up.
    CHECK(idle.value_or(UINT32_MAX) <= GetTickCount());
    CHECK(RecordedPlatformLog::warnings().empty());
}

void appThemeFromTheRegistry()
{
    enum class Stored { Absent, Number, Text };
    struct Theme
    {
        const char* row;
        Stored stored;
        DWORD number;
        std::optional<bool> prefersDark;
        bool logged;
    };
    // Only 0 means dark. An absent value gives no preference and no warning, while one of the
    // wrong type gives no preference and is logged.
    const Theme table[] = {
        {"dark", Stored::Number, 0, true, false},
        {"light", Stored::Number, 1, false, false},
        {"any other number is light", Stored::Number, 2, false, false},
        {"absent", Stored::Absent, 0, std::nullopt, false},
        {"a text in its place", Stored::Text, 0, std::nullopt, true},
    };
    for (const Theme& theme : table) {
        const TestRunner::Row row(theme.row);
        RecordedPlatformLog::clear();
        // Clears what the row before stored, so that the Absent row finds nothing. The result is
        // ignored, as there may be no value to delete.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, themeKey, themeValue);
        if (theme.stored == Stored::Number)
            RegSetKeyValueW(HKEY_CURRENT_USER, themeKey, themeValue, REG_DWORD, &theme.number, sizeof(theme.number));
        // The size is in bytes and includes the terminator: two wide characters for "0".
        if (theme.stored == Stored::Text)
            RegSetKeyValueW(HKEY_CURRENT_USER, themeKey, themeValue, REG_SZ, L"0", 2 * sizeof(wchar_t));

        // Reading the preference must not call back, so the callback itself counts as a failed
        // check.
        const auto appearance = followDesktopAppearance([] { TestRunner::fail(__FILE__, __LINE__, "asked back"); });
        const std::optional<bool> prefersDark = appearance->prefersDark();
        // Presence is compared apart from the value, because CHECK_EQUAL prints both sides and an
        // optional cannot be streamed.
        CHECK_EQUAL(prefersDark.has_value(), theme.prefersDark.has_value());
        if (prefersDark && theme.prefersDark)
            CHECK_EQUAL(*prefersDark, *theme.prefersDark);
        // Compares both ways: a missing warning fails the row, and so does an unexpected one.
        CHECK_EQUAL(RecordedPlatformLog::mentions("AppsUseLightTheme"), theme.logged);
    }
    RegDeleteKeyValueW(HKEY_CURRENT_USER, themeKey, themeValue);
}

// Asked of the notification area itself: a change to an icon it no longer holds fails.
bool notificationAreaHolds(HWND window)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    // The window and this number together name the icon, so it has to be the number BalloonNotice
    // adds its icon under.
    data.uID = 1;
    // The tip text is left empty by the zeroed data, so asking also blanks the icon's tooltip.
    data.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &data);
}

// Timers and posted messages reach a window only while its thread takes them from the queue, so a
// plain Sleep would hold them back. ticksElapsed() keeps the wait right even if the tick count
// wraps during it.
void runMessagesFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    MSG message;
    while (ticksElapsed(start, GetTickCount()) < ms) {
        // A null window takes the messages of every window on this thread.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
}

void noticeIconStaysUntilItsBalloonHasGone()
{
    struct Event
    {
        const char* row;
        UINT event;
        bool stays;
    };
    const Event table[] = {
        {"timed out", NIN_BALLOONTIMEOUT, false}, {"clicked", NIN_BALLOONUSERCLICK, false},
        {"hidden", NIN_BALLOONHIDE, false},       {"just shown", NIN_BALLOONSHOW, true},
        {"pointed at", WM_MOUSEMOVE, true},
    };
    // A shared system icon, which must not be destroyed.
    const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    for (const Event& event : table) {
        const TestRunner::Row row(event.row);
        RecordedPlatformLog::clear();
        // Each row has its own notice, gone before the next row begins, so an icon that stayed
        // cannot affect later rows.
        BalloonNotice notice(icon);
        CHECK(notice.show(L"Eye Rest in 2 minutes", L"Look away from the screen"));
        CHECK(notice.isShowing());
        CHECK(notificationAreaHolds(notice.window()));
        // Plays the part of the notification area: the event goes in the low word and the icon's
        // number in the high word. SendMessageW returns only once the window has handled it, so
        // the checks can follow directly.
        SendMessageW(notice.window(), BalloonNotice::callbackMessage, 0, MAKELPARAM(event.event, 1));
        CHECK_EQUAL(notice.isShowing(), event.stays);
        CHECK_EQUAL(notificationAreaHolds(notice.window()), event.stays);
        CHECK(RecordedPlatformLog::warnings().empty());
    }
}

void noticeIconAcrossNotices()
{
    const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    {
        const TestRunner::Row row("a second notice while one shows");
        BalloonNotice notice(icon);
        CHECK(notice.show(L"Eye Rest in 2 minutes", L"Look away from the screen"));
        // A thousand characters are more than the 256 that a notification's text field holds, so
        // this also shows that overlong text does not make show() fail.
        CHECK(notice.show(L"Water Break in 2 minutes", std::wstring(1000, L'x')));
        // One event has to be enough to take the icon away, although show() ran twice.
        SendMessageW(notice.window(), BalloonNotice::callbackMessage, 0, MAKELPARAM(NIN_BALLOONTIMEOUT, 1));
        CHECK(!notice.isShowing());
        CHECK(!notificationAreaHolds(notice.window()));
        // And again after it went.
        CHECK(notice.show(L"Stretch Break in 2 minutes", L"Stand up"));
        CHECK(notificationAreaHolds(notice.window()));
    }
    {
        const TestRunner::Row row("never told");
        // No event is sent here. With 100 given to the notice, its icon has to be gone after 400
        // ms of running messages.
        BalloonNotice notice(icon, 100);
        CHECK(notice.show(L"Eye Rest in 2 minutes", L"Look away from the screen"));
        runMessagesFor(400);
        CHECK(!notice.isShowing());
        CHECK(!notificationAreaHolds(notice.window()));
    }
    {
        const TestRunner::Row row("ended while showing");
        HWND window = nullptr;
        {
            BalloonNotice notice(icon);
            CHECK(notice.show(L"Eye Rest in 2 minutes", L"Look away from the screen"));
            // The handle is copied out while the notice lives, since it is needed once the notice
            // has been destroyed.
            window = notice.window();
        }
        CHECK(!notificationAreaHolds(window));
    }
}

} // namespace

int main()
{
    return TestRunner::run({
        {"loginItemRegistersTheQuotedExecutable", loginItemRegistersTheQuotedExecutable},
        {"idleTimeAcrossTheTickCountWrap", idleTimeAcrossTheTickCountWrap},
        {"idleTimeAnswersAtOnce", idleTimeAnswersAtOnce},
        {"appThemeFromTheRegistry", appThemeFromTheRegistry},
        {"noticeIconStaysUntilItsBalloonHasGone", noticeIconStaysUntilItsBalloonHasGone},
        {"noticeIconAcrossNotices", noticeIconAcrossNotices},
    });
}
