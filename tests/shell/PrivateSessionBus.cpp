// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateSessionBus.h"

#include <QFile>

#include <cstdio>

namespace {

// No <servicedir>: a name nobody owns stays unowned instead of starting a program.
constexpr char configuration[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

// Starts a dbus-daemon from a configuration written to a temporary folder, reads the address it
// prints and puts that in DBUS_SESSION_BUS_ADDRESS, so later session bus connections of this
// process go there. If writing or starting fails, the address stays empty and the variable is left
// as it was.
QString PrivateSessionBus::writeConfiguration(const QString& folder)
{
    const QString configPath = folder + QStringLiteral("/session.conf");
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QString::fromLatin1(configuration).arg(folder).toUtf8()) < 0) {
        std::fprintf(stderr, "Could not write %s\n", qPrintable(configPath));
        return {};
    }
    return configPath;
}

PrivateSessionBus::PrivateSessionBus()
{
    const QString configPath = writeConfiguration(m_directory.path());
    if (configPath.isEmpty())
        return;
    // With --nofork the daemon stays this QProcess's own child, so terminate() reaches it.
    // --print-address=1 writes the address to standard output, where the line is read below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForReadyRead(10000)) {
        std::fprintf(stderr, "dbus-daemon did not start: %s\n", qPrintable(m_daemon.errorString()));
        return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    m_addressVariable.emplace("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

PrivateSessionBus::~PrivateSessionBus()
{
    // The old address is put back before the daemon ends, so the variable does not name a dead
    // bus.
    m_addressVariable.reset();
    m_daemon.terminate();
    m_daemon.waitForFinished();
}
