// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/AppServices.h"

#include "model/AppIdentity.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "src/InstanceChannel.h"
#include "src/InterfaceWindow.h"
#include "src/OrderlyExit.h"
#include "store/AppDataDirectory.h"

#include <QDir>

AppServices::AppServices(bool ownsInstanceLock, QObject* parent)
    : QObject(parent),
      m_handOver(ownsInstanceLock ? std::make_unique<HandOverListener>(InstanceChannel::serverName()) : nullptr),
      m_shell(&createInterfaceWindow),
      m_store(QDir(applicationDataDirectory()).filePath(QString::fromLatin1(KeyValueStore::fileName)), m_clock),
      m_commands(m_shell)
{
    if (m_handOver)
        connect(m_handOver.get(), &HandOverListener::handOverReceived, this, &AppServices::bringMainWindowForward);
#ifdef Q_OS_UNIX
    connect(&m_terminationSignals, &TerminationSignals::received, this, &requestOrderlyExit);
#endif
    createMainWindow();
    loadRecords();
}

void AppServices::createMainWindow()
{
    WindowOptions options;
    options.title = QString::fromLatin1(AppIdentity::productName);
    options.width = 950;
    options.height = 700;
    options.visible = false;
    m_shell.createWindow(QString::fromLatin1(mainWindowLabel), QStringLiteral("/"), options);
}

void AppServices::loadRecords()
{
    // The main window's views do this once they exist; until then it is done here, so that a first
    // start stores the default records. Nothing is drawn yet, so the desktop's dark preference (a
    // D-Bus round trip) is not asked for.
    SettingsStore settings(m_store, [] { return false; });
    BreakStore breaks(m_store);
    settings.loadSettings();
    breaks.loadBreaks();
}

void AppServices::bringMainWindowForward()
{
    const QString label = QString::fromLatin1(mainWindowLabel);
    if (!m_shell.hasWindow(label))
        return;
    m_shell.showWindow(label);
    m_shell.focusWindow(label);
}
