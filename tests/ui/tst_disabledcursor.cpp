// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InterfaceWindow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Restova_KitPlugin)

// A disabled switch, text field or choice shows the not-allowed cursor under the pointer, although Qt Quick
// lets no disabled item set one; enabled, each keeps its own cursor, and off them the cursor is the usual one.
class TestDisabledCursor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cursorOverControl_data();
    void cursorOverControl();

private:
    QQmlEngine m_engine;
    std::unique_ptr<InterfaceWindow> m_window;
    QQuickItem* m_view = nullptr;
};

namespace {

const QByteArray controls = R"(
import QtQuick
import Restova.Kit

Column {
    property bool controlsEnabled: true
    x: 40
    y: 40
    spacing: 40

    Toggle { objectName: "toggle"; enabled: parent.controlsEnabled }
    Input { objectName: "input"; enabled: parent.controlsEnabled }
    Select {
        objectName: "select"
        enabled: parent.controlsEnabled
        options: [{ value: "one", label: "One" }, { value: "two", label: "Two" }]
    }
    Input { objectName: "neighbour" }
}
)";

const QPoint offControls(380, 20);

} // namespace

void TestDisabledCursor::initTestCase()
{
    // As on a desktop with a mouse; the offscreen platform turns the controls' hover off.
    qputenv("QT_QUICK_CONTROLS_HOVER_ENABLED", "1");
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_window = std::make_unique<InterfaceWindow>();
    m_window->resize(400, 480);

    QQmlComponent component(&m_engine);
    component.setData(controls, QUrl(QStringLiteral("qrc:/tests/Controls.qml")));
    m_view = qobject_cast<QQuickItem*>(component.create());
    QVERIFY2(m_view, qPrintable(component.errorString()));
    m_view->setParent(m_window.get());
    m_view->setParentItem(m_window->contentItem());

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestDisabledCursor::cursorOverControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Qt::CursorShape>("shape");

    QTest::newRow("disabled switch") << "toggle" << false << Qt::ForbiddenCursor;
    QTest::newRow("disabled text field") << "input" << false << Qt::ForbiddenCursor;
    QTest::newRow("disabled choice") << "select" << false << Qt::ForbiddenCursor;
    QTest::newRow("switch") << "toggle" << true << Qt::PointingHandCursor;
    QTest::newRow("text field") << "input" << true << Qt::IBeamCursor;
    QTest::newRow("choice") << "select" << true << Qt::ArrowCursor;
}

void TestDisabledCursor::cursorOverControl()
{
    QFETCH(QString, control);
    QFETCH(bool, enabled);
    QFETCH(Qt::CursorShape, shape);

    m_view->setProperty("controlsEnabled", enabled);
    QQuickItem* item = m_view->findChild<QQuickItem*>(control);
    QVERIFY(item);
    QCOMPARE(item->isEnabled(), enabled);
    const auto centreOf = [](const QQuickItem* of) {
        return of->mapToScene(QPointF(of->width() / 2, of->height() / 2)).toPoint();
    };
    const QPoint centre = centreOf(item);
    const QQuickItem* neighbour = m_view->findChild<QQuickItem*>(QStringLiteral("neighbour"));
    QVERIFY(neighbour);

    QTest::mouseMove(m_window.get(), offControls);
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(m_window.get(), centre);
    QCOMPARE(m_window->cursor().shape(), shape);
    // A further move over the same control keeps it.
    QTest::mouseMove(m_window.get(), centre + QPoint(2, 1));
    QCOMPARE(m_window->cursor().shape(), shape);
    // Straight onto an enabled field, which keeps its own cursor.
    QTest::mouseMove(m_window.get(), centreOf(neighbour));
    QCOMPARE(m_window->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseMove(m_window.get(), centre);
    QCOMPARE(m_window->cursor().shape(), shape);
    QTest::mouseMove(m_window.get(), offControls);
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestDisabledCursor)
#include "tst_disabledcursor.moc"
