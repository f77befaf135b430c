// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShadowLayer.h"

#include <QQuickWindow>
#include <QTest>

// A shadow item keeps its pieces from one frame to the next: after any change it must look as a shadow
// made at once with the new size, shape or colour.
class TestShadowLayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void changedShadowLooksLikeAFreshOne_data();
    void changedShadowLooksLikeAFreshOne();
};

namespace {

// A test row holds two of these: the state the item is drawn in first and the state it is then
// changed to.
struct Look
{
    QSizeF size;
    qreal blur;
    qreal cornerRadius;
    QColor color;
};

// The setters run one after another, so a layer that already has a look passes through mixed
// states, such as the new size with the old blur. Only the state at the next grab is compared.
void apply(ShadowLayer& layer, const Look& look)
{
    layer.setSize(look.size);
    layer.setBlur(look.blur);
    layer.setCornerRadius(look.cornerRadius);
    layer.setColor(look.color);
}

QImage drawn(QQuickWindow& window)
{
    return window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// Lets a test column carry a Look in a QVariant. The macro has to stand at global scope, after the
// full type.
Q_DECLARE_METATYPE(Look)

void TestShadowLayer::initTestCase()
{
    // The backend has to be chosen before the first window sets up its scene graph, so this is
    // done once, ahead of all rows.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void TestShadowLayer::changedShadowLooksLikeAFreshOne_data()
{
    QTest::addColumn<Look>("first");
    QTest::addColumn<Look>("then");
    const QColor shade(0, 0, 0, 60);
    QTest::newRow("grown") << Look{{120, 80}, 12, 8, shade} << Look{{220, 150}, 12, 8, shade};
    QTest::newRow("shrunk below stretching") << Look{{220, 150}, 12, 8, shade} << Look{{30, 26}, 12, 8, shade};
    QTest::newRow("other blur and corners") << Look{{120, 80}, 4, 2, shade} << Look{{120, 80}, 20, 12, shade};
    QTest::newRow("other colour") << Look{{120, 80}, 12, 8, shade} << Look{{120, 80}, 12, 8, QColor(200, 0, 0, 90)};
}

void TestShadowLayer::changedShadowLooksLikeAFreshOne()
{
    QFETCH(Look, first);
    QFETCH(Look, then);
    QQuickWindow changed;
    QQuickWindow fresh;
    for (QQuickWindow* window : {&changed, &fresh}) {
        window->setColor(Qt::white);
        window->resize(260, 190);
    }
    ShadowLayer changedLayer(changed.contentItem());
    apply(changedLayer, first);
    // This grab makes the layer draw its first look. Without it there would be nothing to carry
    // over into the changed one.
    const QImage before = drawn(changed);
    apply(changedLayer, then);
    ShadowLayer freshLayer(fresh.contentItem());
    apply(freshLayer, then);

    const QImage after = drawn(changed);
    QVERIFY(!after.isNull());
    // Two blank windows would also match each other, so the change itself must be visible.
    QVERIFY2(after != before, "the change drew nothing new");
    QCOMPARE(after, drawn(fresh));
}

QTEST_MAIN(TestShadowLayer)
#include "tst_shadowlayer.moc"
