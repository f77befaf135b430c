// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "FaultLog.h"
#include "HistoryFileCheck.h"
#include "MemoryReading.h"
#include "PrivateSession.h"
#include "StoreFileCheck.h"
#include "ViewControls.h"
#include "app/TrayController.h"
#include "base/AppIdentity.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "src/AppServices.h"
#include "store/AppDataDirectory.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

// A step that failed ends the day there.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

namespace {

constexpr qint64 minuteMs = 60'000;
constexpr qint64 hourMs = 60 * minuteMs;
const QByteArray zoneId = QByteArrayLiteral("Europe/Berlin");
// A Monday; summer time is four weeks away.
const QDate firstDay(2026, 3, 2);
const QTime workStarts(7, 0);
const QTime workEnds(21, 0);
const QString mainTitle = QString::fromLatin1(AppIdentity::productName);
const QString breakTitle = QStringLiteral("Break Time");

qint64 localMoment(int day, QTime time)
{
    return QDateTime(firstDay.addDays(day), time, QTimeZone(zoneId)).toMSecsSinceEpoch();
}

qint64 dayStart()
{
    return localMoment(0, QTime(6, 30));
}

// The usual breaks, much more often and shorter, in working hours that begin and end inside the day.
AppSettings seededSettings()
{
    AppSettings settings = AppSettings::defaults(QString::fromLatin1(zoneId));
    settings.workingHours.activeDays = {1, 2, 3, 4, 5};
    settings.workingHours.startTime = workStarts.toString(QStringLiteral("HH:mm"));
    settings.workingHours.endTime = workEnds.toString(QStringLiteral("HH:mm"));
    settings.workingHours.timezone = QString::fromLatin1(zoneId);
    settings.displayTarget = DisplayTarget::All;
    // The offscreen desktop tells no idle time, so the main window's input would decide, and nobody types.
    settings.idleEnabled = false;
    return settings;
}

BreakList seededBreaks()
{
    struct Pace
    {
        const char* id;
        int intervalMinutes;
        int durationSeconds;
        int skipAfterSeconds;
    };
    const Pace paces[] = {{"eye-rest", 15, 20, 5},
                          {"water-break", 30, 30, 10},
                          {"stretch-break", 60, 45, 0},
                          {"walking-break", 120, 60, 20}};
    BreakList breaks = defaultBreaks();
    for (BreakDefinition& schedule : breaks) {
        for (const Pace& pace : paces) {
            if (schedule.id != QLatin1String(pace.id))
                continue;
            schedule.intervalMinutes = pace.intervalMinutes;
            schedule.durationSeconds = pace.durationSeconds;
            schedule.skipAfterSeconds = pace.skipAfterSeconds;
        }
    }
    return breaks;
}

bool seedStore(const AppSettings& settings, const BreakList& breaks)
{
    const QDir folder(applicationDataDirectory());
    if (!folder.mkpath(QStringLiteral(".")))
        return false;
    QSaveFile file(folder.filePath(QString::fromLatin1(KeyValueStore::fileName)));
    const QJsonObject contents{{QLatin1String(SettingsStore::settingsKey), settings.toJson()},
                               {QLatin1String(BreakStore::breaksKey), breaksToJson(breaks)}};
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(contents).toJson()) > 0 && file.commit();
}

bool withinWorkingHours(qint64 moment)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(moment, QTimeZone(zoneId));
    return local.date().dayOfWeek() <= 5 && local.time() >= workStarts && local.time() < workEnds;
}

} // namespace

// A day of the whole program on the fake clock: its real services, store, history, desktop shell and windows,
// through breaks that end by themselves or are skipped, a postpone and two pauses from the tray and the
// dashboard, and the dashboard opened and closed. Nothing may crash, log a fault, or leave the store file or the
// history invalid or at odds with what happened; the memory after the first hour and at the end is printed for
// the footprint measurer.
class TestSoakDay : public QObject
{
    Q_OBJECT

public:
    explicit TestSoakDay(const PrivateSession& session) : m_session(session) {}

private slots:
    void initTestCase();
    void aDayOfBreaksLeavesEverythingValid();
    void cleanupTestCase();

private:
    enum class Ending { Completed, SkippedByKey, SkippedByButton };
    struct Taken
    {
        QString breakId;
        qint64 startedAt;
        bool skipped;
    };

    MainServices& services() { return m_program->services(); }
    Scheduler& scheduler() { return services().scheduler(); }
    bool isQuiet(qint64 moment) const;
    // One tick a second up to `until`, every break that opens on the way taken to its end.
    void runUntil(qint64 until);
    // The clock moves on, a tick a second, with the program's events handled between them.
    void passUntil(qint64 until);
    void takeBreak();
    void checkFiles();
    void checkHistory();
    void showDashboard();
    void hideDashboard();
    void pressDashboard(const QString& control);
    QString dashboardText(const QString& control) const;
    void useTray(const QString& entry);
    void printMemory(int hour);

    const PrivateSession& m_session;
    FakeClock m_clock{dayStart()};
    AppSettings m_settings = seededSettings();
    BreakList m_breaks = seededBreaks();
    std::unique_ptr<FaultLog> m_faults;
    std::unique_ptr<AppServices> m_program;
    QList<Taken> m_taken;
    QList<qint64> m_postponedAt;
    // Paused stretches, [from, to).
    QList<std::pair<qint64, qint64>> m_paused;
};

void TestSoakDay::initTestCase()
{
    QVERIFY(m_session.isValid());
    QCOMPARE(QGuiApplication::screens().size(), 2);
    // After Qt Test's own handler, which passes nothing on. The private bus has no notification service.
    m_faults = std::make_unique<FaultLog>(QStringList{QStringLiteral("[Scheduler] Notification failed")});
    QVERIFY(seedStore(m_settings, m_breaks));

    m_program = std::make_unique<AppServices>(m_clock, false);
    // The services start once the main window is reported created, and show it.
    QTRY_VERIFY(scheduler().isInitialized());
    QTRY_COMPARE(ViewControls::shownWindows(mainTitle).size(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(ViewControls::shownWindows(mainTitle).first()));
    checkFiles();
}

void TestSoakDay::aDayOfBreaksLeavesEverythingValid()
{
    // The first working half hour under the dashboard, every view used once (the tray popup, the statistics), then
    // the first reading with the dashboard closed: what grows after it is not the first use of something.
    STEP(runUntil(localMoment(0, QTime(7, 10))));
    m_postponedAt.append(m_clock.nowMs());
    STEP(useTray(QStringLiteral("postponeNextBreak")));
    STEP(showDashboard());
    STEP(pressDashboard(QStringLiteral("statisticsButton")));
    QTRY_VERIFY(ViewControls::shows(ViewControls::shownWindows(mainTitle).first(), QStringLiteral("statisticsHeader")));
    STEP(runUntil(localMoment(0, QTime(7, 25))));
    STEP(pressDashboard(QStringLiteral("dashboardButton")));
    QTRY_VERIFY(ViewControls::shows(ViewControls::shownWindows(mainTitle).first(), QStringLiteral("pauseButton")));
    STEP(runUntil(localMoment(0, QTime(7, 30))));
    STEP(printMemory(1));

    STEP(runUntil(localMoment(0, QTime(8, 10))));
    m_postponedAt.append(m_clock.nowMs());
    STEP(useTray(QStringLiteral("postponeNextBreak")));

    // Paused from the dashboard for half an hour, then a look at the statistics.
    STEP(runUntil(localMoment(0, QTime(9, 0))));
    STEP(showDashboard());
    m_paused.append({m_clock.nowMs(), std::numeric_limits<qint64>::max()});
    STEP(pressDashboard(QStringLiteral("pauseButton")));
    QTRY_COMPARE(dashboardText(QStringLiteral("pauseButton")), QStringLiteral("Resume"));
    STEP(runUntil(localMoment(0, QTime(9, 30))));
    m_paused.last().second = m_clock.nowMs();
    STEP(pressDashboard(QStringLiteral("pauseButton")));
    QTRY_COMPARE(dashboardText(QStringLiteral("pauseButton")), QStringLiteral("Pause All"));
    STEP(pressDashboard(QStringLiteral("statisticsButton")));
    QTRY_VERIFY(ViewControls::shows(ViewControls::shownWindows(mainTitle).first(), QStringLiteral("statisticsHeader")));
    STEP(runUntil(localMoment(0, QTime(9, 45))));
    STEP(pressDashboard(QStringLiteral("dashboardButton")));
    QTRY_VERIFY(ViewControls::shows(ViewControls::shownWindows(mainTitle).first(), QStringLiteral("pauseButton")));
    STEP(runUntil(localMoment(0, QTime(10, 0))));
    STEP(hideDashboard());

    // Half an hour's pause from the tray, which ends by itself.
    STEP(runUntil(localMoment(0, QTime(11, 0))));
    m_paused.append({m_clock.nowMs(), m_clock.nowMs() + 30 * minuteMs});
    STEP(useTray(QStringLiteral("pause1800")));

    // The dashboard opened now and then, the last time across the end of the working hours.
    const std::pair<QTime, QTime> openings[] = {{QTime(12, 0), QTime(12, 20)},
                                                {QTime(14, 0), QTime(14, 30)},
                                                {QTime(16, 0), QTime(16, 10)},
                                                {QTime(18, 0), QTime(18, 40)},
                                                {QTime(20, 30), QTime(21, 30)}};
    for (const auto& [from, to] : openings) {
        STEP(runUntil(localMoment(0, from)));
        STEP(showDashboard());
        STEP(runUntil(localMoment(0, to)));
        STEP(hideDashboard());
    }

    STEP(runUntil(dayStart() + 24 * hourMs));
    STEP(printMemory(24));

    // Every working hour saw breaks, pauses or not: the schedule never stopped.
    for (qint64 hour = localMoment(0, workStarts); hour < localMoment(0, workEnds); hour += hourMs) {
        const bool any = std::any_of(m_taken.cbegin(), m_taken.cend(), [hour](const Taken& taken) {
            return taken.startedAt >= hour && taken.startedAt < hour + hourMs;
        });
        QVERIFY2(any, qPrintable(QStringLiteral("no break in the hour from ") +
                                 QDateTime::fromMSecsSinceEpoch(hour, QTimeZone(zoneId)).toString()));
    }
}

void TestSoakDay::cleanupTestCase()
{
    if (!m_program)
        return;
    m_program.reset();
    // What the program wrote as it ended is as valid as what it wrote while it ran.
    checkHistory();
    const QString storePath = QDir(applicationDataDirectory()).filePath(QString::fromLatin1(KeyValueStore::fileName));
    const QStringList problems = StoreFileCheck::problemsOf(storePath, m_settings, m_breaks);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    QVERIFY2(m_faults->faults().isEmpty(), qPrintable(m_faults->faults().join(QLatin1Char('\n'))));
    m_faults.reset();
}

bool TestSoakDay::isQuiet(qint64 moment) const
{
    return !withinWorkingHours(moment) || std::any_of(m_paused.cbegin(), m_paused.cend(), [moment](const auto& paused) {
        return moment >= paused.first && moment < paused.second;
    });
}

void TestSoakDay::runUntil(qint64 until)
{
    while (m_clock.nowMs() < until) {
        m_clock.advanceMs(1000);
        scheduler().tick();
        QCoreApplication::processEvents();
        if (scheduler().state().activeBreakSession) {
            STEP(takeBreak());
            STEP(checkFiles());
        } else if ((m_clock.nowMs() - dayStart()) % hourMs == 0) {
            STEP(checkFiles());
        }
    }
}

void TestSoakDay::passUntil(qint64 until)
{
    while (m_clock.nowMs() < until) {
        m_clock.advanceMs(1000);
        scheduler().tick();
        QCoreApplication::processEvents();
    }
}

void TestSoakDay::takeBreak()
{
    const BreakSession session = *scheduler().state().activeBreakSession;
    QVERIFY2(!isQuiet(session.startedAt),
             qPrintable(
                 QStringLiteral("%1 opened while paused or after hours, at %2")
                     .arg(session.breakId,
                          QDateTime::fromMSecsSinceEpoch(session.startedAt, QTimeZone(zoneId)).toString(Qt::ISODate))));
    // On both monitors, each counting down.
    const qsizetype monitors = QGuiApplication::screens().size();
    QTRY_COMPARE(ViewControls::shownWindows(breakTitle).size(), monitors);
    for (QQuickWindow* window : ViewControls::shownWindows(breakTitle)) {
        const QObject* countdown = window->findChild<QObject*>(QStringLiteral("countdown"));
        QVERIFY(countdown);
        QTRY_VERIFY(countdown->property("counting").toBool());
    }

    static constexpr Ending endings[] = {Ending::Completed, Ending::SkippedByKey, Ending::Completed,
                                         Ending::SkippedByButton};
    const Ending ending = endings[m_taken.size() % std::size(endings)];
    if (ending == Ending::Completed) {
        // The views close themselves, reading the clock.
        STEP(passUntil(session.endsAt));
    } else {
        STEP(passUntil(session.skipAllowedAt));
        const QList<QQuickWindow*> shown = ViewControls::shownWindows(breakTitle);
        QCOMPARE(shown.size(), monitors);
        QQuickWindow* window = shown.last();
        if (ending == Ending::SkippedByKey) {
            window->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_Escape);
        } else {
            // Shown once the view has read the clock past the skip lock.
            QTRY_VERIFY(ViewControls::shows(window, QStringLiteral("skipButton")));
            QVERIFY(ViewControls::click(window, QStringLiteral("skipButton")));
        }
    }
    // The first window to go ends the break and takes the others along.
    QTRY_VERIFY(ViewControls::shownWindows(breakTitle).isEmpty() && !scheduler().state().activeBreakSession);
    m_taken.append({session.breakId, session.startedAt, ending != Ending::Completed});
}

void TestSoakDay::checkFiles()
{
    QVERIFY2(scheduler().isInitialized(), "the scheduler stopped");
    // Whatever is being written, the file on disk is whole.
    const QStringList meanwhile = StoreFileCheck::problemsOf(m_program->store().filePath());
    QVERIFY2(meanwhile.isEmpty(), qPrintable(meanwhile.join(QStringLiteral("; "))));
    m_program->store().flush();
    services().history().flush();
    const QStringList problems = StoreFileCheck::problemsOf(
        m_program->store().filePath(), services().settings().settings(), services().breaks().breaks());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    STEP(checkHistory());
    QVERIFY2(m_faults->faults().isEmpty(), qPrintable(m_faults->faults().join(QLatin1Char('\n'))));
}

void TestSoakDay::checkHistory()
{
    QStringList ids;
    for (const BreakDefinition& schedule : std::as_const(m_breaks))
        ids.append(schedule.id);
    HistoryFileCheck history(QDir(applicationDataDirectory()).filePath(QString::fromLatin1(BreakHistory::fileName)),
                             ids, dayStart(), m_clock.nowMs());
    history.run();
    QVERIFY2(history.problems().isEmpty(), qPrintable(history.problems().join(QStringLiteral("; "))));

    // Each break taken, in order, with the end it had; the postpones; nothing else happened.
    qsizetype taken = 0;
    qsizetype postponed = 0;
    for (const HistoryEvent& event : history.events()) {
        switch (event.kind) {
        case HistoryEvent::Kind::Break:
            QVERIFY2(taken < m_taken.size(), "the history holds a break that was not taken");
            QCOMPARE(event.scheduleId, m_taken.at(taken).breakId);
            QCOMPARE(event.startedAt, m_taken.at(taken).startedAt);
            QCOMPARE(HistoryEvent::outcomeText(*event.outcome),
                     HistoryEvent::outcomeText(m_taken.at(taken).skipped ? HistoryEvent::Outcome::Skipped
                                                                         : HistoryEvent::Outcome::Completed));
            QVERIFY(!event.quick);
            ++taken;
            break;
        case HistoryEvent::Kind::Postponed:
            QVERIFY2(postponed < m_postponedAt.size(), "the history holds a postpone that was not asked for");
            QCOMPARE(event.startedAt, m_postponedAt.at(postponed));
            QCOMPARE(HistoryEvent::reasonText(*event.reason), HistoryEvent::reasonText(HistoryEvent::Reason::Tray));
            ++postponed;
            break;
        case HistoryEvent::Kind::NaturalBreak:
        case HistoryEvent::Kind::Held:
            QFAIL("the history holds time away or a hold, and there was neither");
        }
    }
    QCOMPARE(taken, m_taken.size());
    QCOMPARE(postponed, m_postponedAt.size());
}

void TestSoakDay::showDashboard()
{
    m_program->shell().showWindow(QString::fromLatin1(mainWindowLabel));
    QTRY_COMPARE(ViewControls::shownWindows(mainTitle).size(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(ViewControls::shownWindows(mainTitle).first()));
}

void TestSoakDay::hideDashboard()
{
    // As the window manager closes it: with the tray icon on, the program hides it and runs on.
    ViewControls::shownWindows(mainTitle).first()->close();
    QTRY_VERIFY(ViewControls::shownWindows(mainTitle).isEmpty());
    QVERIFY(m_program->shell().hasWindow(QString::fromLatin1(mainWindowLabel)));
    QVERIFY(scheduler().isInitialized());
}

void TestSoakDay::pressDashboard(const QString& control)
{
    const QList<QQuickWindow*> shown = ViewControls::shownWindows(mainTitle);
    QCOMPARE(shown.size(), 1);
    QTRY_VERIFY(ViewControls::shows(shown.first(), control));
    QVERIFY(ViewControls::click(shown.first(), control));
}

QString TestSoakDay::dashboardText(const QString& control) const
{
    const QList<QQuickWindow*> shown = ViewControls::shownWindows(mainTitle);
    const QQuickItem* found = shown.size() == 1 ? ViewControls::find(shown.first(), control) : nullptr;
    return found ? found->property("text").toString() : QString();
}

void TestSoakDay::useTray(const QString& entry)
{
    // This desktop has no notification area to click in: the icon reports the click as Qt does for one.
    auto* icon = m_program->shell().findChild<QSystemTrayIcon*>();
    QVERIFY(icon);
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    QCursor::setPos(primary.bottomRight() - QPoint(40, 12));
    emit icon->activated(QSystemTrayIcon::Trigger);

    const QString popupTitle = TrayController::popupOptions().title;
    QTRY_COMPARE(ViewControls::shownWindows(popupTitle).size(), 1);
    QQuickWindow* popup = ViewControls::shownWindows(popupTitle).first();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QTRY_VERIFY(ViewControls::shows(popup, entry));
    QVERIFY(ViewControls::click(popup, entry));
    // Every entry leaves the popup once it ran.
    QTRY_VERIFY(ViewControls::shownWindows(popupTitle).isEmpty());
    STEP(checkFiles());
}

void TestSoakDay::printMemory(int hour)
{
    if (!ViewControls::shownWindows(mainTitle).isEmpty())
        STEP(hideDashboard());
    // Real time, for what the program lets go of a while after its windows hid.
    QTest::qWait(40'000);
    const std::optional<MemoryReading> reading = MemoryReading::ofThisProcess();
    QVERIFY(reading);
    std::printf("soak-memory hour=%d uss_kib=%lld rss_kib=%lld\n", hour, static_cast<long long>(reading->ussKib),
                static_cast<long long>(reading->rssKib));
    std::fflush(stdout);
}

int main(int argc, char* argv[])
{
    // Before Qt reads the environment: the home, the buses and the platform.
    const PrivateSession session;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(AppIdentity::productName));
    QApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::applicationId));
    TestSoakDay test(session);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soakday.moc"
