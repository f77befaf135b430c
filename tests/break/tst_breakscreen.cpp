// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "ui/break/BreakCountdown.h"

#include <QQmlExtensionPlugin>
#include <QTest>

// Drives a break window through chosen moments of a fake clock and checks what its view draws, how
// it moves and what closes it. Each test builds its own ViewHarness and a Screen on it, which
// stores the settings, opens the window from an address carrying the break's times and finds the
// view's countdown. updateAt() then sets the clock and runs one update, so a state follows from
// the test's numbers and not from real time. A close is seen as a request recorded by the
// harness's shell. Tests that click, move focus or watch the fill glide show the window first.
Q_IMPORT_QML_PLUGIN(Restova_BreakPlugin)

// The break screen as a break window shows it: what is drawn and when, how it moves, and how its keys
// and button close the window.
class TestBreakScreen : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsDrawnBeforeTheFirstUpdate();
    void escapeAndEnterCloseFromTheSkipMomentOn_data();
    void escapeAndEnterCloseFromTheSkipMomentOn();
    void skipAreaShowsTheLockThenTheButton();
    void lockAsLongAsTheBreakNeverShowsTheButton();
    void theKeyboardReachesTheSkipButtonOnceItShows_data();
    void theKeyboardReachesTheSkipButtonOnceItShows();
    void pictogram_data();
    void pictogram();
    void motion_data();
    void motion();
};

namespace {

// Start of every break here and zero point of updateAt(), so an offset of 60000 is 60 s into the
// break.
constexpr qint64 start = FakeClock::defaultStart;
const QString label = QStringLiteral("break_window_0");
// Holds the text of `label`: the two must change together, or closeRequested() looks for another
// window's request.
const QString closeRequest = QStringLiteral("close break_window_0");

QString breakAddress(qint64 seconds, const QString& skip, const QString& icon = QStringLiteral("Eye"))
{
    // "%20" also has the form of a place marker. arg() fills the lowest numbers first and the four
    // values use up %1 to %4, so the escaped spaces stay. Times are in milliseconds: 120 seconds
    // give an endTime of start + 120000, while `skip` goes in as text, in seconds.
    return QStringLiteral("/?window=break&id=quick-break-1&endTime=%1&startTime=%2&name=Look%20away&desc=Far%20"
                          "and%20near&icon=%3&skip=%4")
        .arg(start + seconds * 1000)
        .arg(start)
        .arg(icon, skip);
}

// A break window on the harness's store, its view and its countdown.
struct Screen
{
    Screen(ViewHarness& harness, const QString& address, bool reducedMotion = false) : harness(harness)
    {
        // Stored before the window opens, so the setting is already in place when the view is
        // made.
        harness.store.writeStored(QLatin1String(SettingsStore::settingsKey),
                                  QJsonObject{{QStringLiteral("reducedMotion"), reducedMotion}});
        window = harness.open(label, address);
        // The size of a small monitor; the shell would make it full screen.
        window->resize(1280, 800);
        root = ViewHarness::viewOf(window);
        // Stays null if the view has no root item or no countdown in it; updateAt() needs it set.
        countdown = root ? root->findChild<BreakCountdown*>() : nullptr;
    }

    // Clicks need the window shown. Its countdown's own timer then runs too, with the harness's clock.
    bool show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window);
    }

    // `ms` counts from the start of the break. The clock is set first because the update works
    // from the time it finds there.
    void updateAt(qint64 ms)
    {
        harness.clock.setNowMs(start + ms);
        countdown->update();
    }

    // Looks the item up anew on each call, since the view's items come only with the first update;
    // before that the answer is null.
    QQuickItem* item(const char* name) const { return ViewHarness::find(root, QLatin1String(name)); }
    // Requests add up in the shell, so this stays true once the window has asked to close.
    bool closeRequested() const { return harness.shell.windowRequests().contains(closeRequest); }

    // Only a reference: the harness has to outlive the Screen, so each test declares it first.
    ViewHarness& harness;
    InterfaceWindow* window = nullptr;
    QQuickItem* root = nullptr;
    BreakCountdown* countdown = nullptr;
};

} // namespace

void TestBreakScreen::nothingIsDrawnBeforeTheFirstUpdate()
{
    ViewHarness harness;
    Screen screen(harness, breakAddress(120, QStringLiteral("60")));
    QVERIFY(screen.countdown);
    QVERIFY(!screen.item("surface"));

    screen.updateAt(100);

    QVERIFY(screen.item("surface"));
    QCOMPARE(screen.item("breakName")->property("text").toString(), QStringLiteral("Look away"));
    QCOMPARE(screen.item("breakDescription")->property("text").toString(), QStringLiteral("Far and near"));
    // 100 ms in, 119.9 s of the break and 59.9 s of the lock are left. The texts show the whole
    // second above, 02:00 and 60s, not 01:59 and 59s.
    QCOMPARE(screen.item("timeText")->property("text").toString(), QStringLiteral("02:00"));
    QCOMPARE(screen.item("skipText")->property("text").toString(), QStringLiteral("Skip in 60s"));
}

void TestBreakScreen::escapeAndEnterCloseFromTheSkipMomentOn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<bool>("closes");
    // The casts give each value exactly its column's type, which QTest insists on when the row is
    // filled.
    QTest::newRow("Escape 10 s in") << int(Qt::Key_Escape) << qint64(10000) << false;
    QTest::newRow("Return 10 s in") << int(Qt::Key_Return) << qint64(10000) << false;
    // The skip moment itself counts as unlocked: 60000 ms with a skip of 60 already closes.
    QTest::newRow("Escape at 60 s") << int(Qt::Key_Escape) << qint64(60000) << true;
    QTest::newRow("Return after 60 s") << int(Qt::Key_Return) << qint64(75000) << true;
    QTest::newRow("keypad Enter after 60 s") << int(Qt::Key_Enter) << qint64(75000) << true;
    // Space is no shortcut of the window. It works only through the focused button, as
    // theKeyboardReachesTheSkipButtonOnceItShows() checks.
    QTest::newRow("Space after 60 s") << int(Qt::Key_Space) << qint64(75000) << false;
}

void TestBreakScreen::escapeAndEnterCloseFromTheSkipMomentOn()
{
    QFETCH(int, key);
    QFETCH(qint64, at);
    QFETCH(bool, closes);
    ViewHarness harness;
    Screen screen(harness, breakAddress(120, QStringLiteral("60")));
    screen.updateAt(at);

    QTest::keyClick(screen.window, Qt::Key(key));

    QCOMPARE(screen.closeRequested(), closes);
}

void TestBreakScreen::skipAreaShowsTheLockThenTheButton()
{
    ViewHarness harness;
    Screen screen(harness, breakAddress(120, QStringLiteral("60")));
    QVERIFY(screen.show());
    screen.updateAt(18000);
    // Text and button both exist from the first update and only trade visibility, so these
    // pointers serve for both halves of the test.
    QQuickItem* text = screen.item("skipText");
    QQuickItem* button = screen.item("skipButton");
    QVERIFY(text->isVisible());
    // 18 s into a lock of 60 s leaves 42 s.
    QCOMPARE(text->property("text").toString(), QStringLiteral("Skip in 42s"));
    QVERIFY(!button->isVisible());

    screen.updateAt(60000);
    QVERIFY(!text->isVisible());
    QVERIFY(button->isVisible());
    QCOMPARE(button->property("text").toString(), QStringLiteral("Skip Break"));
    QCOMPARE(button->width(), 192.0);
    // Unlocking alone must not close the window; without this check the click below would prove
    // nothing.
    QVERIFY(!screen.closeRequested());

    // The click takes window coordinates, so the button's centre is mapped out of the button's
    // own.
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(screen.window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QVERIFY(screen.closeRequested());
}

void TestBreakScreen::theKeyboardReachesTheSkipButtonOnceItShows_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
}

void TestBreakScreen::theKeyboardReachesTheSkipButtonOnceItShows()
{
    QFETCH(int, key);
    ViewHarness harness;
    Screen screen(harness, breakAddress(120, QStringLiteral("60")));
    QVERIFY(screen.show());
    // Key focus moves between items only in an active window, so Tab has to wait for activation.
    screen.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(screen.window));
    // Still locked at 10 s: Tab must pass the hidden button by, and the key must not close the
    // window either.
    screen.updateAt(10000);
    QTest::keyClick(screen.window, Qt::Key_Tab);
    QVERIFY(screen.window->activeFocusItem() != screen.item("skipButton"));
    QTest::keyClick(screen.window, Qt::Key(key));
    QVERIFY(!screen.closeRequested());

    screen.updateAt(60000);
    QTest::keyClick(screen.window, Qt::Key_Tab);
    // Checked before the key is pressed, so that a Space that closes the window is known to have
    // gone through the button.
    QCOMPARE(screen.window->activeFocusItem(), screen.item("skipButton"));
    QTest::keyClick(screen.window, Qt::Key(key));
    QVERIFY(screen.closeRequested());
}

void TestBreakScreen::lockAsLongAsTheBreakNeverShowsTheButton()
{
    ViewHarness harness;
    Screen screen(harness, breakAddress(60, QStringLiteral("60")));
    qint64 at = BreakCountdown::updateIntervalMs;
    // Steps through the break one update at a time until the countdown itself asks to close. No
    // key or click is sent.
    for (; !screen.closeRequested(); at += BreakCountdown::updateIntervalMs) {
        // Ends the loop with a failure if no close was requested by the end of the break.
        QVERIFY(at <= 60000);
        screen.updateAt(at);
        if (QQuickItem* button = screen.item("skipButton"))
            QVERIFY2(!button->isVisible(), qPrintable(QString::number(at)));
    }
    // The loop adds one more interval after the update that closed, so it is taken off again. The
    // close must fall on 60000 ms exactly, which needs an interval that divides it.
    QCOMPARE(at - BreakCountdown::updateIntervalMs, 60000);
    // Reaching the end and the skip moment in the same update must still give a single request.
    QCOMPARE(harness.shell.windowRequests().count(closeRequest), 1);
}

void TestBreakScreen::pictogram_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("a break pictogram") << "Footprints"
                                       << "Footprints";
    QTest::newRow("an unknown name") << "Sparkles"
                                     << "Coffee";
    // This name belongs to another set of pictograms, so the row shows that a break does not draw
    // from that set.
    QTest::newRow("an interface pictogram's name") << "settings"
                                                   << "Coffee";
    QTest::newRow("none") << ""
                          << "Coffee";
}

void TestBreakScreen::pictogram()
{
    QFETCH(QString, icon);
    QFETCH(QString, drawn);
    ViewHarness harness;
    Screen screen(harness, breakAddress(120, QStringLiteral("60"), icon));
    screen.updateAt(100);

    // Reads the name the item settled on, which differs from the one in the address when it falls
    // back.
    QCOMPARE(screen.item("breakIcon")->property("shownName").toString(), drawn);
    QCOMPARE(screen.item("breakIcon")->width(), 64.0);
}

void TestBreakScreen::motion_data()
{
    QTest::addColumn<bool>("reducedMotion");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

void TestBreakScreen::motion()
{
    QFETCH(bool, reducedMotion);
    ViewHarness harness;
    Screen screen(harness, breakAddress(60, QStringLiteral("60")), reducedMotion);
    screen.updateAt(30000);

    // Right as the screen is first drawn: entering from invisible, or complete at once.
    const qreal entering = reducedMotion ? 1 : 0;
    // No event loop has run since the update, so an entrance has not moved on yet and its opacity
    // is still exactly 0.
    for (const char* name : {"surface", "headBlock", "countdownBlock", "skipArea"})
        QCOMPARE(screen.item(name)->opacity(), entering);
    // With reduced motion the animations must not exist at all, rather than stand still.
    for (const char* name : {"surfaceEntrance", "headEntrance", "countdownEntrance", "skipEntrance", "discPulse"}) {
        auto* animation = screen.root->findChild<QObject*>(QLatin1String(name));
        QCOMPARE(animation != nullptr, !reducedMotion);
        if (animation)
            QVERIFY(animation->property("running").toBool());
    }

    // The fill glides to each new width, or jumps to it.
    QVERIFY(screen.show());
    QQuickItem* fill = screen.item("progressFill");
    // The full track is 448 wide; 30 s of 60 fill half of it, 224.
    QCOMPARE(fill->width(), 448.0 / 2);
    screen.updateAt(45000);
    // Read straight after the update, before the event loop can move the fill: it is at 336, three
    // quarters of 448, only if it jumped. A gliding fill is still short of that.
    QCOMPARE(qFuzzyCompare(fill->width(), 448.0 * 3 / 4), reducedMotion);
    // Runs the event loop until the glide arrives; a fill that jumped passes at once.
    QTRY_COMPARE(fill->width(), 448.0 * 3 / 4);
}

QTEST_MAIN(TestBreakScreen)
#include "tst_breakscreen.moc"
