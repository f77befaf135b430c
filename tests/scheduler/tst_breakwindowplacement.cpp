// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/BreakWindowTargets.h"

#include <QTest>

// Checks two functions that must agree on which monitors a break takes: breakWindowTargets() lists
// a position for each window, and breakWouldCover() tells whether a fullscreen frame sits on a
// monitor that would get one. Both work from a display target, an optional monitor name and the
// list of connected monitors. The rows spell the target as the store file does, and each test
// turns it into the enum through StoredChoice before the call.
Q_DECLARE_METATYPE(MonitorInfo)
using Targets = QList<std::optional<QPoint>>;
// One entry per window; an entry without a point leaves that window at its default place.
Q_DECLARE_METATYPE(Targets)

// Where a break's windows go: one per targeted monitor.
class TestBreakWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void targets_data();
    void targets();
    void fullscreenWindowOnACoveredMonitor_data();
    void fullscreenWindowOnACoveredMonitor();
};

void TestBreakWindowPlacement::targets_data()
{
    QTest::addColumn<QString>("displayTarget"); // as the store file holds it
    QTest::addColumn<QString>("selected"); // empty: not set
    QTest::addColumn<QList<MonitorInfo>>("monitors");
    QTest::addColumn<Targets>("expected");

    // The third monitor has no name, so it can only be selected by its place in the list.
    const QList<MonitorInfo> three{
        {"LEFT", {0, 0}, {1920, 1080}}, {"MID", {1920, 0}, {1920, 1080}}, {"", {3840, 0}, {1920, 1080}}};
    // One entry without a position, which is not the same as an empty list: a window is still
    // shown.
    const Targets defaultPlace{std::nullopt};
    QTest::newRow("all: one per monitor in order")
        << "all"
        << "" << three << Targets{QPoint(0, 0), QPoint(1920, 0), QPoint(3840, 0)};
    QTest::newRow("primary") << "primary"
                             << "" << three << defaultPlace;
    // StoredChoice keeps a usable value for a name it does not know, and the result is that of
    // "primary".
    QTest::newRow("unknown target acts as primary") << "everywhere"
                                                    << "" << three << defaultPlace;
    QTest::newRow("selected by name") << "selected"
                                      << "MID" << three << Targets{QPoint(1920, 0)};
    // A monitor that is not connected does not cost the user the break: one window still opens, at
    // the default place.
    QTest::newRow("selected name not connected") << "selected"
                                                 << "HDMI-9" << three << defaultPlace;
    QTest::newRow("selected not set") << "selected"
                                      << "" << three << defaultPlace;
    // Places count from one, so "Monitor 3" is the third entry, at x = 3840.
    QTest::newRow("unnamed monitor by its place") << "selected"
                                                  << "Monitor 3" << three << Targets{QPoint(3840, 0)};
    // The first monitor is called LEFT, so "Monitor 1" matches nothing and the default place is
    // used.
    QTest::newRow("place of a named monitor is not a name") << "selected"
                                                            << "Monitor 1" << three << defaultPlace;
    // Even "all" yields one window when no monitor is listed.
    QTest::newRow("no monitors, all") << "all"
                                      << "" << QList<MonitorInfo>{} << defaultPlace;
}

void TestBreakWindowPlacement::targets()
{
    QFETCH(QString, displayTarget);
    QFETCH(QString, selected);
    QFETCH(QList<MonitorInfo>, monitors);
    QFETCH(Targets, expected);
    // An empty cell in the table stands for no selection, which the function takes as nullopt and
    // not as an empty name.
    const std::optional<QString> name = selected.isEmpty() ? std::nullopt : std::optional<QString>(selected);
    const auto target = StoredChoice<DisplayTarget::Value>::fromName(displayTarget).value();
    QCOMPARE(breakWindowTargets(target, name, monitors), expected);
}

void TestBreakWindowPlacement::fullscreenWindowOnACoveredMonitor_data()
{
    QTest::addColumn<QString>("displayTarget");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QList<MonitorInfo>>("monitors");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("covered");

    const QList<MonitorInfo> two{{"LEFT", {0, 0}, {1920, 1080}}, {"RIGHT", {1920, 0}, {1920, 1080}}};
    const QRect left(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1920, 1080);
    // With "primary", the first monitor in the list counts as the covered one.
    QTest::newRow("primary covers the first monitor") << "primary" << "" << two << left << true;
    QTest::newRow("primary leaves the second alone") << "primary" << "" << two << right << false;
    QTest::newRow("all covers every monitor") << "all" << "" << two << right << true;
    QTest::newRow("selected covers its own") << "selected" << "RIGHT" << two << right << true;
    QTest::newRow("selected leaves the others") << "selected" << "RIGHT" << two << left << false;
    // The frame runs from x = 1000 to 3000, so its middle is near 2000, past the border at 1920.
    // It counts as being on RIGHT, although 920 of its pixels lie on LEFT, which the break would
    // cover.
    QTest::newRow("a frame reaching over, its middle on the second")
        << "primary" << "" << two << QRect(1000, 0, 2000, 1080) << false;
    // Without a list there is no way to tell the monitors apart, so the answer is covered for a
    // frame anywhere.
    QTest::newRow("no monitors listed: covered") << "primary" << "" << QList<MonitorInfo>{} << right << true;
}

void TestBreakWindowPlacement::fullscreenWindowOnACoveredMonitor()
{
    QFETCH(QString, displayTarget);
    QFETCH(QString, selected);
    QFETCH(QList<MonitorInfo>, monitors);
    QFETCH(QRect, frame);
    QFETCH(bool, covered);
    const std::optional<QString> name = selected.isEmpty() ? std::nullopt : std::optional<QString>(selected);
    const auto target = StoredChoice<DisplayTarget::Value>::fromName(displayTarget).value();
    QCOMPARE(breakWouldCover(frame, target, name, monitors), covered);
}

QTEST_GUILESS_MAIN(TestBreakWindowPlacement)
#include "tst_breakwindowplacement.moc"
