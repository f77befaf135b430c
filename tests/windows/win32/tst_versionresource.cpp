// SPDX-License-Identifier: GPL-3.0-or-later
// The version resource of restova.exe, linked into this program and read back as Explorer reads it.
#include "TestRunner.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Checks the version strings, the fixed version block and the icon group linked into the running
// program itself. The two version cases load the block from the program's own file through
// ownVersionInfo(), where an empty vector stands for any failure. VerQueryValueW hands back
// pointers into that buffer, so the vector has to outlive what is read from it.
std::vector<unsigned char> ownVersionInfo()
{
    wchar_t path[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, path, MAX_PATH))
        return {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, info.data()))
        return {};
    return info;
}

std::wstring stringValue(std::vector<unsigned char>& info, const std::wstring& name)
{
    void* value = nullptr;
    UINT length = 0;
    // Strings are looked up under this one language and code page key; under any other they would
    // come back as "(none)".
    const std::wstring block = L"\\StringFileInfo\\040904B0\\" + name;
    if (info.empty() || !VerQueryValueW(info.data(), block.c_str(), &value, &length) || length == 0)
        return L"(none)";
    return static_cast<const wchar_t*>(value);
}

void versionStrings()
{
    std::vector<unsigned char> info = ownVersionInfo();
    CHECK(!info.empty());
    struct Expected
    {
        const wchar_t* name;
        std::wstring value;
    };
    // The suffix is joined on at compile time, so RESTOVA_VERSION has to be a string literal:
    // 1.4.2 becomes 1.4.2.0.
    const std::wstring version = RESTOVA_VERSION L".0";
    const Expected table[] = {
        {L"ProductName", L"Restova"}, {L"FileDescription", L"Restova"}, {L"CompanyName", L"The Restova developers"},
        {L"ProductVersion", version}, {L"FileVersion", version},        {L"OriginalFilename", L"restova.exe"},
    };
    for (const Expected& expected : table) {
        const TestRunner::Row row(TestRunner::text(expected.name));
        CHECK_EQUAL(stringValue(info, expected.name), expected.value);
    }
}

void fixedVersion()
{
    std::vector<unsigned char> info = ownVersionInfo();
    void* value = nullptr;
    UINT length = 0;
    CHECK(!info.empty() && VerQueryValueW(info.data(), L"\\", &value, &length));
    // A failed CHECK does not end the case, so this return keeps the code below from reading
    // through a null or short block.
    if (!value || length < sizeof(VS_FIXEDFILEINFO))
        return;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    CHECK_EQUAL(fixed->dwSignature, DWORD(0xFEEF04BD));
    // MAKELONG takes the low word first: version 1.4 gives 0x00010004, the major number in the
    // high word.
    CHECK_EQUAL(fixed->dwFileVersionMS, DWORD(MAKELONG(RESTOVA_VERSION_MINOR, RESTOVA_VERSION_MAJOR)));
    // The patch number fills the high word and the low word is 0, matching the ".0" at the end of
    // the version strings.
    CHECK_EQUAL(fixed->dwFileVersionLS, DWORD(MAKELONG(0, RESTOVA_VERSION_PATCH)));
    CHECK_EQUAL(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    CHECK_EQUAL(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    CHECK_EQUAL(fixed->dwFileType, DWORD(VFT_APP));
}

void iconGroup()
{
    // The group Explorer shows first, and a large icon made from it.
    CHECK(FindResourceW(nullptr, L"IDI_ICON1", RT_GROUP_ICON) != nullptr);
    const auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, 256, 256, 0));
    CHECK(icon != nullptr);
    if (icon)
        DestroyIcon(icon);
}

} // namespace

int main()
{
    return TestRunner::run({
        {"versionStrings", versionStrings},
        {"fixedVersion", fixedVersion},
        {"iconGroup", iconGroup},
    });
}
