// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"
#include "model/SettingsStore.h"

#include <QPointingDevice>
#include <QQmlExtensionPlugin>
#include <QTest>
#include <QWheelEvent>

// Checks that a page and a dialog body scroll by wheel, scroll bar, keys and finger, stay put
// under a mouse drag, and that a switched page starts at its top. init() opens a fresh window for
// every test row. The scrolling tests then call showView(), which picks the scroller, a bare point
// and a focus target, and sets contentY to 100 as the mark movement is measured from. showView()
// can fail without stopping its caller, so each of these tests checks currentTestFailed() straight
// after it.
Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)

enum class View { SettingsPage, DialogBody };
// Lets a View travel in the QVariant based test table that addColumn and QFETCH use.
Q_DECLARE_METATYPE(View)

// The main window's page and a dialog's body scroll as desktop views do: by the wheel, the scroll bar, the
// keys and a finger, never by a mouse dragging the page itself.
class TestPageScrolling : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row.
    void mouseDragOverAnEmptyAreaDoesNotScroll_data();
    void mouseDragOverAnEmptyAreaDoesNotScroll();
    void wheelScrolls_data();
    void wheelScrolls();
    void scrollBarScrolls_data();
    void scrollBarScrolls();
    void keysScroll_data();
    void keysScroll();
    void fingerFlicks_data();
    void fingerFlicks();
    void aSwitchedPageOpensAtItsTop_data();
    void aSwitchedPageOpensAtItsTop();

private:
    void addViewRows();
    // Shows the view named by the test row, scrolled a little way down so a drag either way would show.
    void showView();
    // Read by property name because the scroller is held as a plain QQuickItem.
    qreal contentY() const { return m_scroller->property("contentY").toReal(); }
    // Starts at the window's content item and not at the page, so items inside an open dialog are
    // found too.
    QQuickItem* item(const QString& name) const { return ViewHarness::find(m_window->contentItem(), name); }
    void click(QQuickItem* target);

    std::unique_ptr<ViewHarness> m_harness;
    InterfaceWindow* m_window = nullptr;
    QQuickItem* m_scroller = nullptr;
    // A point of the view, in window coordinates, where no control lies.
    QPoint m_emptyPoint;
    // Where the keys go: a control inside the view.
    QQuickItem* m_focusTarget = nullptr;
};


void TestPageScrolling::init()
{
    m_harness = std::make_unique<ViewHarness>();
    m_window = m_harness->openMain();
    // The low height is what makes both views overflow, which showView() insists on.
    m_window->resize(950, 500);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestPageScrolling::cleanup()
{
    // The borrowed pointers are cleared before the harness goes, so none outlives the window it
    // came from.
    m_window = nullptr;
    m_scroller = nullptr;
    m_focusTarget = nullptr;
    m_harness.reset();
}

void TestPageScrolling::click(QQuickItem* target)
{
    // A failure here leaves only click(); the caller runs on with the test marked as failed.
    QVERIFY(target);
    // Gives pending layout a turn of the event loop before the target's position is read.
    QTest::qWait(20);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestPageScrolling::addViewRows()
{
    QTest::addColumn<View>("view");
    QTest::newRow("settings page") << View::SettingsPage;
    QTest::newRow("dialog body") << View::DialogBody;
}

void TestPageScrolling::showView()
{
    // QFETCH reads the current row, so it works in a helper as long as the running test has a
    // "view" column.
    QFETCH(View, view);
    if (view == View::SettingsPage) {
        auto* store = ViewHarness::viewOf(m_window)->property("settingsStore").value<SettingsStore*>();
        QVERIFY(store);
        store->setCurrentView(QStringLiteral("settings"));
        QTRY_VERIFY(item(QStringLiteral("launchAtStartupToggle")));
        m_scroller = item(QStringLiteral("content"));
        m_focusTarget = item(QStringLiteral("launchAtStartupToggle"));
        QVERIFY(m_scroller);
        // The page's left padding.
        m_emptyPoint = m_scroller->mapToScene(QPointF(16, m_scroller->height() / 2)).toPoint();
    } else {
        QTRY_VERIFY(item(QStringLiteral("addBreakButton")));
        click(item(QStringLiteral("addBreakButton")));
        QTRY_VERIFY(item(QStringLiteral("breakEditorForm")));
        // The advanced section makes the form taller than the dialog; its header may lie below the fold.
        item(QStringLiteral("breakEditorForm"))->setProperty("advancedOpen", true);
        QTRY_VERIFY(item(QStringLiteral("soundToggle")));
        // The body is the scroller the form lies in.
        m_scroller = item(QStringLiteral("breakEditorForm"));
        // The class is matched by name through the meta-object, which also accepts subclasses.
        // With no such ancestor the walk ends at null, and the check below reports it.
        while (m_scroller && !m_scroller->inherits("QQuickFlickable"))
            m_scroller = m_scroller->parentItem();
        m_focusTarget = item(QStringLiteral("advancedHeader"));
        QVERIFY(m_scroller);
        // The gap between the description's label and its field.
        QQuickItem* field = item(QStringLiteral("descriptionField"));
        QVERIFY(field);
        m_emptyPoint = field->mapToScene(QPointF(field->width() / 2, -4)).toPoint();
    }
    // An overflow above 200 leaves room on both sides of 100: 100 upwards and more than 100
    // downwards.
    QTRY_VERIFY2(m_scroller->property("contentHeight").toReal() > m_scroller->height() + 200, "the view must scroll");
    m_scroller->setProperty("contentY", 100);
    QCOMPARE(contentY(), 100.0);
}

void TestPageScrolling::mouseDragOverAnEmptyAreaDoesNotScroll_data()
{
    addViewRows();
}

void TestPageScrolling::mouseDragOverAnEmptyAreaDoesNotScroll()
{
    showView();
    if (QTest::currentTestFailed())
        return;
    // Dragging up would raise contentY and dragging down would lower it, so both are tried. Ten
    // steps of 15 make 150 pixels, far more than a click's jitter.
    for (const int direction : {-1, 1}) {
        QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, m_emptyPoint);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(m_window, m_emptyPoint + QPoint(0, direction * step * 15), 10);
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, m_emptyPoint + QPoint(0, direction * 150), 10);
        // A flick would go on after the release; the pause gives it time to show.
        QTest::qWait(100);
        QCOMPARE(contentY(), 100.0);
    }
}

void TestPageScrolling::wheelScrolls_data()
{
    addViewRows();
}

void TestPageScrolling::wheelScrolls()
{
    showView();
    if (QTest::currentTestFailed())
        return;
    const QPointF global = m_window->mapToGlobal(QPointF(m_emptyPoint));
    // An angle delta of -120 is one notch of an ordinary wheel turned towards the user. The pixel
    // delta stays empty, as with a plain mouse.
    QWheelEvent down(QPointF(m_emptyPoint), global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // A hand-built event has no time of its own. The stamps 1000 and 3000 set the two turns two
    // seconds apart.
    down.setTimestamp(1000);
    QGuiApplication::sendEvent(m_window, &down);
    QTRY_VERIFY(contentY() > 100.0);
    // The check above passes at the first movement, so the view gets time to settle before its
    // position is taken.
    QTest::qWait(500);

    const qreal scrolledDown = contentY();
    QWheelEvent up(QPointF(m_emptyPoint), global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    up.setTimestamp(3000);
    QGuiApplication::sendEvent(m_window, &up);
    QTRY_VERIFY(contentY() < scrolledDown);
}

void TestPageScrolling::scrollBarScrolls_data()
{
    addViewRows();
}

void TestPageScrolling::scrollBarScrolls()
{
    showView();
    if (QTest::currentTestFailed())
        return;
    // The attached bar is a child of the scroller, drawn along its right edge.
    QQuickItem* bar = nullptr;
    const QList<QQuickItem*> children = m_scroller->childItems();
    for (QQuickItem* child : children) {
        if (child->inherits("QQuickScrollBar"))
            bar = child;
    }
    QVERIFY(bar);
    // The position is a fraction of the bar's length: 0.1 on a bar 400 high puts the thumb's top
    // at 40, and the grip 4 pixels further in at 44.
    const qreal thumbTop = bar->property("position").toReal() * bar->height();
    const QPoint grip = bar->mapToScene(QPointF(bar->width() / 2, thumbTop + 4)).toPoint();
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, grip);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(m_window, grip + QPoint(0, step * 10), 10);
    QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, 100), 10);
    QTRY_VERIFY(contentY() > 100.0);
}

void TestPageScrolling::keysScroll_data()
{
    addViewRows();
}

void TestPageScrolling::keysScroll()
{
    showView();
    if (QTest::currentTestFailed())
        return;
    m_focusTarget->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window, Qt::Key_PageDown);
    QTRY_VERIFY(contentY() > 100.0);
    // Home gives an exact starting point, so any rise after Key_Down must come from that key.
    QTest::keyClick(m_window, Qt::Key_Home);
    QTRY_COMPARE(contentY(), 0.0);
    QTest::keyClick(m_window, Qt::Key_Down);
    QTRY_VERIFY(contentY() > 0.0);
}

void TestPageScrolling::fingerFlicks_data()
{
    addViewRows();
}

void TestPageScrolling::fingerFlicks()
{
    showView();
    if (QTest::currentTestFailed())
        return;
    // Static, so both rows share one registered device.
    static QPointingDevice* const screen = QTest::createTouchDevice();
    // Each temporary sequence sends its event when the statement ends. Point id 0 ties press,
    // moves and release to one finger.
    QTest::touchEvent(m_window, screen).press(0, m_emptyPoint);
    for (int step = 1; step <= 10; ++step) {
        QTest::qWait(10);
        QTest::touchEvent(m_window, screen).move(0, m_emptyPoint - QPoint(0, step * 15));
    }
    QTest::touchEvent(m_window, screen).release(0, m_emptyPoint - QPoint(0, 150));
    // The finger travels 150 upwards from contentY 100, so a mere twitch would not pass 150.
    QTRY_VERIFY(contentY() > 150.0);
}

void TestPageScrolling::aSwitchedPageOpensAtItsTop_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("dashboard to settings") << "dashboardButton"
                                           << "settingsButton";
    QTest::newRow("settings to dashboard") << "settingsButton"
                                           << "dashboardButton";
}

void TestPageScrolling::aSwitchedPageOpensAtItsTop()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    // Narrow and short: both pages are far taller than the window.
    m_window->resize(360, 400);
    // One scroller serves both pages, which is why a position could carry over from one to the
    // other.
    m_scroller = item(QStringLiteral("content"));
    QVERIFY(m_scroller);
    // An item of the page that button shows.
    const auto anItemOf = [](const QString& button) {
        return button == QLatin1String("settingsButton") ? QStringLiteral("launchAtStartupToggle")
                                                         : QStringLiteral("breakCard3");
    };
    click(item(from));
    QTRY_VERIFY(item(anItemOf(from)));
    QTRY_VERIFY(m_scroller->property("lastY").toReal() > 600);
    // A lastY of 900 would give 800, a place well down the old page that the switch has to undo.
    const qreal deep = m_scroller->property("lastY").toReal() - 100;
    m_scroller->setProperty("contentY", deep);
    QCOMPARE(contentY(), deep);

    click(item(to));
    QTRY_VERIFY(item(anItemOf(to)));
    // Compared without retrying: the new page must be at its top as soon as its item exists.
    QCOMPARE(contentY(), 0.0);
    // Still at the top once the new page has been laid out and drawn.
    QTest::qWait(100);
    QCOMPARE(contentY(), 0.0);
}

QTEST_MAIN(TestPageScrolling)

#include "tst_pagescrolling.moc"
