// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

// What the desktop's file chooser answered. A chooser that failed (its portal without a back end, say) leaves the
// choice to the views' own dialog; a cancel is the user's answer.
struct SaveFileAnswer
{
    enum class Outcome { Picked, Cancelled, Failed };

    Outcome outcome = Outcome::Cancelled;
    // The local file picked.
    QString path;

    bool operator==(const SaveFileAnswer&) const = default;
};

// The desktop's own file chooser, apart from the dialogs the views can show themselves. Never waits for it.
class FileChooser
{
public:
    using ChosenHandler = std::function<void(const SaveFileAnswer& answer)>;

    virtual ~FileChooser() = default;
    // As DesktopShell::chooseSaveFile.
    virtual bool chooseSaveFile(const QString& title, const QString& suggestedName, ChosenHandler chosen) = 0;
};

// The chooser of this platform, or nothing where the views' own dialog is the desktop's chooser already.
std::unique_ptr<FileChooser> createFileChooser();
