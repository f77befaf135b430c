// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Moments.h"
#include "scheduler/ScheduleState.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

// What survives of a hand-edited schedule state: moments outside the trusted window, and whatever is
// not a whole number, are taken as absent.
class TestScheduleState : public QObject
{
    Q_OBJECT

private slots:
    void storedMoments_data();
    void storedMoments();
    void unusableRunningBreaks_data();
    void unusableRunningBreaks();
    void everythingLeftOutIsNamedInOneWarning();
};

namespace {

// The start of the one warning a read may log; the tests append the names of what was left out.
// Plain-text messages are matched in full, so the wording has to agree to the letter.
constexpr auto leftOutWarning =
    "[Scheduler] Ignoring stored schedule state that is unreadable or outside 2000-01-01 to 2200-01-01 UTC: ";

// Goes through the real JSON parser, so numbers arrive just as they would from a file.
ScheduleState read(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A mistake in the test's own JSON would give an empty object, and every row expecting an
    // absent value would then pass for the wrong reason. So the run is stopped instead.
    if (error.error != QJsonParseError::NoError)
        qFatal("the test's stored state does not parse: %s", json.constData());
    return ScheduleState::fromJson(document.object());
}

// A running break spanning the whole window, with one of its moments replaced by `moment`, so any
// moment inside the window keeps the end at or after the start.
QByteArray stateWithSessionMoment(const char* field, const QByteArray& moment)
{
    QByteArray startedAt = QByteArray::number(Moments::trustedFrom);
    // The end of the window is itself outside, so the last usable moment is a millisecond earlier.
    QByteArray endsAt = QByteArray::number(Moments::trustedUntil - 1);
    QByteArray skipAllowedAt = startedAt;
    // Compared by content, as == on two char pointers would only compare addresses.
    if (qstrcmp(field, "startedAt") == 0)
        startedAt = moment;
    else if (qstrcmp(field, "endsAt") == 0)
        endsAt = moment;
    else
        skipAllowedAt = moment;
    // The moment goes in as raw JSON without quotes, so a row can put text, a list or null where a
    // number belongs.
    return R"({"nextTriggerTimes": {}, "activeBreakSession": {"breakId": "eye-rest", "startedAt": )" + startedAt +
           R"(, "endsAt": )" + endsAt + R"(, "skipAllowedAt": )" + skipAllowedAt + "}}";
}

// All arguments go in as raw JSON: a breakId that is meant as text must bring its own quotes, and
// 7 without them becomes a number.
QByteArray session(const char* breakId, const char* startedAt, const char* endsAt, const char* skipAllowedAt)
{
    return QByteArray(R"({"breakId": )") + breakId + R"(, "startedAt": )" + startedAt + R"(, "endsAt": )" + endsAt +
           R"(, "skipAllowedAt": )" + skipAllowedAt + "}";
}

// Fails the test on any warning but the one expected (none when empty).
void expectOnlyWarning(const QString& warning)
{
    // Expecting a warning also demands it: the test fails if it does not come.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    // Qt Test looks at the expected messages first, so the one named above gets through and any
    // further warning fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

} // namespace

// Both edges of the window are tried to the millisecond: the start belongs to it, the end does
// not. The other rows are numbers too large, too small or not whole, and values of another JSON
// type.
void TestScheduleState::storedMoments_data()
{
    QTest::addColumn<QByteArray>("stored"); // as a hand-edited file holds it
    QTest::addColumn<std::optional<qint64>>("kept");
    const std::optional<qint64> absent;

    QTest::newRow("an ordinary moment") << QByteArray("1772445600000") << std::optional<qint64>(1772445600000);
    QTest::newRow("window start, 2000-01-01") << QByteArray("946684800000") << std::optional<qint64>(946684800000);
    QTest::newRow("a millisecond before the window") << QByteArray("946684799999") << absent;
    QTest::newRow("last millisecond of the window")
        << QByteArray("7258118399999") << std::optional<qint64>(7258118399999);
    QTest::newRow("window end, 2200-01-01") << QByteArray("7258118400000") << absent;
    QTest::newRow("2^63 - 1") << QByteArray("9223372036854775807") << absent;
    QTest::newRow("2^63 - 1000") << QByteArray("9223372036854774807") << absent;
    // Too large for a qint64, so the JSON parser hands it over as a double; converting that
    // without a range check would be undefined.
    QTest::newRow("2^63, past the integers") << QByteArray("9223372036854775808") << absent;
    QTest::newRow("-2^63") << QByteArray("-9223372036854775808") << absent;
    QTest::newRow("-1") << QByteArray("-1") << absent;
    QTest::newRow("0") << QByteArray("0") << absent;
    QTest::newRow("1e300") << QByteArray("1e300") << absent;
    QTest::newRow("-1e300") << QByteArray("-1e300") << absent;
    QTest::newRow("a fraction") << QByteArray("1772445600000.5") << absent;
    // Being whole is judged by the value, not by how it is written: 1.7724456e12 is exactly
    // 1772445600000.
    QTest::newRow("a whole number written as a double")
        << QByteArray("1.7724456e12") << std::optional<qint64>(1772445600000);
    QTest::newRow("digits in a string") << QByteArray("\"1772445600000\"") << absent;
    QTest::newRow("text") << QByteArray("\"tomorrow\"") << absent;
    QTest::newRow("true") << QByteArray("true") << absent;
    QTest::newRow("null") << QByteArray("null") << absent;
    QTest::newRow("a list") << QByteArray("[1772445600000]") << absent;
}

// Puts the same stored value in each place a moment can stand: a trigger time, then each of the
// three moments of a running break.
void TestScheduleState::storedMoments()
{
    QFETCH(QByteArray, stored);
    QFETCH(std::optional<qint64>, kept);

    {
        expectOnlyWarning(kept ? QString() : QString::fromLatin1(leftOutWarning) + "trigger time of edited");
        const ScheduleState state =
            read(R"({"nextTriggerTimes": {"edited": )" + stored + R"(, "plain": 1772445600000}})");
        QCOMPARE(state.nextTriggerTimes.contains("edited"), kept.has_value());
        // An absent key gives 0, which cannot be mistaken for a kept moment since 0 lies outside
        // the window.
        QCOMPARE(state.nextTriggerTimes.value("edited"), kept.value_or(0));
        // One bad entry may not take its neighbours with it.
        QCOMPARE(state.nextTriggerTimes.value("plain"), 1772445600000);
    }
    for (const char* field : {"startedAt", "endsAt", "skipAllowedAt"}) {
        // Set anew for each field, since an expected message is used up by the one warning it
        // matches.
        expectOnlyWarning(kept ? QString() : QString::fromLatin1(leftOutWarning) + "running break");
        const ScheduleState state = read(stateWithSessionMoment(field, stored));
        // One unusable moment drops the whole running break, not just that field.
        QVERIFY2(state.activeBreakSession.has_value() == kept.has_value(), field);
        if (!kept)
            continue;
        const qint64 moment = qstrcmp(field, "startedAt") == 0 ? state.activeBreakSession->startedAt
                              : qstrcmp(field, "endsAt") == 0  ? state.activeBreakSession->endsAt
                                                               : state.activeBreakSession->skipAllowedAt;
        QCOMPARE(moment, *kept);
    }
}

// Kept and warned are separate columns because null is neither: it is the ordinary way to say that
// no break is running, so it is left out silently.
void TestScheduleState::unusableRunningBreaks_data()
{
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("warned");

    QTest::newRow("an ordinary break") << session(R"("a")", "1772445600000", "1772445720000", "1772445660000") << true
                                       << false;
    QTest::newRow("no break: null") << QByteArray("null") << false << false;
    // An end equal to the start is still accepted; the next row, a millisecond less, is not.
    QTest::newRow("a break of no length")
        << session(R"("a")", "1772445600000", "1772445600000", "1772445600000") << true << false;
    QTest::newRow("ending before its start")
        << session(R"("a")", "1772445600000", "1772445599999", "1772445600000") << false << true;
    QTest::newRow("ending in 2^63") << session(R"("a")", "1772445600000", "9223372036854775807", "9223372036854775807")
                                    << false << true;
    QTest::newRow("a moment missing") << QByteArray(R"({"breakId": "a", "startedAt": 1772445600000})") << false << true;
    QTest::newRow("an id that is not text")
        << session("7", "1772445600000", "1772445720000", "1772445660000") << false << true;
    QTest::newRow("text instead of a break") << QByteArray(R"("running")") << false << true;
}

void TestScheduleState::unusableRunningBreaks()
{
    // Hides the helper function of the same name within this test; here it is the row's JSON.
    QFETCH(QByteArray, session);
    QFETCH(bool, kept);
    QFETCH(bool, warned);

    expectOnlyWarning(warned ? QString::fromLatin1(leftOutWarning) + "running break" : QString());
    const ScheduleState state = read(R"({"nextTriggerTimes": {}, "activeBreakSession": )" + session + "}");
    QCOMPARE(state.activeBreakSession.has_value(), kept);
}

// Three things are unusable at once, yet there must be a single warning. It names the trigger
// times in key order and the running break last.
void TestScheduleState::everythingLeftOutIsNamedInOneWarning()
{
    expectOnlyWarning(QString::fromLatin1(leftOutWarning) +
                      "trigger time of eye-rest, trigger time of water-break, running break");
    const ScheduleState state = read(R"({"nextTriggerTimes": {"eye-rest": 9223372036854775807,
                                                              "stretch-break": 1772445600000, "water-break": "soon"},
                                         "activeBreakSession": )" +
                                     session(R"("a")", "0", "1", "0") + "}");
    // Compares the whole table, so an unusable entry kept with a made-up time would be noticed
    // too.
    QCOMPARE(state.nextTriggerTimes, (QHash<QString, qint64>{{"stretch-break", 1772445600000}}));
    QVERIFY(!state.activeBreakSession);
}

QTEST_GUILESS_MAIN(TestScheduleState)
#include "tst_schedulestate.moc"
