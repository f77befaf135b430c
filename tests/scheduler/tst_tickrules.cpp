// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/TickRules.h"

#include <QDateTime>
#include <QTest>

#include <limits>

using namespace TickRules;

namespace {

constexpr qint64 second = 1000;
constexpr qint64 minute = 60'000;
// Stands for itself in the rows: it is already the largest qint64, so adding any positive offset
// to it would overflow.
constexpr qint64 endOfTime = std::numeric_limits<qint64>::max();
// A fixed moment instead of the clock, so that offsets and expected times come out the same on
// every run.
const qint64 now = QDateTime::fromString(QStringLiteral("2026-03-02T10:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();

// The name is the id in capitals, so an expected text shows which of the two an effect carried:
// "start a" prints the id, "postpone A" the name.
BreakDefinition schedule(const char* id, int intervalMinutes, int durationSeconds, std::optional<int> skip)
{
    BreakDefinition b;
    b.id = QString::fromLatin1(id);
    b.name = QString::fromLatin1(id).toUpper();
    b.intervalMinutes = intervalMinutes;
    b.durationSeconds = durationSeconds;
    // An absent value and 0 stay apart here; the rows for "no-lock" and "zero-lock" depend on that
    // difference.
    b.skipAfterSeconds = skip;
    return b;
}

// "own-lock" has a 15 s skip lock, "no-lock" none (the setting's 25 s applies), "zero-lock" 0 s.
const BreakList breaks{schedule("a", 2, 120, 60), schedule("b", 10, 120, 60), schedule("own-lock", 1, 90, 15),
                       schedule("no-lock", 1, 90, std::nullopt), schedule("zero-lock", 1, 90, 0)};

// What the tick reads, as a row gives it; moments relative to now.
struct Given
{
    QString next; // empty: no next break known
    // Not used while next is empty, because the test then leaves the trigger time unset.
    qint64 nextIn = 0;
    bool paused = false;
    // Absent for a pause without an end; 0 means that it ends exactly now.
    std::optional<qint64> pauseEndsIn;
    bool idle = false;
    bool windowsClosing = false;
    std::optional<qint64> noticeSentForIn; // the notice went out for the next break at this time
    std::optional<HoldReason> holdReason;
    // Absent when no hold has begun yet, which is what makes a hold effect read "starting".
    std::optional<qint64> heldFor; // the next break has been held this long
};

// A positive offset lies ahead, 0 is due now, and a negative one is overdue. The other fields keep
// their defaults: not paused, not idle, nothing held.
Given nextIn(const char* id, qint64 in)
{
    Given given;
    given.next = QString::fromLatin1(id);
    given.nextIn = in;
    return given;
}

ScheduleState timesIn(std::initializer_list<std::pair<const char*, qint64>> offsets)
{
    ScheduleState state;
    // The end of time is taken as an absolute value. Added to now like the other offsets, it would
    // overflow.
    for (const auto& [id, offset] : offsets)
        state.nextTriggerTimes.insert(QString::fromLatin1(id), offset == endOfTime ? endOfTime : now + offset);
    return state;
}

// Adds a recorded session to a copy of the state. With endsIn at 0 or below, the session is
// already over at now, which the rows about dropped sessions use.
ScheduleState running(ScheduleState state, const char* id, qint64 endsIn)
{
    // The moments are start, end and earliest skip, in that order: begun 30 s ago and skippable
    // from now.
    state.activeBreakSession = BreakSession{QString::fromLatin1(id), now - 30 * second, now + endsIn, now};
    return state;
}

QString reasonName(HoldReason reason)
{
    // There is no default case, so compilers that check switches over enums can point out a reason
    // added later. A value not listed here gives an empty name.
    switch (reason) {
    case HoldReason::Locked:
        return QStringLiteral("locked");
    case HoldReason::FullscreenApp:
        return QStringLiteral("fullscreen");
    case HoldReason::Call:
        return QStringLiteral("call");
    }
    return {};
}

// Turns an effect into a short text so that a row can list its expected effects as plain strings.
// std::visit needs a matching overload for each alternative of the variant, so a new kind of
// effect does not compile until it has a text here.
QString describe(const TickEffect& effect)
{
    struct Describe
    {
        QString operator()(const Effect::ReportMissingWindows&) const { return "report missing windows"; }
        QString operator()(const Effect::Respawn& e) const { return "respawn " + e.breakDefinition.id; }
        QString operator()(const Effect::DropSession&) const { return "drop session"; }
        QString operator()(const Effect::ResumeExpiredPause&) const { return "resume"; }
        QString operator()(const Effect::ShiftForPause&) const { return "shift for pause"; }
        QString operator()(const Effect::HoldWhileIdle&) const { return "hold while idle"; }
        QString operator()(const Effect::Postpone& e) const { return "postpone " + e.name; }
        QString operator()(const Effect::Hold& e) const
        {
            // The three-argument arg() fills all places in one pass, so a percent sign inside a
            // name is not taken for another place.
            return QStringLiteral("hold %1 (%2)%3")
                .arg(e.name, reasonName(e.reason), e.starts ? QStringLiteral(", starting") : QString());
        }
        QString operator()(const Effect::HoldRanOut& e) const
        {
            return QStringLiteral("hold ran out %1 (%2)").arg(e.name, reasonName(e.reason));
        }
        QString operator()(const Effect::PlaceNextBreak&) const { return "place next break"; }
        QString operator()(const Effect::SendNotice& e) const
        {
            // Subtracting now turns the absolute moment back into the row's offset: a break two
            // minutes ahead prints as +120000ms.
            return QStringLiteral("notice %1 at +%2ms: %3").arg(e.breakId).arg(e.at - now).arg(e.name);
        }
        QString operator()(const Effect::CountDown& e) const
        {
            // QString::number leaves out trailing zeros, so 600 seconds print as "600" while 120.5
            // keeps its fraction.
            return "count down " + QString::number(e.remainingSeconds);
        }
        QString operator()(const Effect::StartBreak& e) const { return "start " + e.breakDefinition.id; }
    };
    return std::visit(Describe{}, effect);
}

} // namespace

// Qt Test columns hold their values through the metatype system. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Given)
Q_DECLARE_METATYPE(ScheduleState)
Q_DECLARE_METATYPE(std::optional<ScheduleState>)

class TestTickRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this slot by the _data suffix and then runs decideTick once per row. If only
    // one of the two is renamed, QFETCH has no data to read.
    void decideTick_data();
    void decideTick();
};

// Each row streams its values in the order of the columns: what the tick reads, the idle setting,
// the state before, the state after, and the effects in order. The types must match the columns
// exactly, which is why expected states are wrapped in std::optional.
void TestTickRules::decideTick_data()
{
    QTest::addColumn<Given>("given");
    QTest::addColumn<QString>("idleBehavior");
    QTest::addColumn<ScheduleState>("state");
    QTest::addColumn<std::optional<ScheduleState>>("expectedState"); // nothing: unchanged
    QTest::addColumn<QStringList>("effects");

    // "gone" has no definition in breaks and plays a deleted schedule whose time is still stored.
    // The next break comes from the Given, not from these times, so a row can call "a" due now
    // although it stands at ten minutes here.
    const ScheduleState counting = timesIn({{"a", 10 * minute}, {"b", 30 * minute}, {"gone", 5 * minute}});
    const std::optional<ScheduleState> unchanged;
    // Works on a copy, so counting stays the same for the following rows. An id without a time,
    // such as "own-lock", gains one.
    const auto withTime = [](ScheduleState state, const char* id, qint64 offset) {
        state.nextTriggerTimes.insert(QString::fromLatin1(id), now + offset);
        return state;
    };
    // Expected state after a start. The next trigger is counted from now, not from the end of the
    // break: for "a", with an interval of 2 minutes and a duration of 120 s, both fall on now +
    // 120 s, and skipping opens at now + 60 s.
    const auto started = [&](const char* id, qint64 durationMs, qint64 skipMs, qint64 intervalMs) {
        ScheduleState state = withTime(counting, id, intervalMs);
        state.activeBreakSession = BreakSession{QString::fromLatin1(id), now, now + durationMs, now + skipMs};
        return std::optional(state);
    };
    // Expected state after a tick that holds all countdowns: each stored time moves on by one
    // second, so the time left stays the same. A time at the end of time stays there, as it cannot
    // grow.
    const auto shifted = [&](ScheduleState state) {
        for (qint64& time : state.nextTriggerTimes)
            time = time == endOfTime ? endOfTime : time + second;
        return std::optional(state);
    };

    // Counting and the two-minute notice.
    QTest::newRow("counting") << nextIn("a", 10 * minute) << "postpone" << counting << unchanged
                              << QStringList{"count down 600"};
    QTest::newRow("two minutes ahead: the notice, then the countdown")
        << nextIn("a", 120 * second) << "postpone" << counting << unchanged
        << QStringList{"notice a at +120000ms: A", "count down 120"};
    // The notice goes by whole seconds, 120 here, while the countdown still reports the fraction.
    // The next row, at 121 s, is the first whole second above the limit.
    QTest::newRow("120.5 s rounds down to the notice") << nextIn("a", 120'500) << "postpone" << counting << unchanged
                                                       << QStringList{"notice a at +120500ms: A", "count down 120.5"};
    QTest::newRow("121 s: no notice yet")
        << nextIn("a", 121 * second) << "postpone" << counting << unchanged << QStringList{"count down 121"};
    // The recorded notice has the same id and the same moment as the next break, now + 120 s, so
    // the tick must not send it again.
    Given noticeSent = nextIn("a", 120 * second);
    noticeSent.noticeSentForIn = 120 * second;
    QTest::newRow("the notice goes out once for a break and time")
        << noticeSent << "postpone" << counting << unchanged << QStringList{"count down 120"};
    // Same id, but the recorded moment is half an hour ago. The id alone must not suppress the
    // notice.
    Given noticeSentEarlier = nextIn("a", 120 * second);
    noticeSentEarlier.noticeSentForIn = -30 * minute;
    QTest::newRow("a new trigger time of the same break gets its own notice")
        << noticeSentEarlier << "postpone" << counting << unchanged
        << QStringList{"notice a at +120000ms: A", "count down 120"};
    QTest::newRow("no next break known: placed")
        << Given() << "postpone" << counting << unchanged << QStringList{"place next break"};

    // Pause.
    Given paused = nextIn("a", 10 * minute);
    // No end is given, so this pause runs on. The tick shifts the times and asks for a new
    // placement instead of a countdown.
    paused.paused = true;
    QTest::newRow("paused: every time a second on, deleted schedules' too")
        << paused << "postpone" << counting << shifted(counting) << QStringList{"shift for pause", "place next break"};
    // The end is inclusive: an expiry equal to now already resumes, and that same tick shifts
    // nothing. One millisecond later, in the next row, the pause still applies.
    Given pauseEnding = paused;
    pauseEnding.pauseEndsIn = 0;
    QTest::newRow("a pause that ends now resumes and counts on")
        << pauseEnding << "postpone" << counting << unchanged << QStringList{"resume", "count down 600"};
    Given pauseEndingLater = paused;
    pauseEndingLater.pauseEndsIn = 1;
    QTest::newRow("a pause that ends a moment later still holds")
        << pauseEndingLater << "postpone" << counting << shifted(counting)
        << QStringList{"shift for pause", "place next break"};
    // "a" must stay at the maximum while "b" moves from 5 minutes to 5 minutes and one second.
    const ScheduleState atTheEnd = timesIn({{"a", endOfTime}, {"b", 5 * minute}});
    QTest::newRow("a pause holds times at the end of time")
        << paused << "postpone" << atTheEnd << shifted(atTheEnd) << QStringList{"shift for pause", "place next break"};

    // A due break.
    QTest::newRow("due: started, the next counted from now")
        << nextIn("a", 0) << "postpone" << counting << started("a", 120 * second, 60 * second, 2 * minute)
        << QStringList{"start a"};
    // The intervals missed in those two hours are not made up one by one. There is a single start,
    // and the next time is now + 2 minutes.
    QTest::newRow("woke two hours after the trigger: started at once")
        << nextIn("a", -120 * minute) << "postpone" << withTime(counting, "a", -120 * minute)
        << started("a", 120 * second, 60 * second, 2 * minute) << QStringList{"start a"};
    QTest::newRow("the break's own skip lock")
        << nextIn("own-lock", 0) << "postpone" << counting << started("own-lock", 90 * second, 15 * second, minute)
        << QStringList{"start own-lock"};
    // The 25 s come from defaultSkipLockDuration, which decideTick sets; change both together.
    QTest::newRow("no skip lock: the setting applies")
        << nextIn("no-lock", 0) << "postpone" << counting << started("no-lock", 90 * second, 25 * second, minute)
        << QStringList{"start no-lock"};
    // A lock of 0 is a value of its own and must not fall back to the setting's 25 s.
    QTest::newRow("zero: skippable at once")
        << nextIn("zero-lock", 0) << "postpone" << counting << started("zero-lock", 90 * second, 0, minute)
        << QStringList{"start zero-lock"};
    // Closing windows stop the tick altogether: no effect, not even a countdown, and no change of
    // state, so the break is still due at the next tick.
    Given dueClosing = nextIn("a", 0);
    dueClosing.windowsClosing = true;
    QTest::newRow("due while the last break's windows are still closing: waits")
        << dueClosing << "postpone" << counting << unchanged << QStringList{};

    // Due while the user is away.
    Given dueIdle = nextIn("a", 0);
    dueIdle.idle = true;
    QTest::newRow("idle, pause: every countdown stands still")
        << dueIdle << "pause" << counting << shifted(counting) << QStringList{"hold while idle", "place next break"};
    // Only "a" moves, to now + 1 minute and not by its own interval of 2 minutes.
    QTest::newRow("idle, postpone: that break a minute on, others keep counting")
        << dueIdle << "postpone" << counting << std::optional(withTime(counting, "a", minute))
        << QStringList{"postpone A", "place next break"};
    QTest::newRow("idle, continue: started as if present")
        << dueIdle << "continue" << counting << started("a", 120 * second, 60 * second, 2 * minute)
        << QStringList{"start a"};
    // The capital P keeps the name from matching "pause", so the tick acts as under "continue".
    QTest::newRow("idle, any other value: started as if present")
        << dueIdle << "Pause" << counting << started("a", 120 * second, 60 * second, 2 * minute)
        << QStringList{"start a"};
    // Being idle matters only once a break is due; with ten minutes left, even "pause" shifts
    // nothing.
    Given idleCounting = nextIn("a", 10 * minute);
    idleCounting.idle = true;
    QTest::newRow("idle with nothing due: counting")
        << idleCounting << "pause" << counting << unchanged << QStringList{"count down 600"};

    // Held back: a lock screen for as long as it stands, do not disturb up to the longest hold (45 minutes here).
    const auto held = [](Given given, HoldReason reason, std::optional<qint64> heldFor = std::nullopt) {
        given.holdReason = reason;
        given.heldFor = heldFor;
        return given;
    };
    QTest::newRow("fullscreen: the due break a minute on, the hold starts")
        << held(nextIn("a", 0), HoldReason::FullscreenApp) << "postpone" << counting
        << std::optional(withTime(counting, "a", minute))
        << QStringList{"hold A (fullscreen), starting", "place next break"};
    QTest::newRow("call held for a while: held on, not starting again")
        << held(nextIn("a", 0), HoldReason::Call, 44 * minute) << "postpone" << counting
        << std::optional(withTime(counting, "a", minute)) << QStringList{"hold A (call)", "place next break"};
    // The limit is inclusive: 44 minutes still hold in the row above, 45 let the break start. The
    // effect that the hold ran out comes before the start.
    QTest::newRow("do not disturb at the longest hold: the break comes anyway")
        << held(nextIn("a", 0), HoldReason::Call, 45 * minute) << "postpone" << counting
        << started("a", 120 * second, 60 * second, 2 * minute) << QStringList{"hold ran out A (call)", "start a"};
    // 300 minutes is far above the limit of 45, which does not apply to a locked screen.
    QTest::newRow("locked far beyond the longest hold: still held")
        << held(nextIn("a", 0), HoldReason::Locked, 300 * minute) << "postpone" << counting
        << std::optional(withTime(counting, "a", minute)) << QStringList{"hold A (locked)", "place next break"};
    // The same 120 s send a notice when nothing holds the break back; here only the countdown
    // remains.
    QTest::newRow("held: no two-minute notice")
        << held(nextIn("a", 120 * second), HoldReason::FullscreenApp) << "postpone" << counting << unchanged
        << QStringList{"count down 120"};
    QTest::newRow("held and counting: nothing but the countdown")
        << held(nextIn("a", 10 * minute), HoldReason::Locked) << "postpone" << counting << unchanged
        << QStringList{"count down 600"};
    // Both reasons to wait apply at once, so the two rows pin the order: the idle setting is asked
    // first, and the hold only gets its turn when that setting lets the break through.
    Given idleAndHeld = held(nextIn("a", 0), HoldReason::FullscreenApp);
    idleAndHeld.idle = true;
    QTest::newRow("idle under postpone comes first: the idle postpone, no hold")
        << idleAndHeld << "postpone" << counting << std::optional(withTime(counting, "a", minute))
        << QStringList{"postpone A", "place next break"};
    QTest::newRow("idle under continue: held all the same")
        << idleAndHeld << "continue" << counting << std::optional(withTime(counting, "a", minute))
        << QStringList{"hold A (fullscreen), starting", "place next break"};
    // The closing windows are looked at before the hold; otherwise the lock would move the time on
    // by a minute.
    Given heldClosing = held(nextIn("a", 0), HoldReason::Locked);
    heldClosing.windowsClosing = true;
    QTest::newRow("held while the last break's windows close: waits without a word")
        << heldClosing << "postpone" << counting << unchanged << QStringList{};

    // A recorded break whose windows are gone.
    QTest::newRow("running break without windows: opened again")
        << nextIn("a", 10 * minute) << "postpone" << running(counting, "b", 90 * second) << unchanged
        << QStringList{"report missing windows", "respawn b"};
    Given closing = nextIn("a", 10 * minute);
    closing.windowsClosing = true;
    QTest::newRow("running break whose windows are still closing: waits")
        << closing << "postpone" << running(counting, "b", 90 * second) << unchanged << QStringList{};
    // The id is not in breaks, so there is no definition to open the windows from. After the drop
    // the same tick goes on to the countdown.
    QTest::newRow("running break of a deleted schedule or a quick break: dropped, then counting")
        << nextIn("a", 10 * minute) << "postpone" << running(counting, "quick-break-1", 90 * second)
        << std::optional(counting) << QStringList{"report missing windows", "drop session", "count down 600"};
    // An end equal to now counts as past, so no missing windows are reported.
    QTest::newRow("running break past its end: dropped without a word")
        << nextIn("a", 10 * minute) << "postpone" << running(counting, "b", 0) << std::optional(counting)
        << QStringList{"drop session", "count down 600"};
    // Both changes must reach the one returned state: the session is gone and the times stand a
    // second later.
    QTest::newRow("dropped while paused: then the pause's shift")
        << paused << "postpone" << running(counting, "b", -second) << shifted(counting)
        << QStringList{"drop session", "shift for pause", "place next break"};
}

// Builds a TickInput from the row's offsets, makes one call and compares the new state and the
// described effects. Optional inputs are set only when the row gives them, so absent ones reach
// the rules as unset.
void TestTickRules::decideTick()
{
    QFETCH(Given, given);
    QFETCH(QString, idleBehavior);
    QFETCH(ScheduleState, state);
    QFETCH(std::optional<ScheduleState>, expectedState);
    QFETCH(QStringList, effects);

    AppSettings settings;
    settings.idleBehavior = StoredChoice<IdleBehavior::Value>::fromName(idleBehavior);
    settings.defaultSkipLockDuration = 25;
    settings.longestHoldMinutes = 45;
    // Lives until the end of the test because the input only points to it. The 0 is a filler:
    // without a recorded notice the pointer below stays null.
    const std::pair<QString, qint64> noticeSentFor{given.next, now + given.noticeSentForIn.value_or(0)};
    TickInput input;
    input.now = now;
    input.nextBreak = given.next.isEmpty() ? nullptr : findBreakById(breaks, given.next);
    if (input.nextBreak)
        input.nextBreakAt = now + given.nextIn;
    input.isPaused = given.paused;
    if (given.pauseEndsIn)
        input.pauseExpiration = now + *given.pauseEndsIn;
    input.isIdle = given.idle;
    input.windowsClosing = given.windowsClosing;
    input.noticeSentFor = given.noticeSentForIn ? &noticeSentFor : nullptr;
    input.holdReason = given.holdReason;
    // A length of time becomes a starting moment: held for 44 minutes means since now - 44
    // minutes.
    if (given.heldFor)
        input.heldSince = now - *given.heldFor;

    // The qualified name is needed, since plain decideTick would find this test's own method.
    const TickOutcome outcome = TickRules::decideTick(input, settings, breaks, state);
    // An empty optional means unchanged, so returning an equal copy of the state would fail those
    // rows.
    QCOMPARE(outcome.state, expectedState);
    QStringList described;
    for (const TickEffect& effect : outcome.effects)
        described << describe(effect);
    // Comparing lists checks the order too, such as a notice before its countdown.
    QCOMPARE(described, effects);
}

QTEST_GUILESS_MAIN(TestTickRules)
#include "tst_tickrules.moc"
