// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryCsv.h"

#include <QBuffer>
#include <QDateTime>
#include <QTest>
#include <QTimeZone>

namespace {

using Kind = HistoryEvent::Kind;
using Outcome = HistoryEvent::Outcome;
using Reason = HistoryEvent::Reason;

// The column order is the one the expected rows below follow. Lines end in a carriage return and a
// line feed, the header included.
const QByteArray header =
    "kind,schedule_id,schedule_name,quick,started_at,planned_end_at,ended_at,outcome,reason,seconds_shown,times\r\n";

// A fixed day in UTC, so the expected text does not depend on the time zone of the machine.
qint64 utc(int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(2026, 12, 18), QTime(hour, minute, second, ms), QTimeZone::utc()).toMSecsSinceEpoch();
}

// Leaves the optional fields unset, which the rows show as empty columns; `times` stays at its
// default and is written as 1.
HistoryEvent eventOf(Kind kind, const QString& id, const QString& name, qint64 startedAt)
{
    HistoryEvent event;
    event.kind = kind;
    event.scheduleId = id;
    event.scheduleName = name;
    event.startedAt = startedAt;
    return event;
}

// Only the name differs between these events, so the rest of the row can be one constant text in
// the tests.
HistoryEvent named(const QString& name)
{
    HistoryEvent postponed = eventOf(Kind::Postponed, QStringLiteral("eye"), name, utc(9, 30, 0));
    postponed.reason = Reason::Notice;
    return postponed;
}

// A refused write gives a text no CSV would match, so it shows up in the comparison instead of
// looking like empty output.
QByteArray written(const HistoryEvents& events)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writeHistoryCsv(buffer, events))
        return "(not written)";
    return buffer.data();
}

} // namespace

// Each test builds events with the helpers above, has them written to a buffer in memory and
// compares the result byte for byte, so quoting, line ends and encoding are all checked. The last
// test uses a device that refuses writing and checks the returned value instead.
class TestHistoryCsv : public QObject
{
    Q_OBJECT

private slots:
    void headerAlone();
    void rows_data();
    void rows();
    void oneRowPerEvent();
    void refusedWriteAnswersFalse();
};

void TestHistoryCsv::headerAlone()
{
    // No byte order mark before it.
    QCOMPARE(written({}), header);
}

void TestHistoryCsv::rows_data()
{
    QTest::addColumn<HistoryEvent>("event");
    QTest::addColumn<QByteArray>("row");

    HistoryEvent completed = eventOf(Kind::Break, QStringLiteral("eye"), QStringLiteral("Eye Rest"), utc(9, 30, 0));
    completed.plannedEndAt = utc(9, 30, 20);
    // The 5 ms must come out padded to three digits, as 21.005Z.
    completed.endedAt = utc(9, 30, 21, 5);
    completed.outcome = Outcome::Completed;
    completed.secondsShown = 21;
    QTest::newRow("completed break") << completed
                                     << QByteArray("break,eye,Eye Rest,false,2026-12-18T09:30:00.000Z,"
                                                   "2026-12-18T09:30:20.000Z,2026-12-18T09:30:21.005Z,completed,,21,1");

    HistoryEvent restored =
        eventOf(Kind::Break, QStringLiteral("stretch"), QStringLiteral("Stretch"), utc(23, 59, 59, 999));
    restored.quick = true;
    // 300,000 ms are five minutes, which carries the planned end past midnight: 23:59:59.999
    // becomes 00:04:59.999 on the 19th.
    restored.plannedEndAt = utc(23, 59, 59, 999) + 300000;
    // With neither an end nor seconds shown, the columns on both sides of the outcome stay empty.
    restored.outcome = Outcome::Restored;
    QTest::newRow("quick break cut short by a crash")
        << restored
        << QByteArray("break,stretch,Stretch,true,2026-12-18T23:59:59.999Z,2026-12-19T00:04:59.999Z,,restored,,,1");

    HistoryEvent postponed = eventOf(Kind::Postponed, QStringLiteral("eye"), QStringLiteral("Eye Rest"), utc(10, 0, 0));
    postponed.plannedEndAt = utc(10, 5, 0);
    postponed.reason = Reason::Tray;
    QTest::newRow("postponed from the tray")
        << postponed
        << QByteArray("postponed,eye,Eye Rest,false,2026-12-18T10:00:00.000Z,2026-12-18T10:05:00.000Z,,,tray,,1");

    HistoryEvent away = eventOf(Kind::NaturalBreak, QStringLiteral("walk"), QStringLiteral("Walk"), utc(12, 0, 0));
    away.endedAt = utc(12, 45, 0);
    QTest::newRow("time away") << away
                               << QByteArray("natural,walk,Walk,false,2026-12-18T12:00:00.000Z,,"
                                             "2026-12-18T12:45:00.000Z,,,,1");

    HistoryEvent held = eventOf(Kind::Held, QStringLiteral("eye"), QStringLiteral("Eye Rest"), utc(14, 0, 0));
    held.endedAt = utc(14, 3, 0);
    held.reason = Reason::Call;
    held.times = 4;
    QTest::newRow("held for a call")
        << held << QByteArray("held,eye,Eye Rest,false,2026-12-18T14:00:00.000Z,,2026-12-18T14:03:00.000Z,,call,,4");

    // What follows the name for an event from named(): not quick, the start, three empty columns
    // for both ends and the outcome, the reason, no seconds and one time.
    const QByteArray rest = ",false,2026-12-18T09:30:00.000Z,,,,notice,,1";
    const auto nameRow = [&rest](const char* tag, const QString& name, const QByteArray& field) {
        QTest::newRow(tag) << named(name) << "postponed,eye," + field + rest;
    };
    // A comma, a quote or a line break puts the field in quotes, and quotes inside it are doubled.
    nameRow("comma", QStringLiteral("Tea, then walk"), "\"Tea, then walk\"");
    nameRow("quotes", QStringLiteral("The \"big\" one"), "\"The \"\"big\"\" one\"");
    nameRow("line feed", QStringLiteral("Two\nlines"), "\"Two\nlines\"");
    nameRow("carriage return and line feed", QStringLiteral("Two\r\nlines"), "\"Two\r\nlines\"");
    // Four quotes: one opens the field, two stand for the quote itself and one closes it.
    nameRow("only a quote", QStringLiteral("\""), "\"\"\"\"");
    nameRow("spaces kept", QStringLiteral(" padded "), " padded ");
    // The expected bytes are UTF-8. The space after \x93 also ends that escape, as the letters of
    // "Caf" would otherwise be read as more hex digits.
    nameRow("not ASCII", QStringLiteral("Pause – Café 休息 🌿"),
            "Pause \xE2\x80\x93 Caf\xC3\xA9 \xE4\xBC\x91\xE6\x81\xAF \xF0\x9F\x8C\xBF");
    nameRow("empty", QString(), "");
    // Spreadsheets take a leading =, +, - or @ for a formula, so an apostrophe goes in front. This
    // name also contains quotes, so the field is quoted as well.
    nameRow("formula", QStringLiteral("=HYPERLINK(\"x\")"), "\"'=HYPERLINK(\"\"x\"\")\"");
    nameRow("plus", QStringLiteral("+1"), "'+1");
    nameRow("minus", QStringLiteral("-1"), "'-1");
    nameRow("at", QStringLiteral("@SUM(A1)"), "'@SUM(A1)");
    // A leading tab gets the apostrophe but needs no quotes; the leading carriage return below
    // gets both.
    nameRow("tab", QStringLiteral("\tx"), "'\tx");
    nameRow("carriage return first", QStringLiteral("\rx"), "\"'\rx\"");
    // Only the first character decides about the apostrophe.
    nameRow("formula sign later", QStringLiteral("a=b-c"), "a=b-c");
}

void TestHistoryCsv::rows()
{
    QFETCH(HistoryEvent, event);
    QFETCH(QByteArray, row);
    // The last row ends with a line break as well.
    QCOMPARE(written({event}), header + row + "\r\n");
}

void TestHistoryCsv::oneRowPerEvent()
{
    // The quoted name sits between two plain ones, to show that quoting one row leaves its
    // neighbours alone and that the header comes once.
    const HistoryEvents events{named(QStringLiteral("First")), named(QStringLiteral("Second, with a comma")),
                               named(QStringLiteral("Third"))};
    const QByteArray rest = ",false,2026-12-18T09:30:00.000Z,,,,notice,,1\r\n";
    QCOMPARE(written(events), header + "postponed,eye,First" + rest + "postponed,eye,\"Second, with a comma\"" + rest +
                                  "postponed,eye,Third" + rest);
}

void TestHistoryCsv::refusedWriteAnswersFalse()
{
    QByteArray data;
    QBuffer readOnly(&data);
    readOnly.open(QIODevice::ReadOnly);
    // QTest fails the test if this exact warning does not appear, so it also proves that a write
    // was tried.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    QVERIFY(!writeHistoryCsv(readOnly, {named(QStringLiteral("Eye Rest"))}));
}

QTEST_GUILESS_MAIN(TestHistoryCsv)

#include "tst_historycsv.moc"
