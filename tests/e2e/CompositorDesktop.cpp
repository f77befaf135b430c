// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompositorDesktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {
// Holds what the test desktops share: asking a compositor about its windows, and the steps that
// help to start one. windows() runs the subclass's windowsScript() through its evaluate() and
// turns the JSON answer into Window records; the searches, the wait and the failure text all build
// on it. Nothing is cached, so each call asks the compositor again. windows() and
// describeWindows() tell a compositor that gave no answer from one without windows, while the
// searches treat both as nothing found.
constexpr int pollMs = 100;

// Expects x, y, width and height as whole numbers: toInt() answers 0 for a missing entry and also
// for a fraction such as 10.5.
QRect rectFromJson(const QJsonValue& value)
{
    const QJsonArray r = value.toArray();
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}

// The keys are the contract with each windowsScript(). One that is missing or misspelt raises no
// error but reads as empty, false or 0.
CompositorDesktop::Window windowFromJson(const QJsonObject& object)
{
    CompositorDesktop::Window window;
    window.id = object.value(QLatin1String("id")).toString();
    window.title = object.value(QLatin1String("title")).toString();
    window.frame = rectFromJson(object.value(QLatin1String("frame")));
    window.client = rectFromJson(object.value(QLatin1String("client")));
    window.x11 = object.value(QLatin1String("x11")).toBool();
    window.above = object.value(QLatin1String("above")).toBool();
    window.fullScreen = object.value(QLatin1String("fullScreen")).toBool();
    window.minimized = object.value(QLatin1String("minimized")).toBool();
    window.focused = object.value(QLatin1String("focused")).toBool();
    window.demandsAttention = object.value(QLatin1String("demandsAttention")).toBool();
    window.stackPosition = object.value(QLatin1String("stackPosition")).toInt();
    return window;
}

const QString x11SocketFolder = QStringLiteral("/tmp/.X11-unix");
} // namespace

CompositorDesktop::CompositorDesktop()
{
    if (const QString platform = qEnvironmentVariable("RESTOVA_E2E_PLATFORM"); !platform.isEmpty())
        setEnvironmentVariable(QStringLiteral("QT_QPA_PLATFORM"), platform);
}

QList<QRect> CompositorDesktop::monitors()
{
    return {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
}

QList<CompositorDesktop::Window> CompositorDesktop::windowsTitled(const QString& titlePattern) const
{
    // The pattern may match anywhere in a title: "Break" also finds "Break 2" unless it is
    // anchored with ^ and $.
    const QRegularExpression title(titlePattern);
    QList<Window> found = windows().value_or(QList<Window>());
    found.removeIf([&title](const Window& window) { return !title.match(window.title).hasMatch(); });
    return found;
}

QList<CompositorDesktop::Window> CompositorDesktop::waitForWindows(const QString& titlePattern, int count,
                                                                   int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QList<Window> found = windowsTitled(titlePattern);
        // A Wayland window is listed before its first frame gives it a size.
        found.removeIf([](const Window& window) { return window.minimized || window.frame.isEmpty(); });
        // Exactly `count`: with too many windows it goes on waiting, in case some are about to
        // close. An empty answer means that time ran out, except for a count of 0, where it is
        // also the success.
        if (found.size() == count) {
            std::sort(found.begin(), found.end(),
                      [](const Window& a, const Window& b) { return a.frame.x() < b.frame.x(); });
            return found;
        }
        // Tested after a look at the windows, so a timeout of 0 still gets one.
        if (deadline.hasExpired())
            return {};
        QTest::qWait(pollMs);
    }
}

std::optional<CompositorDesktop::Window> CompositorDesktop::windowById(const QString& windowId) const
{
    for (const Window& window : windows().value_or(QList<Window>())) {
        if (window.id == windowId)
            return window;
    }
    return std::nullopt;
}

bool CompositorDesktop::prepareX11SocketFolder()
{
    constexpr QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                            QFile::ExeOther;
    // A new folder goes through the permission check below as well, because the umask may have
    // narrowed its rights.
    if (!QFileInfo::exists(x11SocketFolder) && !QDir().mkpath(x11SocketFolder))
        return fail(QStringLiteral("%1 could not be made").arg(x11SocketFolder));
    // All nine permission bits must be set; one missing is enough to need the chmod.
    if ((QFile::permissions(x11SocketFolder) & everyone) == everyone)
        return true;
    // Only its owner can open it up; the sticky bit keeps each server's sockets its own.
    return run(QStringLiteral("chmod"), {QStringLiteral("1777"), x11SocketFolder}).has_value() ||
           fail(QStringLiteral("%1 is not open to everyone, and could not be opened").arg(x11SocketFolder));
}

// The daemon stays in the foreground, so the launched process is the bus itself, and prints its
// address on standard output, where firstLine() picks it up. The variable is set only once that
// address is known.
bool CompositorDesktop::startBus(const QString& name, const QStringList& arguments, const QString& variable)
{
    QProcess* daemon = launch(QStringLiteral("dbus-daemon"),
                              arguments + QStringList{QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                                      QStringLiteral("--print-address=1")});
    const std::optional<QString> address = firstLine(*daemon, compositorStartTimeoutMs);
    if (!address)
        return fail(failure(QStringLiteral("the %1 did not start").arg(name), *daemon));
    setEnvironmentVariable(variable, *address);
    return true;
}

QString CompositorDesktop::logPath() const
{
    return QDir(rootPath()).filePath(QStringLiteral("compositor.log"));
}

QString CompositorDesktop::logTail() const
{
    constexpr int tailBytes = 4000;
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no output)");
    // A log of 10000 bytes is read from byte 6000, a shorter one from its start. The cut may fall
    // inside a line.
    const qint64 from = std::max<qint64>(0, log.size() - tailBytes);
    log.seek(from);
    return QString::fromLocal8Bit(log.readAll());
}

// A script that failed counts as false too, so use evaluate() where the difference matters.
bool CompositorDesktop::evaluatesTrue(const QString& script) const
{
    const std::optional<QJsonValue> value = evaluate(script);
    return value && value->toBool();
}

std::optional<QList<CompositorDesktop::Window>> CompositorDesktop::windows() const
{
    const std::optional<QJsonValue> value = evaluate(windowsScript());
    // An answer that is no array counts as no answer; an empty array is a valid one and gives an
    // empty list.
    if (!value || !value->isArray())
        return std::nullopt;
    QList<Window> found;
    for (const QJsonValue& window : value->toArray())
        found << windowFromJson(window.toObject());
    return found;
}

std::optional<QJsonValue> CompositorDesktop::valueOfJson(const QByteArray& text)
{
    // The parser takes only an array or object at the top level, so the text is wrapped: `true`
    // becomes `[true]`, and its first element is the value. Empty text gives an empty array and
    // therefore nothing.
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]");
    if (!document.isArray() || document.array().isEmpty())
        return std::nullopt;
    return document.array().first();
}

// Quotes, backslashes and line breaks come out escaped, so any title can go into a script: say
// "hi" becomes "say \"hi\"", outer quotes included.
QString CompositorDesktop::scriptString(const QString& text)
{
    // A JSON string is a JavaScript string: its array's brackets are cut off.
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString CompositorDesktop::describeWindows() const
{
    const std::optional<QList<Window>> all = windows();
    if (!all)
        return QStringLiteral("the compositor could not be asked about its windows");
    QStringList lines;
    for (const Window& w : *all) {
        // Each flag brings its own leading space, so one that is not set leaves no gap: "Break"
        // frame 0,0 1920x1080 above focused.
        lines << QStringLiteral("\"%1\" frame %2,%3 %4x%5%6%7%8%9%10")
                     .arg(w.title)
                     .arg(w.frame.x())
                     .arg(w.frame.y())
                     .arg(w.frame.width())
                     .arg(w.frame.height())
                     .arg(w.x11 ? QStringLiteral(" x11") : QString(), w.above ? QStringLiteral(" above") : QString(),
                          w.fullScreen ? QStringLiteral(" full-screen") : QString(),
                          w.minimized ? QStringLiteral(" minimised") : QString(),
                          w.focused ? QStringLiteral(" focused") : QString());
    }
    return lines.isEmpty() ? QStringLiteral("no windows") : lines.join(QLatin1Char('\n'));
}
