// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"

#include <QQmlExtensionPlugin>
#include <QSignalSpy>
#include <QTest>

// Opens views, destroys their windows and counts the viewsReleased signal to learn when the shared
// engine goes. One test repeats this for each kind of window, another prepares a break view ahead
// of its window, and the last watches a window property that follows the state of a form. The
// first two build their own InterfaceWindows on the harness's parts and own the windows that
// create() returns, so resetting the pointer is what takes a view away.
Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)
Q_IMPORT_QML_PLUGIN(Restova_TrayPlugin)
Q_IMPORT_QML_PLUGIN(Restova_BreakPlugin)

// The views' engine is let go once no view is left, and every kind of view is made again afterwards as well as the
// first time.
class TestViewRelease : public QObject
{
    Q_OBJECT

private slots:
    void viewsMadeAgainAfterTheRelease_data();
    void viewsMadeAgainAfterTheRelease();
    void preparedBreakViewKeptUntilItsBreak();
    void openFormKeepsTheWindowsView();

private:
    // Both times come from one reading of the harness's clock, so the break lasts exactly 60,000
    // ms: a reading of 1,000 gives startTime=1000 and endTime=61000.
    static QString breakAddress(const ViewHarness& harness)
    {
        const qint64 now = harness.clock.nowMs();
        return QStringLiteral("/?window=break&id=quick-break-1&endTime=%1&startTime=%2&name=Rest&desc=&icon=Eye&skip=")
            .arg(now + 60'000)
            .arg(now);
    }
};

void TestViewRelease::viewsMadeAgainAfterTheRelease_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("pageAddress");
    // Empty where it is enough that the window has a view at all.
    QTest::addColumn<QString>("shownItem");
    QTest::newRow("main window") << "main"
                                 << "/"
                                 << "dashboardButton";
    QTest::newRow("tray popup") << "tray"
                                << "/?window=tray"
                                << "";
    // The word "break" only marks the row. The real address needs the clock of a harness, which
    // does not exist yet while the rows are made.
    QTest::newRow("break window") << "break_window_0"
                                  << "break"
                                  << "";
}

void TestViewRelease::viewsMadeAgainAfterTheRelease()
{
    QFETCH(QString, label);
    QFETCH(QString, pageAddress);
    QFETCH(QString, shownItem);
    ViewHarness harness;
    harness.services = std::make_unique<MainServices>(harness.parts);
    harness.program.setMainServices(harness.services.get());
    // Declared after the harness and so destroyed before it, while the parts it was given still
    // exist.
    InterfaceWindows windows(harness.parts, harness.program, {0, 0});
    QSignalSpy released(&windows, &InterfaceWindows::viewsReleased);
    const QString address = pageAddress == QLatin1String("break") ? breakAddress(harness) : pageAddress;

    for (int opening = 0; opening < 3; ++opening) {
        std::unique_ptr<QWindow> window(windows.create(label, address));
        QVERIFY(window);
        QQuickItem* view = ViewHarness::viewOf(static_cast<InterfaceWindow*>(window.get()));
        QVERIFY2(view, "every opening shows its view");
        if (!shownItem.isEmpty())
            QVERIFY(ViewHarness::find(view, shownItem));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Nothing is let go while a view is there.
        QTest::qWait(10);
        // Each earlier round has added one release: the second opening, counted as 1, expects 1
        // here and waits for 2 after its window is gone.
        QCOMPARE(released.size(), opening);
        window.reset();
        // The wait keeps events running, as the release need not come within the reset itself.
        QTRY_COMPARE(released.size(), opening + 1);
    }
}

void TestViewRelease::preparedBreakViewKeptUntilItsBreak()
{
    ViewHarness harness;
    InterfaceWindows windows(harness.parts, harness.program, {0, 60'000});
    QSignalSpy released(&windows, &InterfaceWindows::viewsReleased);

    windows.prepareBreakView();
    // No window holds the view during this wait, so only its being prepared can keep the engine.
    QTest::qWait(50);
    QVERIFY2(released.isEmpty(), "a prepared view waits for its break");

    // Once its break has come, it goes with that opening's windows.
    std::unique_ptr<QWindow> window(windows.create(QStringLiteral("break_window_0"), breakAddress(harness)));
    QVERIFY(window && ViewHarness::viewOf(static_cast<InterfaceWindow*>(window.get())));
    window.reset();
    QTRY_COMPARE(released.size(), 1);
}

void TestViewRelease::openFormKeepsTheWindowsView()
{
    ViewHarness harness;
    InterfaceWindow* window = harness.openMain();
    QQuickItem* dialog = ViewHarness::find(ViewHarness::viewOf(window), QStringLiteral("addDialog"));
    QVERIFY(dialog);
    // Starting from false shows that the later true comes from the dialog.
    QVERIFY(!window->property("holdsUnsavedInput").toBool());

    dialog->setProperty("isOpen", true);
    QVERIFY2(window->property("holdsUnsavedInput").toBool(), "a draft in the form must outlive a hidden window");
    dialog->setProperty("isOpen", false);
    QVERIFY(!window->property("holdsUnsavedInput").toBool());
}

QTEST_MAIN(TestViewRelease)
#include "tst_viewrelease.moc"
