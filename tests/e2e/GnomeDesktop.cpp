// SPDX-License-Identifier: GPL-3.0-or-later
#include "GnomeDesktop.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTest>

namespace {
// Runs a headless GNOME Shell on buses of its own and drives it as a user would. start() brings up
// the buses, connects m_bus, writes the settings and only then calls startShell(), since each step
// needs the one before. Questions and window requests go as JavaScript through evaluate() to the
// shell's Eval method, while keys and pointer moves go through callRemoteDesktop() to mutter. Both
// use m_bus, and m_remoteDesktopSession keeps the path of the input session once it has started.
constexpr int callTimeoutMs = 10000;
constexpr int pollMs = 200;
const QString shellService = QStringLiteral("org.gnome.Shell");
const QString remoteDesktopService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString trayExtension = QStringLiteral("ubuntu-appindicators@ubuntu.com");
// A fixed name is enough: the socket lies in XDG_RUNTIME_DIR, which is private to each session.
const QString waylandDisplay = QStringLiteral("wayland-restova-e2e");

// The shell's view of its windows, bottom of the stack first, as the harness reads them back.
const QString windowsReport = QStringLiteral(R"((() => {
    const windows = global.display.sort_windows_by_stacking(global.display.list_all_windows());
    return windows.map((w, i) => {
        const r = w.get_frame_rect();
        // A Wayland window's frame is the area it gave as its own; an X11 one's has the shell's decoration.
        const c = w.get_client_type() === 1 ? w.frame_rect_to_client_rect(r) : r;
        return {id: String(w.get_id()), title: w.get_title() || '', frame: [r.x, r.y, r.width, r.height],
                client: [c.x, c.y, c.width, c.height],
                x11: w.get_client_type() === 1, above: w.is_above(), fullScreen: w.is_fullscreen(),
                minimized: w.minimized, focused: w.has_focus(), demandsAttention: w.demands_attention,
                stackPosition: i};
    });
})())");

// Gives a JavaScript expression, not a window. Ids are compared as strings because windowsReport
// gives them out as strings. An unknown id makes the expression undefined, which the callers test
// for before they use the window.
QString windowLookup(const QString& windowId)
{
    return QStringLiteral("global.display.list_all_windows().find(w => String(w.get_id()) === %1)")
        .arg(CompositorDesktop::scriptString(windowId));
}

} // namespace

// Qt keeps its bus connections by name for the whole process, so the root path in the name keeps
// two desktops from sharing one.
GnomeDesktop::GnomeDesktop() : m_connectionName(QStringLiteral("gnome desktop ") + rootPath())
{
    // Set before anything is started, so that the programs on the buses see them too; the portal,
    // for one, picks its backend by XDG_CURRENT_DESKTOP.
    setEnvironmentVariable(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    setEnvironmentVariable(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
}

GnomeDesktop::~GnomeDesktop()
{
    if (m_bus) {
        // Our own handle goes first, as Qt closes a connection only when no reference to it is
        // left. Both steps come before stopAll() ends the bus itself.
        m_bus.reset();
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    // Called here so that the programs end while this desktop is still whole; the base
    // destructor's own call then finds them stopped.
    stopAll();
}

bool GnomeDesktop::start()
{
    if (!hasHome())
        return fail(QStringLiteral("the private folders could not be made"));
    if (!prepareX11SocketFolder())
        return false;
    // The shell aborts at start without a system bus; nothing on it is needed.
    if (!startBus(QStringLiteral("system bus"),
                  {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                   QStringLiteral("--address=unix:path=") + QDir(rootPath()).filePath(QStringLiteral("system_bus"))},
                  QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS")) ||
        // The desktop's own services (dconf, the portal, the notification server) start on demand, as at a login.
        !startBus(QStringLiteral("session bus"),
                  {QStringLiteral("--session"),
                   QStringLiteral("--address=unix:path=") + QDir(rootPath()).filePath(QStringLiteral("session_bus"))},
                  QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        return false;
    // Connected by address, since QDBusConnection::sessionBus() would follow the test process's
    // environment to the developer's bus.
    m_bus.emplace(QDBusConnection::connectToBus(environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")),
                                                m_connectionName));
    if (!m_bus->isConnected())
        return fail(QStringLiteral("the session bus could not be reached"));
    // Animations only slow every change of a window down.
    if (!setDesktopSetting(QStringLiteral("org.gnome.shell"), QStringLiteral("enabled-extensions"),
                           QStringLiteral("['%1']").arg(trayExtension)) ||
        !setDesktopSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                           QStringLiteral("false")))
        return fail(QStringLiteral("dconf did not take the desktop's settings"));
    // The settings above must be in place by now: the shell reads the enabled extensions as it
    // starts, and startShell() waits for the tray extension to be active.
    return startShell();
}

bool GnomeDesktop::startShell()
{
    // Without --unsafe-mode the shell refuses Eval, evaluate() gives nothing and the wait below
    // can never succeed.
    QStringList arguments{QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--unsafe-mode"),
                          QStringLiteral("--wayland-display=") + waylandDisplay};
    // Only the sizes are passed on: a monitor of 1920 by 1080 becomes "--virtual-monitor
    // 1920x1080", and its position is left to the shell.
    for (const QRect& monitor : monitors())
        arguments << QStringLiteral("--virtual-monitor")
                  << QStringLiteral("%1x%2").arg(monitor.width()).arg(monitor.height());
    QProcess* shell = launch(QStringLiteral("gnome-shell"), arguments, logPath());
    // Until the shell is on the bus, evaluate() gives nothing, which counts as not ready. The &&
    // chain asks the overview to hide only once the first two conditions hold, and each poll asks
    // again until it is gone.
    QDeadlineTimer deadline(compositorStartTimeoutMs);
    // Ready once it has set up its panel, taken up the extension and left its start-up overview behind.
    while (!evaluatesTrue(QStringLiteral("!Main.layoutManager._startingUp && "
                                         "Main.extensionManager.lookup('%1')?.state === 1 && "
                                         "(Main.overview.hide(), !Main.overview.visible)")
                              .arg(trayExtension))) {
        // A shell that has ended fails the start at once instead of using up the whole time.
        if (deadline.hasExpired() || shell->state() == QProcess::NotRunning)
            return fail(QStringLiteral("gnome-shell did not start: ") + logTail());
        QTest::qWait(pollMs);
    }
    // Xwayland lets in only the programs given its key, as the shell's session gives it to them.
    for (const char* variable : {"DISPLAY", "XAUTHORITY"}) {
        // Asked of the shell itself, because the display number and the key file are settled only
        // when it starts. A variable that is not set comes back as null, which toString() turns
        // into an empty string.
        const std::optional<QJsonValue> value =
            evaluate(QStringLiteral("imports.gi.GLib.getenv('%1')").arg(QLatin1String(variable)));
        if (!value || value->toString().isEmpty())
            return fail(QStringLiteral("gnome-shell started no Xwayland: ") + logTail());
        setEnvironmentVariable(QLatin1String(variable), value->toString());
    }
    // Set only after the launch, as the shell makes this display itself; programs started from
    // here on join it.
    setEnvironmentVariable(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
    // Programs the bus starts on demand (the portal's backend is a Wayland client) need the displays, as a session
    // manager gives them.
    QMap<QString, QString> displays;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY"})
        displays.insert(QLatin1String(variable), environment().value(QLatin1String(variable)));
    // Qt can put only registered types into a D-Bus message; without this the map of strings could
    // not be sent.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const QDBusMessage updated =
        m_bus->call(QDBusMessage::createMethodCall(
                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"))
                        << QVariant::fromValue(displays),
                    QDBus::Block, callTimeoutMs);
    // Errors and timeouts both come back as a message of another type, so this one check covers
    // them.
    if (updated.type() != QDBusMessage::ReplyMessage)
        return fail(QStringLiteral("the bus did not take the displays: ") + updated.errorMessage());
    // Made now: the shell adds each input device at its first use, and loses that first key.
    constexpr quint32 shiftKey = 0xffe1;
    // The first call also creates the remote desktop session. A move by zero and a lone Shift
    // bring both devices into being without shifting the pointer or typing anything.
    if (!callRemoteDesktop(QStringLiteral("NotifyPointerMotionRelative"), {0.0, 0.0}) || !pressKey(shiftKey))
        return fail(QStringLiteral("mutter's remote desktop session did not start"));
    // Started by the shell's session at a login; here nothing else asks for it.
    const QDBusMessage notifications = m_bus->call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("StartServiceByName"))
            << QStringLiteral("org.gnome.Shell.Notifications") << 0u,
        QDBus::Block, callTimeoutMs);
    // A service that is already running gives a normal reply too, so only a real failure ends
    // here.
    if (notifications.type() != QDBusMessage::ReplyMessage)
        return fail(QStringLiteral("GNOME's notification server did not start: ") + notifications.errorMessage());
    return true;
}

QString GnomeDesktop::windowsScript() const
{
    return windowsReport;
}

std::optional<QJsonValue> GnomeDesktop::evaluate(const QString& script) const
{
    // No connection yet, or none any more, counts as no answer, as a failed script does.
    if (!m_bus)
        return std::nullopt;
    const QDBusMessage reply =
        m_bus->call(QDBusMessage::createMethodCall(shellService, QStringLiteral("/org/gnome/Shell"), shellService,
                                                   QStringLiteral("Eval"))
                        << script,
                    QDBus::Block, callTimeoutMs);
    // Eval answers with a success flag and the result as JSON text: "1 + 1" gives true and "2". A
    // script that throws still gets a normal reply, but with the flag false, so the message type
    // alone is not enough.
    const QVariantList answer = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || answer.size() != 2 || !answer.at(0).toBool())
        return std::nullopt;
    return valueOfJson(answer.at(1).toString().toUtf8());
}

// The window found is passed in as w, so an unknown id answers false. True means that the shell
// was asked, not that the window already has the focus.
bool GnomeDesktop::activate(const QString& windowId)
{
    // A real moment, as a click's, so the shell takes it for the user's latest action.
    return evaluatesTrue(
        QStringLiteral("(w => w ? (w.activate(global.display.get_current_time_roundtrip()), true) : false)(%1)")
            .arg(windowLookup(windowId)));
}

// Asks the window to close, as its close button does. The program may still refuse or take its
// time, so a caller has to wait for the window to go.
bool GnomeDesktop::requestClose(const QString& windowId)
{
    return evaluatesTrue(
        QStringLiteral("(w => w ? (w.delete(global.display.get_current_time_roundtrip()), true) : false)(%1)")
            .arg(windowLookup(windowId)));
}

bool GnomeDesktop::requestMinimize(const QString& windowId)
{
    return evaluatesTrue(QStringLiteral("(w => w ? (w.minimize(), true) : false)(%1)").arg(windowLookup(windowId)));
}

bool GnomeDesktop::callRemoteDesktop(const QString& method, const QVariantList& arguments)
{
    if (!m_bus)
        return false;
    // Made at the first use and kept for the later calls.
    if (m_remoteDesktopSession.isEmpty()) {
        // The session lives as long as this connection, so it is made once.
        const QDBusReply<QDBusObjectPath> session = m_bus->call(
            QDBusMessage::createMethodCall(remoteDesktopService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                           remoteDesktopService, QStringLiteral("CreateSession")),
            QDBus::Block, callTimeoutMs);
        if (!session.isValid())
            return false;
        // A session takes input only after Start.
        const QDBusMessage started = m_bus->call(
            QDBusMessage::createMethodCall(remoteDesktopService, session.value().path(),
                                           remoteDesktopService + QStringLiteral(".Session"), QStringLiteral("Start")),
            QDBus::Block, callTimeoutMs);
        if (started.type() != QDBusMessage::ReplyMessage)
            return false;
        // Stored only once Start has succeeded, so after a failure the path stays empty and the
        // next call tries anew.
        m_remoteDesktopSession = session.value().path();
    }
    QDBusMessage call = QDBusMessage::createMethodCall(remoteDesktopService, m_remoteDesktopSession,
                                                       remoteDesktopService + QStringLiteral(".Session"), method);
    // The C++ types decide the D-Bus signature: a pointer move needs two doubles, hence 1.0 and
    // not 1, and a key needs an unsigned number and a bool.
    call.setArguments(arguments);
    return m_bus->call(call, QDBus::Block, callTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool GnomeDesktop::pressKey(quint32 keysym)
{
    const QString method = QStringLiteral("NotifyKeyboardKeysym");
    // Press and release belong together, as a key left down would repeat and colour later input.
    // The release is sent only if the press was taken.
    return callRemoteDesktop(method, {keysym, true}) && callRemoteDesktop(method, {keysym, false});
}

bool GnomeDesktop::nudgePointer()
{
    // The move is relative, so no position has to be known; repeated calls wander towards the
    // lower right.
    return callRemoteDesktop(QStringLiteral("NotifyPointerMotionRelative"), {1.0, 1.0});
}

QStringList GnomeDesktop::notices() const
{
    // Each entry is the title and body joined, such as "Title: body".
    const std::optional<QJsonValue> value = evaluate(QStringLiteral(
        "Main.messageTray.getSources().flatMap(s => s.notifications.map(n => n.title + ': ' + n.bannerBodyText))"));
    QStringList notices;
    // No answer from the shell becomes an empty array here, so an empty list can mean either no
    // notices or a failed question.
    for (const QJsonValue& notice : value.value_or(QJsonValue()).toArray())
        notices << notice.toString();
    return notices;
}

// Hidden items are left out, and one without an _indicator appears under its panel key instead of
// a bus name. As in notices(), an empty list can also mean that the shell gave no answer.
QStringList GnomeDesktop::trayItems() const
{
    // What the extension put in the panel, by the bus name of each item.
    const std::optional<QJsonValue> value = evaluate(QStringLiteral(
        "Object.entries(Main.panel.statusArea).filter(([k, v]) => k.startsWith('appindicator-') && v && v.visible)"
        ".map(([k, v]) => v._indicator ? v._indicator.busName : k)"));
    QStringList items;
    for (const QJsonValue& item : value.value_or(QJsonValue()).toArray())
        items << item.toString();
    return items;
}

std::optional<QString> GnomeDesktop::activationToken()
{
    // As the shell's own launcher does when the user starts a program.
    const std::optional<QJsonValue> token = evaluate(QStringLiteral(
        "const Gio = imports.gi.Gio; global.create_app_launch_context(global.display.get_current_time_roundtrip(), -1)"
        ".get_startup_notify_id(Gio.AppInfo.create_from_commandline('restova', 'Restova', "
        "Gio.AppInfoCreateFlags.SUPPORTS_STARTUP_NOTIFICATION), [])"));
    // The script's value is that of its last expression, the token. An empty one would be useless
    // to a program, so it counts as none.
    if (!token || token->toString().isEmpty())
        return std::nullopt;
    return token->toString();
}

bool GnomeDesktop::setDesktopSetting(const QString& schema, const QString& key, const QString& value) const
{
    // The value is in GVariant text form, so a list needs its brackets and quotes, as in
    // "['name']". gsettings runs in the session's environment, which keeps the change out of the
    // developer's own settings.
    return run(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, value}).has_value();
}

bool GnomeDesktop::screenshot(const QString& filePath) const
{
    // The shell writes the picture itself, so the folder has to exist before the call.
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    // The two flags leave the pointer out of the picture and the flash off.
    const QDBusMessage reply = m_bus->call(
        QDBusMessage::createMethodCall(shellService, QStringLiteral("/org/gnome/Shell/Screenshot"),
                                       QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("Screenshot"))
            << false << false << filePath,
        QDBus::Block, callTimeoutMs);
    // A normal reply can still report a failed picture; its first value tells whether it was
    // taken.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toBool();
}
