// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

// The per-user start-at-login entry named after the product, which starts `executable` without arguments.
// Free of Qt, because the Windows implementation is plain Win32. Failures are logged and answered with false.
class LoginItem
{
public:
    explicit LoginItem(std::filesystem::path executable);

    // True only for our own entry that starts this executable.
    bool isRegistered() const;
    bool add();
    bool remove();

private:
    std::filesystem::path m_executable;
};
