// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestDesktop.h"

#include "RestovaProcess.h"
#include "base/AppIdentity.h"
#include "store/KeyValueStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {
// Generous: two test desktops and a build may share two cores.
constexpr int partStartTimeoutMs = 30000;
constexpr int pollMs = 50;
// A search that meets a window going away fails with an X error; the next one walks the tree afresh.
constexpr int searchAttempts = 5;
constexpr int searchTimeoutMs = 10000;

struct Monitor
{
    const char* name;
    QRect geometry;
};
// 1920 by 1080 pixels on 508 by 286 mm each: about 96 dpi, so Qt sees a scale of 1.
const Monitor monitorLayout[] = {
    {"LEFT", {0, 0, 1920, 1080}}, {"MID", {1920, 0, 1920, 1080}}, {"RIGHT", {3840, 0, 1920, 1080}}};
const QString screenSize = QStringLiteral("5760x1080x24");

// Where the tray sits: at the top of the left monitor, far enough from its left edge that a popup
// centred under an icon stays on the monitor.
const QStringList trayArguments =
    QStringLiteral("--edge top --align left --margin 800 --widthtype request --height 24 --monitor 0")
        .split(QLatin1Char(' '));

int xwininfoValue(const QString& report, const QString& field)
{
    const QRegularExpression pattern(QStringLiteral("^\\s*%1:\\s*(-?\\d+)").arg(QRegularExpression::escape(field)),
                                     QRegularExpression::MultilineOption);
    return pattern.match(report).captured(1).toInt();
}

} // namespace

TestDesktop::TestDesktop()
{
    setEnvironmentVariable(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
}

TestDesktop::~TestDesktop()
{
    stopAll();
}

bool TestDesktop::start(Tray tray, Compositor compositor)
{
    QString audioError;
    if (!hasHome() || !startXServer() || !addMonitors() || !startSessionBus() || !startWindowManager(compositor) ||
        (tray == Tray::Running && !startTray()))
        return false;
    if (!m_audio.start(*this, &audioError))
        return fail(audioError);
    return true;
}

QList<QRect> TestDesktop::monitors()
{
    QList<QRect> geometries;
    for (const Monitor& monitor : monitorLayout)
        geometries << monitor.geometry;
    return geometries;
}

bool TestDesktop::startXServer()
{
    // -displayfd lets the server pick a free display and tell us which; -noreset keeps it (and the
    // monitors set up on it) alive when the last client leaves.
    QProcess* server =
        launch(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                screenSize, QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    const std::optional<QString> number = firstLine(*server, partStartTimeoutMs);
    if (!number) {
        return fail(failure(QStringLiteral("Xvfb did not start"), *server));
    }
    setEnvironmentVariable(QStringLiteral("DISPLAY"), QLatin1Char(':') + *number);
    return true;
}

bool TestDesktop::addMonitors()
{
    bool first = true;
    for (const Monitor& monitor : monitorLayout) {
        const QRect& g = monitor.geometry;
        const QString geometry =
            QStringLiteral("%1/508x%2/286+%3+%4").arg(g.width()).arg(g.height()).arg(g.x()).arg(g.y());
        // The first monitor shows the server's one output; the others are areas of the same screen.
        if (!run(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), QString::fromLatin1(monitor.name), geometry,
                                            first ? QStringLiteral("screen") : QStringLiteral("none")})) {
            return fail(QStringLiteral("xrandr could not set up the monitor ") + QString::fromLatin1(monitor.name));
        }
        first = false;
    }
    return true;
}

bool TestDesktop::startSessionBus()
{
    m_bus.emplace();
    if (m_bus->address().isEmpty()) {
        return fail(QStringLiteral("the session bus did not start"));
    }
    setEnvironmentVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
    if (!m_notifications.start(m_bus->address())) {
        return fail(QStringLiteral("the notification listener could not take its name on the bus"));
    }
    return true;
}

bool TestDesktop::startWindowManager(Compositor compositor)
{
    QProcess* manager = launch(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // Openbox announces itself at once but sets up the desktops and the work area a moment later; a dock
    // mapped in between (the tray) is never shown.
    QDeadlineTimer deadline(partStartTimeoutMs);
    while (!run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
                .value_or(QByteArray())
                .contains(" = ")) {
        if (deadline.hasExpired() || manager->state() == QProcess::NotRunning) {
            return fail(failure(QStringLiteral("openbox did not start"), *manager));
        }
        QTest::qWait(pollMs);
    }
    // Translucent windows (the tray popup) need one; nothing waits for it.
    if (compositor == Compositor::Running)
        launch(QStringLiteral("xcompmgr"));
    return true;
}

bool TestDesktop::startTray()
{
    QProcess* tray = launch(QStringLiteral("trayer"), trayArguments);
    QDeadlineTimer deadline(partStartTimeoutMs);
    while (!trayWindow()) {
        if (deadline.hasExpired() || tray->state() == QProcess::NotRunning) {
            return fail(failure(QStringLiteral("trayer did not start"), *tray));
        }
        QTest::qWait(pollMs);
    }
    return true;
}

std::optional<QString> TestDesktop::trayWindow() const
{
    const QByteArray found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--class"), QStringLiteral("trayer")})
                                 .value_or(QByteArray());
    const QStringList windows = QString::fromLatin1(found).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (windows.isEmpty())
        return std::nullopt;
    return windows.first();
}

std::optional<QRect> TestDesktop::trayIcon() const
{
    const std::optional<QString> tray = trayWindow();
    if (!tray)
        return std::nullopt;
    const std::optional<QByteArray> tree =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), *tray});
    if (!tree)
        return std::nullopt;
    // A child line: "0x600005 (has no name): ()  22x22+1+1  +801+1", size and offset, then the absolute position.
    static const QRegularExpression child(
        QStringLiteral("^\\s+0x[0-9a-f]+ .*\\s(\\d+)x(\\d+)[+-]-?\\d+[+-]-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)\\s*$"),
        QRegularExpression::MultilineOption);
    for (auto match = child.globalMatch(QString::fromLatin1(*tree)); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QRect icon(found.captured(3).toInt(), found.captured(4).toInt(), found.captured(1).toInt(),
                         found.captured(2).toInt());
        // GTK keeps a 1x1 window of its own in the panel.
        if (icon.width() > 1 && icon.height() > 1)
            return icon;
    }
    return std::nullopt;
}

QStringList TestDesktop::findWindows(const QString& titlePattern, bool mappedOnly) const
{
    QStringList arguments{QStringLiteral("search")};
    if (mappedOnly)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--name") << titlePattern;
    QByteArray trouble;
    for (int attempt = 0; attempt < searchAttempts; ++attempt) {
        const std::unique_ptr<QProcess> process = runToEnd(QStringLiteral("xdotool"), arguments, searchTimeoutMs);
        if (!process) {
            trouble = "no answer";
            continue;
        }
        // xdotool fails silently when nothing matches, and with an X error on stderr when a window it was
        // looking at went away: only the first means there is none.
        trouble = process->readAllStandardError();
        if (process->exitStatus() == QProcess::NormalExit && (process->exitCode() == 0 || trouble.isEmpty())) {
            const QString found = QString::fromLatin1(process->readAllStandardOutput());
            return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
    }
    // An unanswered search must not pass for "no such window".
    qFatal("xdotool could not search the windows: %s", trouble.constData());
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

QStringList TestDesktop::waitForWindows(const QString& titlePattern, int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QStringList found = findWindows(titlePattern, true);
        if (found.size() == count) {
            const auto left = [this](const QString& id) {
                return windowState(id).value_or(WindowState()).geometry.x();
            };
            std::sort(found.begin(), found.end(),
                      [&left](const QString& a, const QString& b) { return left(a) < left(b); });
            return found;
        }
        if (deadline.hasExpired())
            return {};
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

bool TestDesktop::click(QPoint position, int button, int count) const
{
    return run(QStringLiteral("xdotool"),
               // No --sync: it waits for a motion that never comes when the pointer is already there.
               {QStringLiteral("mousemove"), QString::number(position.x()), QString::number(position.y()),
                QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QString::number(button)})
        .has_value();
}

bool TestDesktop::movePointer(QPoint position) const
{
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(position.x()), QString::number(position.y())})
        .has_value();
}

bool TestDesktop::requestClose(const QString& windowId) const
{
    return run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), windowId}).has_value();
}

bool TestDesktop::requestMinimize(const QString& windowId) const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), windowId}).has_value();
}

bool TestDesktop::screenshot(const QString& filePath) const
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    return run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), filePath}).has_value();
}
