// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScopedVariable.h"

#include <QTemporaryDir>

// Points WAYLAND_DISPLAY at a socket nobody serves, so that no compositor of the desktop the tests run on can
// answer in place of a fake, or of none.
class NoCompositor
{
public:
    NoCompositor() : m_variable("WAYLAND_DISPLAY", m_directory.filePath(QStringLiteral("nobody")).toLocal8Bit()) {}

private:
    QTemporaryDir m_directory;
    ScopedVariable m_variable;
};
