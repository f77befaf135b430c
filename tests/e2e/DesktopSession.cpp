// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopSession.h"

#include "RestovaProcess.h"
#include "base/AppIdentity.h"
#include "history/BreakHistory.h"
#include "store/KeyValueStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Gives a test desktop its own folder tree and an environment cut off from the developer's
// session, and runs programs in it. The constructor fills m_environment, and makeProcess() hands
// it to each new process, so a variable set later reaches only programs made after it. launch()
// and launchRestova() keep their processes in m_processes for stopAll() to end; run() and
// runToEnd() wait for a tool instead and leave nothing there.
constexpr int stopTimeoutMs = 5000;
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
} // namespace

DesktopSession::DesktopSession()
{
    QDir root(m_root.path());
    for (const auto* folder : {"home", "home/.local/share", "home/.config", "home/.cache", "runtime"})
        root.mkpath(QString::fromLatin1(folder));
    // The XDG rules want the runtime folder open to its owner alone, and programs may refuse it
    // otherwise.
    QFile::setPermissions(runtimePath(), ownerOnly);

    m_environment = QProcessEnvironment::systemEnvironment();
    // Each of these could lead a program to the developer's own display, bus, sound or session.
    // They go first, so that the private values below are not removed again.
    for (const auto* inherited : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "SESSION_MANAGER",
                                  "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS", "XDG_SESSION_TYPE",
                                  "XDG_CURRENT_DESKTOP", "PULSE_SERVER", "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        m_environment.remove(QString::fromLatin1(inherited));
    m_environment.insert(QStringLiteral("HOME"), homePath());
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHomePath());
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHomePath());
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("home/.cache")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath());
    // No system bus but one a desktop or scenario starts: the machine's own logind would lock and wake the program
    // with the developer's screen.
    m_environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                         QStringLiteral("unix:path=") + root.filePath(QStringLiteral("no-system-bus")));
}

DesktopSession::~DesktopSession()
{
    // Done here, while m_root still exists: its destructor removes the folders the programs work
    // in.
    stopAll();
}

void DesktopSession::stopAll()
{
    // The list is not emptied, so pointers from launch() stay valid as long as the session, and a
    // second call passes over what has already ended.
    for (auto process = m_processes.rbegin(); process != m_processes.rend(); ++process)
        stop(process->get());
}

QString DesktopSession::restovaExecutable()
{
    return QStringLiteral(RESTOVA_EXECUTABLE);
}

QString DesktopSession::homePath() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("home"));
}

QString DesktopSession::runtimePath() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("runtime"));
}

QString DesktopSession::dataHomePath() const
{
    return QDir(homePath()).filePath(QStringLiteral(".local/share"));
}

QString DesktopSession::configHomePath() const
{
    return QDir(homePath()).filePath(QStringLiteral(".config"));
}

QString DesktopSession::storeFilePath() const
{
    return QDir(dataHomePath())
        .filePath(QLatin1String(AppIdentity::applicationId) + QLatin1Char('/') +
                  QLatin1String(KeyValueStore::fileName));
}

QString DesktopSession::historyFilePath() const
{
    return QFileInfo(storeFilePath()).dir().filePath(QLatin1String(BreakHistory::fileName));
}

void DesktopSession::setEnvironmentVariable(const QString& name, const QString& value)
{
    m_environment.insert(name, value);
}

std::unique_ptr<QProcess> DesktopSession::makeProcess(const QString& program, const QStringList& arguments) const
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setWorkingDirectory(homePath());
    process->setProgram(program);
    process->setArguments(arguments);
    return process;
}

QProcess* DesktopSession::launch(const QString& program, const QStringList& arguments, const QString& outputFile)
{
    m_processes.push_back(makeProcess(program, arguments));
    // The session keeps ownership. The pointer survives growth of the vector, which moves only the
    // unique_ptr.
    QProcess* process = m_processes.back().get();
    if (!outputFile.isEmpty()) {
        // Has to be set before start(). With a file given, nothing is left for firstLine() or
        // failure() to read from the process.
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(outputFile);
    }
    process->start();
    return process;
}

RestovaProcess* DesktopSession::launchRestova(const QStringList& arguments)
{
    m_processes.push_back(makeProcess(restovaExecutable(), arguments));
    QProcess* process = m_processes.back().get();
    // Wrapped before start(), so the wrapper has the process before it can give any output.
    auto* restova = new RestovaProcess(*process);
    process->start();
    return restova;
}

void DesktopSession::stop(QProcess* process)
{
    if (process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    // In the worst case a program takes both waits, 5 seconds after terminate() and 5 more after
    // kill().
    if (!process->waitForFinished(stopTimeoutMs)) {
        process->kill();
        process->waitForFinished(stopTimeoutMs);
    }
}

std::unique_ptr<QProcess> DesktopSession::runToEnd(const QString& program, const QStringList& arguments,
                                                   int timeoutMs) const
{
    std::unique_ptr<QProcess> process = makeProcess(program, arguments);
    process->start();
    // Also false when the program could not be started; stop() then returns at once.
    if (!process->waitForFinished(timeoutMs)) {
        stop(process.get());
        return nullptr;
    }
    return process;
}

std::optional<QByteArray> DesktopSession::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    const std::unique_ptr<QProcess> process = runToEnd(program, arguments, timeoutMs);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (!process || process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        return std::nullopt;
    return process->readAllStandardOutput();
}

std::optional<QString> DesktopSession::firstLine(QProcess& process, int timeoutMs)
{
    // One deadline for all the waits: if part of a line comes after 3 of 5 seconds, the next wait
    // gets the remaining 2.
    QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || !process.waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
    }
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

QString DesktopSession::failure(const QString& what, QProcess& process)
{
    const QString state = process.state() == QProcess::NotRunning
                              ? QStringLiteral("ended with code %1").arg(process.exitCode())
                              : QStringLiteral("still running");
    // The arg() call with several strings fills all places in one pass, so a "%1" in the program's
    // output is left as it is.
    return QStringLiteral("%1 (%2): %3 %4 %5")
        .arg(what, state, process.errorString(), QString::fromLocal8Bit(process.readAllStandardOutput()),
             QString::fromLocal8Bit(process.readAllStandardError()));
}

bool DesktopSession::fail(const QString& error)
{
    m_error = error;
    return false;
}
