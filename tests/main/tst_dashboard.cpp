// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "ui/main/DashboardTexts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QQmlExtensionPlugin>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>

// Drives the dashboard with mouse and key events and checks what the items show, what has been
// stored and what the status object reports. Before a test, init() opens a window on a new harness
// and waits for the first break card; items are then found by object name and read through their
// properties. Dialogs appear and vanish with a delay, so tests wait for their forms by name. Tests
// that depend on the time of day set the harness clock and have the next break placed again. A
// test that needs something in place before the window is made drops the harness and builds its
// own.
Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)

// The dashboard in the main window, driven as the user drives it: its dialogs, forms and live status.
class TestDashboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enterInTheNameFieldSubmitsTheNameAsTyped();
    void aMessageStaysUntilTheNextAttempt();
    void aFailingTimeCheckWaitsInTheClosedAdvancedSection();
    void reopeningTheAddDialogStartsFromTheDefaults();
    void editingHandsBackTheWholeRecord();
    void theQuickBreakDialogStartsABreak();
    void theQuickBreakFormRefusesBadValues();
    void aPausedStatusShowsPausedAlone();
    void aPauseSaysHowLongItLasts();
    void outsideTheWorkingHoursTheCountdownSaysWhy();
    void noNextBreakShowsTheEmptyText();
    void theNextBreakFollowsARename();
    void aNextBreakKnownBeforeTheWindowSitsUnderTheCountdown();
    void deletingAsksFirst();
    void spaceOnASwitchTogglesItInPlace();
    void theShownPageButtonChangesNothing();
    void theEditorsLinesStandOnWholePixels_data();
    void theEditorsLinesStandOnWholePixels();
    void aShortWindowKeepsTheFooterInViewAndShowsTheFirstMessage();
    void atTheNarrowestWidthNothingIsCutOff_data();
    void atTheNarrowestWidthNothingIsCutOff();
    void noBindingLoopAtAnyWidth_data();
    void noBindingLoopAtAnyWidth();

private:
    // Gives null for an item that has not been made or is already gone. The tests use that both to
    // wait for a dialog to open and to see that it has closed.
    QQuickItem* item(const QString& name) const;
    // For names that repeat from card to card, such as editButton and enabledToggle: the search
    // starts below the named parent.
    QQuickItem* itemIn(const QString& parentName, const QString& name) const;
    // Tells a hidden item from one on screen, which item() alone does not. The delete dialog is
    // checked this way because its buttons may exist while it is closed.
    bool shown(const QString& name) const;
    void click(QQuickItem* target);
    void typeInto(const QString& field, const QString& text);
    void type(const QString& text);
    QJsonArray storedBreaks() const;
    void setBerlinOfficeHours();
    void moveClockTo(const char* isoUtc);
    // The line under the countdown takes room on the card, between the countdown and what follows it.
    bool noteShown() const;

    std::unique_ptr<ViewHarness> m_harness;
    InterfaceWindow* m_window = nullptr;
};

void TestDashboard::init()
{
    m_harness = std::make_unique<ViewHarness>();
    m_window = m_harness->openMain();
    m_window->resize(950, 700);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The cards come with the dashboard page, so once the first is found the tests can go straight
    // to the page's items.
    QTRY_VERIFY(item(QStringLiteral("breakCard0")));
}

void TestDashboard::cleanup()
{
    // Cleared first, because the window goes away with the harness.
    m_window = nullptr;
    m_harness.reset();
}

QQuickItem* TestDashboard::item(const QString& name) const
{
    // The window's content holds the view and the layer the dialogs open in.
    return ViewHarness::find(m_window->contentItem(), name);
}

QQuickItem* TestDashboard::itemIn(const QString& parentName, const QString& name) const
{
    return ViewHarness::find(item(parentName), name);
}

bool TestDashboard::shown(const QString& name) const
{
    const QQuickItem* found = item(name);
    return found && found->isVisible();
}

void TestDashboard::click(QQuickItem* target)
{
    QVERIFY(target);
    // Layouts settle before a frame is drawn; a click goes where the user would see the item.
    QTest::qWait(20);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestDashboard::type(const QString& text)
{
    // One key click goes out per character, so the text has to be plain Latin-1.
    for (const QChar character : text)
        QTest::keyClick(m_window, character.toLatin1());
}

void TestDashboard::typeInto(const QString& field, const QString& text)
{
    QQuickItem* input = item(field);
    QVERIFY(input);
    // Focus is set directly, and what the field already holds is not cleared. Tests that want to
    // replace the text press Ctrl+A first.
    input->forceActiveFocus();
    type(text);
}

QJsonArray TestDashboard::storedBreaks() const
{
    // Reads the saved JSON, not the store's objects, so a change counts only once it has been
    // written.
    return m_harness->store.readStored(QLatin1String(BreakStore::breaksKey)).toArray();
}

void TestDashboard::setBerlinOfficeHours()
{
    SettingsStore& settings = m_harness->services->settings();
    // Starts from a copy of the present hours and changes four fields, so whatever else the hours
    // hold is passed back unchanged.
    WorkingHours hours = settings.settings().workingHours;
    hours.timezone = QStringLiteral("Europe/Berlin");
    // Days count from Sunday as 0, so these are Monday to Friday.
    hours.activeDays = {1, 2, 3, 4, 5};
    hours.startTime = QStringLiteral("09:00");
    hours.endTime = QStringLiteral("18:00");
    settings.updateSettings({{QStringLiteral("workingHours"), hours.toJson()}});
}

void TestDashboard::moveClockTo(const char* isoUtc)
{
    // The trailing Z makes the text UTC. Berlin is one hour ahead on the March dates used here, so
    // 08:00Z is 09:00 there.
    m_harness->clock.setNowMs(QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toMSecsSinceEpoch());
    // As after a night away: the overdue times start afresh and move into the hours, no break falls due.
    m_harness->services->scheduler().updateGlobalNextBreak(m_harness->services->breaks().breaks());
}

bool TestDashboard::noteShown() const
{
    const QQuickItem* note = item(QStringLiteral("countdownNote"));
    const QQuickItem* countdown = item(QStringLiteral("countdown"));
    const QQuickItem* header = note->parentItem();
    // All edges are mapped to the scene, because the note and the countdown need not share a
    // parent and their own y values could not be compared.
    const qreal top = note->mapToScene(QPointF(0, 0)).y();
    const qreal bottom = note->mapToScene(QPointF(0, note->height())).y();
    const bool underTheCountdown = top >= countdown->mapToScene(QPointF(0, countdown->height())).y();
    const bool insideTheCard = bottom <= header->mapToScene(QPointF(0, header->height())).y();
    // Being visible is not enough. The note must also have a height, start at or below the
    // countdown's lower edge and end within its parent, or it would overlap its neighbours.
    return note->isVisible() && note->height() > 0 && underTheCountdown && insideTheCard;
}

void TestDashboard::enterInTheNameFieldSubmitsTheNameAsTyped()
{
    click(item(QStringLiteral("addBreakButton")));
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    typeInto(QStringLiteral("nameField"), QStringLiteral("  Tea  "));
    QTest::keyClick(m_window, Qt::Key_Return);

    QTRY_VERIFY(!item(QStringLiteral("breakEditorForm")));
    const QJsonArray breaks = storedBreaks();
    // The program starts with four breaks, and the new one is added at the end.
    QCOMPARE(breaks.size(), 5);
    const QJsonObject added = breaks.last().toObject();
    // The spaces around the name survive. A blank name is refused, but an accepted one is stored
    // exactly as typed.
    QCOMPARE(added.value("name").toString(), QStringLiteral("  Tea  "));
    QCOMPARE(added.value("intervalMinutes").toInt(), 45);
    QCOMPARE(added.value("durationSeconds").toInt(), 300);
    QCOMPARE(added.value("skipAfterSeconds").toInt(), 60);
    QCOMPARE(added.value("activeDays").toArray(), (QJsonArray{1, 2, 3, 4, 5}));
    QCOMPARE(added.value("startTime").toString(), QStringLiteral("09:00"));
    QCOMPARE(added.value("endTime").toString(), QStringLiteral("17:00"));
    QVERIFY(added.value("enabled").toBool());
    QTRY_VERIFY(item(QStringLiteral("breakCard4")));
}

void TestDashboard::aMessageStaysUntilTheNextAttempt()
{
    click(item(QStringLiteral("addBreakButton")));
    QTRY_VERIFY(item(QStringLiteral("submitButton")));
    // Nothing has been typed yet, so the empty name is what gets refused.
    click(item(QStringLiteral("submitButton")));
    QQuickItem* nameMessage = item(QStringLiteral("nameMessage"));
    QVERIFY(nameMessage);
    QCOMPARE(nameMessage->property("text").toString(), QStringLiteral("Name is required"));
    QVERIFY(nameMessage->isVisible());

    typeInto(QStringLiteral("nameField"), QStringLiteral("Tea"));
    // The name is valid by now, yet the message stands. It is brought up to date by the next
    // attempt, not while typing.
    QCOMPARE(nameMessage->property("text").toString(), QStringLiteral("Name is required"));

    // An emptied number field reads 0, and shows it once left.
    QQuickItem* interval = item(QStringLiteral("intervalField"));
    // The number field is emptied by selecting everything and deleting it, then left with Tab,
    // which is the moment its text is written out again.
    interval->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QCOMPARE(interval->property("text").toString(), QString());
    QTest::keyClick(m_window, Qt::Key_Tab);
    QCOMPARE(interval->property("text").toString(), QStringLiteral("0"));

    // The second attempt clears the message for the name, which is now filled in, and puts up one
    // for the interval of 0.
    click(item(QStringLiteral("submitButton")));
    QVERIFY(!nameMessage->isVisible());
    QCOMPARE(item(QStringLiteral("intervalMessage"))->property("text").toString(),
             QStringLiteral("Must be greater than 0"));
    // A refused attempt stores nothing and leaves the form open, so the user's entries are not
    // lost.
    QCOMPARE(storedBreaks().size(), 4);
    QVERIFY(item(QStringLiteral("breakEditorForm")));
}

void TestDashboard::aFailingTimeCheckWaitsInTheClosedAdvancedSection()
{
    click(item(QStringLiteral("addBreakButton")));
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    typeInto(QStringLiteral("nameField"), QStringLiteral("Tea"));
    click(item(QStringLiteral("advancedHeader")));
    QTRY_VERIFY(item(QStringLiteral("startTimeField")));
    item(QStringLiteral("startTimeField"))->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    // The time is typed without a colon and stays so until the field is left. 18:00 is a readable
    // time, but it lies after the default end of 17:00, so the order check must fail.
    type(QStringLiteral("1800"));
    QCOMPARE(item(QStringLiteral("startTimeField"))->property("text").toString(), QStringLiteral("1800"));
    QTest::keyClick(m_window, Qt::Key_Tab);
    QCOMPARE(item(QStringLiteral("startTimeField"))->property("text").toString(), QStringLiteral("18:00"));

    click(item(QStringLiteral("advancedHeader")));
    // Closing the section removes its fields. The time typed there has to live on in the draft, or
    // the check below would find nothing wrong.
    QTRY_VERIFY(!item(QStringLiteral("startTimeField")));
    click(item(QStringLiteral("submitButton")));
    QCOMPARE(storedBreaks().size(), 4);
    QVERIFY(item(QStringLiteral("breakEditorForm")));
    // The attempt was refused, but the message belongs to the closed section and is not made. It
    // appears when the section is opened again, without another attempt.
    QVERIFY(!item(QStringLiteral("timeMessage")));

    click(item(QStringLiteral("advancedHeader")));
    QTRY_VERIFY(item(QStringLiteral("timeMessage")));
    QCOMPARE(item(QStringLiteral("timeMessage"))->property("text").toString(),
             QStringLiteral("Start time must be before end time"));
    QVERIFY(item(QStringLiteral("timeMessage"))->isVisible());
}

void TestDashboard::reopeningTheAddDialogStartsFromTheDefaults()
{
    static const QRegularExpression uuidV4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    click(item(QStringLiteral("addBreakButton")));
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    const QString firstId = item(QStringLiteral("breakEditorForm"))->property("recordId").toString();
    QVERIFY2(uuidV4.match(firstId).hasMatch(), qPrintable(firstId));
    typeInto(QStringLiteral("nameField"), QStringLiteral("Tea"));
    click(item(QStringLiteral("iconMoon")));
    // Escape drops the draft, so the typed name and the chosen icon must not turn up when the
    // dialog opens again.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!item(QStringLiteral("breakEditorForm")));

    click(item(QStringLiteral("addBreakButton")));
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    QQuickItem* form = item(QStringLiteral("breakEditorForm"));
    const QString secondId = form->property("recordId").toString();
    QVERIFY2(uuidV4.match(secondId).hasMatch(), qPrintable(secondId));
    // Each opening starts a new record with its own id; an id kept from the abandoned draft would
    // mean the old record was being reused.
    QVERIFY(secondId != firstId);
    QCOMPARE(item(QStringLiteral("nameField"))->property("text").toString(), QString());
    // The icon is read from the draft, which the form hands out as a plain QObject pointer, so its
    // property is looked up by name.
    QCOMPARE(form->property("draft").value<QObject*>()->property("icon").toString(), QStringLiteral("Coffee"));
    QCOMPARE(item(QStringLiteral("intervalField"))->property("text").toString(), QStringLiteral("45"));
    QCOMPARE(item(QStringLiteral("durationField"))->property("text").toString(), QStringLiteral("300"));
    QVERIFY(!form->property("advancedOpen").toBool());
    QCOMPARE(storedBreaks().size(), 4);
}

void TestDashboard::editingHandsBackTheWholeRecord()
{
    // Tall enough for the whole form with its advanced section open.
    m_window->resize(950, 1200);
    // The second card is Eye Rest, whose values differ from those of a new break. It shows that
    // the form was filled from the record and not from the defaults.
    click(itemIn(QStringLiteral("breakCard1"), QStringLiteral("editButton")));
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    QCOMPARE(item(QStringLiteral("nameField"))->property("text").toString(), QStringLiteral("Eye Rest"));
    QCOMPARE(item(QStringLiteral("submitButton"))->property("text").toString(), QStringLiteral("Save Changes"));
    click(item(QStringLiteral("advancedHeader")));
    QTRY_VERIFY(item(QStringLiteral("startTimeField")));
    QCOMPARE(item(QStringLiteral("startTimeField"))->property("text").toString(), QStringLiteral("00:00"));
    QCOMPARE(item(QStringLiteral("endTimeField"))->property("text").toString(), QStringLiteral("23:59"));
    // All seven days are on to begin with, so one click on each in the loop below switches it off.
    for (const char* day : {"daySun", "dayMon", "dayTue", "dayWed", "dayThu", "dayFri", "daySat"})
        QVERIFY2(item(QLatin1String(day))->property("chosen").toBool(), day);

    // Every day off is accepted.
    for (const char* day : {"daySun", "dayMon", "dayTue", "dayWed", "dayThu", "dayFri", "daySat"})
        click(item(QLatin1String(day)));
    click(item(QStringLiteral("iconBath")));
    click(item(QStringLiteral("soundToggle")));
    click(item(QStringLiteral("submitButton")));

    QTRY_VERIFY(!item(QStringLiteral("breakEditorForm")));
    const QJsonArray breaks = storedBreaks();
    QCOMPARE(breaks.size(), 4);
    const QJsonObject edited = breaks.at(1).toObject();
    // The id must stay the same, or saving would add a break instead of changing this one. The
    // name and the skip lock were not touched and have to come back too.
    QCOMPARE(edited.value("id").toString(), QStringLiteral("eye-rest"));
    QCOMPARE(edited.value("name").toString(), QStringLiteral("Eye Rest"));
    QCOMPARE(edited.value("icon").toString(), QStringLiteral("Bath"));
    QCOMPARE(edited.value("activeDays").toArray(), QJsonArray());
    QVERIFY(!edited.value("soundEnabled").toBool());
    QVERIFY(edited.value("enabled").toBool());
    QCOMPARE(edited.value("skipAfterSeconds").toInt(), 60);
}

void TestDashboard::theQuickBreakDialogStartsABreak()
{
    click(item(QStringLiteral("quickBreakButton")));
    QTRY_VERIFY(item(QStringLiteral("quickBreakForm")));
    // Unlike the break editor, this form comes with a name filled in, so it can be submitted as it
    // stands.
    QCOMPARE(item(QStringLiteral("nameField"))->property("text").toString(), QStringLiteral("Quick Break"));
    click(item(QStringLiteral("submitButton")));

    QTRY_VERIFY(!item(QStringLiteral("quickBreakForm")));
    // The break shows in two places: a window with the label break_window_0 has been created, and
    // the status names the active break with its 300 seconds.
    const auto created = m_harness->shell.createdWindows();
    const bool breakWindowOpened = std::any_of(created.begin(), created.end(), [](const auto& window) {
        return window.label == QStringLiteral("break_window_0");
    });
    QVERIFY(breakWindowOpened);
    QVERIFY(m_harness->status.activeBreak());
    QCOMPARE(m_harness->status.activeBreak()->name, QStringLiteral("Quick Break"));
    QCOMPARE(m_harness->status.activeBreak()->durationSeconds, 300);
}

void TestDashboard::theQuickBreakFormRefusesBadValues()
{
    click(item(QStringLiteral("quickBreakButton")));
    QTRY_VERIFY(item(QStringLiteral("quickBreakForm")));
    QQuickItem* name = item(QStringLiteral("nameField"));
    name->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QQuickItem* duration = item(QStringLiteral("durationField"));
    duration->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    // Down stops at the lower bound of 0; a typed minus goes below it.
    QQuickItem* skipLock = item(QStringLiteral("skipLockField"));
    skipLock->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    // From 1 the first Down gives 0, and the second must leave it there.
    type(QStringLiteral("1"));
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Down);
    QCOMPARE(skipLock->property("text").toString(), QStringLiteral("0"));
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    // With 3 in the field, Home puts the cursor in front and the minus makes it -3. A negative
    // value can be typed, so the form itself has to refuse it.
    type(QStringLiteral("3"));
    QTest::keyClick(m_window, Qt::Key_Home);
    type(QStringLiteral("-"));
    QCOMPARE(skipLock->property("text").toString(), QStringLiteral("-3"));
    // This is the Enter key of the number pad; the add dialog's test uses Return. Both submit.
    QTest::keyClick(m_window, Qt::Key_Enter);

    // All three faults are reported by one attempt, not one after the other.
    QCOMPARE(item(QStringLiteral("nameMessage"))->property("text").toString(), QStringLiteral("Name is required"));
    QCOMPARE(item(QStringLiteral("durationMessage"))->property("text").toString(),
             QStringLiteral("Must be greater than 0"));
    QCOMPARE(item(QStringLiteral("skipLockMessage"))->property("text").toString(),
             QStringLiteral("Must be 0 or greater"));
    QVERIFY(item(QStringLiteral("quickBreakForm")));
    // The one window created is the main window, so no break window was opened.
    QVERIFY(m_harness->shell.createdWindows().size() == 1);
    QVERIFY(!m_harness->status.activeBreak());
}

void TestDashboard::aPausedStatusShowsPausedAlone()
{
    // The next break may be placed a little after the window opens, and the comparison below
    // dereferences it.
    QTRY_VERIFY(m_harness->status.nextBreak());
    QCOMPARE(item(QStringLiteral("nextBreakName"))->property("text").toString(), m_harness->status.nextBreak()->name);
    QVERIFY(item(QStringLiteral("nextBreakRow"))->isVisible());

    click(item(QStringLiteral("pauseButton")));
    QVERIFY(m_harness->status.isPaused());
    // A pause from this button has no end time, so it lasts until the same button is pressed
    // again.
    QVERIFY(!m_harness->status.pauseExpiration());
    QCOMPARE(item(QStringLiteral("countdown"))->property("text").toString(), QStringLiteral("PAUSED"));
    QVERIFY(!item(QStringLiteral("nextBreakRow"))->isVisible());
    // The next break and the text for having none share the place under the countdown. While
    // paused, neither may show.
    QVERIFY(!item(QStringLiteral("noActiveBreaks"))->isVisible());
    QCOMPARE(item(QStringLiteral("pauseButton"))->property("text").toString(), QStringLiteral("Resume"));

    click(item(QStringLiteral("pauseButton")));
    QVERIFY(!m_harness->status.isPaused());
    QCOMPARE(item(QStringLiteral("pauseButton"))->property("text").toString(), QStringLiteral("Pause All"));
}

void TestDashboard::aPauseSaysHowLongItLasts()
{
    QQuickItem* note = item(QStringLiteral("countdownNote"));
    QQuickItem* countdown = item(QStringLiteral("countdown"));
    QVERIFY(note && countdown);
    // The note takes part in the layout, so its coming and going is waited for; its text can be
    // compared at once.
    QTRY_VERIFY(!noteShown());

    click(item(QStringLiteral("pauseButton")));
    QCOMPARE(countdown->property("text").toString(), QStringLiteral("PAUSED"));
    QCOMPARE(note->property("text").toString(), QStringLiteral("until you resume"));
    QTRY_VERIFY(noteShown());

    click(item(QStringLiteral("pauseButton")));
    QTRY_VERIFY(!noteShown());

    // As the tray pauses: for a time, whose end reads on the computer's own clock.
    m_harness->status.pauseScheduler(1800);
    // The end is kept in milliseconds since the epoch and shown in the computer's local time,
    // whatever time zone the working hours have. 1800 seconds put it half an hour ahead of the
    // harness clock.
    const QString end = QDateTime::fromMSecsSinceEpoch(*m_harness->status.pauseExpiration(), Qt::LocalTime)
                            .toString(QStringLiteral("HH:mm"));
    QCOMPARE(note->property("text").toString(), QStringLiteral("until ") + end);
    QTRY_VERIFY(noteShown());
    QCOMPARE(countdown->property("text").toString(), QStringLiteral("PAUSED"));
    QVERIFY(!item(QStringLiteral("nextBreakRow"))->isVisible());
}

void TestDashboard::outsideTheWorkingHoursTheCountdownSaysWhy()
{
    setBerlinOfficeHours();
    QQuickItem* note = item(QStringLiteral("countdownNote"));
    QVERIFY(note);

    // Tuesday 20:57 in Berlin: the next break waits for Wednesday's working hours.
    moveClockTo("2026-03-03T19:57:00Z");
    // Taken after the clock was moved, as the move places the next break anew.
    const std::optional<qint64> next = m_harness->status.nextBreakAt();
    QVERIFY(next);
    const QDateTime nextInBerlin = QDateTime::fromMSecsSinceEpoch(*next, QTimeZone("Europe/Berlin"));
    // Only the date is fixed here. The exact time is taken from the status for the expected text,
    // so the test does not depend on how far into the working hours the break is placed.
    QCOMPARE(nextInBerlin.date(), QDate(2026, 3, 4));
    QCOMPARE(note->property("text").toString(), QStringLiteral("Outside working hours: next break Wednesday ") +
                                                    nextInBerlin.toString(QStringLiteral("HH:mm")));
    QTRY_VERIFY(noteShown());
    QVERIFY(item(QStringLiteral("nextBreakRow"))->isVisible());
    // The note is to look as quiet as the name of the next break, so their colours are compared
    // with each other instead of with a fixed value.
    const auto muted = [this](QQuickItem* text) {
        return text->property("color") == item(QStringLiteral("nextBreakName"))->property("color");
    };
    QVERIFY(muted(note));

    // Wednesday 09:00 in Berlin: inside again, the line goes.
    moveClockTo("2026-03-04T08:00:00Z");
    QCOMPARE(note->property("text").toString(), QString());
    QTRY_VERIFY(!noteShown());
}

void TestDashboard::theNextBreakFollowsARename()
{
    QTRY_VERIFY(m_harness->status.nextBreak());
    const QString id = m_harness->status.nextBreak()->id;

    // The name is changed in the store and not through a form, so this shows that the status and
    // the page follow the stored break by its id.
    m_harness->services->breaks().updateBreak(id, {{QStringLiteral("name"), QStringLiteral("Look Away")}});

    QCOMPARE(item(QStringLiteral("nextBreakName"))->property("text").toString(), QStringLiteral("Look Away"));
    QVERIFY(item(QStringLiteral("nextBreakRow"))->isVisible());
}

void TestDashboard::aNextBreakKnownBeforeTheWindowSitsUnderTheCountdown()
{
    // As at the program's start: the next break is placed before the main window's page is made.
    m_window = nullptr;
    // The old harness is destroyed before the new one is made, so the two never exist side by
    // side.
    m_harness.reset();
    m_harness = std::make_unique<ViewHarness>();
    BreakDefinition next;
    next.id = QStringLiteral("stretch");
    next.name = QStringLiteral("Stretch");
    next.icon = QStringLiteral("Activity");
    // The break is set 60 seconds ahead of the harness clock while there is still no window, so
    // the page finds it on its very first layout.
    m_harness->status.setNextBreak(next, m_harness->clock.nowMs() + 60'000);
    m_window = m_harness->openMain();
    m_window->resize(950, 700);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    QQuickItem* countdown = item(QStringLiteral("countdown"));
    QQuickItem* row = item(QStringLiteral("nextBreakRow"));
    QVERIFY(countdown && row);
    QTRY_VERIFY(row->isVisible());
    // Both positions are read anew on every call, so the waiting check below sees the layout
    // settle.
    const auto below = [&] {
        return row->mapToScene(QPointF(0, 0)).y() >= countdown->mapToScene(QPointF(0, countdown->height())).y();
    };
    QTRY_VERIFY2(below(), qPrintable(QStringLiteral("row at %1, countdown ends at %2")
                                         .arg(row->mapToScene(QPointF(0, 0)).y())
                                         .arg(countdown->mapToScene(QPointF(0, countdown->height())).y())));
}

void TestDashboard::noNextBreakShowsTheEmptyText()
{
    m_harness->status.setNextBreak(std::nullopt, std::nullopt);
    // The remaining seconds are a value apart from the next break. Both must be cleared before the
    // countdown shows its dashes.
    m_harness->status.setRemainingSeconds(std::nullopt);
    QCOMPARE(item(QStringLiteral("countdown"))->property("text").toString(), QStringLiteral("--:--"));
    QVERIFY(item(QStringLiteral("noActiveBreaks"))->isVisible());
    QVERIFY(!item(QStringLiteral("nextBreakRow"))->isVisible());

    // 3725.4 seconds are 1 hour, 2 minutes and 5 seconds. Minutes and seconds are filled up to two
    // digits, and the 0.4 does not show.
    m_harness->status.setRemainingSeconds(3725.4);
    QCOMPARE(item(QStringLiteral("countdown"))->property("text").toString(), QStringLiteral("1h 02m 05s"));
}

void TestDashboard::deletingAsksFirst()
{
    click(itemIn(QStringLiteral("breakCard0"), QStringLiteral("deleteButton")));
    QTRY_VERIFY(shown(QStringLiteral("deleteConfirmButton")));
    click(item(QStringLiteral("deleteCancelButton")));
    QTRY_VERIFY(!shown(QStringLiteral("deleteConfirmButton")));
    // Cancelling has to leave all four breaks stored.
    QCOMPARE(storedBreaks().size(), 4);

    click(itemIn(QStringLiteral("breakCard0"), QStringLiteral("deleteButton")));
    QTRY_VERIFY(shown(QStringLiteral("deleteConfirmButton")));
    click(item(QStringLiteral("deleteConfirmButton")));
    QTRY_COMPARE(storedBreaks().size(), 3);
    // The first break was deleted, so the one that stood second now leads the list.
    QCOMPARE(storedBreaks().first().toObject().value("id").toString(), QStringLiteral("eye-rest"));
    QTRY_VERIFY(!shown(QStringLiteral("deleteConfirmButton")));
}

void TestDashboard::spaceOnASwitchTogglesItInPlace()
{
    // QPointer turns null when its item is destroyed. The checks at the end can thus tell a card
    // that was kept from one that was rebuilt under the same name.
    QList<QPointer<QQuickItem>> cards;
    for (int row = 0; row < 4; ++row)
        cards.append(item(QStringLiteral("breakCard%1").arg(row)));
    QPointer<QQuickItem> toggle = itemIn(QStringLiteral("breakCard1"), QStringLiteral("enabledToggle"));
    QVERIFY(toggle);
    // The switch keeps its on state in "pressed", so true means on even while no key or button is
    // held.
    QVERIFY(toggle->property("pressed").toBool());
    QPointer<QQuickItem> thumb = toggle->property("contentItem").value<QQuickItem*>()->childItems().value(0);
    QVERIFY(thumb);
    const qreal onX = thumb->x();
    // The thumb of a switch that is on stands 20 pixels to the right.
    const qreal offX = onX - 20;
    // The key goes to whatever has the focus, and the switch must still have it afterwards. A
    // rebuilt card would lose it.
    toggle->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(toggle->hasActiveFocus());

    QTest::keyClick(m_window, Qt::Key_Space);

    QVERIFY(!storedBreaks().at(1).toObject().value("enabled").toBool());
    // The switch shows the new state at once; its thumb sets off from where it stood.
    QVERIFY(toggle);
    QVERIFY(!toggle->property("pressed").toBool());
    // Read right after the key press: the state has changed, but the thumb must still be at its
    // old place. A switch that was made anew would already stand at the end.
    QCOMPARE(thumb->x(), onX);
    QTRY_COMPARE(thumb->x(), offX);
    QVERIFY(toggle);
    QVERIFY(toggle->hasActiveFocus());
    QCOMPARE(itemIn(QStringLiteral("breakCard1"), QStringLiteral("enabledToggle")), toggle.data());
    QCOMPARE(itemIn(QStringLiteral("breakCard1"), QStringLiteral("enabledText"))->property("text").toString(),
             QStringLiteral("Off"));
    // Toggling one break changes the stored list, but none of the four cards may be replaced
    // because of it.
    for (int row = 0; row < 4; ++row) {
        QVERIFY(cards.at(row));
        QCOMPARE(item(QStringLiteral("breakCard%1").arg(row)), cards.at(row).data());
    }
}

void TestDashboard::theShownPageButtonChangesNothing()
{
    QQuickItem* loader = item(QStringLiteral("pageLoader"));
    const QVariant page = loader->property("item");
    click(item(QStringLiteral("dashboardButton")));
    // The same item in the loader means that the page was not loaded again, so what the user had
    // open or scrolled there is kept.
    QCOMPARE(loader->property("item"), page);
    QVERIFY(ViewHarness::hasVariant(item(QStringLiteral("dashboardButton")), QStringLiteral("Secondary")));
    QVERIFY(ViewHarness::hasVariant(item(QStringLiteral("settingsButton")), QStringLiteral("Ghost")));
}

void TestDashboard::aShortWindowKeepsTheFooterInViewAndShowsTheFirstMessage()
{
    m_window->resize(950, 520);
    // An existing break is edited so that the form starts out valid; the name is emptied later to
    // make one field fail.
    click(itemIn(QStringLiteral("breakCard1"), QStringLiteral("editButton")));
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    // Below the fold of this window: the keyboard brings it into view.
    item(QStringLiteral("advancedHeader"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window, Qt::Key_Space);
    QTRY_VERIFY(item(QStringLiteral("soundToggle")));
    QQuickItem* submit = item(QStringLiteral("submitButton"));
    const auto inWindow = [&](QQuickItem* shown) {
        const QRectF area = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        return QRectF(0, 0, m_window->width(), m_window->height()).contains(area);
    };
    // The form is taller than the dialog can be: it scrolls, and its footer stays.
    QQuickItem* scroller = item(QStringLiteral("nameField"));
    // Climbs from the name field to the first parent with a contentY property, which is the area
    // that scrolls the form.
    while (scroller && !scroller->property("contentY").isValid())
        scroller = scroller->parentItem();
    QVERIFY(scroller);
    // lastY is the furthest scroll position. Above 0, the form is longer than its visible part,
    // without which the test would prove nothing.
    QTRY_VERIFY(scroller->property("lastY").toReal() > 0);
    QVERIFY(inWindow(submit));
    QMetaObject::invokeMethod(scroller, "scrollTo", Q_ARG(QVariant, scroller->property("lastY")));
    QVERIFY(inWindow(submit));

    QQuickItem* name = item(QStringLiteral("nameField"));
    name->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    // Scrolls to the very end, so the message at the name field would be out of sight unless
    // submitting brings it into view.
    scroller->setProperty("contentY", scroller->property("lastY"));
    click(submit);

    QQuickItem* message = item(QStringLiteral("nameMessage"));
    QVERIFY(message->isVisible());
    // The message is measured in the scroller's coordinates: 0 is the upper edge of the visible
    // part, the scroller's height its lower edge.
    const QRectF shown = message->mapRectToItem(scroller, QRectF(0, 0, message->width(), message->height()));
    QVERIFY2(shown.top() >= 0 && shown.bottom() <= scroller->height(),
             qPrintable(QStringLiteral("%1 to %2 of %3").arg(shown.top()).arg(shown.bottom()).arg(scroller->height())));
    QCOMPARE(storedBreaks().at(1).toObject().value("name").toString(), QStringLiteral("Eye Rest"));
}

void TestDashboard::atTheNarrowestWidthNothingIsCutOff_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("counting over a weekend") << false;
    QTest::newRow("paused for a time") << true;
}

void TestDashboard::atTheNarrowestWidthNothingIsCutOff()
{
    QFETCH(bool, paused);
    // Friday 19:00 in Berlin: the longest countdown, to Monday, with the longest note under it.
    setBerlinOfficeHours();
    // 18:00Z is 19:00 in Berlin, one hour after the working hours end on a Friday.
    moveClockTo("2026-03-06T18:00:00Z");
    if (paused)
        m_harness->status.pauseScheduler(3600);
    // From Friday 19:00 to Monday 09:00 are 62 hours, so more than 60 must remain. This makes sure
    // the countdown really is the long one, in both rows.
    QVERIFY(m_harness->status.remainingSeconds().value_or(0) > 60 * 3600);
    m_window->resize(360, 700);
    QTRY_COMPARE(m_window->width(), 360);
    QQuickItem* header = item(QStringLiteral("dashboardHeader"));
    QQuickItem* card = item(QStringLiteral("nextBreakCard"));
    QVERIFY(header && card);
    // 64 of the 360 pixels go to the space beside the content, which leaves 296. Waiting for this
    // width keeps the measurements from being taken on the old layout.
    QTRY_COMPARE(item(QStringLiteral("content"))->width(), 360.0 - 64);
    QTRY_VERIFY(noteShown());

    // Everything shown in the header and the card ends inside the window.
    QList<QQuickItem*> shownItems;
    // Goes down through the children and leaves out hidden or empty ones with all they contain. It
    // is a std::function because a plain lambda cannot call itself by name.
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* parent) {
        const QList<QQuickItem*> children = parent->childItems();
        for (QQuickItem* child : children) {
            if (child->isVisible() && child->width() > 0 && child->height() > 0) {
                shownItems.append(child);
                collect(child);
            }
        }
    };
    collect(header);
    collect(card);
    // Proves that the walk reached the two texts that matter; an empty list would pass the loop
    // below without testing anything.
    QVERIFY(shownItems.contains(item(QStringLiteral("countdown"))));
    QVERIFY(shownItems.contains(item(QStringLiteral("countdownNote"))));
    for (QQuickItem* shownItem : std::as_const(shownItems)) {
        // Mapping the right edge to the scene takes in any scale on the way, so a countdown drawn
        // smaller is measured as it appears.
        const qreal right = shownItem->mapToScene(QPointF(shownItem->width(), 0)).x();
        QVERIFY2(right <= m_window->width(),
                 qPrintable(QStringLiteral("%1 \"%2\" ends at %3")
                                .arg(QString::fromLatin1(shownItem->metaObject()->className()), shownItem->objectName())
                                .arg(right)));
    }
    // The buttons stand under the greeting, on more than one line.
    QQuickItem* pause = item(QStringLiteral("pauseButton"));
    QQuickItem* add = item(QStringLiteral("addBreakButton"));
    QQuickItem* greeting = item(QStringLiteral("greeting"));
    QVERIFY(pause->mapToScene(QPointF(0, 0)).y() > greeting->mapToScene(QPointF(0, greeting->height())).y());
    QVERIFY(add->mapToScene(QPointF(0, 0)).y() >= pause->mapToScene(QPointF(0, pause->height())).y());
    // The countdown is drawn smaller, but whole.
    QQuickItem* countdown = item(QStringLiteral("countdown"));
    QCOMPARE(countdown->property("text").toString(),
             paused ? QStringLiteral("PAUSED") : formatCountdown(m_harness->status.remainingSeconds()));
    // While counting, the text has to be shrunk to fit the narrow card. PAUSED is short, so no
    // scale is asked of it.
    QVERIFY(countdown->scale() < 1 || paused);
}

// The two numbers are the width the window opens at and the width it is then taken to. Equal
// numbers test the first layout alone, different ones the change as well.
void TestDashboard::noBindingLoopAtAnyWidth_data()
{
    QTest::addColumn<int>("openedAt");
    QTest::addColumn<int>("resizedTo");
    QTest::newRow("the default size") << 950 << 950;
    QTest::newRow("360 pixels") << 360 << 360;
    QTest::newRow("narrowed to 360 pixels") << 950 << 360;
    QTest::newRow("widened from 360 pixels") << 360 << 950;
}

namespace {

// Kept outside the class because a Qt message handler is a plain function that gets no object to
// write to.
QStringList loggedLoops;
QtMessageHandler testLogHandler = nullptr;

void catchBindingLoops(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("Binding loop")))
        loggedLoops.append(message);
    // The message is passed on to the handler that was there before, so the test log still shows
    // it and QtTest can count warnings as usual.
    testLogHandler(type, context, message);
}

} // namespace

void TestDashboard::noBindingLoopAtAnyWidth()
{
    QFETCH(int, openedAt);
    QFETCH(int, resizedTo);
    // The harness from init() is taken down before the catcher is installed, so that only the
    // window opened below is judged.
    m_window = nullptr;
    m_harness.reset();
    loggedLoops.clear();
    testLogHandler = qInstallMessageHandler(catchBindingLoops);
    // Puts the old handler back however the test ends, since a failed check returns early from
    // this function.
    const auto restore = qScopeGuard([] { qInstallMessageHandler(testLogHandler); });

    m_harness = std::make_unique<ViewHarness>();
    m_window = m_harness->openMain();
    m_window->resize(openedAt, 700);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The last card and the next break row are waited for, so the page is complete before its
    // width changes.
    QTRY_VERIFY(item(QStringLiteral("breakCard3")));
    QTRY_VERIFY(item(QStringLiteral("nextBreakRow"))->isVisible());
    m_window->resize(resizedTo, 700);
    QTRY_COMPARE(m_window->width(), resizedTo);
    // Gives bindings that are evaluated late, after the resize has been reported, time to log
    // their loops.
    QTest::qWait(100);

    QVERIFY2(loggedLoops.isEmpty(), qPrintable(loggedLoops.join(QLatin1Char('\n'))));
}

namespace {

// The one-pixel rectangles drawn below `root`: the dividers.
void collectLines(QQuickItem* root, QList<QQuickItem*>& lines)
{
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        // The height must be exactly 1, and types derived from the Quick rectangle count as well.
        if (child->isVisible() && child->height() == 1 && child->inherits("QQuickRectangle"))
            lines.append(child);
        // Goes on below hidden items and below the lines themselves; visibility is checked for
        // each child on its own.
        collectLines(child, lines);
    }
}

} // namespace

void TestDashboard::theEditorsLinesStandOnWholePixels_data()
{
    QTest::addColumn<int>("windowHeight");
    // Both parities: a dialog centred in the window may land half a pixel down in one of them.
    QTest::newRow("even") << 700;
    QTest::newRow("odd") << 701;
}

void TestDashboard::theEditorsLinesStandOnWholePixels()
{
    QFETCH(int, windowHeight);
    m_window->resize(950, windowHeight);
    click(item(QStringLiteral("addBreakButton")));
    QQuickItem* form = nullptr;
    // The assignment sits inside the waited condition, so the form is looked up again on every
    // try. The extra parentheses mark it as intended.
    QTRY_VERIFY((form = item(QStringLiteral("breakEditorForm"))));
    QTest::qWait(50);

    // A one-pixel line half a pixel off the grid is not drawn at all.
    QList<QQuickItem*> lines;
    // The whole window is searched, so the lines of the page behind the dialog are checked as
    // well.
    collectLines(m_window->contentItem(), lines);
    int inDialog = 0;
    for (QQuickItem* line : std::as_const(lines)) {
        const QPointF at = line->mapToScene(QPointF(0, 0));
        // A position such as 350.5 differs from its rounded value and fails, while 350 passes.
        QVERIFY2(at.y() == qRound(at.y()), qPrintable(QStringLiteral("a line at y %1").arg(at.y())));
        // Width picks out the lines to count: those above 400 pixels are taken as the dialog's.
        // The count keeps the test from passing when no divider was found.
        if (line->width() > 400)
            ++inDialog;
    }
    // The advanced section's top line and the footer's.
    QVERIFY(inDialog >= 2);
}

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
