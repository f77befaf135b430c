// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestDesktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {
constexpr int startTimeoutMs = 10000;
constexpr int stopTimeoutMs = 5000;
constexpr int pollMs = 50;
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The first line a program prints on standard output, e.g. a display number or a bus address.
std::optional<QString> firstLine(QProcess& process)
{
    QDeadlineTimer deadline(startTimeoutMs);
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || !process.waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
    }
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

int xwininfoValue(const QString& report, const QString& field)
{
    const QRegularExpression pattern(QStringLiteral("^\\s*%1:\\s*(-?\\d+)").arg(QRegularExpression::escape(field)),
                                     QRegularExpression::MultilineOption);
    return pattern.match(report).captured(1).toInt();
}
} // namespace

TestDesktop::TestDesktop()
{
    QDir root(m_root.path());
    for (const auto* folder : {"home", "home/.local/share", "home/.config", "home/.cache", "runtime"})
        root.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")), ownerOnly);

    m_environment = QProcessEnvironment::systemEnvironment();
    for (const auto* inherited : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "SESSION_MANAGER",
                                  "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"})
        m_environment.remove(QString::fromLatin1(inherited));
    m_environment.insert(QStringLiteral("HOME"), homePath());
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHomePath());
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("home/.config")));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("home/.cache")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    m_environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
}

TestDesktop::~TestDesktop()
{
    for (auto process = m_processes.rbegin(); process != m_processes.rend(); ++process)
        stop(process->get());
}

bool TestDesktop::start()
{
    return m_root.isValid() && startXServer() && startSessionBus() && startWindowManager();
}

QString TestDesktop::homePath() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("home"));
}

QString TestDesktop::dataHomePath() const
{
    return QDir(homePath()).filePath(QStringLiteral(".local/share"));
}

bool TestDesktop::startXServer()
{
    // -displayfd lets the server pick a free display and tell us which; -noreset keeps it (and any
    // monitors set up on it) alive when the last client leaves.
    QProcess* server = launch(QStringLiteral("Xvfb"),
                              {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-noreset")});
    const std::optional<QString> number = firstLine(*server);
    if (!number) {
        m_error = QStringLiteral("Xvfb did not start: %1 %2")
                      .arg(server->errorString(), QString::fromLocal8Bit(server->readAllStandardError()));
        return false;
    }
    m_environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + *number);
    return true;
}

bool TestDesktop::startSessionBus()
{
    const QString address = QStringLiteral("unix:dir=") + m_environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess* bus = launch(QStringLiteral("dbus-daemon"),
                           {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                            QStringLiteral("--print-address=1"), QStringLiteral("--address=") + address});
    const std::optional<QString> busAddress = firstLine(*bus);
    if (!busAddress) {
        m_error = QStringLiteral("dbus-daemon did not start: %1 %2")
                      .arg(bus->errorString(), QString::fromLocal8Bit(bus->readAllStandardError()));
        return false;
    }
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), *busAddress);
    return true;
}

bool TestDesktop::startWindowManager()
{
    QProcess* manager = launch(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // wmctrl answers once a window manager has announced itself on the root window.
    QDeadlineTimer deadline(startTimeoutMs);
    while (!run(QStringLiteral("wmctrl"), {QStringLiteral("-m")})) {
        if (deadline.hasExpired() || manager->state() == QProcess::NotRunning) {
            m_error = QStringLiteral("openbox did not start: %1 %2")
                          .arg(manager->errorString(), QString::fromLocal8Bit(manager->readAllStandardError()));
            return false;
        }
        QTest::qWait(pollMs);
    }
    return true;
}

std::unique_ptr<QProcess> TestDesktop::makeProcess(const QString& program, const QStringList& arguments) const
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setWorkingDirectory(homePath());
    process->setProgram(program);
    process->setArguments(arguments);
    return process;
}

QProcess* TestDesktop::launch(const QString& program, const QStringList& arguments)
{
    m_processes.push_back(makeProcess(program, arguments));
    QProcess* process = m_processes.back().get();
    process->start();
    return process;
}

QProcess* TestDesktop::launchRestova(const QStringList& arguments)
{
    QProcess* restova = launch(QStringLiteral(RESTOVA_EXECUTABLE), arguments);
    // Its log belongs in the test's output.
    restova->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    return restova;
}

void TestDesktop::stop(QProcess* process)
{
    if (process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(stopTimeoutMs)) {
        process->kill();
        process->waitForFinished(stopTimeoutMs);
    }
}

std::optional<QByteArray> TestDesktop::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    const std::unique_ptr<QProcess> process = makeProcess(program, arguments);
    process->start();
    if (!process->waitForFinished(timeoutMs)) {
        stop(process.get());
        return std::nullopt;
    }
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        return std::nullopt;
    return process->readAllStandardOutput();
}

QStringList TestDesktop::findWindows(const QString& titlePattern, bool mappedOnly) const
{
    QStringList arguments{QStringLiteral("search")};
    if (mappedOnly)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--name") << titlePattern;
    // xdotool fails when nothing matches.
    const QByteArray found = run(QStringLiteral("xdotool"), arguments).value_or(QByteArray());
    return QString::fromLatin1(found).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<QString> TestDesktop::waitForWindow(const QString& titlePattern, bool mappedOnly, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QStringList found = findWindows(titlePattern, mappedOnly);
        if (!found.isEmpty())
            return found.first();
        if (deadline.hasExpired())
            return std::nullopt;
        QTest::qWait(pollMs);
    }
}

std::optional<TestDesktop::WindowState> TestDesktop::windowState(const QString& windowId) const
{
    const std::optional<QByteArray> info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    if (!info)
        return std::nullopt;
    const QString report = QString::fromLatin1(*info);
    WindowState state;
    state.geometry =
        QRect(xwininfoValue(report, QStringLiteral("Absolute upper-left X")),
              xwininfoValue(report, QStringLiteral("Absolute upper-left Y")),
              xwininfoValue(report, QStringLiteral("Width")), xwininfoValue(report, QStringLiteral("Height")));
    state.mapped = report.contains(QLatin1String("Map State: IsViewable"));
    return state;
}

QString TestDesktop::activeWindow() const
{
    return QString::fromLatin1(
               run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).value_or(QByteArray()))
        .trimmed();
}

bool TestDesktop::sendKeys(const QStringList& keys) const
{
    return run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys)
        .has_value();
}

bool TestDesktop::click(QPoint position, int button) const
{
    return run(QStringLiteral("xdotool"),
               // No --sync: it waits for a motion that never comes when the pointer is already there.
               {QStringLiteral("mousemove"), QString::number(position.x()), QString::number(position.y()),
                QStringLiteral("click"), QString::number(button)})
        .has_value();
}

bool TestDesktop::screenshot(const QString& filePath) const
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    return run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), filePath}).has_value();
}
