// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/PortalAppearance.h"

#include "shell/ShellLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
// Nobody waits for it; a portal that hangs only leaves the palette to decide a while longer.
constexpr int readTimeoutMs = 5000;

} // namespace

PortalAppearance::PortalAppearance(std::function<void()> onFirstAnswer, QObject* parent)
    : QObject(parent), m_onFirstAnswer(std::move(onFirstAnswer))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Listened to before reading, so no change slips between the two. Without a service name: naming one makes
    // Qt look its owner up with a call that waits.
    // The whole message rather than typed arguments: Qt matches those by registered type names, which fails for
    // QDBusVariant until something else has registered it.
    if (!bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(takeChange(QDBusMessage))))
        qCInfo(lcShell, "The desktop portal's colour scheme cannot be followed: %s",
               qUtf8Printable(bus.lastError().message()));

    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceNamespace << colorSchemeKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, readTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalAppearance::takeRead);
}

void PortalAppearance::takeRead(QDBusPendingCallWatcher* finished)
{
    finished->deleteLater();
    const QDBusMessage reply = finished->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(lcShell, "The desktop portal gave no colour scheme: %s", qUtf8Printable(reply.errorMessage()));
        return;
    }
    take(reply.arguments().constFirst());
}

void PortalAppearance::takeChange(const QDBusMessage& change)
{
    // Namespace, key, value.
    const QVariantList arguments = change.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == appearanceNamespace &&
        arguments[1].toString() == colorSchemeKey)
        take(arguments[2]);
}

void PortalAppearance::take(QVariant value)
{
    // Read wraps the value in a second variant.
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool isNumber = false;
    const uint scheme = value.toUInt(&isNumber);
    if (!isNumber)
        return;
    const bool first = !m_prefersDark;
    // 1 asks for dark; 0 (no preference) and 2 (light) do not.
    m_prefersDark = scheme == 1;
    if (first && m_onFirstAnswer)
        m_onFirstAnswer();
}

std::unique_ptr<AppearancePreference> followDesktopAppearance(std::function<void()> onFirstAnswer)
{
    return std::make_unique<PortalAppearance>(std::move(onFirstAnswer));
}
