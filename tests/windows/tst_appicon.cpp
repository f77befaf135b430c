// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QImageReader>
#include <QTest>

// The icon and logo as the program and restova.exe carry them: compiled into the binary, and as the icon group.
class TestAppIcon : public QObject
{
    Q_OBJECT

private slots:
    void compiledInImagesLoadAtTheirSize_data();
    void compiledInImagesLoadAtTheirSize();
    void iconRunsFromBlueToGreenOnARoundedTile();
    void iconGroupHoldsEveryWindowsSize();
};

void TestAppIcon::compiledInImagesLoadAtTheirSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("icon 16") << ":/restova/icons/restova-16.png" << 16;
    QTest::newRow("icon 32") << ":/restova/icons/restova-32.png" << 32;
    QTest::newRow("icon 64") << ":/restova/icons/restova-64.png" << 64;
    QTest::newRow("icon 256") << ":/restova/icons/restova-256.png" << 256;
    QTest::newRow("logo 128") << ":/restova/icons/restova-logo-128.png" << 128;
}

void TestAppIcon::compiledInImagesLoadAtTheirSize()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage image(path);
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
}

void TestAppIcon::iconRunsFromBlueToGreenOnARoundedTile()
{
    const QImage image(":/restova/icons/restova-256.png");
    QVERIFY(!image.isNull());
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(255, 255).alpha(), 0);

    // Points of bare tile near the top-left and bottom-right corners, clear of the clock and the cup.
    const QColor topLeft = image.pixelColor(24, 24);
    const QColor bottomRight = image.pixelColor(236, 236);
    QCOMPARE(topLeft.alpha(), 255);
    QCOMPARE(bottomRight.alpha(), 255);
    // Hues: blue lies around 220 degrees, green (through emerald) from 90 to 170.
    QVERIFY2(topLeft.hsvHue() >= 200 && topLeft.hsvHue() <= 245, qPrintable(topLeft.name()));
    QVERIFY2(bottomRight.hsvHue() >= 90 && bottomRight.hsvHue() <= 170, qPrintable(bottomRight.name()));
}

void TestAppIcon::iconGroupHoldsEveryWindowsSize()
{
    QImageReader reader(RESTOVA_ICON_GROUP);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QList<int> sizes;
    do {
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        sizes << image.width();
    } while (reader.jumpToNextImage());
    QCOMPARE(sizes, (QList<int>{16, 24, 32, 48, 64, 256}));
}

QTEST_GUILESS_MAIN(TestAppIcon)
#include "tst_appicon.moc"
