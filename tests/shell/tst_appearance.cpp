// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusService.h"
#include "FakeClock.h"
#include "PrivateSessionBus.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

// Checks how QtDesktopShell decides on a dark appearance, from the desktop portal's colour scheme
// or else from the window colour of the palette. A fake portal runs on a private session bus, in a
// thread of its own, and counts the reads it gets. Tests start the portal first and then make the
// shell, wait for the preference to arrive, and compare both the answer and the number of reads.
// That count shows whether the shell worked from what it had already been told or asked again.
const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The settings interface of the desktop portal, holding a colour scheme or none, and counting the reads.
class FakePortalSettings : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortalSettings(std::optional<uint> colorScheme) : m_colorScheme(colorScheme) {}

    int reads() const { return m_reads; }

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key)
    {
        // Counted before the check, so a refused read counts too; darkPreference waits for just
        // that when the setting is missing.
        ++m_reads;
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
    // Raised on the service's thread and read from the test's.
    std::atomic<int> m_reads = 0;
};

// Owns the service, which owns the settings object; the plain pointer is there to read the count
// and is valid while the service lives.
struct Portal
{
    explicit Portal(std::optional<uint> colorScheme)
    {
        auto object = std::make_unique<FakePortalSettings>(colorScheme);
        settings = object.get();
        service = std::make_unique<BusService>(portalName, portalPath, std::move(object));
    }

    // What the portal announces when the user picks another scheme.
    void change(uint colorScheme) const
    {
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(colorScheme));
        // Sent from the connection that owns portalName, so the bus delivers it as coming from the
        // portal.
        service->connection().send(signal);
    }

    FakePortalSettings* settings;
    std::unique_ptr<BusService> service;
};

} // namespace

class TestAppearance : public QObject
{
    Q_OBJECT

public:
    // Absent means nobody owns the portal's name; WithoutSetting means a portal that answers the
    // read with an error. Both leave the decision to the palette.
    enum class Scheme { Absent, WithoutSetting, NoPreference, Dark, Light };
    Q_ENUM(Scheme)

private slots:
    void cleanup();
    void darkPreference_data();
    void darkPreference();
    void askingNeverTouchesTheBus();
    void followsTheChangeSignal_data();
    void followsTheChangeSignal();

private:
    std::unique_ptr<QtDesktopShell> makeShell();

    FakeClock m_clock;
};

void TestAppearance::cleanup()
{
    // The palette belongs to the whole application, so one set by a row would otherwise carry over
    // to the next test.
    QGuiApplication::setPalette(QPalette());
}

std::unique_ptr<QtDesktopShell> TestAppearance::makeShell()
{
    return std::make_unique<QtDesktopShell>([](const QString&, const QString&) { return nullptr; }, m_clock);
}

// The portal rows set a palette that contradicts the expected answer, so they pass only if the
// portal wins. "No preference" is an answer as well: over the dark palette it still gives false,
// whereas a missing portal or setting gives true.
void TestAppearance::darkPreference_data()
{
    QTest::addColumn<Scheme>("portal");
    QTest::addColumn<QColor>("windowColour");
    QTest::addColumn<bool>("expected");

    const QColor light(0xf4, 0xf4, 0xf5);
    const QColor dark(0x1c, 0x1c, 0x1e);
    QTest::newRow("portal dark over a light palette") << Scheme::Dark << light << true;
    QTest::newRow("portal light over a dark palette") << Scheme::Light << dark << false;
    QTest::newRow("portal without preference") << Scheme::NoPreference << dark << false;
    QTest::newRow("no portal, dark palette") << Scheme::Absent << dark << true;
    QTest::newRow("no portal, light palette") << Scheme::Absent << light << false;
    QTest::newRow("portal without the setting, dark palette") << Scheme::WithoutSetting << dark << true;
}

void TestAppearance::darkPreference()
{
    QFETCH(Scheme, portal);
    QFETCH(QColor, windowColour);
    QFETCH(bool, expected);
    QPalette palette;
    palette.setColor(QPalette::Window, windowColour);
    QGuiApplication::setPalette(palette);

    std::optional<Portal> service;
    if (portal != Scheme::Absent) {
        // The schemes as the portal numbers them: 1 prefers dark, 2 prefers light, 0 has no
        // preference. An empty optional makes Read answer with an error.
        service.emplace(portal == Scheme::Dark           ? std::optional(1u)
                        : portal == Scheme::Light        ? std::optional(2u)
                        : portal == Scheme::NoPreference ? std::optional(0u)
                                                         : std::nullopt);
        QVERIFY(service->service->isServing());
    }
    const auto shell = makeShell();
    QSignalSpy arrived(shell.get(), &DesktopShell::appearancePreferenceArrived);
    const bool portalTells = portal != Scheme::Absent && portal != Scheme::WithoutSetting;
    // Where a value comes, the signal marks its arrival. A refused read raises no signal, so the
    // test waits until the portal has been asked; without a portal there is nothing to wait for.
    if (portalTells)
        QVERIFY(arrived.wait());
    else if (service)
        QTRY_COMPARE(service->settings->reads(), 1);

    QCOMPARE(shell->prefersDarkAppearance(), expected);
    QCOMPARE(arrived.size(), portalTells ? 1 : 0);
}

// The shell reads the setting once when it starts, and asking three more times must leave the
// count at 1: prefersDarkAppearance() answers from what is already known and does not wait for the
// bus.
void TestAppearance::askingNeverTouchesTheBus()
{
    const Portal portal(1u);
    QVERIFY(portal.service->isServing());
    const auto shell = makeShell();
    QSignalSpy arrived(shell.get(), &DesktopShell::appearancePreferenceArrived);
    QVERIFY(arrived.wait());
    QCOMPARE(portal.settings->reads(), 1);

    for (int window = 0; window < 3; ++window)
        QVERIFY(shell->prefersDarkAppearance());
    QCOMPARE(portal.settings->reads(), 1);
}

void TestAppearance::followsTheChangeSignal_data()
{
    QTest::addColumn<uint>("atStart");
    QTest::addColumn<uint>("changedTo");
    QTest::addColumn<bool>("expected");
    QTest::newRow("light to dark") << 2u << 1u << true;
    QTest::newRow("dark to light") << 1u << 2u << false;
    QTest::newRow("dark to no preference") << 1u << 0u << false;
}

void TestAppearance::followsTheChangeSignal()
{
    QFETCH(uint, atStart);
    QFETCH(uint, changedTo);
    QFETCH(bool, expected);
    const Portal portal(atStart);
    QVERIFY(portal.service->isServing());
    const auto shell = makeShell();
    QSignalSpy arrived(shell.get(), &DesktopShell::appearancePreferenceArrived);
    QVERIFY(arrived.wait());
    // The start must give the opposite answer, or the check after the change could pass without
    // the signal having had any effect. For "light to dark", 2 gives false here and 1 gives true
    // afterwards.
    QCOMPARE(shell->prefersDarkAppearance(), !expected);

    portal.change(changedTo);
    QTRY_COMPARE(shell->prefersDarkAppearance(), expected);
    // One read in total shows that the new value came from the signal itself, and one arrival
    // shows that appearancePreferenceArrived is raised for the first answer and not for later
    // changes.
    QCOMPARE(portal.settings->reads(), 1);
    QCOMPARE(arrived.size(), 1);
}

RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestAppearance)
#include "tst_appearance.moc"
