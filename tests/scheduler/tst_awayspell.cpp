// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/AwaySpell.h"

#include <QTest>

using Cause = AwaySpell::Cause;
using Span = AwaySpell::Span;

namespace {

// One step of a row: a cause begins (since) or ends (at), or every cause ends.
struct Step
{
    enum Kind { Begin, End, EndAll } kind;
    // Not used for EndAll, which passes on only the moment; those rows put in any cause.
    Cause cause;
    qint64 moment;
};

} // namespace

// Both types are columns of the test table. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(std::optional<Span>)

class TestAwaySpell : public QObject
{
    Q_OBJECT

private slots:
    void spellLastsFromFirstStartToLastEnd_data();
    void spellLastsFromFirstStartToLastEnd();
};

void TestAwaySpell::spellLastsFromFirstStartToLastEnd_data()
{
    QTest::addColumn<QList<Step>>("steps");
    // What the last step answered.
    QTest::addColumn<std::optional<Span>>("spell");

    // Typed as the column is: a bare std::nullopt would have a type of its own, which the column
    // does not accept.
    const std::optional<Span> none;
    QTest::newRow("one cause") << QList<Step>{{Step::Begin, Cause::Idle, 100}, {Step::End, Cause::Idle, 400}}
                               << std::optional(Span{100, 400});
    // Idle ends at 300 while the lock goes on, so that step answers nothing. The lock's end at 900
    // closes the spell, which started at 100.
    QTest::newRow("locked while idle: the idle start counts") << QList<Step>{{Step::Begin, Cause::Idle, 100},
                                                                             {Step::Begin, Cause::Locked, 250},
                                                                             {Step::End, Cause::Idle, 300},
                                                                             {Step::End, Cause::Locked, 900}}
                                                              << std::optional(Span{100, 900});
    // Sleep ends at 700, but the lock from 100 is still running, so the spell stays open.
    QTest::newRow("a cause that ends while another goes on: nothing yet")
        << QList<Step>{{Step::Begin, Cause::Locked, 100},
                       {Step::Begin, Cause::Asleep, 200},
                       {Step::End, Cause::Asleep, 700}}
        << none;
    // Idle is reported second, with an earlier moment than the lock. The start must move back from
    // 500 to 200 instead of staying with the first call.
    QTest::newRow("idle noticed late reaches back to the last input") << QList<Step>{{Step::Begin, Cause::Locked, 500},
                                                                                     {Step::Begin, Cause::Idle, 200},
                                                                                     {Step::End, Cause::Locked, 800},
                                                                                     {Step::End, Cause::Idle, 810}}
                                                                      << std::optional(Span{200, 810});
    // One call closes both causes, and the span runs from the earlier start, 100, to 600.
    QTest::newRow("unlocking ends every cause") << QList<Step>{{Step::Begin, Cause::Idle, 100},
                                                               {Step::Begin, Cause::Locked, 200},
                                                               {Step::EndAll, Cause::Locked, 600}}
                                                << std::optional(Span{100, 600});
    // An end for a cause that did not begin must not produce a span.
    QTest::newRow("an end without a start") << QList<Step>{{Step::End, Cause::Asleep, 300}} << none;
    // Only the last answer is compared. A start of 100 left over from the first spell would give
    // 100 to 650 here.
    QTest::newRow("a second spell starts afresh") << QList<Step>{{Step::Begin, Cause::Idle, 100},
                                                                 {Step::End, Cause::Idle, 200},
                                                                 {Step::Begin, Cause::Asleep, 500},
                                                                 {Step::End, Cause::Asleep, 650}}
                                                  << std::optional(Span{500, 650});
    QTest::newRow("nothing to end when nothing began") << QList<Step>{{Step::EndAll, Cause::Idle, 300}} << none;
}

void TestAwaySpell::spellLastsFromFirstStartToLastEnd()
{
    QFETCH(QList<Step>, steps);
    QFETCH(std::optional<Span>, spell);

    AwaySpell away;
    std::optional<Span> answered;
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Begin:
            away.begin(step.cause, step.moment);
            // Clears the answer of an earlier end, so that the result belongs to the last step
            // alone.
            answered.reset();
            break;
        case Step::End:
            answered = away.end(step.cause, step.moment);
            break;
        case Step::EndAll:
            answered = away.endAll(step.moment);
            break;
        }
    }
    QCOMPARE(answered, spell);
    // A span is answered only once no cause is left. Rows that expect none are exempt, as a cause
    // may still be running there.
    if (spell)
        QVERIFY(!away.has(Cause::Idle) && !away.has(Cause::Locked) && !away.has(Cause::Asleep));
}

QTEST_GUILESS_MAIN(TestAwaySpell)
#include "tst_awayspell.moc"
