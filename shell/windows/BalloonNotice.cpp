// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/windows/BalloonNotice.h"

#include "base/AppIdentity.h"
#include "shell/PlatformLog.h"

#include <algorithm>

namespace {

constexpr auto windowClass = L"RestovaBalloonNotice";
constexpr UINT iconId = 1;
constexpr UINT_PTR shownAtMostTimer = 1;

// The notification area's fields are fixed arrays: longer texts are cut, never spilled.
template <std::size_t Size> void copyInto(wchar_t (&field)[Size], const std::wstring& text)
{
    // One place is kept for the ending NUL: a field of 64 takes 63 characters, so a text of 70
    // loses its last 7.
    const std::size_t length = std::min(text.size(), Size - 1);
    std::copy_n(text.c_str(), length, field);
    field[length] = L'\0';
}

std::wstring productName()
{
    const std::string name = AppIdentity::productName;
    // Widens byte by byte, which holds for a plain ASCII name only.
    return {name.begin(), name.end()};
}

bool registerWindowClass(WNDPROC procedure)
{
    WNDCLASSEXW description{};
    description.cbSize = sizeof(description);
    description.lpfnWndProc = procedure;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = windowClass;
    // The class stays registered for the whole process, so a second notice finds it there, and
    // that counts as success.
    return RegisterClassExW(&description) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

BalloonNotice::BalloonNotice(HICON icon, UINT shownAtMostMs) : m_icon(icon), m_shownAtMostMs(shownAtMostMs)
{
    // On failure m_window stays null, and show then returns false each time.
    if (!registerWindowClass(&BalloonNotice::windowProcedure)) {
        logPlatformWarning("Registering the notice window's class failed with error " + std::to_string(GetLastError()));
        return;
    }
    // A message-only window: it is never shown and only hears the notification area.
    m_window =
        CreateWindowExW(0, windowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
    if (!m_window)
        logPlatformWarning("Creating the notice window failed with error " + std::to_string(GetLastError()));
}

BalloonNotice::~BalloonNotice()
{
    // Before the window goes, as the icon and the timer are both addressed through its handle.
    remove();
    if (m_window)
        DestroyWindow(m_window);
}

bool BalloonNotice::show(const std::wstring& title, const std::wstring& body)
{
    if (!m_window)
        return false;
    NOTIFYICONDATAW data = iconData();
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
    data.uCallbackMessage = callbackMessage;
    data.hIcon = m_icon;
    copyInto(data.szTip, productName());
    copyInto(data.szInfoTitle, title);
    copyInto(data.szInfo, body);
    data.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON;
    data.hBalloonIcon = m_icon;

    // The icon is added once and then modified, until remove takes it away and the next notice
    // adds it anew.
    if (m_added) {
        if (!Shell_NotifyIconW(NIM_MODIFY, &data)) {
            logPlatformWarning("Showing a notice on the notice icon failed");
            return false;
        }
    } else {
        if (!Shell_NotifyIconW(NIM_ADD, &data)) {
            logPlatformWarning("The notification area took no notice icon");
            return false;
        }
        // Set only once the icon is really there, since remove relies on it.
        m_added = true;
        // Events then say which balloon event happened in the low word of lParam.
        data.uVersion = NOTIFYICON_VERSION_4;
        // Must follow the adding, because the version is set on an existing icon.
        Shell_NotifyIconW(NIM_SETVERSION, &data);
    }
    // Setting a timer with the same id replaces the running one, so a further notice gets its full
    // time.
    SetTimer(m_window, shownAtMostTimer, m_shownAtMostMs, nullptr);
    return true;
}

LRESULT CALLBACK BalloonNotice::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer given to CreateWindowExW is stored here; messages arriving before it find null
    // and take the default handling.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* notice = reinterpret_cast<BalloonNotice*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (notice && message == callbackMessage) {
        notice->handleIconEvent(LOWORD(lParam));
        return 0;
    }
    // A window timer repeats, but remove kills it, so it fires once per notice.
    if (notice && message == WM_TIMER && wParam == shownAtMostTimer) {
        notice->remove();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void BalloonNotice::handleIconEvent(UINT event)
{
    switch (event) {
    // However the balloon ends, by timeout, click or hiding, the icon goes with it.
    case NIN_BALLOONTIMEOUT:
    case NIN_BALLOONUSERCLICK:
    case NIN_BALLOONHIDE:
        remove();
        break;
    default:
        break;
    }
}

// Window and id together name the icon, so adding, changing and deleting must all start from these
// same fields.
NOTIFYICONDATAW BalloonNotice::iconData() const
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_window;
    data.uID = iconId;
    return data;
}

void BalloonNotice::remove()
{
    // Several endings may come for one notice, such as the timer and a balloon event; only the
    // first does anything.
    if (!m_added)
        return;
    KillTimer(m_window, shownAtMostTimer);
    NOTIFYICONDATAW data = iconData();
    Shell_NotifyIconW(NIM_DELETE, &data);
    m_added = false;
}
