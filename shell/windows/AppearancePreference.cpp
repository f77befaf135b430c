// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AppearancePreference.h"

#include "shell/windows/RegistryValue.h"

std::optional<bool> desktopPrefersDark()
{
    const auto appsUseLightTheme = RegistryValue::readNumber(
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", L"AppsUseLightTheme");
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}
