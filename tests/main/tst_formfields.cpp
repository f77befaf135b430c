// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"
#include "model/BreakStore.h"

#include <QJsonArray>
#include <QQmlExtensionPlugin>
#include <QTest>

// Refers to the statically linked QML plugin by its class name, so that the linker keeps it and
// the module's types can be found when the window loads.
Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)

// The break editor's fields as the user types into them: what they show, what they hand on, and what they
// say when a value cannot stand.
class TestFormFields : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, so no row sees the breaks that
    // another one added.
    void init();
    void cleanup();

    void timeFieldsReadWhatPeopleType_data();
    void timeFieldsReadWhatPeopleType();
    void anUnreadableTimeIsRefusedUnderItsField_data();
    void anUnreadableTimeIsRefusedUnderItsField();
    void numberFieldsShowWhatWasTypedUntilLeft_data();
    void numberFieldsShowWhatWasTypedUntilLeft();
    void breaksWithoutAPauseAreWarnedOfButAccepted_data();
    void breaksWithoutAPauseAreWarnedOfButAccepted();
    void aLongDescriptionOpensAtItsStart();

private:
    // Looks the item up afresh on each call and gives null when there is none, which is how the
    // tests notice that the form has closed.
    QQuickItem* item(const QString& name) const;
    void click(QQuickItem* target);
    // Replaces the field's text by typing, as the user would.
    void retype(const QString& field, const QString& text);
    void openAddDialogWithAdvancedSection();
    QJsonArray storedBreaks() const;

    // Owns the store, the services and what else the window works with; m_window is only a
    // borrowed pointer, valid between init() and cleanup().
    std::unique_ptr<ViewHarness> m_harness;
    InterfaceWindow* m_window = nullptr;
};

namespace {

// How the user finishes with a field: Tab moves on and leaves the form open, Enter submits it
// straight from the field.
enum class Leave { Tab, Enter };

} // namespace

// Lets Leave be used as a column type. The macro specialises a Qt template, so it has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Leave)

void TestFormFields::init()
{
    m_harness = std::make_unique<ViewHarness>();
    m_window = m_harness->openMain();
    // Tall enough for the whole form with its advanced section open.
    m_window->resize(950, 1200);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The window may be exposed before its cards exist, so the tests start only once the first one
    // can be found.
    QTRY_VERIFY(item(QStringLiteral("breakCard0")));
}

void TestFormFields::cleanup()
{
    // Cleared first, so that the pointer does not outlive the harness it came from.
    m_window = nullptr;
    m_harness.reset();
}

QQuickItem* TestFormFields::item(const QString& name) const
{
    return ViewHarness::find(m_window->contentItem(), name);
}

void TestFormFields::click(QQuickItem* target)
{
    // A failed check returns from this helper only; the calling test is marked as failed but goes
    // on running.
    QVERIFY(target);
    // Layouts settle before a frame is drawn; a click goes where the user would see the item.
    QTest::qWait(20);
    // The centre is worked out in the item's own coordinates and then mapped to the scene, because
    // mouseClick expects a position in the window.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestFormFields::retype(const QString& field, const QString& text)
{
    QQuickItem* input = item(field);
    QVERIFY(input);
    // Key events are sent to the window, which passes them to the item with active focus, so the
    // focus has to be moved before anything is typed.
    input->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    // An empty text leaves the field cleared, as the "emptied" row needs. Characters go through
    // toLatin1(), which turns anything outside Latin-1 into 0, so test texts must keep to plain
    // characters.
    for (const QChar character : text)
        QTest::keyClick(m_window, character.toLatin1());
}

void TestFormFields::openAddDialogWithAdvancedSection()
{
    // The steps depend on each other: the form must be there before the name is typed, and the
    // header must be clicked before the time fields are looked for. The name is filled in so that
    // the tests can go on to submit.
    click(item(QStringLiteral("addBreakButton")));
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    retype(QStringLiteral("nameField"), QStringLiteral("Tea"));
    click(item(QStringLiteral("advancedHeader")));
    QTRY_VERIFY(item(QStringLiteral("startTimeField")));
}

QJsonArray TestFormFields::storedBreaks() const
{
    // Reads what was written to the store rather than what the window shows, so a break that is
    // only displayed does not count. A value that is not an array reads as an empty one.
    return m_harness->store.readStored(QLatin1String(BreakStore::breaksKey)).toArray();
}

void TestFormFields::timeFieldsReadWhatPeopleType_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("key");
    // Expected twice: as the field's text after Tab, and as the value saved under the key.
    QTest::addColumn<QString>("stored");
    QTest::newRow("hour alone") << "startTimeField"
                                << "7" << Leave::Tab << "startTime"
                                << "07:00";
    // With three digits the first alone is the hour, so 730 is 7 and 30, not 73 and 0.
    QTest::newRow("three digits") << "startTimeField"
                                  << "730" << Leave::Tab << "startTime"
                                  << "07:30";
    QTest::newRow("one-digit hour with a colon") << "startTimeField"
                                                 << "7:30" << Leave::Tab << "startTime"
                                                 << "07:30";
    QTest::newRow("already in form") << "startTimeField"
                                     << "07:30" << Leave::Tab << "startTime"
                                     << "07:30";
    QTest::newRow("four digits") << "startTimeField"
                                 << "0730" << Leave::Tab << "startTime"
                                 << "07:30";
    QTest::newRow("end time, submitted with Enter") << "endTimeField"
                                                    << "1830" << Leave::Enter << "endTime"
                                                    << "18:30";
}

void TestFormFields::timeFieldsReadWhatPeopleType()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(Leave, leave);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    openAddDialogWithAdvancedSection();
    // Taken while the form is open. After Enter the form closes, so that branch does not touch the
    // pointer again.
    QQuickItem* input = item(field);
    retype(field, typed);
    QCOMPARE(input->property("text").toString(), typed);

    if (leave == Leave::Tab) {
        QTest::keyClick(m_window, Qt::Key_Tab);
        // Leaving the field rewrites its text, for example from "730" to "07:30", before the form
        // is submitted.
        QCOMPARE(input->property("text").toString(), stored);
        click(item(QStringLiteral("submitButton")));
    } else {
        QTest::keyClick(m_window, Qt::Key_Return);
    }

    QTRY_VERIFY(!item(QStringLiteral("breakEditorForm")));
    // The store starts with four breaks, as the refusal test confirms, and the new one is expected
    // at the end, where last() picks it up.
    QCOMPARE(storedBreaks().size(), 5);
    QCOMPARE(storedBreaks().last().toObject().value(key).toString(), stored);
}

void TestFormFields::anUnreadableTimeIsRefusedUnderItsField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("leave");
    QTest::newRow("hour out of range") << "startTimeField"
                                       << "25:99" << Leave::Enter;
    // The hour 09 is fine and only the minutes fail, as 60 is one past the highest allowed.
    QTest::newRow("minutes out of range") << "startTimeField"
                                          << "0960" << Leave::Tab;
    // A single digit after the colon is refused, although a single digit before it is accepted.
    QTest::newRow("one minute digit") << "startTimeField"
                                      << "10:3" << Leave::Enter;
    QTest::newRow("not a time") << "endTimeField"
                                << "noon" << Leave::Tab;
    QTest::newRow("emptied") << "endTimeField"
                             << "" << Leave::Enter;
}

void TestFormFields::anUnreadableTimeIsRefusedUnderItsField()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(Leave, leave);
    openAddDialogWithAdvancedSection();
    QQuickItem* input = item(field);
    retype(field, typed);

    if (leave == Leave::Tab) {
        QTest::keyClick(m_window, Qt::Key_Tab);
        // Nothing is said before the form is submitted, and nothing typed is replaced.
        QCOMPARE(input->property("text").toString(), typed);
        click(item(QStringLiteral("submitButton")));
    } else {
        QTest::keyClick(m_window, Qt::Key_Return);
    }

    QVERIFY(item(QStringLiteral("breakEditorForm")));
    // Still the four breaks from the start: a refused form stores nothing.
    QCOMPARE(storedBreaks().size(), 4);
    QCOMPARE(input->property("text").toString(), typed);
    // Turns "startTimeField" into "startTimeMessage". The work is done on a copy because replace()
    // changes its string in place and the field's name is needed again below.
    const QString messageName = QString(field).replace(QLatin1String("Field"), QLatin1String("Message"));
    QQuickItem* message = item(messageName);
    QVERIFY2(message, qPrintable(messageName));
    // The message item can exist while hidden, so finding it is not enough.
    QVERIFY(message->isVisible());
    QCOMPARE(message->property("text").toString(), QStringLiteral("Enter a time as HH:MM"));
    QVERIFY(input->property("fault").toBool());
    // The order of the two times is not judged while one of them is no time.
    QVERIFY(!item(QStringLiteral("timeMessage"))->isVisible());

    // Corrected, the same form goes through.
    retype(field, QStringLiteral("1200"));
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY(!item(QStringLiteral("breakEditorForm")));
    QCOMPARE(storedBreaks().size(), 5);
}

void TestFormFields::numberFieldsShowWhatWasTypedUntilLeft_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
    // The fraction is cut off, not rounded: 12.7 gives 12, where rounding would give 13.
    QTest::newRow("a fraction of minutes") << "intervalField"
                                           << "12.7" << Leave::Tab << "intervalMinutes" << 12;
    QTest::newRow("a fraction of seconds") << "durationField"
                                           << "1.5" << Leave::Tab << "durationSeconds" << 1;
    // The leading number counts and the letter after it is dropped.
    QTest::newRow("trailing text, submitted with Enter") << "durationField"
                                                         << "90s" << Leave::Enter << "durationSeconds" << 90;
    QTest::newRow("a skip lock fraction") << "skipLockField"
                                          << "2.5" << Leave::Tab << "skipAfterSeconds" << 2;
}

void TestFormFields::numberFieldsShowWhatWasTypedUntilLeft()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(Leave, leave);
    QFETCH(QString, key);
    QFETCH(int, stored);
    openAddDialogWithAdvancedSection();
    QQuickItem* input = item(field);
    retype(field, typed);
    QCOMPARE(input->property("text").toString(), typed);

    if (leave == Leave::Tab) {
        QTest::keyClick(m_window, Qt::Key_Tab);
        // On leaving, the field shows the whole number that will be stored, so "12.7" turns into
        // "12".
        QCOMPARE(input->property("text").toString(), QString::number(stored));
        click(item(QStringLiteral("submitButton")));
    } else {
        QTest::keyClick(m_window, Qt::Key_Return);
    }

    QTRY_VERIFY(!item(QStringLiteral("breakEditorForm")));
    QCOMPARE(storedBreaks().size(), 5);
    // toInt() gives 0 for a missing value or one with a fraction, so a stored 12.7 would fail here
    // too; a row expecting 0 could not tell these cases apart.
    QCOMPARE(storedBreaks().last().toObject().value(key).toInt(), stored);
}

void TestFormFields::breaksWithoutAPauseAreWarnedOfButAccepted_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<bool>("warned");
    // The interval is typed in minutes and the duration in seconds: 2 minutes are 120 seconds, so
    // 119 leaves one second between breaks and 120 leaves none.
    QTest::newRow("a pause between") << "2"
                                     << "119" << false;
    QTest::newRow("as long as the interval") << "2"
                                             << "120" << true;
    QTest::newRow("longer than the interval") << "1"
                                              << "300" << true;
    // By length alone 300 seconds exceed 0 minutes, but an interval of 0 must not raise the
    // warning.
    QTest::newRow("no interval is refused, not warned of") << "0"
                                                           << "300" << false;
}

void TestFormFields::breaksWithoutAPauseAreWarnedOfButAccepted()
{
    QFETCH(QString, interval);
    QFETCH(QString, duration);
    QFETCH(bool, warned);
    // The advanced section stays closed, as the fields used here do not need it.
    click(item(QStringLiteral("addBreakButton")));
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    QQuickItem* warning = item(QStringLiteral("backToBackWarning"));
    QVERIFY(warning);
    // The defaults leave a pause.
    QVERIFY(!warning->isVisible());

    retype(QStringLiteral("nameField"), QStringLiteral("Tea"));
    retype(QStringLiteral("intervalField"), interval);
    retype(QStringLiteral("durationField"), duration);
    // As the values change, before anything is submitted.
    QCOMPARE(warning->isVisible(), warned);
    if (warned)
        QCOMPARE(warning->property("text").toString(), QStringLiteral("Breaks will follow each other without a pause"));
    // This row ends before submitting, since the steps below expect the form to close and a break
    // to be stored.
    if (interval == QLatin1String("0"))
        return;

    click(item(QStringLiteral("submitButton")));
    QTRY_VERIFY(!item(QStringLiteral("breakEditorForm")));
    // The warning does not block or alter the break: with an interval of 1 minute, the 300 seconds
    // are stored as typed.
    QCOMPARE(storedBreaks().last().toObject().value("durationSeconds").toInt(), duration.toInt());
}

void TestFormFields::aLongDescriptionOpensAtItsStart()
{
    // Repeated so that the text is wider than the field, without which its start would be visible
    // wherever the cursor stood.
    const QString description =
        QStringLiteral("Stand up, walk to the window and look at something far away; ").repeated(4);
    // Changed before the editor is opened, so the form loads the long text itself; typing it would
    // leave the cursor, and the view, at the end.
    m_harness->services->breaks().updateBreak(QStringLiteral("eye-rest"),
                                              {{QStringLiteral("description"), description}});
    // The search starts at the card, so the button found is the one inside it.
    click(ViewHarness::find(item(QStringLiteral("breakCard1")), QStringLiteral("editButton")));
    QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
    QQuickItem* field = item(QStringLiteral("descriptionField"));
    QCOMPARE(field->property("text").toString(), description);
    // Gives layout and scrolling time to settle before positions are measured.
    QTest::qWait(20);

    // Where the text's first and last characters stand, in the text's own area: the first at its left edge, not
    // scrolled out of it, the last beyond the field.
    QRectF first;
    // The method is called by name through the meta-object system, which returns false if no
    // method matches, hence the check around the call.
    QVERIFY(QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0)));
    QRectF last;
    // A position equal to the text's length is the place just after the last character.
    QVERIFY(QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, last),
                                      Q_ARG(int, description.size())));
    QCOMPARE(first.x(), 0.0);
    // Shows that the text really overflows; otherwise the check on the first character would prove
    // nothing.
    QVERIFY(last.x() > field->width());
}

// Unlike the guiless variant, this creates a GUI application, which windows and simulated input
// need.
QTEST_MAIN(TestFormFields)
#include "tst_formfields.moc"
