// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/AppServices.h"

#include "base/AppIdentity.h"
#include "src/HandOverAnswer.h"
#include "src/InstanceChannel.h"
#include "src/OrderlyExit.h"
#include "store/AppDataDirectory.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Beside the program in a build and on Windows; in its own library folder once installed on Linux.
QStringList moduleFolders()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // InterfaceModule searches these folders in order, so a module beside the program is taken
    // before one in the library folder.
    return {programFolder.path(),
            QDir::cleanPath(programFolder.filePath(QStringLiteral(RESTOVA_MODULE_DIR_FROM_BINARY)))};
}

} // namespace

// Members are built in the order the header declares them, so m_parts receives m_shell before the
// shell exists and may only keep the reference. The lambdas reach members built later, and
// m_services, which stays null until the body sets it; none of them may run while the members are
// being built.
AppServices::AppServices(const Clock& clock, bool ownsInstanceLock, QObject* parent)
    : QObject(parent), m_clock(clock),
      m_store(QDir(applicationDataDirectory()).filePath(QString::fromLatin1(KeyValueStore::fileName)), m_clock),
      m_history(QDir(applicationDataDirectory()).filePath(QString::fromLatin1(BreakHistory::fileName)), m_clock),
      m_status(m_clock), m_audioOutput(moduleFolders()),
      m_parts(
          m_clock, m_store, m_shell, m_status, m_audioOutput, m_history, [this] { quitApp(); },
          [this] { m_interface.prepareBreakViews(*m_services); }),
      m_interface(moduleFolders(), m_parts),
      m_handOver(ownsInstanceLock ? std::make_unique<HandOverListener>(InstanceChannel::serverName()) : nullptr),
      m_shell([this](const QString& label,
                     const QString& pageAddress) { return m_interface.create(label, pageAddress, *m_services); },
              m_clock),
      m_commands(m_shell)
{
    // The listener has been open since it was built, but connections are accepted from the event
    // loop, so none is missed before this connect.
    if (m_handOver)
        connect(m_handOver.get(), &HandOverListener::handOverReceived, this,
                [this](const QByteArray& activationToken) { answerHandOver(m_shell, activationToken); });
#ifdef Q_OS_UNIX
    connect(&m_terminationSignals, &TerminationSignals::received, this, &requestOrderlyExit);
#endif
    // Has to come before the main window: the shell's window-making lambda dereferences
    // m_services.
    m_services = std::make_unique<MainServices>(m_parts);
    createMainWindow();
}

void AppServices::createMainWindow()
{
    WindowOptions options;
    options.title = QString::fromLatin1(AppIdentity::productName);
    options.width = 950;
    options.height = 700;
    options.visible = false;
    options.releaseWhenHiddenForMs = hiddenViewKeptForMs;
    // answerHandOver looks the window up by this same label; under another one, a later start
    // would find nothing to show.
    m_shell.createWindow(QString::fromLatin1(mainWindowLabel), QStringLiteral("/"), options);
}

void AppServices::quitApp()
{
    // Quitting takes the same path as the named command, which ends in requestOrderlyExit.
    m_commands.call(QString::fromLatin1(NativeCommands::quitCommand));
}
