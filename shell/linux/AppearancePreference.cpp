// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AppearancePreference.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {
// Asked while a window applies its theme, so a missing or slow portal must not hold the window up.
constexpr int callTimeoutMs = 300;
} // namespace

std::optional<bool> desktopPrefersDark()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qInfo("The desktop portal gave no colour scheme: %s", qUtf8Printable(reply.errorMessage()));
        return std::nullopt;
    }
    // Read wraps the value in a second variant.
    QVariant value = reply.arguments().constFirst();
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool isNumber = false;
    const uint scheme = value.toUInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // 1 asks for dark; 0 (no preference) and 2 (light) do not.
    return scheme == 1;
}
