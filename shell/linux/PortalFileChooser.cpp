// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/PortalFileChooser.h"

#include "shell/ShellLog.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QUrl>
#include <QVariantMap>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString fileChooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString responseSignal = QStringLiteral("Response");
// Only the bus itself is asked whether the portal is there; it answers from its own tables, at once.
// The portal answers the call at once with its request, the dialog comes after; a portal started for the call
// may take a few seconds first.
constexpr int callTimeoutMs = 20000;

enum PortalResponse : uint { Success = 0, Cancelled = 1 };

// One pattern of a filter: 0 is a glob, 1 a MIME type.
struct FilterPattern
{
    uint kind = 0;
    QString pattern;
};

struct FileFilter
{
    QString name;
    QList<FilterPattern> patterns;
};

QDBusArgument& operator<<(QDBusArgument& argument, const FilterPattern& pattern)
{
    argument.beginStructure();
    argument << pattern.kind << pattern.pattern;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, FilterPattern& pattern)
{
    argument.beginStructure();
    argument >> pattern.kind >> pattern.pattern;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const FileFilter& filter)
{
    argument.beginStructure();
    argument << filter.name << filter.patterns;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, FileFilter& filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.patterns;
    argument.endStructure();
    return argument;
}

// Where the portal puts the request of a call with this token, by its documentation.
QString expectedRequestPath(const QString& uniqueName, const QString& token)
{
    QString sender = uniqueName.mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

const SaveFileAnswer failed{SaveFileAnswer::Outcome::Failed, {}};

SaveFileAnswer pickedFile(const QVariantMap& results)
{
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    if (uris.isEmpty()) {
        qCWarning(lcShell, "The desktop's file chooser named no file");
        return failed;
    }
    const QUrl picked(uris.constFirst());
    if (!picked.isLocalFile()) {
        qCWarning(lcShell, "The desktop's file chooser named %s, which is no local file", qUtf8Printable(uris[0]));
        return failed;
    }
    return {SaveFileAnswer::Outcome::Picked, picked.toLocalFile()};
}

} // namespace

PortalFileChooser::PortalFileChooser(QObject* parent) : QObject(parent)
{
    qDBusRegisterMetaType<FilterPattern>();
    qDBusRegisterMetaType<FileFilter>();
    qDBusRegisterMetaType<QList<FileFilter>>();
    // A portal that goes away mid-choice never answers: its requests fail rather than wait for ever.
    auto* watcher = new QDBusServiceWatcher(portalService, QDBusConnection::sessionBus(),
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString&) { takeOwnerChange(oldOwner); });
}

bool PortalFileChooser::chooseSaveFile(const QString& title, const QString& suggestedName, ChosenHandler chosen)
{
    // Whether a portal is there is the call's own answer, never a question that waits: a bus without one answers
    // the call at once with an error, which fails the choice and lets the views ask in their own dialog.
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = QStringLiteral("restova%1").arg(++m_lastToken);
    Request request{{}, {}, {}, std::move(chosen)};
    // Listened to before calling, as the portal's documentation asks, so a quick Response is not missed. Without
    // it, the views' own dialog serves better than a chooser whose answer could not be heard.
    if (!listen(request, expectedRequestPath(bus.baseService(), token)))
        return false;
    m_requests.insert(token, std::move(request));

    const QVariantMap options{
        {QStringLiteral("handle_token"), token},
        {QStringLiteral("current_name"), suggestedName},
        {QStringLiteral("filters"),
         QVariant::fromValue(QList<FileFilter>{{QStringLiteral("CSV files"), {{0, QStringLiteral("*.csv")}}}})},
        {QStringLiteral("modal"), true},
    };
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, fileChooserInterface, QStringLiteral("SaveFile"));
    // No parent window: under Wayland naming one takes an exported surface handle, which Qt's public API lacks.
    call << QString() << title << options;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, token](QDBusPendingCallWatcher* finished) { takeHandle(token, finished); });
    return true;
}

bool PortalFileChooser::listen(Request& request, const QString& path)
{
    if (request.paths.contains(path))
        return true;
    // Without the service's name, which would make Qt look its owner up with a call that waits; the sender is
    // checked here instead. The whole message, to read the sender and the results' map as sent.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.connect(QString(), path, requestInterface, responseSignal, this, SLOT(takeResponse(QDBusMessage)))) {
        qCWarning(lcShell, "The desktop's file chooser cannot be heard: %s", qUtf8Printable(bus.lastError().message()));
        return false;
    }
    request.paths << path;
    return true;
}

void PortalFileChooser::takeHandle(const QString& token, QDBusPendingCallWatcher* finished)
{
    finished->deleteLater();
    const auto request = m_requests.find(token);
    if (request == m_requests.end())
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *finished;
    if (reply.isError()) {
        qCWarning(lcShell, "The desktop's file chooser failed: %s", qUtf8Printable(reply.error().message()));
        finish(token, failed);
        return;
    }
    // Whoever answered a call to the portal's name owns it; a Response sent before, by anyone, waited for this.
    request->owner = reply.reply().service();
    // Portals older than the handle token make up a path of their own.
    if (!listen(*request, reply.value().path())) {
        finish(token, failed);
        return;
    }
    for (const QDBusMessage& early : std::exchange(request->early, {})) {
        if (early.service() == request->owner) {
            answer(token, early);
            return;
        }
    }
}

void PortalFileChooser::takeResponse(const QDBusMessage& response)
{
    for (auto request = m_requests.begin(); request != m_requests.end(); ++request) {
        if (!request->paths.contains(response.path()))
            continue;
        if (request->owner.isEmpty())
            request->early << response;
        else if (response.service() == request->owner)
            answer(request.key(), response);
        else
            qCWarning(lcShell, "A file chooser's answer from %s, which is not the desktop portal, was ignored",
                      qUtf8Printable(response.service()));
        return;
    }
}

void PortalFileChooser::answer(const QString& token, const QDBusMessage& response)
{
    const QVariantList arguments = response.arguments();
    const uint code = arguments.value(0, uint(-1)).toUInt();
    if (code == Cancelled) {
        finish(token, {SaveFileAnswer::Outcome::Cancelled, {}});
        return;
    }
    if (code != Success || arguments.size() < 2) {
        qCWarning(lcShell, "The desktop's file chooser failed (response %u)", code);
        finish(token, failed);
        return;
    }
    finish(token, pickedFile(qdbus_cast<QVariantMap>(arguments[1])));
}

void PortalFileChooser::takeOwnerChange(const QString& oldOwner)
{
    QStringList orphaned;
    for (auto request = m_requests.cbegin(); request != m_requests.cend(); ++request)
        if (!oldOwner.isEmpty() && request->owner == oldOwner)
            orphaned << request.key();
    for (const QString& token : orphaned) {
        qCWarning(lcShell, "The desktop portal went away before a file was chosen");
        finish(token, failed);
    }
}

void PortalFileChooser::finish(const QString& token, const SaveFileAnswer& answer)
{
    const Request request = m_requests.take(token);
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const QString& listened : request.paths)
        bus.disconnect(QString(), listened, requestInterface, responseSignal, this, SLOT(takeResponse(QDBusMessage)));
    if (request.chosen)
        request.chosen(answer);
}

std::unique_ptr<FileChooser> createFileChooser()
{
    return std::make_unique<PortalFileChooser>();
}
