// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QTest>

// A statically linked QML plugin has to be imported by its class name, or the engine can't find
// the module's types.
Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)

// The main window driven by the keyboard alone: where Tab goes, and what Enter, Space and Escape do.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these two around every test and around every data row, so each starts with a
    // new window and no focus left from the one before.
    void init();
    void cleanup();

    void tabStartsAtTheTopOfTheDashboard();
    void aCardShowsEditAndDeleteWhileTheKeyboardIsOnThem();
    void keysPressAFocusedButton_data();
    void keysPressAFocusedButton();
    void aDialogFromOpeningToSubmission();
    void escapeClosesADialog();
    void theSettingsPageFromItsTopToTheTimeZone();

private:
    // Null when no item has that name. The tests rely on this to see that a dialog has closed.
    QQuickItem* item(const QString& name) const;
    QQuickItem* focused() const;
    QString focusedName() const;
    void press(Qt::Key key);
    void type(const QString& text);
    // Presses Tab until the control named `name` has the keyboard; the names met on the way, that one last.
    QStringList tabTo(const QString& name, int mostPresses = 80);

    // Owns the harness for one test. m_window is a plain pointer that is valid only between init()
    // and cleanup().
    std::unique_ptr<ViewHarness> m_harness;
    InterfaceWindow* m_window = nullptr;
};

namespace {

bool isInside(const QQuickItem* inner, const QQuickItem* outer)
{
    // Follows the visual parents upwards. An item counts as inside itself, and a null inner is
    // inside nothing.
    for (const QQuickItem* step = inner; step; step = step->parentItem()) {
        if (step == outer)
            return true;
    }
    return false;
}

// The nearest scrolling area around `inner`.
QQuickItem* scrollerOf(QQuickItem* inner)
{
    for (QQuickItem* step = inner->parentItem(); step; step = step->parentItem()) {
        // Having the property contentY, as a Flickable does, marks a scrolling area. isValid()
        // asks whether the property exists, so a position of 0 counts too.
        if (step->property("contentY").isValid())
            return step;
    }
    return nullptr;
}

// Whether `inner` shows whole inside its scrolling area's view.
bool inView(QQuickItem* inner)
{
    QQuickItem* scroller = scrollerOf(inner);
    if (!scroller)
        return false;
    // Mapping into the scrolling area takes the current scroll position into account. In an area
    // 600 high, an item mapped to 580 with a height of 40 ends at 620 and isn't in view. Only the
    // vertical position is judged.
    const QRectF shown = inner->mapRectToItem(scroller, QRectF(0, 0, inner->width(), inner->height()));
    return shown.top() >= 0 && shown.bottom() <= scroller->height();
}

} // namespace

void TestKeyboard::init()
{
    m_harness = std::make_unique<ViewHarness>();
    m_window = m_harness->openMain();
    m_window->resize(950, 700);
    // The window has to be shown before it can be made active, and active before an item in it can
    // hold the keyboard focus. If a check here fails, Qt Test skips the test itself.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The tests start from the dashboard's cards, so this waits until the first one exists.
    QTRY_VERIFY(item(QStringLiteral("breakCard0")));
}

void TestKeyboard::cleanup()
{
    // Cleared before the harness goes, so that it never points at a window that is gone.
    m_window = nullptr;
    m_harness.reset();
}

QQuickItem* TestKeyboard::item(const QString& name) const
{
    return ViewHarness::find(m_window->contentItem(), name);
}

QQuickItem* TestKeyboard::focused() const
{
    // Null while nothing in the window has the keyboard.
    return m_window->activeFocusItem();
}

QString TestKeyboard::focusedName() const
{
    // Empty both when nothing is focused and when the focused item has no name.
    return focused() ? focused()->objectName() : QString();
}

void TestKeyboard::press(Qt::Key key)
{
    QTest::keyClick(m_window, key);
}

void TestKeyboard::type(const QString& text)
{
    for (const QChar character : text)
        QTest::keyClick(m_window, character.toLatin1());
}

QStringList TestKeyboard::tabTo(const QString& name, int mostPresses)
{
    QStringList met;
    // Returns an empty list without a key press if the control already has the focus. The limit
    // ends the loop when the control can't be reached, and that isn't reported, so callers have to
    // check where the focus is.
    for (int presses = 0; presses < mostPresses && focusedName() != name; ++presses) {
        press(Qt::Key_Tab);
        met.append(focusedName());
    }
    return met;
}

void TestKeyboard::tabStartsAtTheTopOfTheDashboard()
{
    QVERIFY2(!focused() || focused()->objectName().isEmpty(), qPrintable(focusedName()));
    // The last four names cover the first card's three controls and the first control of the
    // second card.
    const QStringList expected{
        QStringLiteral("dashboardButton"), QStringLiteral("statisticsButton"), QStringLiteral("settingsButton"),
        QStringLiteral("pauseButton"),     QStringLiteral("quickBreakButton"), QStringLiteral("addBreakButton"),
        QStringLiteral("editButton"),      QStringLiteral("deleteButton"),     QStringLiteral("enabledToggle"),
        QStringLiteral("editButton")};
    QStringList met;
    QList<QQuickItem*> reached;
    // Exactly one press for each expected name. Unlike with tabTo(), an extra stop on the way
    // shows as a difference.
    for (qsizetype step = 0; step < expected.size(); ++step) {
        press(Qt::Key_Tab);
        met.append(focusedName());
        // Every card has an editButton, so the names alone can't tell the cards apart. The items
        // are kept for the check of their card below.
        reached.append(focused());
    }
    QCOMPARE(met, expected);
    // Steps 6, 7 and 8 are editButton, deleteButton and enabledToggle of the first card. Step 9 is
    // the next editButton and must be on the second.
    for (int step = 6; step < 9; ++step)
        QVERIFY(isInside(reached.at(step), item(QStringLiteral("breakCard0"))));
    QVERIFY(isInside(reached.at(9), item(QStringLiteral("breakCard1"))));
}

void TestKeyboard::aCardShowsEditAndDeleteWhileTheKeyboardIsOnThem()
{
    QQuickItem* card = item(QStringLiteral("breakCard0"));
    // Searched from the card, not the window, because the name repeats on each card.
    QQuickItem* edit = ViewHarness::find(card, QStringLiteral("editButton"));
    QQuickItem* actions = edit->parentItem();
    QCOMPARE(actions->opacity(), 0.0);

    tabTo(QStringLiteral("editButton"));
    QCOMPARE(focused(), edit);
    // The opacity may take a moment to change, so this waits for it.
    QTRY_COMPARE(actions->opacity(), 1.0);
    press(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("deleteButton"));
    // Checked at once, without waiting: moving from Edit to Delete must not start hiding the
    // buttons.
    QCOMPARE(actions->opacity(), 1.0);
    press(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("enabledToggle"));
    QTRY_COMPARE(actions->opacity(), 0.0);

    // Back on Edit, Space opens the editor on this card's break.
    QTest::keyClick(m_window, Qt::Key_Tab, Qt::ShiftModifier);
    // Two steps back, from the toggle over Delete to Edit.
    QTest::keyClick(m_window, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focused(), edit);
    QTRY_COMPARE(actions->opacity(), 1.0);
    press(Qt::Key_Space);
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    QCOMPARE(item(QStringLiteral("nameField"))->property("text").toString(), QStringLiteral("Water Break"));
}

void TestKeyboard::keysPressAFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    // Return on the main keys and Enter on the keypad are different key codes, so each needs its
    // own row.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestKeyboard::keysPressAFocusedButton()
{
    QFETCH(int, key);
    tabTo(QStringLiteral("pauseButton"));
    press(Qt::Key(key));
    QVERIFY(m_harness->status.isPaused());
    // The focus has to stay on the button, since the next press is sent without a Tab and should
    // resume.
    QCOMPARE(focusedName(), QStringLiteral("pauseButton"));
    press(Qt::Key(key));
    QVERIFY(!m_harness->status.isPaused());

    tabTo(QStringLiteral("quickBreakButton"));
    press(Qt::Key(key));
    QTRY_VERIFY(item(QStringLiteral("quickBreakForm")));
}

void TestKeyboard::aDialogFromOpeningToSubmission()
{
    tabTo(QStringLiteral("addBreakButton"));
    press(Qt::Key_Return);
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    // The dialog starts at its first field.
    QCOMPARE(focusedName(), QStringLiteral("nameField"));
    // Typed without a Tab before it, so the text goes to whichever field the dialog focused on
    // opening.
    type(QStringLiteral("Tea"));

    const QStringList met = tabTo(QStringLiteral("submitButton"), 30);
    QCOMPARE(focusedName(), QStringLiteral("submitButton"));
    const QStringList inOrder{QStringLiteral("descriptionField"), QStringLiteral("iconCoffee"),
                              QStringLiteral("intervalField"),    QStringLiteral("durationField"),
                              QStringLiteral("advancedHeader"),   QStringLiteral("cancelButton"),
                              QStringLiteral("submitButton")};
    // Each search starts where the last name was found, which checks the order but lets other
    // controls lie between. A miss gives -1 and ends the test before it is used as a start.
    qsizetype from = 0;
    for (const QString& name : inOrder) {
        from = met.indexOf(name, from);
        QVERIFY2(from >= 0, qPrintable(name + QStringLiteral(" in ") + met.join(QLatin1Char(' '))));
    }

    // The moon, chosen with Space on its button, then the submission with Enter on the submit button.
    QTest::keyClick(m_window, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusedName(), QStringLiteral("cancelButton"));
    // tabTo() says nothing if it gives up, so a missed button would show only in the icon compared
    // at the end.
    tabTo(QStringLiteral("iconMoon"), 30);
    press(Qt::Key_Space);
    tabTo(QStringLiteral("submitButton"), 30);
    press(Qt::Key_Return);

    // The store is read only after the form has gone, when the submission is through.
    QTRY_VERIFY(!item(QStringLiteral("breakEditorForm")));
    const QJsonArray breaks = m_harness->store.readStored(QLatin1String(BreakStore::breaksKey)).toArray();
    QCOMPARE(breaks.size(), 5);
    // The new break is added at the end of the list, with the typed name and the chosen icon.
    QCOMPARE(breaks.last().toObject().value("name").toString(), QStringLiteral("Tea"));
    QCOMPARE(breaks.last().toObject().value("icon").toString(), QStringLiteral("Moon"));
}

void TestKeyboard::escapeClosesADialog()
{
    tabTo(QStringLiteral("quickBreakButton"));
    press(Qt::Key_Return);
    QTRY_VERIFY(item(QStringLiteral("quickBreakForm")));
    QCOMPARE(focusedName(), QStringLiteral("nameField"));

    press(Qt::Key_Escape);

    QTRY_VERIFY(!item(QStringLiteral("quickBreakForm")));
    // Closing must not start the break: none is active, and the main window is still the only one.
    QVERIFY(!m_harness->status.activeBreak());
    QVERIFY(m_harness->shell.createdWindows().size() == 1);
}

void TestKeyboard::theSettingsPageFromItsTopToTheTimeZone()
{
    tabTo(QStringLiteral("settingsButton"));
    press(Qt::Key_Return);
    QTRY_VERIFY(item(QStringLiteral("timeZoneSelect")));
    // The new page's first control follows the sidebar.
    press(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("launchAtStartupToggle"));

    tabTo(QStringLiteral("timeZoneSelect"));
    QQuickItem* select = item(QStringLiteral("timeZoneSelect"));
    QCOMPARE(focused(), select);
    // Focus reached by Tab has to bring the control into view, which may take a moment of
    // scrolling.
    QTRY_VERIFY(inView(select));

    const QVariantList entries = select->property("entries").toList();
    qsizetype expected = -1;
    // Stops at the first label with this prefix. Looking it up avoids a fixed index that would
    // shift with the list of zones.
    for (qsizetype index = 0; index < entries.size() && expected < 0; ++index) {
        if (entries.at(index).toMap().value("label").toString().startsWith(QStringLiteral("Europe/B")))
            expected = index;
    }
    QVERIFY(expected >= 0);
    press(Qt::Key_Space);
    QTRY_VERIFY(select->property("isOpen").toBool());
    // Typed in lower case against labels such as "Europe/B...", so the search has to ignore case
    // and stop at the first match.
    type(QStringLiteral("europe/b"));
    auto* list = select->property("optionList").value<QQuickItem*>();
    QCOMPARE(list->property("currentIndex").toInt(), expected);
    press(Qt::Key_Return);

    // The search goes by the label, but what is stored is the entry's value.
    const QString zone = entries.at(expected).toMap().value("value").toString();
    const QJsonObject stored = m_harness->store.readStored(QLatin1String(SettingsStore::settingsKey))
                                   .toObject()
                                   .value("workingHours")
                                   .toObject();
    QCOMPARE(stored.value("timezone").toString(), zone);
    QTRY_VERIFY(!select->property("isOpen").toBool());
}

// Windows and key events need a GUI application, so this uses QTEST_MAIN.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
