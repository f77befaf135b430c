// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestovaProcess.h"
#include "StoreSeed.h"
#include "TestDesktop.h"

#include <QDateTime>
#include <QTest>

namespace {
using Notification = NotificationListener::Notification;
}

// The notice two minutes before a break, as the desktop's notification daemon receives it.
class TestTwoMinuteNotice : public QObject
{
    Q_OBJECT

private slots:
    void arrivesOnceTwoMinutesAhead();
};

void TestTwoMinuteNotice::arrivesOnceTwoMinutesAhead()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    // A few seconds before the notice is due, so the first ticks count down to it.
    const qint64 dueAt = QDateTime::currentMSecsSinceEpoch() + 125'000;
    QVERIFY(StoreSeed().bringForward(QStringLiteral("eye-rest"), dueAt, 60, 60).applyTo(desktop));
    desktop.launchRestova();

    QTRY_COMPARE_WITH_TIMEOUT(desktop.notifications().received().size(), 1, 20000);
    const qint64 remaining = dueAt - QDateTime::currentMSecsSinceEpoch();
    QVERIFY2(remaining > 115'000 && remaining <= 121'000, qPrintable(QString::number(remaining)));
    // The daemon shows actions, so the notice offers its two.
    QCOMPARE(desktop.notifications().received().constFirst(),
             (Notification{1,
                           QStringLiteral("Restova"),
                           QStringLiteral("Restova"),
                           QStringLiteral("Eye Rest in 2 minutes."),
                           {QStringLiteral("postpone"), QStringLiteral("Postpone 5 minutes"),
                            QStringLiteral("start-now"), QStringLiteral("Start now")}}));
    QTest::qWait(3000);
    QCOMPARE(desktop.notifications().received().size(), 1);
}

QTEST_GUILESS_MAIN(TestTwoMinuteNotice)
#include "tst_twominutenotice.moc"
