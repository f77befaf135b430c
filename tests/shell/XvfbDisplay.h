// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScopedVariable.h"

#include <QProcess>

#include <optional>

// An X server of the test's own on a free display; DISPLAY names it until the fixture ends.
class XvfbDisplay
{
public:
    XvfbDisplay();
    ~XvfbDisplay();

    bool isRunning() const { return !m_display.isEmpty(); }
    // Runs an X client such as xdotool against this display; true when it succeeded.
    bool run(const QString& program, const QStringList& arguments) const;

private:
    QProcess m_server;
    QByteArray m_display;
    std::optional<ScopedVariable> m_displayVariable;
};
