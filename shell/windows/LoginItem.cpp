// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/LoginItem.h"

#include "base/AppIdentity.h"
#include "shell/windows/RegistryValue.h"

#include <string_view>

namespace {

// Starts the program at login through a value in the current user's Run key that holds the quoted
// path of the executable. Checking, adding and removing build the value's name in the same way, so
// they all act on one entry.
constexpr auto runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring valueName()
{
    // Each char is widened on its own, which is right for ASCII names only.
    const std::string_view name = AppIdentity::productName;
    return {name.begin(), name.end()};
}

// Quoted, so a path with spaces is one program and not a program with arguments.
std::wstring command(const std::filesystem::path& executable)
{
    return L"\"" + executable.wstring() + L"\"";
}

} // namespace

LoginItem::LoginItem(std::filesystem::path executable) : m_executable(std::move(executable)) {}

bool LoginItem::isRegistered() const
{
    // An entry for another path counts as not registered, and so does a missing one: an empty
    // optional equals no string.
    return RegistryValue::readString(runKey, valueName().c_str()) == command(m_executable);
}

bool LoginItem::add()
{
    return RegistryValue::writeString(runKey, valueName().c_str(), command(m_executable));
}

bool LoginItem::remove()
{
    return RegistryValue::remove(runKey, valueName().c_str());
}
