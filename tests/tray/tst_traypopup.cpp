// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourContrast.h"
#include "ViewHarness.h"
#include "model/SettingsStore.h"
#include "scheduler/ScheduleState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

// Drives the tray popup's real page through ViewHarness and checks both what it shows and what it
// asks of the rest of the program. A test seeds the store or status first, opens the popup, then
// clicks or types. It reads the outcome from the status, from the stored schedule and from the
// fake desktop's list of window requests. Items are found by object name, so the names used here
// must match those in the page. Tests that need breaks or a scheduler open the main window first,
// because that is what creates the services.
Q_IMPORT_QML_PLUGIN(Restova_TrayPlugin)

namespace {

const QString popup = QStringLiteral("tray");

// Sizes and shows the window itself instead of going through the fake desktop, so opening the
// popup this way asks the desktop for no show. A window that is not exposed in time gives a
// warning, and the test goes on to its own checks. The harness keeps ownership of the returned
// window.
InterfaceWindow* openPopup(ViewHarness& harness)
{
    InterfaceWindow* window = harness.open(popup, QStringLiteral("/?window=tray"));
    window->resize(260, 380);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("The popup was not exposed");
    return window;
}

// Gives null for an unknown name. The warning puts the name in the test log, which a failed check
// on a null pointer would not do.
QQuickItem* item(InterfaceWindow* window, const char* name)
{
    QQuickItem* found = ViewHarness::find(ViewHarness::viewOf(window), QString::fromLatin1(name));
    if (!found)
        qWarning("No item named %s", name);
    return found;
}

QString textOf(InterfaceWindow* window, const char* name)
{
    QQuickItem* found = item(window, name);
    return found ? found->property("text").toString() : QString();
}

// isVisible() also takes hidden parents into account, so an entry inside a hidden group counts as
// not shown. So does a name that finds no item.
bool isShown(InterfaceWindow* window, const char* name)
{
    QQuickItem* found = item(window, name);
    return found && found->isVisible();
}

void click(InterfaceWindow* window, const char* name)
{
    QQuickItem* entry = item(window, name);
    // A failed QVERIFY returns from this helper, not from the test that called it. The failure is
    // recorded, but the caller's next lines still run.
    QVERIFY(entry && entry->isVisible());
    // mouseClick takes window coordinates while an entry's position is relative to its parent, so
    // the centre is mapped to the scene first.
    const QPointF centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// The next-break line laid out for what it shows: the name as wide as its text, 8 px after the pictogram
// or the emoji that is shown.
void checkNextBreakLineLaidOut(InterfaceWindow* window)
{
    QQuickItem* name = item(window, "nextBreakName");
    // Just one of the two marks is shown at a time, and the name must stand beside that one. The
    // hidden one may still have a position and a width.
    QQuickItem* mark =
        isShown(window, "nextBreakIcon") ? item(window, "nextBreakIcon") : item(window, "nextBreakEmoji");
    QVERIFY(name && mark);
    // Within a pixel: the layout rounds to whole pixels.
    QTRY_VERIFY2(qAbs(name->width() - name->implicitWidth()) < 1, qPrintable(QString::number(name->width())));
    // For example, a mark at x 10 that is 16 px wide puts the name at 10 + 16 + 8 = 34. The sum
    // holds while the mark and the name share a parent, as x is relative to it.
    QVERIFY2(qAbs(name->x() - (mark->x() + mark->width() + 8)) < 1, qPrintable(QString::number(name->x())));
}

// For the tests that type: the focused item is read from the window, which has to be active for
// that.
InterfaceWindow* openActivePopup(ViewHarness& harness)
{
    InterfaceWindow* window = openPopup(harness);
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("The popup did not take the keyboard");
    return window;
}

// Empty when nothing has the focus, so a comparison fails with a readable value instead of reading
// through null.
QString focusedName(InterfaceWindow* window)
{
    return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
}

// Sets the fields the popup's line is checked for, and the id. The others keep the defaults of
// BreakDefinition.
BreakDefinition eyeRest()
{
    BreakDefinition record;
    record.id = QStringLiteral("eye-rest");
    record.name = QStringLiteral("Eye Rest");
    record.icon = QStringLiteral("Eye");
    return record;
}

} // namespace

// The popup's page: what it shows of the one live status, and what its entries do.
class TestTrayPopup : public QObject
{
    Q_OBJECT

private slots:
    void nextBreakLineFollowsTheStatus();
    void nextBreakLineFollowsARenameInTheMainWindow();
    // Qt Test calls the slot ending in _data first and then runs its partner once for each row,
    // matching the two by name. Renaming one means renaming the other.
    void mutedTextFollowsTheTheme_data();
    void mutedTextFollowsTheTheme();
    void pauseEntriesPauseAndHide_data();
    void pauseEntriesPauseAndHide();
    void whilePausedOnlyResumeIsOffered();
    void postponeEntryPutsTheNextBreakOff();
    void settingsBringsTheMainWindowBack();
    void quitDuringABreakClearsItAndQuitsOnce();
    void theKeyboardStartsAtTheTopAndEnterPresses();
    void escapeHidesThePopup();
    void theFocusRingStandsOutOnThePanel_data();
    void theFocusRingStandsOutOnThePanel();
};

void TestTrayPopup::nextBreakLineFollowsTheStatus()
{
    ViewHarness harness;
    // No main window is opened here, so no services are made and the test sets the status by hand.
    // The due time and the remaining seconds are separate values, and both are given as 61 s.
    harness.status.setNextBreak(eyeRest(), harness.clock.nowMs() + 61'000);
    harness.status.setRemainingSeconds(61);
    InterfaceWindow* window = openPopup(harness);

    QCOMPARE(textOf(window, "nextBreakName"), QStringLiteral("Eye Rest"));
    // Minutes are rounded up: 61 s is just over one minute and shows as 2, while exactly 60 s
    // below shows as 1.
    QCOMPARE(textOf(window, "statusText"), QStringLiteral("2 min"));
    QVERIFY(isShown(window, "nextBreakIcon"));
    QCOMPARE(item(window, "nextBreakIcon")->property("name").toString(), QStringLiteral("Eye"));
    // The pictogram and the emoji exclude each other. With a known icon the emoji must be hidden,
    // and without a next break the reverse holds.
    QVERIFY(!isShown(window, "nextBreakEmoji"));

    harness.status.setRemainingSeconds(60);
    QCOMPARE(textOf(window, "statusText"), QStringLiteral("1 min"));
    // Pausing replaces the time even though 60 s are still set as remaining.
    harness.status.pauseScheduler();
    QCOMPARE(textOf(window, "statusText"), QStringLiteral("Paused"));

    // Resumed first, since a paused status would show "Paused" whether or not a break is
    // scheduled.
    harness.status.resumeScheduler();
    harness.status.setNextBreak(std::nullopt, std::nullopt);
    harness.status.setRemainingSeconds(std::nullopt);
    QCOMPARE(textOf(window, "nextBreakName"), QStringLiteral("Status"));
    QCOMPARE(textOf(window, "statusText"), QStringLiteral("No breaks scheduled"));
    QVERIFY(!isShown(window, "nextBreakIcon"));
    QVERIFY(isShown(window, "nextBreakEmoji"));
    QCOMPARE(textOf(window, "nextBreakEmoji"), QStringLiteral("💧"));
}

void TestTrayPopup::nextBreakLineFollowsARenameInTheMainWindow()
{
    ViewHarness harness;
    // Creates the services, whose break list and scheduler supply the next break. The popup then
    // shows the same status object.
    harness.openMain();
    InterfaceWindow* window = openPopup(harness);
    // Of the default breaks, the 30-minute eye rest comes first.
    QCOMPARE(textOf(window, "nextBreakName"), QStringLiteral("Eye Rest"));
    QCOMPARE(item(window, "nextBreakIcon")->property("name").toString(), QStringLiteral("Eye"));

    checkNextBreakLineLaidOut(window);

    // Edits the break through the main window's store, not through the status. The checks below
    // follow without any waiting, so the new name and icon must have reached the popup by the time
    // this call returns.
    harness.services->breaks().updateBreak(
        QStringLiteral("eye-rest"),
        {{QStringLiteral("name"), QStringLiteral("Look Away Now")}, {QStringLiteral("icon"), QStringLiteral("Moon")}});

    QCOMPARE(textOf(window, "nextBreakName"), QStringLiteral("Look Away Now"));
    QCOMPARE(item(window, "nextBreakIcon")->property("name").toString(), QStringLiteral("Moon"));
    QVERIFY(isShown(window, "nextBreakIcon"));
    // The new name differs in length from "Eye Rest", so this fails if the line keeps the width it
    // had for the old one.
    checkNextBreakLineLaidOut(window);
}

void TestTrayPopup::mutedTextFollowsTheTheme_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QColor>("muted");
    QTest::newRow("light") << "light" << QColor(0x71, 0x71, 0x7a);
    QTest::newRow("dark") << "dark" << QColor(0xa1, 0xa1, 0xaa);
}

void TestTrayPopup::mutedTextFollowsTheTheme()
{
    QFETCH(QString, theme);
    QFETCH(QColor, muted);
    ViewHarness harness;
    // The theme goes in under the settings' own key before the popup exists, as the window reads
    // it on opening.
    harness.store.writeStored(QLatin1String(SettingsStore::themeKey), theme);
    InterfaceWindow* window = openPopup(harness);

    QCOMPARE(item(window, "statusText")->property("color").value<QColor>(), muted);
    // The panel is the same in both themes.
    QCOMPARE(item(window, "trayPanel")->property("color").value<QColor>(), QColor(0x12, 0x12, 0x12));
    QCOMPARE(item(window, "nextBreakName")->property("color").value<QColor>(), QColor(Qt::white));
}

void TestTrayPopup::pauseEntriesPauseAndHide_data()
{
    // The entry is the item's object name, which ends in the length of the pause in seconds: 30
    // minutes is 30 * 60 = 1800.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("30 minutes") << "pause1800"
                                << "Pause for 30 minutes" << qint64(1800);
    QTest::newRow("1 hour") << "pause3600"
                            << "Pause for 1 hour" << qint64(3600);
    // Twelve hours from now, not until midnight.
    QTest::newRow("today") << "pause43200"
                           << "Pause for today" << qint64(43200);
}

void TestTrayPopup::pauseEntriesPauseAndHide()
{
    QFETCH(QString, entry);
    QFETCH(QString, label);
    QFETCH(qint64, seconds);
    ViewHarness harness;
    InterfaceWindow* window = openPopup(harness);
    // Holds the bytes for the whole test. The pointers from constData() would dangle if the array
    // were a temporary.
    const QByteArray name = entry.toLatin1();
    QCOMPARE(textOf(window, name.constData()), label);

    click(window, name.constData());

    QVERIFY(harness.status.isPaused());
    // Compared to the exact millisecond: for 30 minutes, the clock's time plus 1800 * 1000 =
    // 1,800,000 ms.
    QCOMPARE(harness.status.pauseExpiration(), harness.clock.nowMs() + seconds * 1000);
    // The popup asks the desktop to hide it. The last request is compared, as earlier ones may
    // come from opening the window.
    QCOMPARE(harness.shell.windowRequests().constLast(), QStringLiteral("hide tray"));
}

void TestTrayPopup::whilePausedOnlyResumeIsOffered()
{
    ViewHarness harness;
    // Paused elsewhere, as by the dashboard's "Pause All".
    harness.status.pauseScheduler();
    InterfaceWindow* window = openPopup(harness);

    QVERIFY(!isShown(window, "pause1800"));
    QVERIFY(!isShown(window, "pause3600"));
    QVERIFY(!isShown(window, "pause43200"));
    QCOMPARE(textOf(window, "resumeSchedule"), QStringLiteral("Resume Schedule"));
    QCOMPARE(textOf(window, "statusText"), QStringLiteral("Paused"));

    click(window, "resumeSchedule");

    QVERIFY(!harness.status.isPaused());
    QCOMPARE(harness.shell.windowRequests().constLast(), QStringLiteral("hide tray"));
    // The pause entries return in the same open window, so the page must follow the status and not
    // just read it on opening.
    QVERIFY(isShown(window, "pause1800"));
    QVERIFY(isShown(window, "pause3600"));
    QVERIFY(isShown(window, "pause43200"));
    QVERIFY(!isShown(window, "resumeSchedule"));
}

void TestTrayPopup::postponeEntryPutsTheNextBreakOff()
{
    ViewHarness harness;
    // Any day, any hour, so "Eye Rest" comes first wherever the test runs.
    const QJsonObject allDay{{"activeDays", QJsonArray{0, 1, 2, 3, 4, 5, 6}},
                             {"startTime", "00:00"},
                             {"endTime", "23:59"},
                             {"timezone", "UTC"}};
    // One postpone per break is allowed, so a single click uses up the limit and the entry's
    // disappearance can be checked at the end. It is stored before openMain(), which starts the
    // services that read it.
    harness.store.writeStored(QStringLiteral("restova_global_settings_v1"),
                              QJsonObject{{"postponeLimit", 1}, {"workingHours", allDay}});
    harness.openMain();
    // nextBreak() is an optional and is dereferenced unchecked. It holds a break here because
    // openMain() has started the scheduler.
    const QString next = harness.status.nextBreak()->id;
    QCOMPARE(next, QStringLiteral("eye-rest"));
    // Taken before the click, because the delay is counted from the old due time and not from the
    // moment of the click.
    const qint64 due = *harness.status.nextBreakAt();
    InterfaceWindow* window = openPopup(harness);
    QCOMPARE(textOf(window, "postponeNextBreak"), QStringLiteral("Postpone next break 5 minutes"));

    // Must come before the click that causes the message. Qt Test also fails the test if the
    // expected message never arrives.
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Postponed from the tray: Eye Rest");
    click(window, "postponeNextBreak");

    // Read back from the store, which shows that the new time was saved and not just shown.
    const ScheduleState after =
        ScheduleState::fromJson(harness.store.readStored(QLatin1String(ScheduleState::storeKey)));
    // Five minutes is 5 * 60,000 = 300,000 ms after the old due time.
    QCOMPARE(after.nextTriggerTimes.value(next), due + 5 * 60'000);
    QCOMPARE(harness.shell.windowRequests().constLast(), QStringLiteral("hide tray"));
    // Its one postpone is used, and it is still the next break: the entry is gone until the break has come.
    QCOMPARE(harness.status.nextBreak()->id, next);
    QVERIFY(!isShown(window, "postponeNextBreak"));
}

void TestTrayPopup::settingsBringsTheMainWindowBack()
{
    ViewHarness harness;
    // The main window is not opened in this test. The fake desktop just records what is asked of
    // it, which is enough to check the requests.
    InterfaceWindow* window = openPopup(harness);

    click(window, "settingsEntry");

    const QStringList requests = harness.shell.windowRequests();
    // The order counts: the main window is shown, then focused, and the popup is hidden last.
    // Requests made before the click are cut off by taking the last three.
    QCOMPARE(requests.mid(requests.size() - 3),
             (QStringList{QStringLiteral("show main"), QStringLiteral("focus main"), QStringLiteral("hide tray")}));
    QCOMPARE(harness.quitCalls, 0);
}

void TestTrayPopup::quitDuringABreakClearsItAndQuitsOnce()
{
    ViewHarness harness;
    const qint64 now = harness.clock.nowMs();
    ScheduleState stored;
    stored.nextTriggerTimes = {{QStringLiteral("water-break"), now + 2'700'000},
                               {QStringLiteral("eye-rest"), now + 600'000}};
    // A session with one time 30 s in the past and two ahead, at 90 s and 30 s, so the program
    // starts in the middle of a break.
    stored.activeBreakSession = BreakSession{QStringLiteral("water-break"), now - 30'000, now + 90'000, now + 30'000};
    harness.store.writeStored(QLatin1String(ScheduleState::storeKey), stored.toJson());
    // The scheduler reports the stored session during startup, so the message is announced before
    // openMain().
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Interrupted active break detected on startup!");
    harness.openMain();
    // Startup may write the schedule again, so the state after it is the one to compare with, not
    // the one seeded above. The two checks below make sure there is a session to clear and there
    // are times to keep.
    const ScheduleState running =
        ScheduleState::fromJson(harness.store.readStored(QLatin1String(ScheduleState::storeKey)));
    QVERIFY(running.activeBreakSession);
    QVERIFY(!running.nextTriggerTimes.isEmpty());
    InterfaceWindow* window = openPopup(harness);

    click(window, "quitEntry");

    const ScheduleState after =
        ScheduleState::fromJson(harness.store.readStored(QLatin1String(ScheduleState::storeKey)));
    QVERIFY(!after.activeBreakSession);
    // Quitting drops the session and nothing else: the due times stay, ready for the next start.
    QCOMPARE(after.nextTriggerTimes, running.nextTriggerTimes);
    QVERIFY(!harness.program.scheduler()->isInitialized());
    // The harness counts calls of the quit function it gave the program, so one click that quit
    // twice would show up as 2.
    QCOMPARE(harness.quitCalls, 1);
}

void TestTrayPopup::theKeyboardStartsAtTheTopAndEnterPresses()
{
    ViewHarness harness;
    InterfaceWindow* window = openActivePopup(harness);

    // The first Tab goes to the first entry, so no earlier item may take the focus on the way.
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(focusedName(window), QStringLiteral("pause1800"));
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(focusedName(window), QStringLiteral("pause3600"));
    QTest::keyClick(window, Qt::Key_Return);

    QVERIFY(harness.status.isPaused());
    // The second entry ran and not the first: 3600 * 1000 ms is one hour, against 1,800,000 ms for
    // 30 minutes.
    QCOMPARE(harness.status.pauseExpiration(), harness.clock.nowMs() + 3600 * 1000);
    QCOMPARE(harness.shell.windowRequests().constLast(), QStringLiteral("hide tray"));
}

void TestTrayPopup::escapeHidesThePopup()
{
    ViewHarness harness;
    InterfaceWindow* window = openActivePopup(harness);
    // Pressed before any Tab, so the key must work without an entry having been focused by one.
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(harness.shell.windowRequests().constLast(), QStringLiteral("hide tray"));

    // Also with an entry focused, and without running it.
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(focusedName(window), QStringLiteral("pause1800"));
    // Both hide requests read the same, so the text alone could not tell a second one from the
    // first. The count must rise by exactly one.
    const qsizetype before = harness.shell.windowRequests().size();
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(harness.shell.windowRequests().size(), before + 1);
    QCOMPARE(harness.shell.windowRequests().constLast(), QStringLiteral("hide tray"));
    QVERIFY(!harness.status.isPaused());
}

void TestTrayPopup::theFocusRingStandsOutOnThePanel_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

void TestTrayPopup::theFocusRingStandsOutOnThePanel()
{
    QFETCH(QString, theme);
    ViewHarness harness;
    harness.store.writeStored(QLatin1String(SettingsStore::themeKey), theme);
    InterfaceWindow* window = openActivePopup(harness);
    // Focus is given by the keyboard, as the ring is checked for someone moving with Tab.
    QTest::keyClick(window, Qt::Key_Tab);
    QQuickItem* entry = window->activeFocusItem();
    QVERIFY(entry && entry->objectName() == QStringLiteral("pause1800"));

    QQuickItem* ring = nullptr;
    // The ring is a direct child of the entry's background and is recognised by its ringColor
    // property, not by an object name. A ring moved deeper into the background would not be found.
    for (QQuickItem* child : entry->property("background").value<QQuickItem*>()->childItems()) {
        if (child->property("ringColor").isValid())
            ring = child;
    }
    QVERIFY(ring);
    // Retried, since the ring may become visible a little after the focus has moved.
    QTRY_VERIFY(ring->isVisible());
    const QColor panel = item(window, "trayPanel")->property("color").value<QColor>();
    const QColor ringColour = ring->property("ringColor").value<QColor>();
    // The ring must reach a contrast of 3 against the panel around it and, below, against the gap
    // on its inner side. A failure prints the ratio found.
    QVERIFY2(contrastRatio(ringColour, panel) >= 3, qPrintable(QString::number(contrastRatio(ringColour, panel))));
    const QColor gap = ring->property("gapColor").value<QColor>();
    // With no width the gap would not be seen, and the contrast with its colour would say nothing.
    QVERIFY(ring->property("gap").toReal() > 0);
    QVERIFY2(contrastRatio(ringColour, gap) >= 3, qPrintable(QString::number(contrastRatio(ringColour, gap))));
}

// Gives the test the application object that its windows need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestTrayPopup)
#include "tst_traypopup.moc"
