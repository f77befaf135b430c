// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

// A session of the program's own, set up before Qt reads anything of the environment: a fresh home and data
// folder, no system bus and no sound server of the machine's, and the offscreen platform with two monitors
// side by side, so what the program does touches nothing of the developer's desktop.
class PrivateSession
{
public:
    static constexpr int monitorWidth = 1920;
    static constexpr int monitorHeight = 1080;

    PrivateSession();

    bool isValid() const { return m_root.isValid(); }

private:
    QString path(const char* relative) const;

    QTemporaryDir m_root;
};
