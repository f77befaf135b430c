// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AppearancePreference.h"

#include "shell/windows/RegistryValue.h"

namespace {

// A registry value of the user's own hive: read at every question, fast and always current.
class RegistryAppearance final : public AppearancePreference
{
public:
    std::optional<bool> prefersDark() const override
    {
        const auto appsUseLightTheme = RegistryValue::readNumber(
            L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", L"AppsUseLightTheme");
        if (!appsUseLightTheme)
            return std::nullopt;
        return *appsUseLightTheme == 0;
    }
};

} // namespace

std::unique_ptr<AppearancePreference> followDesktopAppearance(std::function<void()>)
{
    return std::make_unique<RegistryAppearance>();
}
