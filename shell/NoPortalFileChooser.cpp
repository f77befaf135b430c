// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has no desktop portal, and the views' own dialog opens the system's file chooser there already.
#include "shell/FileChooser.h"

std::unique_ptr<FileChooser> createFileChooser()
{
    return nullptr;
}
