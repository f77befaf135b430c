// SPDX-License-Identifier: GPL-3.0-or-later
#include "KdeDesktop.h"

#include "PrivateSessionBus.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonValue>
#include <QTest>

namespace {
// Runs a headless KWin on a private session bus and lets a test look at and steer its windows.
// start() brings up the bus, the test's connection and bus services, the client's desktop entry
// and then the compositor, in that order. Window questions and requests pass through evaluate(),
// which loads a script over D-Bus and reads the printed answer back from KWin's log. Keys, pointer
// motion and activation tokens go through a separate client program instead, started anew by
// runClient() each time.
constexpr int callTimeoutMs = 10000;
constexpr int scriptTimeoutMs = 10000;
constexpr int pollMs = 50;
const QString kwinService = QStringLiteral("org.kde.KWin");
const QString waylandDisplay = QStringLiteral("wayland-restova-e2e");
const QString testClient = QStringLiteral(E2E_KWIN_CLIENT);

// Each window as JSON, bottom of the stack first. KWin here has no decoration plugin, so a window's frame is its own
// area; it numbers the captions windows share ("Break Time <2>"), and the number is left out.
const QString windowsReport = QStringLiteral(R"(report(workspace.clientList()
    .filter(c => !c.deleted && (c.normalWindow || c.dialog))
    .sort((a, b) => a.stackingOrder - b.stackingOrder)
    .map(c => {
        const frame = [c.frameGeometry.x, c.frameGeometry.y, c.frameGeometry.width, c.frameGeometry.height]
            .map(Math.round);
        return {id: String(c.internalId), title: c.caption.replace(/ <\d+>\u200e?$/, ''),
                x11: c.windowId !== undefined, frame: frame, client: frame, above: c.keepAbove,
                fullScreen: c.fullScreen, minimized: c.minimized, focused: c.active,
                demandsAttention: c.demandsAttention, stackPosition: c.stackingOrder};
    })))");

// Gives the text of a script expression, not a window. The expression is undefined once no window
// has the id, so the scripts built on it test c first and report false.
QString windowLookup(const QString& windowId)
{
    return QStringLiteral("workspace.clientList().find(c => String(c.internalId) === %1)")
        .arg(CompositorDesktop::scriptString(windowId));
}

// The Linux input codes of the keys the scenarios press, by X keysym.
std::optional<quint32> inputCodeOf(quint32 keysym)
{
    switch (keysym) {
    case 0xff1b: // Escape
        return 1;
    case 0xff0d: // Return
        return 28;
    case 0x20: // space
        return 57;
    default:
        // pressKey() turns this into false without starting the client, so a scenario that needs
        // another key must add its code here.
        return std::nullopt;
    }
}

} // namespace

// Qt looks up bus connections by name, so a desktop with another root path gets a connection of
// its own.
KdeDesktop::KdeDesktop() : m_connectionName(QStringLiteral("kde desktop ") + rootPath())
{
    setEnvironmentVariable(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    setEnvironmentVariable(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    setEnvironmentVariable(QStringLiteral("KDE_FULL_SESSION"), QStringLiteral("true"));
    setEnvironmentVariable(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
}

KdeDesktop::~KdeDesktop()
{
    // disconnectFromBus closes a connection only once no handle refers to it, so the member is
    // dropped first. Both steps come before stopAll(), while the processes have not yet been told
    // to stop.
    if (m_bus) {
        m_bus.reset();
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    stopAll();
}

bool KdeDesktop::start()
{
    if (!hasHome())
        return fail(QStringLiteral("the private folders could not be made"));
    const QString busFolder = QDir(rootPath()).filePath(QStringLiteral("bus"));
    QDir().mkpath(busFolder);
    const QString busConfiguration = PrivateSessionBus::writeConfiguration(busFolder);
    if (busConfiguration.isEmpty())
        return fail(QStringLiteral("the bus's configuration could not be written"));
    // No service is started on demand: what answers on this bus is KWin's, or the test's own.
    if (!prepareX11SocketFolder() ||
        !startBus(QStringLiteral("session bus"), {QStringLiteral("--config-file=") + busConfiguration},
                  QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        return false;
    const QString busAddress = environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // QDBusConnection::sessionBus() would follow the test process's own environment, so the
    // private bus is reached by its address.
    m_bus.emplace(QDBusConnection::connectToBus(busAddress, m_connectionName));
    // Both names are taken before the compositor starts, so nothing launched later finds the bus
    // without a tray watcher or a notification service.
    if (!m_bus->isConnected() || !m_notifications.start(busAddress) || !m_tray.start(busAddress))
        return fail(QStringLiteral("the tray watcher or the notification listener could not take its name"));
    // The entry is written before KWin runs, so it is already there when the client first
    // connects.
    return trustTestClient() && startCompositor();
}

bool KdeDesktop::trustTestClient()
{
    // KWin offers its restricted interfaces to a program whose desktop entry asks for them.
    const QString applications = QDir(dataHomePath()).filePath(QStringLiteral("applications"));
    QDir().mkpath(applications);
    QFile entry(QDir(applications).filePath(QStringLiteral("restova-e2e-client.desktop")));
    // KWin finds the entry by comparing Exec with the path of the connecting program, so Exec must
    // be the same path that runClient() starts. The interfaces are joined by a comma into one
    // list.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Restova end-to-end client\n"
                                        "Exec=%1\nNoDisplay=true\n"
                                        "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,"
                                        "org_kde_plasma_window_management\n")
                             .arg(testClient);
    if (!entry.open(QIODevice::WriteOnly) || entry.write(text.toUtf8()) < 0)
        return fail(QStringLiteral("the test client's desktop entry could not be written"));
    return true;
}

bool KdeDesktop::startCompositor()
{
    // Debian's kwin_wayland carries a file capability, which a process here may not take up; a copy has none.
    const QString kwin = QDir(rootPath()).filePath(QStringLiteral("kwin_wayland"));
    // QFile::copy does not overwrite, so this works once per root path, for as long as the first
    // copy is there.
    if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), kwin))
        return fail(QStringLiteral("kwin_wayland could not be copied"));
    const QString displayFile = QDir(rootPath()).filePath(QStringLiteral("xwayland-display"));
    // One size is passed for all outputs, taken from the first monitor, and only the count comes
    // from the list. The monitors therefore have to be equal in size.
    QStringList arguments{QStringLiteral("--virtual"),      QStringLiteral("--xwayland"),
                          QStringLiteral("--socket"),       waylandDisplay,
                          QStringLiteral("--width"),        QString::number(monitors().first().width()),
                          QStringLiteral("--height"),       QString::number(monitors().first().height()),
                          QStringLiteral("--output-count"), QString::number(monitors().size())};
    // KWin starts the session's programs once Xwayland is up, with its display in their environment.
    arguments << QStringLiteral("sh -c 'echo \"$DISPLAY\" > %1'").arg(displayFile);
    // The log path matters beyond error messages: evaluate() finds the answers of its scripts in
    // that file.
    QProcess* compositor = launch(kwin, arguments, logPath());
    QDeadlineTimer deadline(compositorStartTimeoutMs);
    QString display;
    // Ready means that the shell has written the display and that a script counts as many screens
    // as there are monitors. While the display is empty the script is not run, so KWin is not
    // asked before Xwayland is up.
    while (display.isEmpty() ||
           !evaluatesTrue(QStringLiteral("report(workspace.numScreens === %1)").arg(monitors().size()))) {
        if (deadline.hasExpired() || compositor->state() == QProcess::NotRunning)
            return fail(QStringLiteral("kwin_wayland did not start: ") + logTail());
        QTest::qWait(pollMs * 4);
        QFile file(displayFile);
        // The file may be missing, or created but still empty; either leaves the display empty and
        // the loop goes on. Trimming takes off the line end that echo adds, so ":1\n" becomes
        // ":1".
        if (display.isEmpty() && file.open(QIODevice::ReadOnly))
            display = QString::fromLocal8Bit(file.readAll()).trimmed();
    }
    // The display is known only now, since it is chosen during KWin's start. Programs of the test
    // must be launched after this to get both variables.
    setEnvironmentVariable(QStringLiteral("DISPLAY"), display);
    setEnvironmentVariable(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
    return true;
}

QString KdeDesktop::windowsScript() const
{
    return windowsReport;
}

// Returns nothing when the bus, the script file or a D-Bus call fails, or when no answer shows up
// in time. The counter gives each call its own marker, so the answer of an earlier script is not
// mistaken for this one.
std::optional<QJsonValue> KdeDesktop::evaluate(const QString& script) const
{
    if (!m_bus)
        return std::nullopt;
    // A script's print() lands in KWin's output, marked, where the answer is looked for.
    const QString marker = QStringLiteral("restova-e2e-%1").arg(++m_scripts);
    const QString path = QDir(rootPath()).filePath(marker + QStringLiteral(".js"));
    QFile file(path);
    const QString text =
        QStringLiteral("function report(value) { print('%1 ' + JSON.stringify(value)); }\n%2\n").arg(marker, script);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return std::nullopt;
    // Closing flushes the text to disk, so KWin, a separate process, reads the whole script.
    file.close();
    const auto call = [this](const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(kwinService, QStringLiteral("/Scripting"),
                                                              QStringLiteral("org.kde.kwin.Scripting"), method);
        message.setArguments(arguments);
        return m_bus->call(message, QDBus::Block, callTimeoutMs);
    };
    // loadScript only registers the file and start runs it. The replies tell merely that the calls
    // went through, as a timeout or D-Bus error has another message type; the script's value comes
    // by the log.
    if (call(QStringLiteral("loadScript"), {path, marker}).type() != QDBusMessage::ReplyMessage ||
        call(QStringLiteral("start"), {}).type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    // The space at the end closes the number, so the marker ending in 1 does not match a line
    // marked 12.
    const QByteArray prefix = "js: " + marker.toUtf8() + ' ';
    std::optional<QJsonValue> answer;
    QDeadlineTimer deadline(scriptTimeoutMs);
    while (!answer && !deadline.hasExpired()) {
        QFile log(logPath());
        if (log.open(QIODevice::ReadOnly)) {
            const QByteArray output = log.readAll();
            const qsizetype at = output.lastIndexOf(prefix);
            // An answer counts once its line end is written. For "js: restova-e2e-3 true\n" at
            // position 0, end is 22 and the prefix is 18 long, so mid(18, 4) gives "true". With no
            // marker both positions are -1, and with half a line end is -1; either way the next
            // round reads the log again.
            const qsizetype end = at < 0 ? -1 : output.indexOf('\n', at);
            if (end > at) {
                // A value that is not JSON still ends the wait, as an answer of nothing.
                answer = valueOfJson(output.mid(at + prefix.size(), end - at - prefix.size())).value_or(QJsonValue());
            }
        }
        if (!answer)
            QTest::qWait(pollMs);
    }
    // Reached after a timeout too, so a script that gave no answer is also unloaded and its file
    // removed.
    call(QStringLiteral("unloadScript"), {marker});
    QFile::remove(path);
    return answer;
}

// The comma expression makes the request and then yields true. True therefore means that the
// window was found and asked, not that it already has the focus.
bool KdeDesktop::activate(const QString& windowId)
{
    return evaluatesTrue(QStringLiteral("report((c => c ? (workspace.activeClient = c, true) : false)(%1))")
                             .arg(windowLookup(windowId)));
}

// The window may still be open when this returns true, as its program handles the close request in
// its own time; a test has to wait for it to go.
bool KdeDesktop::requestClose(const QString& windowId)
{
    return evaluatesTrue(
        QStringLiteral("report((c => c ? (c.closeWindow(), true) : false)(%1))").arg(windowLookup(windowId)));
}

bool KdeDesktop::requestMinimize(const QString& windowId)
{
    return evaluatesTrue(
        QStringLiteral("report((c => c ? (c.minimized = true, true) : false)(%1))").arg(windowLookup(windowId)));
}

std::optional<QByteArray> KdeDesktop::runClient(const QStringList& arguments) const
{
    return run(testClient, arguments);
}

bool KdeDesktop::pressKey(quint32 keysym)
{
    const std::optional<quint32> code = inputCodeOf(keysym);
    // The client is given input codes, not keysyms: Escape, 0xff1b, is sent as 1.
    return code && runClient({QStringLiteral("key"), QString::number(*code)});
}

bool KdeDesktop::nudgePointer()
{
    return runClient({QStringLiteral("motion"), QStringLiteral("1"), QStringLiteral("1")}).has_value();
}

QStringList KdeDesktop::notices() const
{
    QStringList notices;
    for (const NotificationListener::Notification& notice : m_notifications.received())
        notices << notice.summary + QStringLiteral(": ") + notice.body;
    return notices;
}

QStringList KdeDesktop::trayItems() const
{
    return m_tray.registeredItems();
}

std::optional<QString> KdeDesktop::activationToken()
{
    const std::optional<QByteArray> token = runClient({QStringLiteral("token"), QStringLiteral("app.restova.Restova")});
    // Output of nothing but white space counts as no token, so a caller does not pass on an empty
    // one.
    if (!token || token->trimmed().isEmpty())
        return std::nullopt;
    return QString::fromUtf8(token->trimmed());
}
