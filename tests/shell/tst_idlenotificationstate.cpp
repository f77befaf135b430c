// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/IdleNotificationState.h"

#include <QTest>

namespace {

// One notice from the compositor: "idled" or "resumed", at a moment.
struct Notice
{
    bool idled;
    // Has no effect for a "resumed" notice, since resumed() takes no time.
    qint64 atMs;
};

constexpr qint64 start = 1'772'445'600'000;
// Counts as idle time already spent when "idled" arrives, so the expected values below are this
// plus the time since the notice.
constexpr std::uint32_t timeout = 60'000;

} // namespace

// The idle time told by "idled" and "resumed" notices after a timeout without input.
class TestIdleNotificationState : public QObject
{
    Q_OBJECT

private slots:
    void idleTime_data();
    void idleTime();
};

void TestIdleNotificationState::idleTime_data()
{
    QTest::addColumn<QList<Notice>>("notices");
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<quint32>("expected");

    const Notice idledAtStart{true, start};
    const Notice resumedLater{false, start + 90'000};

    QTest::newRow("no notice yet") << QList<Notice>{} << start + 600'000 << 0u;
    QTest::newRow("idled this very moment") << QList{idledAtStart} << start << timeout;
    // 60'000 before the notice and 45'000 after it make 105'000.
    QTest::newRow("idle grows after the notice") << QList{idledAtStart} << start + 45'000 << timeout + 45'000;
    QTest::newRow("resumed") << QList{idledAtStart, resumedLater} << start + 120'000 << 0u;
    QTest::newRow("resumption without a notice before it") << QList{Notice{false, start}} << start + 120'000 << 0u;
    QTest::newRow("idled again after resuming")
        << QList{idledAtStart, resumedLater, Notice{true, start + 200'000}} << start + 210'000 << timeout + 10'000;
    // Counted from the second notice the result would be 70'000; kept from the first it is
    // 100'000.
    QTest::newRow("idled twice keeps the first notice")
        << QList{idledAtStart, Notice{true, start + 30'000}} << start + 40'000 << timeout + 40'000;
    // Now is an hour before the notice. The negative difference counts as zero, which leaves the
    // bare timeout.
    QTest::newRow("clock set back before the notice") << QList{idledAtStart} << start - 3'600'000 << timeout;
    // 60 days are 5'184'000'000 ms, above the 4'294'967'295 a quint32 holds, so the result stays
    // at the maximum instead of wrapping to a small number.
    QTest::newRow("longer than a 32-bit count")
        << QList{idledAtStart} << start + 60LL * 86'400'000 << std::numeric_limits<quint32>::max();
    // Here now minus the notice does not even fit a qint64, so the limit has to hold before a
    // plain subtraction could overflow.
    QTest::newRow("notice at the clock's far end")
        << QList{Notice{true, std::numeric_limits<qint64>::min()}} << std::numeric_limits<qint64>::max()
        << std::numeric_limits<quint32>::max();
}

void TestIdleNotificationState::idleTime()
{
    QFETCH(QList<Notice>, notices);
    QFETCH(qint64, nowMs);
    QFETCH(quint32, expected);

    IdleNotificationState state(timeout);
    // Replayed in list order, because the state depends on which notice came last.
    for (const Notice& notice : std::as_const(notices)) {
        if (notice.idled)
            state.idled(notice.atMs);
        else
            state.resumed();
    }
    QCOMPARE(state.idleMs(nowMs), expected);
}

QTEST_APPLESS_MAIN(TestIdleNotificationState)
#include "tst_idlenotificationstate.moc"
