// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// Values under HKEY_CURRENT_USER. Failures other than a missing value are logged.
namespace RegistryValue {
std::optional<std::wstring> readString(const wchar_t* key, const wchar_t* name);
std::optional<unsigned long> readNumber(const wchar_t* key, const wchar_t* name);
bool writeString(const wchar_t* key, const wchar_t* name, const std::wstring& value);
bool remove(const wchar_t* key, const wchar_t* name);
} // namespace RegistryValue
