// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateSession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One screen entry in the form that Qt's offscreen platform reads from its configuration file.
QJsonObject monitor(const QString& name, int x)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("x"), x},
            {QStringLiteral("y"), 0},
            {QStringLiteral("width"), PrivateSession::monitorWidth},
            {QStringLiteral("height"), PrivateSession::monitorHeight},
            {QStringLiteral("logicalDpi"), 96},
            {QStringLiteral("logicalBaseDpi"), 96},
            {QStringLiteral("dpr"), 1}};
}

void setVariable(const char* name, const QString& value)
{
    // Paths go into the environment in the encoding used for file names.
    qputenv(name, QFile::encodeName(value));
}

} // namespace

PrivateSession::PrivateSession()
{
    // Without a temporary folder the environment stays as it was, so the caller has to check
    // isValid() before starting anything.
    if (!m_root.isValid())
        return;
    const QDir root(m_root.path());
    for (const char* folder : {"home/.local/share", "home/.config", "home/.cache", "runtime"})
        root.mkpath(QString::fromLatin1(folder));
    // The XDG base directory rules ask for a runtime folder that its owner alone can enter.
    QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    setVariable("HOME", path("home"));
    setVariable("XDG_DATA_HOME", path("home/.local/share"));
    setVariable("XDG_CONFIG_HOME", path("home/.config"));
    setVariable("XDG_CACHE_HOME", path("home/.cache"));
    setVariable("XDG_RUNTIME_DIR", path("runtime"));
    // Neither the machine's logind (which would lock and wake the program with the developer's screen) nor a
    // sound server it would start on demand: both fail at once, as on a desktop that has none.
    setVariable("DBUS_SYSTEM_BUS_ADDRESS", QStringLiteral("unix:path=") + path("no-system-bus"));
    // Nothing in this constructor creates a socket at this path, so a connection to it finds no
    // server.
    setVariable("PULSE_SERVER", QStringLiteral("unix:") + path("runtime/no-sound-server"));
    // Left in place, these could lead the program to the developer's real display or make it act
    // on the type of the real session.
    for (const char* inherited : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"})
        qunsetenv(inherited);

    QFile platform(path("monitors.json"));
    if (platform.open(QIODevice::WriteOnly)) {
        // The right monitor starts at x 1920, exactly where the left one ends, so the two touch
        // without gap or overlap.
        const QJsonObject configuration{
            {QStringLiteral("screens"),
             QJsonArray{monitor(QStringLiteral("LEFT"), 0), monitor(QStringLiteral("RIGHT"), monitorWidth)}}};
        platform.write(QJsonDocument(configuration).toJson());
    }
    // Qt picks its platform when the application object is made, so the session has to be
    // constructed before that.
    setVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=") + platform.fileName());
}

QString PrivateSession::path(const char* relative) const
{
    return QDir(m_root.path()).filePath(QString::fromLatin1(relative));
}
