// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"
#include "model/SettingsStore.h"

#include <QAccessible>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QTest>

// Reads the accessibility tree of the main window and checks the names and descriptions it gives
// against the labels and placeholders of the forms. Before a test, init() opens a new window on
// prepared settings; show() then brings up one of three views and leaves its item in m_view. From
// there one test walks the whole tree and keeps the controls inside that item, while the other
// looks up a single field below it. Nodes are turned into "kind: name" strings, so that a view is
// compared as one sorted list. Accessibility has to be active before the first window is made.
Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)

// What assistive technology reads from the forms and the settings page: every field, switch, choice and
// slider carries the name of the label that stands over it.
class TestAccessibleNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyControlIsNamedByItsLabel_data();
    void everyControlIsNamedByItsLabel();
    void numberAndTimeFieldsShowTheirForm_data();
    void numberAndTimeFieldsShowTheirForm();

private:
    // The search starts at the window's content item, so it also reaches forms opened as dialogs.
    // A null result means the item is not there, which the waiting checks rely on. Some names
    // occur in more than one view, so a field is looked up below m_view instead.
    QQuickItem* item(const QString& name) const { return ViewHarness::find(m_window->contentItem(), name); }
    void click(QQuickItem* target);
    // Shows the view; m_view is then the item that holds it.
    void show(const QString& view);

    std::unique_ptr<ViewHarness> m_harness;
    // Set by init() and cleared again before the harness goes; nothing in this class deletes it.
    InterfaceWindow* m_window = nullptr;
    QQuickItem* m_view = nullptr;
};

namespace {

// The kind of control a node is, or nothing for one that takes no input. Qt Quick gives the kit's switch and
// choice the roles of their Qt bases once a screen reader listens, so those two are known by their type too.
QString kindOf(const QAccessibleInterface* node)
{
    // The QML engine names a type's class after its file and adds a number, as in
    // Toggle_QMLTYPE_12. The number can change between runs, so only the start of the name is
    // compared.
    const QString type = QString::fromLatin1(node->object()->metaObject()->className());
    if (type.startsWith(QLatin1String("Toggle_QMLTYPE")))
        return QStringLiteral("switch");
    if (type.startsWith(QLatin1String("Select_QMLTYPE")))
        return QStringLiteral("choice");
    // Reached only when the type name did not decide. A spin box gets a kind of its own, "number",
    // which none of the expected lists contain, so a field that took on that role would fail the
    // comparison.
    switch (node->role()) {
    case QAccessible::EditableText:
        return QStringLiteral("field");
    case QAccessible::CheckBox:
        return QStringLiteral("switch");
    case QAccessible::ComboBox:
        return QStringLiteral("choice");
    case QAccessible::Slider:
        return QStringLiteral("slider");
    case QAccessible::SpinBox:
        return QStringLiteral("number");
    // Buttons, texts and containers end here. collectControls() reads the empty string as "not a
    // control" and still goes on to their children.
    default:
        return {};
    }
}

// Climbs the visual parents, not the QObject owners, and starts with the object itself, so the
// view counts as inside itself. An object that is no QQuickItem, such as the window, casts to null
// and is outside.
bool isInside(const QObject* object, const QQuickItem* view)
{
    for (auto* item = qobject_cast<const QQuickItem*>(object); item; item = item->parentItem()) {
        if (item == view)
            return true;
    }
    return false;
}

// Every control below the interface that lies inside `view`, as "kind: name".
void collectControls(QAccessibleInterface* node, const QQuickItem* view, QStringList& found)
{
    // The tree may hand out null for the window or for a child. The walk then adds nothing, and
    // the missing entries show up in the comparison.
    if (!node)
        return;
    const QString kind = kindOf(node);
    // The name is added even when it is empty, so an unlabelled field appears as "field: " and
    // fails the test instead of being passed over.
    if (!kind.isEmpty() && isInside(node->object(), view))
        found.append(kind + QStringLiteral(": ") + node->text(QAccessible::Name));
    // Children are visited even if the node lies outside the view, because the walk starts at the
    // window and the view hangs somewhere below it.
    for (int index = 0; index < node->childCount(); ++index)
        collectControls(node->child(index), view, found);
}

// Builds entries in the same form as collectControls(): named("switch", {"Play Sound"}) gives
// "switch: Play Sound". The two formats must stay alike.
QStringList named(const QString& kind, const QStringList& names)
{
    QStringList entries;
    for (const QString& name : names)
        entries.append(kind + QStringLiteral(": ") + name);
    return entries;
}

} // namespace

void TestAccessibleNames::initTestCase()
{
    // Qt Quick names its controls only while assistive technology listens.
    QAccessible::setActive(true);
}

void TestAccessibleNames::init()
{
    m_harness = std::make_unique<ViewHarness>();
    // Every optional block of the settings page in view.
    m_harness->store.writeStored(QLatin1String(SettingsStore::settingsKey),
                                 QJsonObject{{QStringLiteral("soundEnabled"), true},
                                             {QStringLiteral("idleEnabled"), true},
                                             {QStringLiteral("displayTarget"), QStringLiteral("selected")}});
    m_harness->shell.setMonitors({{QStringLiteral("DP-1"), QPoint(0, 0), QSize(1920, 1080)}});
    // The settings and the monitor are put in place before this call, so the window is built with
    // them already there.
    m_window = m_harness->openMain();
    // Clicks are sent to window coordinates, so their targets must lie inside the window. The
    // great height leaves room for a long form with its advanced section open.
    m_window->resize(950, 2900);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY(item(QStringLiteral("addBreakButton")));
}

void TestAccessibleNames::cleanup()
{
    // Both pointers are dropped before the harness is destroyed, so nothing is left pointing into
    // the old window.
    m_window = nullptr;
    m_view = nullptr;
    m_harness.reset();
}

void TestAccessibleNames::click(QQuickItem* target)
{
    QVERIFY(target);
    QTest::qWait(20);
    // The centre is worked out in the item's own coordinates and then mapped to the scene: for an
    // item of 100 by 40 the point (50, 20) is mapped.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestAccessibleNames::show(const QString& view)
{
    if (view == QLatin1String("settings")) {
        // The page is switched through the store the view itself holds, not by a click, so the
        // dashboard is left without touching its buttons.
        auto* store = ViewHarness::viewOf(m_window)->property("settingsStore").value<SettingsStore*>();
        QVERIFY(store);
        store->setCurrentView(QStringLiteral("settings"));
        QTRY_VERIFY(item(QStringLiteral("monitorSelect")));
        m_view = item(QStringLiteral("pageLoader"));
    } else if (view == QLatin1String("editor")) {
        click(item(QStringLiteral("addBreakButton")));
        QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
        // The sound switch and the time fields belong to the advanced section, which starts
        // closed. It must be open before the walk, or they would be missing from the list.
        click(item(QStringLiteral("advancedHeader")));
        QTRY_VERIFY(item(QStringLiteral("soundToggle")));
        m_view = item(QStringLiteral("breakEditorForm"));
    } else {
        click(item(QStringLiteral("quickBreakButton")));
        QTRY_VERIFY(item(QStringLiteral("quickBreakForm")));
        m_view = item(QStringLiteral("quickBreakForm"));
    }
    // The tests limit their search to this item, so a view that was not found is reported here
    // first.
    QVERIFY(m_view);
}

// An expected list has to be complete: a control too many fails as surely as one too few. The
// order within a list does not matter.
void TestAccessibleNames::everyControlIsNamedByItsLabel_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("break editor") << QStringLiteral("editor")
                                  << named(QStringLiteral("field"),
                                           {"Break Name", "Description (Optional)", "Interval (minutes)",
                                            "Duration (seconds)", "Start Time", "End Time", "Skip Lock (seconds)"})
                                         + named(QStringLiteral("switch"), {"Play Sound"});
    QTest::newRow("quick break") << QStringLiteral("quick")
                                 << named(QStringLiteral("field"), {"Break Name", "Description (Optional)",
                                                                    "Duration (seconds)", "Skip Lock (seconds)"});
    QTest::newRow("settings page")
        << QStringLiteral("settings")
        << named(QStringLiteral("switch"), {"Launch at Startup", "Start Minimized", "Show System Tray Icon",
                                            "Sound Effects", "Fullscreen Break Mode", "Reduced Motion",
                                            "Keep a break history", "Time away counts as a break",
                                            "Hold breaks during fullscreen apps and calls", "Enable Idle Detection"})
               + named(QStringLiteral("choice"), {"Sound Type", "Time Zone", "Behavior After Idle", "Target Display",
                                                  "Choose Monitor"})
               + named(QStringLiteral("slider"), {"Volume"})
               + named(QStringLiteral("field"), {"Default Skip Lock (Seconds)", "Postpone limit",
                                                 "Longest hold", "Start Time", "End Time",
                                                 "Idle Threshold (Minutes)"});
}

void TestAccessibleNames::everyControlIsNamedByItsLabel()
{
    QFETCH(QString, view);
    QFETCH(QStringList, expected);
    show(view);

    QStringList found;
    collectControls(QAccessible::queryAccessibleInterface(m_window), m_view, found);
    // Both lists are sorted because the order of the tree is not under test. Sorting keeps
    // duplicates, so a control that appears twice still counts twice.
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
}

// Names such as durationField and startTimeField occur in more than one view, so a row needs the
// view as well as the field.
void TestAccessibleNames::numberAndTimeFieldsShowTheirForm_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("interval") << "editor" << "intervalField" << "1 or more";
    QTest::newRow("duration") << "editor" << "durationField" << "1 or more";
    QTest::newRow("skip lock") << "editor" << "skipLockField" << "0 or more";
    QTest::newRow("start time") << "editor" << "startTimeField" << "HH:MM";
    QTest::newRow("end time") << "editor" << "endTimeField" << "HH:MM";
    QTest::newRow("quick duration") << "quick" << "durationField" << "1 or more";
    QTest::newRow("default skip lock") << "settings" << "skipLockField" << "0 or more";
    QTest::newRow("idle threshold") << "settings" << "idleThresholdField" << "1 to 60";
    QTest::newRow("postpone limit") << "settings" << "postponeLimitField" << "0 to 5";
    QTest::newRow("longest hold") << "settings" << "longestHoldField" << "15 to 240";
    QTest::newRow("working start") << "settings" << "startTimeField" << "HH:MM";
}

void TestAccessibleNames::numberAndTimeFieldsShowTheirForm()
{
    QFETCH(QString, view);
    QFETCH(QString, field);
    QFETCH(QString, placeholder);
    show(view);
    // Searching below m_view, not the whole window, makes sure the field belongs to the view the
    // row names.
    QQuickItem* input = ViewHarness::find(m_view, field);
    QVERIFY(input);
    QCOMPARE(input->property("placeholderText").toString(), placeholder);
    // Assistive technology reads it as the field's description.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(input);
    QVERIFY(node);
    QCOMPARE(node->text(QAccessible::Description), placeholder);
}

QTEST_MAIN(TestAccessibleNames)

#include "tst_accessiblenames.moc"
