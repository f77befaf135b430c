// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusService.h"
#include "PrivateSessionBus.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QDBusContext>
#include <QDBusVariant>
#include <QPalette>
#include <QTest>

namespace {

// The settings interface of the desktop portal, holding a colour scheme or none.
class FakePortalSettings : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortalSettings(std::optional<uint> colorScheme) : m_colorScheme(colorScheme) {}

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key)
    {
        if (!m_colorScheme || nameSpace != QLatin1String("org.freedesktop.appearance") ||
            key != QLatin1String("color-scheme")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        // The portal's Read puts the value in a variant inside the reply's variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*m_colorScheme)));
    }

private:
    const std::optional<uint> m_colorScheme;
};

} // namespace

class TestAppearance : public QObject
{
    Q_OBJECT

public:
    enum class Portal { Absent, WithoutSetting, NoPreference, Dark, Light };
    Q_ENUM(Portal)

private slots:
    void cleanup();
    void darkPreference_data();
    void darkPreference();
};

void TestAppearance::cleanup()
{
    QGuiApplication::setPalette(QPalette());
}

void TestAppearance::darkPreference_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QColor>("windowColour");
    QTest::addColumn<bool>("expected");

    const QColor light(0xf4, 0xf4, 0xf5);
    const QColor dark(0x1c, 0x1c, 0x1e);
    QTest::newRow("portal dark over a light palette") << Portal::Dark << light << true;
    QTest::newRow("portal light over a dark palette") << Portal::Light << dark << false;
    QTest::newRow("portal without preference") << Portal::NoPreference << dark << false;
    QTest::newRow("no portal, dark palette") << Portal::Absent << dark << true;
    QTest::newRow("no portal, light palette") << Portal::Absent << light << false;
    QTest::newRow("portal without the setting, dark palette") << Portal::WithoutSetting << dark << true;
}

void TestAppearance::darkPreference()
{
    QFETCH(Portal, portal);
    QFETCH(QColor, windowColour);
    QFETCH(bool, expected);
    QPalette palette;
    palette.setColor(QPalette::Window, windowColour);
    QGuiApplication::setPalette(palette);

    std::unique_ptr<BusService> service;
    if (portal != Portal::Absent) {
        const std::optional<uint> scheme = portal == Portal::Dark           ? std::optional(1u)
                                           : portal == Portal::Light        ? std::optional(2u)
                                           : portal == Portal::NoPreference ? std::optional(0u)
                                                                            : std::nullopt;
        service = std::make_unique<BusService>(QStringLiteral("org.freedesktop.portal.Desktop"),
                                               QStringLiteral("/org/freedesktop/portal/desktop"),
                                               std::make_unique<FakePortalSettings>(scheme));
        QVERIFY(service->isServing());
    }
    QtDesktopShell shell([](const QString&, const QString&) { return nullptr; });

    QCOMPARE(shell.prefersDarkAppearance(), expected);
}

RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestAppearance)
#include "tst_appearance.moc"
