// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShadowTile.h"

#include <QPainter>
#include <QTest>

// A shadow laid from its small stretched tile must look like the shadow drawn whole, at every size:
// cards, wide strips, items too small to stretch, and blurs and corners as the theme uses them.
class TestShadowTile : public QObject
{
    Q_OBJECT

private slots:
    void tileLooksLikeTheWholeShadow_data();
    void tileLooksLikeTheWholeShadow();
};

void TestShadowTile::tileLooksLikeTheWholeShadow_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qreal>("blur");
    QTest::addColumn<qreal>("cornerRadius");
    // Tells whether the tile is expected to be smaller than the shadow in at least one direction.
    QTest::addColumn<bool>("stretched");

    QTest::newRow("card, small shadow") << QSize(406, 186) << qreal(3) << qreal(12) << true;
    QTest::newRow("dialog, large shadow") << QSize(542, 430) << qreal(15) << qreal(9) << true;
    QTest::newRow("wide strip") << QSize(600, 30) << qreal(3) << qreal(6) << true;
    QTest::newRow("tall strip") << QSize(24, 300) << qreal(6) << qreal(3) << true;
    // Here the tile must be at least 26 by 26, so neither direction is stretched.
    QTest::newRow("toggle knob, too small to stretch") << QSize(26, 26) << qreal(3) << qreal(10) << false;
    QTest::newRow("no blur") << QSize(200, 100) << qreal(0) << qreal(8) << true;
    QTest::newRow("fractional, scaled display") << QSize(300, 200) << qreal(4.5) << qreal(13.5) << true;
}

void TestShadowTile::tileLooksLikeTheWholeShadow()
{
    QFETCH(QSize, pixels);
    QFETCH(qreal, blur);
    QFETCH(qreal, cornerRadius);
    QFETCH(bool, stretched);
    const ShadowShape shape{pixels, blur, cornerRadius};
    const QColor color = QColor::fromRgbF(0, 0, 0, 0.1f);

    // The tile's size and the border used below come from the same full-size shape, so the pieces
    // are cut where the tile was planned to be cut.
    const QSize tileSize = shadowTileSize(shape);
    QCOMPARE(tileSize.width() < pixels.width() || tileSize.height() < pixels.height(), stretched);
    const QImage tile = shadowImage({tileSize, blur, cornerRadius}, color);

    QImage laid(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Cleared first, a spot that no piece covers stays
    // transparent and shows up as a difference.
    laid.fill(Qt::transparent);
    QPainter painter(&laid);
    // Copies the tile's alpha as it is instead of blending it with what the target already holds.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const NinePatchPiece& piece : ninePatchPieces(shadowTileBorder(shape), pixels))
        painter.drawImage(piece.target, tile, piece.source);
    painter.end();

    const QImage whole = shadowImage(shape, color);
    // Two empty images would agree at every pixel, so the reference must have something in its
    // middle.
    QVERIFY(whole.pixelColor(pixels.width() / 2, pixels.height() / 2).alpha() > 0);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb a = laid.pixel(x, y);
            const QRgb b = whole.pixel(x, y);
            // One step of rounding is allowed per channel. The colour's alpha is only about 25 of
            // 255, so a visible seam would be more than that. The first pixel beyond it ends the
            // row and is reported with both values in hexadecimal.
            if (qAbs(qAlpha(a) - qAlpha(b)) > 1 || qAbs(qRed(a) - qRed(b)) > 1)
                QFAIL(qPrintable(QStringLiteral("differs at %1,%2: %3 against %4").arg(x).arg(y).arg(a, 8, 16).arg(b, 8, 16)));
        }
    }
}

QTEST_APPLESS_MAIN(TestShadowTile)
#include "tst_shadowtile.moc"
