// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>

// The desktop's own light or dark setting, kept at hand so that reading it never waits on the desktop.
// Free of Qt, because the Windows implementation is plain Win32.
class AppearancePreference
{
public:
    virtual ~AppearancePreference() = default;
    // The setting as last heard; nothing while the desktop has not said, or when it does not say.
    virtual std::optional<bool> prefersDark() const = 0;
};

// Starts following the desktop's setting. Where it has to be asked for, `onFirstAnswer` runs once, on this
// thread, when the desktop first tells it; where it can be read at once, never.
std::unique_ptr<AppearancePreference> followDesktopAppearance(std::function<void()> onFirstAnswer);
