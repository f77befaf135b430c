// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageBlur.h"

#include <QTest>

// The CPU blur behind shadows and dialog backdrops: a point spreads like a Gaussian of the asked
// deviation, evenly in every direction, without losing much of its weight.
class TestImageBlur : public QObject
{
    Q_OBJECT

private slots:
    void pointSpreadsLikeAGaussian_data();
    void pointSpreadsLikeAGaussian();
    void zeroDeviationKeepsTheImage();
};

void TestImageBlur::pointSpreadsLikeAGaussian_data()
{
    QTest::addColumn<qreal>("sigma");
    QTest::newRow("shadow of a small blur") << qreal(1.5);
    QTest::newRow("dialog backdrop") << qreal(8);
    QTest::newRow("large shadow") << qreal(25);
}

void TestImageBlur::pointSpreadsLikeAGaussian()
{
    QFETCH(qreal, sigma);
    const int size = int(sigma * 12) | 1;
    const int centre = size / 2;
    // A bright square about as wide as the deviation, so integer rounding does not swallow it.
    const int half = qMax(2, int(sigma / 2));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = centre - half; y <= centre + half; ++y)
        for (int x = centre - half; x <= centre + half; ++x)
            image.setPixel(x, y, qRgba(255, 255, 255, 255));

    const QImage blurred = gaussianBlurred(image, sigma);
    QCOMPARE(blurred.size(), image.size());

    double weight = 0;
    double spread = 0;
    for (int x = 0; x < size; ++x) {
        const int alpha = qAlpha(blurred.pixel(x, centre));
        QCOMPARE(alpha, qAlpha(blurred.pixel(size - 1 - x, centre)));
        // Rows are blurred before columns, so the two directions may differ by rounding.
        QVERIFY(qAbs(alpha - qAlpha(blurred.pixel(centre, x))) <= 1);
        weight += alpha;
        spread += alpha * double(x - centre) * (x - centre);
    }
    // Along one line through the centre the square's own width w adds (w^2 - 1) / 12 to the variance.
    const int width = 2 * half + 1;
    const double variance = spread / weight - (width * width - 1) / 12.0;
    QVERIFY2(qAbs(variance - sigma * sigma) <= 0.2 * sigma * sigma + 0.5,
             qPrintable(QStringLiteral("variance %1 for sigma %2").arg(variance).arg(sigma)));
    QCOMPARE(qAlpha(blurred.pixel(0, 0)), 0);
}

void TestImageBlur::zeroDeviationKeepsTheImage()
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(10, 20, 30, 40));
    image.setPixel(3, 3, qRgba(0, 0, 0, 255));
    QCOMPARE(gaussianBlurred(image, 0), image);
}

QTEST_APPLESS_MAIN(TestImageBlur)
#include "tst_imageblur.moc"
