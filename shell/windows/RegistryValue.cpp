// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/windows/RegistryValue.h"

#include "shell/PlatformLog.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// Reads, writes and removes registry values of the current user, turning each Windows status into
// an optional or a bool. A missing value is an ordinary answer: reading gives nothing, removing
// succeeds, and neither is logged. Other failures go to logFailure, which uses narrow to put the
// wide key and value names into UTF-8.
std::string narrow(const wchar_t* text)
{
    // With length -1 the size includes the terminating NUL: "Run" gives 4. So 1 means empty text
    // and 0 a failure, and both return an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string result(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

void logFailure(const char* what, const wchar_t* key, const wchar_t* name, LSTATUS status)
{
    logPlatformWarning(std::string(what) + " HKCU\\" + narrow(key) + "\\" + narrow(name) + " failed with error " +
                       std::to_string(status));
}

} // namespace

namespace RegistryValue {

std::optional<std::wstring> readString(const wchar_t* key, const wchar_t* name)
{
    DWORD bytes = 0;
    // Without a buffer this call only asks for the size, in bytes and with room for the
    // terminator.
    LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes);
    if (status == ERROR_SUCCESS) {
        std::wstring value(bytes / sizeof(wchar_t), L'\0');
        status = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value.data(), &bytes);
        if (status == ERROR_SUCCESS) {
            // The second call sets bytes to what it copied. For "abc" that is 8 bytes, so 4
            // characters, and the loop takes off the NUL to leave 3; left in, it would make
            // comparisons with ordinary strings fail.
            value.resize(bytes / sizeof(wchar_t));
            while (!value.empty() && value.back() == L'\0')
                value.pop_back();
            return value;
        }
    }
    // The status is that of whichever call failed. A value that grew between the two calls ends
    // here too, logged and read as nothing.
    if (status != ERROR_FILE_NOT_FOUND)
        logFailure("Reading", key, name, status);
    return std::nullopt;
}

std::optional<unsigned long> readNumber(const wchar_t* key, const wchar_t* name)
{
    DWORD value = 0;
    DWORD bytes = sizeof(value);
    // Only a REG_DWORD is accepted; a value of another type fails, is logged and reads as nothing.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &bytes);
    if (status == ERROR_SUCCESS)
        return value;
    if (status != ERROR_FILE_NOT_FOUND)
        logFailure("Reading", key, name, status);
    return std::nullopt;
}

bool writeString(const wchar_t* key, const wchar_t* name, const std::wstring& value)
{
    // The size of a REG_SZ is in bytes and counts the terminator: "abc" is written as 8 bytes.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, value.c_str(), bytes);
    if (status != ERROR_SUCCESS)
        logFailure("Writing", key, name, status);
    return status == ERROR_SUCCESS;
}

bool remove(const wchar_t* key, const wchar_t* name)
{
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, key, name);
    // What counts is that the value is gone, so one that was never there is a success.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        logFailure("Removing", key, name, status);
        return false;
    }
    return true;
}

} // namespace RegistryValue
