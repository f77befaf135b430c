// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/HoursWindow.h"
#include "scheduler/ZoneOffsets.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

// Whether a moment lies inside both the working hours and a schedule's own days and hours, read on
// the wall clock of the working hours' zone.
class TestHoursWindow : public QObject
{
    Q_OBJECT

private slots:
    void moments_data();
    void moments();
    void matchesQtConversionAcrossYears_data();
    void matchesQtConversionAcrossYears();
};

namespace {

qint64 utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

WorkingHours hours(const QString& zone, QList<int> days, const char* start, const char* end)
{
    WorkingHours h;
    h.timezone = zone;
    h.activeDays = std::move(days);
    h.startTime = QString::fromLatin1(start);
    h.endTime = QString::fromLatin1(end);
    return h;
}

BreakDefinition schedule(QList<int> days, const char* start, const char* end)
{
    BreakDefinition b;
    b.activeDays = std::move(days);
    b.startTime = QString::fromLatin1(start);
    b.endTime = QString::fromLatin1(end);
    return b;
}

const QList<int> weekdays{1, 2, 3, 4, 5};
const QList<int> everyDay{0, 1, 2, 3, 4, 5, 6};

} // namespace

void TestHoursWindow::moments_data()
{
    QTest::addColumn<WorkingHours>("working");
    QTest::addColumn<BreakDefinition>("own");
    QTest::addColumn<qint64>("moment");
    QTest::addColumn<bool>("inside");

    const WorkingHours office = hours("UTC", weekdays, "09:00", "18:00");
    const BreakDefinition allDay = schedule(everyDay, "00:00", "23:59");
    // 2026-03-06 is a Friday, 2026-03-07 a Saturday.
    QTest::newRow("start is inclusive") << office << allDay << utc("2026-03-06T09:00:00Z") << true;
    QTest::newRow("a second before start") << office << allDay << utc("2026-03-06T08:59:59Z") << false;
    QTest::newRow("last second of the day") << office << allDay << utc("2026-03-06T17:59:59.999Z") << true;
    QTest::newRow("end is exclusive") << office << allDay << utc("2026-03-06T18:00:00Z") << false;
    QTest::newRow("weekend") << office << allDay << utc("2026-03-07T12:00:00Z") << false;
    QTest::newRow("minute 23:59 of an all-day schedule")
        << hours("UTC", everyDay, "00:00", "23:59") << allDay << utc("2026-03-06T23:59:30Z") << false;
    QTest::newRow("midnight is 00:00") << hours("UTC", everyDay, "00:00", "23:59") << allDay
                                       << utc("2026-03-07T00:00:00Z") << true;
    QTest::newRow("overnight working hours hold no minute")
        << hours("UTC", everyDay, "22:00", "06:00") << allDay << utc("2026-03-06T23:00:00Z") << false;
    QTest::newRow("schedule's own hours narrow the day")
        << office << schedule(everyDay, "10:00", "11:00") << utc("2026-03-06T09:30:00Z") << false;
    QTest::newRow("schedule's own days narrow the week")
        << office << schedule({1, 2, 3, 4}, "00:00", "23:59") << utc("2026-03-06T12:00:00Z") << false;
    QTest::newRow("zone eight hours ahead: 01:00 UTC is 09:00 there")
        << hours("Asia/Shanghai", weekdays, "09:00", "18:00") << allDay << utc("2026-03-06T01:00:00Z") << true;
    QTest::newRow("zone eight hours ahead: Friday evening UTC is Saturday there")
        << hours("Asia/Shanghai", weekdays, "09:00", "18:00") << allDay << utc("2026-03-06T16:30:00Z") << false;
    QTest::newRow("zone behind UTC: early Saturday UTC is still Friday there")
        << hours("America/New_York", weekdays, "09:00", "23:00") << allDay << utc("2026-03-07T02:00:00Z") << true;
    QTest::newRow("summer time in Berlin") << hours("Europe/Berlin", weekdays, "09:00", "18:00") << allDay
                                          << utc("2026-07-03T07:00:00Z") << true;
    QTest::newRow("winter time in Berlin") << hours("Europe/Berlin", weekdays, "09:00", "18:00") << allDay
                                          << utc("2026-01-09T07:30:00Z") << false;
}

void TestHoursWindow::moments()
{
    QFETCH(WorkingHours, working);
    QFETCH(BreakDefinition, own);
    QFETCH(qint64, moment);
    QFETCH(bool, inside);
    const ZoneOffsets zone(working.timezone->toUtf8());
    QCOMPARE(HoursWindow(working, own).contains(moment, zone), inside);
}

void TestHoursWindow::matchesQtConversionAcrossYears_data()
{
    QTest::addColumn<QByteArray>("zoneId");
    // An empty id is the system's zone, whatever it is where the tests run.
    for (const char* zone : {"Europe/Berlin", "America/Sao_Paulo", "Australia/Lord_Howe", "Asia/Kolkata", ""})
        QTest::newRow(*zone ? zone : "system zone") << QByteArray(zone);
}

void TestHoursWindow::matchesQtConversionAcrossYears()
{
    QFETCH(QByteArray, zoneId);
    const ZoneOffsets offsets(zoneId);
    const QTimeZone zone = zoneId.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(zoneId);
    // 17 minutes and 1 second apart, across two decades and both sides of every transition.
    for (qint64 moment = utc("2020-01-01T00:00:00Z"); moment < utc("2041-01-01T00:00:00Z"); moment += 1'021'000 * 60) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(moment, zone);
        QVERIFY2(offsets.offsetMsAt(moment) == qint64(local.offsetFromUtc()) * 1000,
                 qPrintable(local.toString(Qt::ISODate) + QStringLiteral(" ours %1").arg(offsets.offsetMsAt(moment))));
    }
}

QTEST_GUILESS_MAIN(TestHoursWindow)
#include "tst_hourswindow.moc"
