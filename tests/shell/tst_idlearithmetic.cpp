// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/IdleArithmetic.h"

#include <QTest>

// The Windows idle time: the tick now minus the tick of the last input, on a counter that wraps at 2^32.
class TestIdleArithmetic : public QObject
{
    Q_OBJECT

private slots:
    void elapsed_data();
    void elapsed();
};

void TestIdleArithmetic::elapsed_data()
{
    QTest::addColumn<quint32>("lastInputTick");
    QTest::addColumn<quint32>("nowTick");
    QTest::addColumn<quint32>("expected");

    QTest::newRow("ordinary") << 1'000'000u << 1'065'000u << 65'000u;
    QTest::newRow("input this very tick") << 5'000u << 5'000u << 0u;
    QTest::newRow("just after start-up") << 0u << 1u << 1u;
    // 0xFFFF'FC18 lies 1'000 ticks before the wrap, and 1'000 more follow it, which makes 2'000.
    QTest::newRow("counter wrapped since the input") << 0xFFFF'FC18u << 1'000u << 2'000u;
    QTest::newRow("input at the last tick before the wrap") << 0xFFFF'FFFFu << 0u << 1u;
    // 0x1000'0000 ticks up to the wrap plus 0x1000 after it.
    QTest::newRow("wrapped long ago, idle since before") << 0xF000'0000u << 0x0000'1000u << 0x1000'1000u;
    // A now one tick behind the input reads as 2^32 - 1 ticks of idling, since the counter cannot
    // tell it from an almost full turn.
    QTest::newRow("longest idle the counter can tell") << 1u << 0u << 0xFFFF'FFFFu;
}

void TestIdleArithmetic::elapsed()
{
    QFETCH(quint32, lastInputTick);
    QFETCH(quint32, nowTick);
    QFETCH(quint32, expected);
    QCOMPARE(ticksElapsed(lastInputTick, nowTick), expected);
}

// Plain unsigned arithmetic needs no application object.
QTEST_APPLESS_MAIN(TestIdleArithmetic)
#include "tst_idlearithmetic.moc"
