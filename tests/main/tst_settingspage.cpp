// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"
#include "model/SettingsStore.h"
#include "ui/main/TimeZoneOptions.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QTest>
#include <QTimeZone>

// Drives the settings page in a real main window with clicks and keys, then compares what reached
// the store with what the page shows. Each test owns a ViewHarness, whose store, shell, audio and
// history stand behind the window. Stored values and the shell's monitors or tray are set up
// first, and only then does SettingsWindow open the window, so the page starts from them. Items
// are looked up by object name, and writes are read back from the harness's store and not from the
// page. QTRY checks mark the places where the page may need a turn of the event loop to catch up.
Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)

// The settings page in the main window: each control stores its change at once and the page shows it.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void soundEffectsOffHidesTheSoundBlock();
    void breakTimingSwitchesStoreAtOnce();
    void historyTurnedOffAsksWhetherToDeleteIt_data();
    void historyTurnedOffAsksWhetherToDeleteIt();
    void volumeSliderStoresEveryMove();
    void previewPlaysTheChosenCue();
    void choiceStoresItsNameUnderItsKey_data();
    void choiceStoresItsNameUnderItsKey();
    void unknownStoredChoiceShowsTheFirstOption_data();
    void unknownStoredChoiceShowsTheFirstOption();
    void emptiedIdleThresholdStoresAndShowsFive();
    void numberFieldStoresOnEnterOrLeavingWithinItsRange_data();
    void numberFieldStoresOnEnterOrLeavingWithinItsRange();
    void workingHoursTakeWhatPeopleType_data();
    void workingHoursTakeWhatPeopleType();
    void startMinimizedSaysWhenTheWindowOpensAnyway_data();
    void startMinimizedSaysWhenTheWindowOpensAnyway();
    void pressingADayStoresTheWholeWorkingHours();
    void storedZoneOutsideTheListShowsTheFirstZone();
    void firstOpeningSelectsTheFirstMonitorWhateverTheTarget();
    void unnamedMonitorIsChosenByItsPlace();
    void darkRepaintsTheWindowAtOnceAndIsStored();
    void supportLinkOpensTheAddress();
};

namespace {

// All settings lie under this one key as a single JSON object, so a test reads the object and
// picks its field. The theme has a key of its own.
const QString settingsKey = QLatin1String(SettingsStore::settingsKey);

// The main window showing the settings page, tall enough for every row to be clicked where it stands.
class SettingsWindow
{
public:
    // With `showSettings` false the window stays on the dashboard until showSettings() is called.
    explicit SettingsWindow(ViewHarness& harness, bool showSettings = true) : m_harness(harness)
    {
        // The window comes from the harness, so whatever a test wants the page to start with must
        // be in the harness before this runs.
        window = harness.openMain();
        window->resize(950, 2900);
        root = ViewHarness::viewOf(window);
        // The parameter hides the method of the same name, hence the explicit this below.
        if (showSettings)
            this->showSettings();
    }

    void showSettings() const
    {
        // Does nothing when the root or its store is missing. A test notices that only through its
        // own check on the root or on an item of the page.
        if (auto* store = root ? root->property("settingsStore").value<SettingsStore*>() : nullptr)
            store->setCurrentView(QStringLiteral("settings"));
    }

    // Searched among the drawn items, which also holds those a Repeater makes (they have no QObject parent).
    QQuickItem* item(const QString& name) const { return ViewHarness::find(root, name); }
    // Also in the layer the dialogs open in.
    QQuickItem* itemInWindow(const QString& name) const { return ViewHarness::find(window->contentItem(), name); }
    // False both for an item that does not exist and for one that is hidden, so it can be asked
    // about a dialog that was never opened.
    bool shownInWindow(const QString& name) const
    {
        const QQuickItem* found = itemInWindow(name);
        return found && found->isVisible();
    }

    // Reads what was written to the harness's store, not the page's own copy. With nothing stored
    // the result is an empty object, in which each field is undefined.
    QJsonObject storedSettings() const { return m_harness.store.readStored(settingsKey).toObject(); }

    // `at` is in the target's own coordinates, and a negative x stands for the target's centre.
    // The target is used unchecked, so callers verify it first when it may be missing.
    void click(QQuickItem* target, QPointF at = QPointF(-1, -1)) const
    {
        if (at.x() < 0)
            at = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, target->mapToScene(at).toPoint());
    }

    // Opens the select's list and clicks the option at `index`.
    bool choose(QQuickItem* select, int index) const
    {
        // The click comes before the list is asked for a row, since the row must exist to be
        // clicked.
        click(select);
        auto* list = select->property("optionList").value<QQuickItem*>();
        QQuickItem* row = nullptr;
        // Called by name through the meta-object, so the list's C++ type is not needed here. The
        // row stays null when the list has no item at that index, and choose() then returns false
        // without a second click.
        if (list)
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
        if (!row)
            return false;
        click(row);
        return true;
    }

    InterfaceWindow* window = nullptr;
    QQuickItem* root = nullptr;

private:
    // Only a reference, so the harness must outlive this object. Each test declares the harness
    // first, which destroys it last.
    ViewHarness& m_harness;
};

// Writes the object as the whole stored value, replacing what was under the key. Fields left out
// are simply absent from the store. Call it before building SettingsWindow, so that the page opens
// with these values.
void seedSettings(ViewHarness& harness, const QJsonObject& fields)
{
    harness.store.writeStored(settingsKey, fields);
}

// How the user leaves a field after typing.
enum class Leave { Tab, Enter };

// Selects and deletes the old text, then sends one key per character, so the field handles input
// as it does from a keyboard. Only Latin-1 characters get through, which covers the digits, colon,
// point and minus the tables use. An empty text leaves the field empty.
void typeOver(QWindow* window, const QString& text)
{
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

// Tab finishes the entry by moving the focus on, while Return finishes it with the focus still in
// the field.
void leave(QWindow* window, Leave how)
{
    QTest::keyClick(window, how == Leave::Tab ? Qt::Key_Tab : Qt::Key_Return);
}

// Every monitor sits at y 0 and x sets them side by side: after one 1920 wide at x 0, the next
// starts at x 1920.
MonitorInfo monitor(const QString& name, int x, int width, int height)
{
    return {name, QPoint(x, 0), QSize(width, height)};
}

} // namespace

// Must stand at global scope, outside the unnamed namespace, because the macro specialises a Qt
// template there. It lets Leave be a column of a test table.
Q_DECLARE_METATYPE(Leave)

void TestSettingsPage::soundEffectsOffHidesTheSoundBlock()
{
    ViewHarness harness;
    // Both values differ from what an unseeded page shows, so finding them again later proves that
    // switching the sound off did not reset them.
    seedSettings(harness,
                 {{QStringLiteral("soundVolume"), 30}, {QStringLiteral("soundType"), QStringLiteral("digital")}});
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* toggle = page.item(QStringLiteral("soundEnabledToggle"));
    QVERIFY(toggle);
    QVERIFY(page.item(QStringLiteral("soundTypeSelect")));

    page.click(toggle);
    QCOMPARE(page.storedSettings().value(QLatin1String("soundEnabled")), QJsonValue(false));
    // The block's items leave the item tree and are not merely hidden, so the lookup itself must
    // come back empty. That can take a turn of the event loop, hence the retry.
    QTRY_VERIFY(!page.item(QStringLiteral("soundTypeSelect")));
    QVERIFY(!page.item(QStringLiteral("previewSoundButton")));
    QVERIFY(!page.item(QStringLiteral("volumeSlider")));

    page.click(toggle);
    QCOMPARE(page.storedSettings().value(QLatin1String("soundEnabled")), QJsonValue(true));
    QTRY_VERIFY(page.item(QStringLiteral("soundTypeSelect")));
    // Looked up afresh, since the items found before the block went away are not the ones shown
    // now.
    QCOMPARE(page.item(QStringLiteral("soundTypeSelect"))->property("displayText").toString(),
             QStringLiteral("Digital Alert"));
    QCOMPARE(page.item(QStringLiteral("volumeLabel"))->property("text").toString(), QStringLiteral("Volume (30%)"));
    QCOMPARE(page.item(QStringLiteral("volumeSlider"))->property("value").toDouble(), 30.0);
}

void TestSettingsPage::breakTimingSwitchesStoreAtOnce()
{
    ViewHarness harness;
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    // This field is only hidden when holding is off, so the pointer stays good for the whole test,
    // unlike the items of the sound block.
    QQuickItem* longestHold = page.item(QStringLiteral("longestHoldField"));
    QVERIFY(longestHold && longestHold->isVisible());
    // Nothing was seeded, so 60 here and 2 below are the defaults.
    QCOMPARE(longestHold->property("text").toString(), QStringLiteral("60"));
    QCOMPARE(page.item(QStringLiteral("postponeLimitField"))->property("text").toString(), QStringLiteral("2"));

    page.click(page.item(QStringLiteral("timeAwayCountsAsBreakToggle")));
    QCOMPARE(page.storedSettings().value(QLatin1String("timeAwayCountsAsBreak")), QJsonValue(true));

    // Without holding there is no hold to limit.
    page.click(page.item(QStringLiteral("holdDuringFullscreenAndCallsToggle")));
    QCOMPARE(page.storedSettings().value(QLatin1String("holdDuringFullscreenAndCalls")), QJsonValue(false));
    QTRY_VERIFY(!longestHold->isVisible());
    page.click(page.item(QStringLiteral("holdDuringFullscreenAndCallsToggle")));
    QCOMPARE(page.storedSettings().value(QLatin1String("holdDuringFullscreenAndCalls")), QJsonValue(true));
    QTRY_VERIFY(longestHold->isVisible());
}

void TestSettingsPage::historyTurnedOffAsksWhetherToDeleteIt_data()
{
    QTest::addColumn<QString>("answer"); // the button pressed, or the dialog's close button
    QTest::addColumn<bool>("deleted");

    QTest::newRow("keep it") << "keepHistoryButton" << false;
    // Closing the dialog without an answer counts as keeping the history.
    QTest::newRow("closed") << "closeButton" << false;
    QTest::newRow("delete history") << "deleteHistoryButton" << true;
}

void TestSettingsPage::historyTurnedOffAsksWhetherToDeleteIt()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    ViewHarness harness;
    // One event is recorded and flushed so that the history file really exists. Without it, a
    // missing file at the end would prove nothing about the deletion.
    HistoryEvent taken;
    taken.scheduleId = QStringLiteral("eye-rest");
    taken.scheduleName = QStringLiteral("Eye Rest");
    taken.startedAt = harness.clock.nowMs();
    harness.history.record(taken);
    harness.history.flush();
    const QString file = harness.history.path();
    QVERIFY(QFileInfo::exists(file));
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* toggle = page.item(QStringLiteral("keepBreakHistoryToggle"));
    QVERIFY(toggle);
    // Recording is on by default, so the first click turns it off.
    QVERIFY(toggle->property("pressed").toBool());
    QVERIFY(!page.shownInWindow(QStringLiteral("deleteHistoryButton")));

    page.click(toggle);
    // The setting is stored before the question is answered. The dialog decides only what happens
    // to the file.
    QCOMPARE(page.storedSettings().value(QLatin1String("keepBreakHistory")), QJsonValue(false));
    QTRY_VERIFY(!harness.history.isRecording());
    QTRY_VERIFY(page.shownInWindow(QStringLiteral("deleteHistoryButton")));
    QVERIFY(page.shownInWindow(QStringLiteral("keepHistoryButton")));
    QQuickItem* dialog = page.itemInWindow(QStringLiteral("deleteHistoryDialog"));
    QVERIFY(dialog);
    // The close button is reached through the dialog's property, while the two answers are found
    // by object name.
    auto* pressed = answer == QLatin1String("closeButton") ? dialog->property("closeButton").value<QQuickItem*>()
                                                           : page.itemInWindow(answer);
    QVERIFY(pressed);
    QTest::qWait(20); // the panel settles in place before a frame shows it
    page.click(pressed);

    QTRY_VERIFY(!page.shownInWindow(QStringLiteral("deleteHistoryButton")));
    // Flushed before looking, so a history that wrote a deleted file again would be caught.
    harness.history.flush();
    QCOMPARE(QFileInfo::exists(file), !deleted);
    // Whatever the answer, closing included, recording stays off and the toggle stays released.
    QCOMPARE(page.storedSettings().value(QLatin1String("keepBreakHistory")), QJsonValue(false));
    QVERIFY(!toggle->property("pressed").toBool());

    // Turned back on, nothing is asked.
    page.click(toggle);
    QCOMPARE(page.storedSettings().value(QLatin1String("keepBreakHistory")), QJsonValue(true));
    QTRY_VERIFY(harness.history.isRecording());
    QVERIFY(!page.shownInWindow(QStringLiteral("deleteHistoryButton")));
}

void TestSettingsPage::volumeSliderStoresEveryMove()
{
    ViewHarness harness;
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* slider = page.item(QStringLiteral("volumeSlider"));
    QQuickItem* label = page.item(QStringLiteral("volumeLabel"));
    QVERIFY(slider && label);
    QCOMPARE(label->property("text").toString(), QStringLiteral("Volume (50%)"));

    // One pixel inside the left edge is still on the slider and rounds to 0 percent. The click
    // below, one pixel inside the right edge, rounds to 100.
    page.click(slider, QPointF(1, slider->height() / 2));
    QCOMPARE(page.storedSettings().value(QLatin1String("soundVolume")).toInt(), 0);
    QCOMPARE(label->property("text").toString(), QStringLiteral("Volume (0%)"));

    page.click(slider, QPointF(slider->width() - 1, slider->height() / 2));
    QCOMPARE(page.storedSettings().value(QLatin1String("soundVolume")).toInt(), 100);
    QCOMPARE(label->property("text").toString(), QStringLiteral("Volume (100%)"));

    // The key goes to the focused item. The slider stands at 100 from the last click, so one step
    // left gives 99.
    slider->forceActiveFocus();
    QTest::keyClick(page.window, Qt::Key_Left);
    QCOMPARE(page.storedSettings().value(QLatin1String("soundVolume")), QJsonValue(99));
}

void TestSettingsPage::previewPlaysTheChosenCue()
{
    ViewHarness harness;
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* preview = page.item(QStringLiteral("previewSoundButton"));
    QVERIFY(preview);
    QCOMPARE(preview->property("toolTip").toString(), QStringLiteral("Preview Sound"));

    page.click(preview);
    // The default type plays through the audio and sends no notification.
    QCOMPARE(harness.audio.played, 1);
    QVERIFY(harness.shell.notifications().isEmpty());

    // A type just chosen is what the preview plays.
    QVERIFY(page.choose(page.item(QStringLiteral("soundTypeSelect")), 2));
    QCOMPARE(page.storedSettings().value(QLatin1String("soundType")), QJsonValue(QStringLiteral("system")));
    page.click(preview);
    QCOMPARE(harness.audio.played, 1);
    QCOMPARE(harness.shell.notifications().size(), 1);
    QCOMPARE(harness.shell.notifications().constFirst().body, QStringLiteral("Time for a break!"));
}

// Options count from 0. Each row names the select, the option clicked, the key it is stored under,
// the stored name and the label shown, which are different texts for the same choice.
void TestSettingsPage::choiceStoresItsNameUnderItsKey_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("sound type") << "soundTypeSelect" << 1 << "soundType"
                                << "digital"
                                << "Digital Alert";
    QTest::newRow("idle behaviour") << "idleBehaviorSelect" << 1 << "idleBehavior"
                                    << "pause"
                                    << "Pause Restova";
    QTest::newRow("idle behaviour back to the first") << "idleBehaviorSelect" << 0 << "idleBehavior"
                                                      << "postpone"
                                                      << "Postpone until I return";
    QTest::newRow("display target") << "displayTargetSelect" << 2 << "displayTarget"
                                    << "selected"
                                    << "Selected Display";
}

// The page writes through the settings' typed properties; the store gets the field's own key and name.
void TestSettingsPage::choiceStoresItsNameUnderItsKey()
{
    QFETCH(QString, select);
    QFETCH(int, option);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    ViewHarness harness;
    // Starts from a value that none of the rows picks, so even choosing option 0, "postpone", is a
    // real change that has to be written.
    seedSettings(harness, {{QStringLiteral("idleBehavior"), QStringLiteral("continue")}});
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    auto* store = page.root->property("settingsStore").value<SettingsStore*>();
    QVERIFY(store);
    // Taken from the page's store with all fields filled in, although just one was seeded.
    // Comparing it with the stored object after the choice shows that a single change writes the
    // complete settings.
    const QJsonObject before = store->settings().toJson();
    QQuickItem* item = page.item(select);
    QVERIFY(item);

    QVERIFY(page.choose(item, option));
    const QJsonObject after = page.storedSettings();
    QCOMPARE(after.value(key), QJsonValue(stored));
    // No other field changes, and no new key appears.
    QCOMPARE(after.keys(), before.keys());
    for (const QString& field : after.keys()) {
        if (field != key)
            QCOMPARE(after.value(field), before.value(field));
    }
    QCOMPARE(item->property("displayText").toString(), shown);
}

// The label in each row is the first option of that select, which stands in for a name the page
// does not know.
void TestSettingsPage::unknownStoredChoiceShowsTheFirstOption_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("shown");

    QTest::newRow("sound type") << "soundType"
                                << "soundTypeSelect"
                                << "Premium Chime (Default)";
    QTest::newRow("idle behaviour") << "idleBehavior"
                                    << "idleBehaviorSelect"
                                    << "Postpone until I return";
    QTest::newRow("display target") << "displayTarget"
                                    << "displayTargetSelect"
                                    << "Primary Display";
}

void TestSettingsPage::unknownStoredChoiceShowsTheFirstOption()
{
    QFETCH(QString, key);
    QFETCH(QString, select);
    QFETCH(QString, shown);

    ViewHarness harness;
    // A name that is none of the select's options, as a settings file from elsewhere might hold.
    seedSettings(harness, {{key, QStringLiteral("from-a-newer-version")}});
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* item = page.item(select);
    QVERIFY(item);

    QCOMPARE(item->property("displayText").toString(), shown);
    // An unknown display target is treated like the first option here too: the monitor list, which
    // belongs to "selected", stays away.
    QVERIFY(!page.item(QStringLiteral("monitorSelect")));
    // Changing an unrelated setting makes the store write its settings again. The unknown name
    // must come through that write unchanged and not be replaced by the option the page shows for
    // it.
    page.click(page.item(QStringLiteral("reducedMotionToggle")));
    QCOMPARE(page.storedSettings().value(QLatin1String("reducedMotion")), QJsonValue(true));
    QCOMPARE(page.storedSettings().value(key), QJsonValue(QStringLiteral("from-a-newer-version")));
}

void TestSettingsPage::emptiedIdleThresholdStoresAndShowsFive()
{
    ViewHarness harness;
    seedSettings(harness, {{QStringLiteral("idleThresholdMinutes"), 12}});
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* field = page.item(QStringLiteral("idleThresholdField"));
    QVERIFY(field);
    QCOMPARE(field->property("text").toString(), QStringLiteral("12"));

    page.click(field);
    // The text is "12", so End and two Backspaces empty it.
    QTest::keyClick(page.window, Qt::Key_End);
    QTest::keyClick(page.window, Qt::Key_Backspace);
    QTest::keyClick(page.window, Qt::Key_Backspace);
    // Typing stores nothing on the way.
    QCOMPARE(page.storedSettings().value(QLatin1String("idleThresholdMinutes")), QJsonValue(12));
    QCOMPARE(field->property("text").toString(), QString());

    // Return on an empty field does not keep the old 12. It stores the default of 5 and writes
    // that into the field.
    QTest::keyClick(page.window, Qt::Key_Return);
    QCOMPARE(page.storedSettings().value(QLatin1String("idleThresholdMinutes")), QJsonValue(5));
    QCOMPARE(field->property("text").toString(), QStringLiteral("5"));

    // The focus is still in the field after Return, so Up steps its number from 5 to 6. The next
    // Return stores it.
    QTest::keyClick(page.window, Qt::Key_Up);
    QCOMPARE(field->property("text").toString(), QStringLiteral("6"));
    QTest::keyClick(page.window, Qt::Key_Return);
    QCOMPARE(page.storedSettings().value(QLatin1String("idleThresholdMinutes")), QJsonValue(6));
    QCOMPARE(field->property("text").toString(), QStringLiteral("6"));
}

// An empty message means that none may be visible. The rows come in two kinds: values taken as
// typed, and values moved into the range with a message that names it.
void TestSettingsPage::numberFieldStoresOnEnterOrLeavingWithinItsRange_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("how");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("message");
    const QString threshold = QStringLiteral("idleThresholdField");
    const QString minutes = QStringLiteral("idleThresholdMinutes");
    const QString skipLock = QStringLiteral("skipLockField");
    const QString seconds = QStringLiteral("defaultSkipLockDuration");
    const QString thresholdRange = QStringLiteral("Between 1 and 60");
    QTest::newRow("inside the range") << threshold << minutes << "45" << Leave::Enter << 45 << "";
    QTest::newRow("above the range") << threshold << minutes << "90" << Leave::Enter << 60 << thresholdRange;
    // 61 is the first value past the top, so this row checks the edge itself as well as leaving by
    // Tab.
    QTest::newRow("above the range, left with Tab")
        << threshold << minutes << "61" << Leave::Tab << 60 << thresholdRange;
    QTest::newRow("below the range") << threshold << minutes << "-3" << Leave::Tab << 1 << thresholdRange;
    // Zero is not moved to the lower end of 1 as -3 is. It gives the default of 5, and the message
    // still appears.
    QTest::newRow("zero takes the default") << threshold << minutes << "0" << Leave::Enter << 5 << thresholdRange;
    // The fraction is dropped and not rounded, so 12.7 becomes 12. This counts as a valid entry
    // and shows no message.
    QTest::newRow("a fraction is cut off") << threshold << minutes << "12.7" << Leave::Enter << 12 << "";
    QTest::newRow("skip lock without a top") << skipLock << seconds << "600" << Leave::Enter << 600 << "";
    // With no top of its own the field names just the lower end. The upper end is mentioned only
    // when a number passes it, as in the next row.
    QTest::newRow("skip lock below 0") << skipLock << seconds << "-5" << Leave::Tab << 0 << "At least 0";
    // 2147483647 is the largest signed 32-bit integer. The typed number would not fit in one, so
    // it is held at that limit.
    QTest::newRow("skip lock beyond what is kept")
        << skipLock << seconds << "99999999999" << Leave::Enter << 2147483647 << "Between 0 and 2147483647";
    // Here 0 is a valid value within 0 to 5, unlike in the idle threshold, so it is stored as it
    // is and no message shows.
    QTest::newRow("postpone limit off") << "postponeLimitField" << "postponeLimit" << "0" << Leave::Enter << 0 << "";
    QTest::newRow("postpone limit above five")
        << "postponeLimitField" << "postponeLimit" << "9" << Leave::Tab << 5 << "Between 0 and 5";
    QTest::newRow("longest hold") << "longestHoldField" << "longestHoldMinutes" << "90" << Leave::Enter << 90 << "";
    QTest::newRow("longest hold below fifteen")
        << "longestHoldField" << "longestHoldMinutes" << "5" << Leave::Enter << 15 << "Between 15 and 240";
}

void TestSettingsPage::numberFieldStoresOnEnterOrLeavingWithinItsRange()
{
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(Leave, how);
    QFETCH(int, stored);
    QFETCH(QString, message);
    ViewHarness harness;
    seedSettings(harness,
                 {{QStringLiteral("idleThresholdMinutes"), 12}, {QStringLiteral("defaultSkipLockDuration"), 30}});
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* input = page.item(field);
    QVERIFY(input);
    // The postpone and hold fields are not seeded, so this can be undefined. Kept as a raw JSON
    // value, that stays distinct from a stored 0.
    const QJsonValue before = page.storedSettings().value(key);
    page.click(input);

    typeOver(page.window, typed);
    // Typing alone stores nothing: the old value must still be there while the field already shows
    // the new text.
    QCOMPARE(page.storedSettings().value(key), before);
    QCOMPARE(input->property("text").toString(), typed);

    leave(page.window, how);
    QCOMPARE(page.storedSettings().value(key), QJsonValue(stored));
    // The field is rewritten with the stored number, so 90 typed into the idle threshold reads 60
    // afterwards.
    QCOMPARE(input->property("text").toString(), QString::number(stored));
    // The message's object name follows from the field's: "idleThresholdField" gives
    // "idleThresholdMessage". replace() changes its string in place, so it works on a copy.
    QQuickItem* shownMessage = page.item(QString(field).replace(QLatin1String("Field"), QLatin1String("Message")));
    QVERIFY(shownMessage);
    QCOMPARE(shownMessage->isVisible(), !message.isEmpty());
    QCOMPARE(shownMessage->property("text").toString(), message);
}

// Accepted entries are filled out to HH:MM, so stored and shown agree. Refused ones keep the
// seeded time in the store and the typed text in the field. The last three rows are refused.
void TestSettingsPage::workingHoursTakeWhatPeopleType_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("how");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    const QString start = QStringLiteral("startTimeField");
    const QString end = QStringLiteral("endTimeField");
    QTest::newRow("hour alone") << start << "startTime"
                                << "7" << Leave::Enter << "07:00"
                                << "07:00";
    QTest::newRow("one-digit hour with a colon") << start << "startTime"
                                                 << "7:30" << Leave::Tab << "07:30"
                                                 << "07:30";
    // With three digits the first is the hour and the other two are the minutes: 730 is 07:30.
    // Four digits split in the middle, so 1945 is 19:45.
    QTest::newRow("three digits") << end << "endTime"
                                  << "730" << Leave::Tab << "07:30"
                                  << "07:30";
    QTest::newRow("four digits") << end << "endTime"
                                 << "1945" << Leave::Enter << "19:45"
                                 << "19:45";
    QTest::newRow("out of range") << start << "startTime"
                                  << "25:99" << Leave::Tab << "08:30"
                                  << "25:99";
    // A single minute digit is not completed: 10:3 could be 10:03 or 10:30, and it is refused.
    QTest::newRow("unfinished") << start << "startTime"
                                << "10:3" << Leave::Enter << "08:30"
                                << "10:3";
    // An emptied time is refused and 17:00 stays stored, whereas an emptied idle threshold falls
    // back to its default.
    QTest::newRow("emptied") << end << "endTime"
                             << "" << Leave::Tab << "17:00"
                             << "";
}

void TestSettingsPage::workingHoursTakeWhatPeopleType()
{
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(Leave, how);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    ViewHarness harness;
    seedSettings(harness, {{QStringLiteral("workingHours"),
                            QJsonObject{{QStringLiteral("activeDays"), QJsonArray{1, 2, 3, 4, 5}},
                                        {QStringLiteral("startTime"), QStringLiteral("08:30")},
                                        {QStringLiteral("endTime"), QStringLiteral("17:00")},
                                        {QStringLiteral("timezone"), QStringLiteral("Europe/Berlin")}}}});
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* input = page.item(field);
    QVERIFY(input);
    // Reads the store anew on each call, so the same lambda serves before typing, after typing and
    // after leaving the field.
    const auto storedTime = [&] {
        return page.storedSettings().value(QLatin1String("workingHours")).toObject().value(key).toString();
    };
    const QString before = storedTime();
    page.click(input);

    typeOver(page.window, typed);
    QCOMPARE(storedTime(), before);
    QCOMPARE(input->property("text").toString(), typed);

    leave(page.window, how);
    QCOMPARE(storedTime(), stored);
    QCOMPARE(input->property("text").toString(), shown);
    QQuickItem* message = page.item(QString(field).replace(QLatin1String("Field"), QLatin1String("Message")));
    QVERIFY(message);
    // An accepted time is shown as it is stored, so a difference between the two columns marks a
    // refusal: 08:30 stored against 25:99 shown.
    const bool refused = stored != shown;
    QCOMPARE(message->property("text").toString(), refused ? QStringLiteral("Enter a time as HH:MM") : QString());
    // Under its field, once the layout has placed it.
    if (refused)
        QTRY_VERIFY(message->mapToScene(QPointF(0, 0)).y() >= input->mapToScene(QPointF(0, input->height())).y());
}

void TestSettingsPage::startMinimizedSaysWhenTheWindowOpensAnyway_data()
{
    QTest::addColumn<bool>("startMinimized");
    QTest::addColumn<bool>("trayIcon");
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<QString>("note");
    const QString iconOff = QStringLiteral("The tray icon is off, so Restova opens its window at start.");
    const QString noTray = QStringLiteral("This desktop shows no tray icons, so Restova opens its window at start.");
    QTest::newRow("minimised to the tray") << true << true << true << "";
    QTest::newRow("tray icon off") << true << false << true << iconOff;
    QTest::newRow("no tray on the desktop") << true << true << false << noTray;
    // When both reasons apply, the missing tray is the one named, since switching the icon on
    // would not help there.
    QTest::newRow("neither") << true << false << false << noTray;
    // Without the wish to start minimised there is nothing to explain, even with neither icon nor
    // tray.
    QTest::newRow("not asked to start minimised") << false << false << false << "";
}

void TestSettingsPage::startMinimizedSaysWhenTheWindowOpensAnyway()
{
    QFETCH(bool, startMinimized);
    QFETCH(bool, trayIcon);
    QFETCH(bool, trayAvailable);
    QFETCH(QString, note);
    ViewHarness harness;
    // Set before the window opens, so the page knows from the start whether there is a tray.
    harness.shell.setTrayAvailable(trayAvailable);
    // The icon is seeded as on in every row. Rows that want it off switch it off on the page
    // further down, which shows that the note follows the change without reopening.
    seedSettings(harness,
                 {{QStringLiteral("startMinimized"), startMinimized}, {QStringLiteral("showSystemTrayIcon"), true}});
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* shownNote = page.item(QStringLiteral("startMinimizedNote"));
    QVERIFY(shownNote);
    // With the icon still on, only a missing tray can call for the note. In the row "tray icon
    // off" it is therefore hidden here and visible after the click.
    QCOMPARE(shownNote->isVisible(), startMinimized && !trayAvailable);
    // Switching the icon off says so at once.
    if (!trayIcon)
        page.click(page.item(QStringLiteral("showSystemTrayIconToggle")));

    QCOMPARE(shownNote->isVisible(), !note.isEmpty());
    QCOMPARE(shownNote->property("text").toString(), note);
}

void TestSettingsPage::pressingADayStoresTheWholeWorkingHours()
{
    ViewHarness harness;
    const QJsonObject hours{{QStringLiteral("activeDays"), QJsonArray{1, 2, 3, 4, 5}},
                            {QStringLiteral("startTime"), QStringLiteral("08:30")},
                            {QStringLiteral("endTime"), QStringLiteral("17:00")},
                            {QStringLiteral("timezone"), QStringLiteral("Europe/Berlin")}};
    seedSettings(harness, {{QStringLiteral("workingHours"), hours}});
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* sunday = page.item(QStringLiteral("day0"));
    QQuickItem* wednesday = page.item(QStringLiteral("day3"));
    QVERIFY(sunday && wednesday);
    // Sunday is day 0 and not among the seeded days, so it starts inactive and Wednesday, day 3,
    // starts active.
    QVERIFY(!sunday->property("active").toBool());

    page.click(sunday);
    page.click(wednesday);
    QJsonObject expected = hours;
    // From 1 to 5, pressing Sunday adds 0 and pressing Wednesday removes 3. JSON arrays compare in
    // order, so 0 must come first although it was added last.
    expected.insert(QStringLiteral("activeDays"), QJsonArray{0, 1, 2, 4, 5});
    // The whole object is compared, so a press that lost the times or the zone would fail here.
    QCOMPARE(page.storedSettings().value(QLatin1String("workingHours")).toObject(), expected);
    QVERIFY(sunday->property("active").toBool());
    QVERIFY(!wednesday->property("active").toBool());
}

void TestSettingsPage::storedZoneOutsideTheListShowsTheFirstZone()
{
    ViewHarness harness;
    const QJsonObject hours{{QStringLiteral("activeDays"), QJsonArray{1, 2, 3, 4, 5}},
                            {QStringLiteral("startTime"), QStringLiteral("09:00")},
                            {QStringLiteral("endTime"), QStringLiteral("18:00")},
                            {QStringLiteral("timezone"), QStringLiteral("Mars/Olympus_Mons")}};
    seedSettings(harness, {{QStringLiteral("workingHours"), hours}});
    SettingsWindow page(harness);
    QQuickItem* select = page.item(QStringLiteral("timeZoneSelect"));
    QVERIFY(select);

    // The zones depend on the machine, so the expected first entry is worked out with
    // timeZoneOptions() and not written down.
    const QStringList zones =
        timeZoneOptions(QTimeZone::availableTimeZoneIds(), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    QCOMPARE(select->property("displayText").toString(), zones.constFirst());
    // Showing another zone must not store it: the unknown name stays until the user chooses. No
    // click is sent in this test, so it does not wait for the window to be exposed.
    QCOMPARE(page.storedSettings().value(QLatin1String("workingHours")).toObject(), hours);
}

void TestSettingsPage::firstOpeningSelectsTheFirstMonitorWhateverTheTarget()
{
    ViewHarness harness;
    // The first monitor has a name and the second does not, and they stand side by side.
    harness.shell.setMonitors({monitor(QStringLiteral("HDMI-1"), 0, 1920, 1080), monitor(QString(), 1920, 1280, 1024)});
    seedSettings(harness, {{QStringLiteral("displayTarget"), QStringLiteral("primary")}});
    // Starts on the dashboard, so the store can be checked before the settings page has ever been
    // shown.
    SettingsWindow page(harness, false);
    QVERIFY(page.root);
    QVERIFY(!page.storedSettings().contains(QLatin1String("selectedMonitorName")));

    page.showSettings();
    QVERIFY(page.item(QStringLiteral("displayTargetSelect")));

    // Opening the page is enough to store the first monitor's name, even though the target is
    // "primary". The target itself stays as it was, and the monitor list stays away because it is
    // not "selected".
    QCOMPARE(page.storedSettings().value(QLatin1String("selectedMonitorName")), QJsonValue(QStringLiteral("HDMI-1")));
    QCOMPARE(page.storedSettings().value(QLatin1String("displayTarget")), QJsonValue(QStringLiteral("primary")));
    QVERIFY(!page.item(QStringLiteral("monitorSelect")));
}

void TestSettingsPage::unnamedMonitorIsChosenByItsPlace()
{
    ViewHarness harness;
    harness.shell.setMonitors({monitor(QStringLiteral("DP-1"), 0, 2560, 1440), monitor(QString(), 2560, 1920, 1080)});
    // The monitor list exists only while the target is "selected", so that is seeded together with
    // the first monitor's name.
    seedSettings(harness, {{QStringLiteral("displayTarget"), QStringLiteral("selected")},
                           {QStringLiteral("selectedMonitorName"), QStringLiteral("DP-1")}});
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* select = page.item(QStringLiteral("monitorSelect"));
    QVERIFY(select);
    QCOMPARE(select->property("displayText").toString(), QStringLiteral("DP-1 (2560x1440)"));

    // Option 1 is the second monitor. Having no name, it is stored by its place counted from 1, as
    // "Monitor 2", and its label adds the size in pixels.
    QVERIFY(page.choose(select, 1));
    QCOMPARE(page.storedSettings().value(QLatin1String("selectedMonitorName")),
             QJsonValue(QStringLiteral("Monitor 2")));
    QCOMPARE(select->property("displayText").toString(), QStringLiteral("Monitor 2 (1920x1080)"));
}

void TestSettingsPage::darkRepaintsTheWindowAtOnceAndIsStored()
{
    ViewHarness harness;
    // The theme is stored as a plain string under its own key, apart from the settings object.
    // Seeding "light" makes the switch to dark a visible change.
    harness.store.writeStored(QLatin1String(SettingsStore::themeKey), QStringLiteral("light"));
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QVERIFY(!page.window->isDark());
    QQuickItem* dark = page.item(QStringLiteral("darkThemeButton"));
    QQuickItem* light = page.item(QStringLiteral("lightThemeButton"));
    QVERIFY(dark && light);
    // The button of the theme in use has the Primary variant and the others have Outline, so the
    // variants show which one is chosen.
    QVERIFY(ViewHarness::hasVariant(light, QStringLiteral("Primary")));

    page.click(dark);
    // Checked without waiting: the window must be dark as soon as the click returns.
    QVERIFY(page.window->isDark());
    QCOMPARE(harness.store.readStored(QLatin1String(SettingsStore::themeKey)), QJsonValue(QStringLiteral("dark")));
    QVERIFY(ViewHarness::hasVariant(dark, QStringLiteral("Primary")));
    QVERIFY(ViewHarness::hasVariant(light, QStringLiteral("Outline")));

    // "System" follows the desktop's preference of the moment, and is what is stored.
    harness.shell.setPrefersDark(false);
    page.click(page.item(QStringLiteral("systemThemeButton")));
    QVERIFY(!page.window->isDark());
    // The choice is stored as "system" and not as the "light" it leads to now, so it can go on
    // following the desktop.
    QCOMPARE(harness.store.readStored(QLatin1String(SettingsStore::themeKey)), QJsonValue(QStringLiteral("system")));
}

void TestSettingsPage::supportLinkOpensTheAddress()
{
    ViewHarness harness;
    SettingsWindow page(harness);
    QVERIFY(QTest::qWaitForWindowExposed(page.window));
    QQuickItem* link = page.item(QStringLiteral("supportLink"));
    QVERIFY(link);

    page.click(link);
    // The harness's shell keeps a list of the addresses it was asked to open. Comparing the whole
    // list also proves that one click opens one address.
    QCOMPARE(harness.shell.openedUrls(), QList<QUrl>{QUrl(QStringLiteral("https://restova.app/support"))});
}

// The moc output is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
