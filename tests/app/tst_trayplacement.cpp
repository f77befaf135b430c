// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TrayPlacement.h"

#include <QTest>

// Where the popup opens for a click on the tray icon, in physical pixels.
class TestTrayPlacement : public QObject
{
    Q_OBJECT

private slots:
    void popupPosition_data();
    void popupPosition();
};

void TestTrayPlacement::popupPosition_data()
{
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QSize>("monitor");
    QTest::addColumn<QPoint>("topLeft");
    const QSize fullHd(1920, 1080);
    QTest::newRow("bottom taskbar near the right edge") << QPoint(1800, 1060) << fullHd << QPoint(1650, 670);
    QTest::newRow("top taskbar") << QPoint(500, 20) << fullHd << QPoint(370, 30);
    QTest::newRow("fits exactly at the right edge") << QPoint(1790, 20) << fullHd << QPoint(1660, 30);
    QTest::newRow("one pixel past the right edge") << QPoint(1791, 20) << fullHd << QPoint(1650, 30);
    QTest::newRow("half height counts as upper") << QPoint(500, 540) << fullHd << QPoint(370, 550);
    QTest::newRow("just below half height") << QPoint(500, 541) << fullHd << QPoint(370, 151);
    QTest::newRow("odd height: the half has a fraction") << QPoint(500, 540) << QSize(1920, 1079) << QPoint(370, 150);
    QTest::newRow("left edge is not corrected") << QPoint(40, 20) << fullHd << QPoint(-90, 30);
    // The monitor's own position is not added: a click on a second monitor is compared with its size only.
    QTest::newRow("click beyond a monitor's width") << QPoint(2500, 1060) << fullHd << QPoint(1650, 670);
    QTest::newRow("physical 4K monitor") << QPoint(3700, 2100) << QSize(3840, 2160) << QPoint(3570, 1710);
}

void TestTrayPlacement::popupPosition()
{
    QFETCH(QPoint, click);
    QFETCH(QSize, monitor);
    QFETCH(QPoint, topLeft);
    QCOMPARE(TrayPlacement::popupPosition(click, monitor), topLeft);
}

QTEST_APPLESS_MAIN(TestTrayPlacement)
#include "tst_trayplacement.moc"
