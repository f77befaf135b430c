// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The desktop's own file chooser, apart from the dialogs the views can show themselves. Never waits for it.
class FileChooser
{
public:
    using ChosenHandler = std::function<void(const std::optional<QString>& path)>;

    virtual ~FileChooser() = default;
    // As DesktopShell::chooseSaveFile.
    virtual bool chooseSaveFile(const QString& title, const QString& suggestedName, ChosenHandler chosen) = 0;
};

// The chooser of this platform, or nothing where the views' own dialog is the desktop's chooser already.
std::unique_ptr<FileChooser> createFileChooser();
