// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DisplayPlatform.h"

#include <QTest>

// Checks which Qt platform names DisplayPlatform::choose() gives for a user's choice, a session
// type, a Wayland display and an X display. Each row of choice_data() holds these four strings and
// the expected result, and choice() passes them on in that same order. No display is opened.
class TestDisplayPlatform : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void TestDisplayPlatform::choice_data()
{
    QTest::addColumn<QByteArray>("chosenByUser");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("x11Display");
    QTest::addColumn<QByteArray>("expected");

    // An empty result stands for leaving the choice to Qt.
    QTest::newRow("X11 session: Qt's own choice")
        << QByteArray() << QByteArray("x11") << QByteArray() << QByteArray(":0") << QByteArray();
    QTest::newRow("no session type, an X display")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray(":1") << QByteArray();
    // The order counts: Qt tries the names from left to right, so X comes first and Wayland is the
    // fallback.
    QTest::newRow("Wayland with Xwayland") << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0")
                                           << QByteArray(":0") << QByteArray("xcb;wayland");
    QTest::newRow("a Wayland display without a session type")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb;wayland");
    QTest::newRow("Wayland without Xwayland")
        << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray() << QByteArray("wayland");
    // The same session as in the Xwayland row, but the user's value makes the result empty.
    QTest::newRow("the user's own choice stands") << QByteArray("wayland") << QByteArray("wayland")
                                                  << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
}

void TestDisplayPlatform::choice()
{
    QFETCH(QByteArray, chosenByUser);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, x11Display);
    QFETCH(QByteArray, expected);
    QCOMPARE(DisplayPlatform::choose({chosenByUser, sessionType, waylandDisplay, x11Display}), expected);
}

QTEST_GUILESS_MAIN(TestDisplayPlatform)
#include "tst_displayplatform.moc"
