// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ActiveDays.h"
#include "ui/main/CreditLine.h"
#include "ui/main/MonitorOptions.h"
#include "ui/main/SettingsFields.h"
#include "ui/main/TimeZoneOptions.h"

#include <QTest>

#include <ctime>
#include <limits>

// Checks, with tables of input and expected result, the functions that decide what the settings
// page stores and shows. A slot whose name ends in _data fills the table, and the slot it is named
// after fetches one row, calls the function under test and compares the answer. Nearly all rows
// are plain values in and out. The credit line is the exception: it depends on the process's local
// time zone, which LocalZone changes for the length of one row.
Q_DECLARE_METATYPE(MonitorInfo)
Q_DECLARE_METATYPE(SettingsNumber)

using OptionalText = std::optional<QString>;
// The optional keeps "nothing stored" apart from "an empty text stored"; the monitor and zone
// tables have rows for both.
Q_DECLARE_METATYPE(OptionalText)

// The settings page's rules: what the number fields store, the monitor and zone choices, the days and the
// credit line.
class TestSettingsRules : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs the slots by name: numberFields_data() runs first, then numberFields() once for
    // each row it made. Renaming one without the other breaks the pair.
    void numberFields_data();
    void numberFields();
    void rangedNumberFields_data();
    void rangedNumberFields();
    void monitorOptions_data();
    void monitorOptions();
    void monitorToAdopt_data();
    void monitorToAdopt();
    void timeZoneOptions_data();
    void timeZoneOptions();
    void shownTimeZone_data();
    void shownTimeZone();
    void activeDays_data();
    void activeDays();
    void creditLineTakesTheYearOfTheLocalClock_data();
    void creditLineTakesTheYearOfTheLocalClock();
};

namespace {

// The position is the same for each monitor made here, so the expected numbers and labels can come
// only from the list order, the name and the size.
MonitorInfo monitor(const QString& name, int width, int height)
{
    return {name, QPoint(0, 0), QSize(width, height)};
}

// Sets the process's local zone for one test and puts the previous one back.
class LocalZone
{
public:
    // The old state is read in the initialiser list, before the body overwrites TZ; afterwards it
    // could no longer be found out.
    explicit LocalZone(const QByteArray& zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it has read, so tzset() has to follow a change of TZ for
        // local time to move with it.
        tzset();
    }
    // Runs also when a QCOMPARE fails and returns early, so the next row starts from the zone the
    // process had before.
    ~LocalZone()
    {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // qgetenv() gives an empty array for an unset variable as well as for an empty one. This flag
    // tells the destructor which of the two to restore.
    bool m_had;
    QByteArray m_previous;
};

} // namespace

void TestSettingsRules::numberFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SettingsNumber>("skipLock");
    QTest::addColumn<SettingsNumber>("idleThreshold");
    const QString thresholdRange = QStringLiteral("Between 1 and 60");
    // The same number as the 2147483647 in the rows below: it is accepted without a message, and
    // anything larger is cut to it with one.
    const int most = std::numeric_limits<int>::max();
    // Text without a leading number falls back to each field's default, 0 and 5, and brings no
    // message. A bare literal streamed into a row is stored as a QString, which suits the "text"
    // column.
    QTest::newRow("emptied") << "" << SettingsNumber{0, {}} << SettingsNumber{5, {}};
    QTest::newRow("no number") << "abc" << SettingsNumber{0, {}} << SettingsNumber{5, {}};
    QTest::newRow("a sign alone") << "-" << SettingsNumber{0, {}} << SettingsNumber{5, {}};
    // For the threshold zero is not moved to the nearest bound: it gives the default 5, yet with
    // the range message. Compare "-3", which gives the lower bound 1.
    QTest::newRow("zero") << "0" << SettingsNumber{0, {}} << SettingsNumber{5, thresholdRange};
    QTest::newRow("negative zero") << "-0" << SettingsNumber{0, {}} << SettingsNumber{5, thresholdRange};
    QTest::newRow("lowest threshold") << "1" << SettingsNumber{1, {}} << SettingsNumber{1, {}};
    QTest::newRow("inside both") << "45" << SettingsNumber{45, {}} << SettingsNumber{45, {}};
    QTest::newRow("highest threshold") << "60" << SettingsNumber{60, {}} << SettingsNumber{60, {}};
    QTest::newRow("above the threshold's range")
        << "61" << SettingsNumber{61, {}} << SettingsNumber{60, thresholdRange};
    // The skip lock has two messages: "At least 0" for numbers below its range, and the full range
    // for those above what an int holds.
    QTest::newRow("negative") << "-3" << SettingsNumber{0, QStringLiteral("At least 0")}
                              << SettingsNumber{1, thresholdRange};
    QTest::newRow("plus sign") << "+7" << SettingsNumber{7, {}} << SettingsNumber{7, {}};
    QTest::newRow("trailing text ignored") << "12abc" << SettingsNumber{12, {}} << SettingsNumber{12, {}};
    QTest::newRow("fraction cut") << "3.9" << SettingsNumber{3, {}} << SettingsNumber{3, {}};
    QTest::newRow("leading spaces") << "  8" << SettingsNumber{8, {}} << SettingsNumber{8, {}};
    QTest::newRow("text before the number") << "x12" << SettingsNumber{0, {}} << SettingsNumber{5, {}};
    QTest::newRow("largest the record holds")
        << "2147483647" << SettingsNumber{most, {}} << SettingsNumber{60, thresholdRange};
    // Twenty digits do not fit an int, or even 64 bits, so this row fails if the number wraps
    // round or counts as unreadable: it has to end at the upper bound.
    QTest::newRow("more than the record holds")
        << "99999999999999999999" << SettingsNumber{most, QStringLiteral("Between 0 and 2147483647")}
        << SettingsNumber{60, thresholdRange};
    QTest::newRow("far below") << "-99999999999999999999" << SettingsNumber{0, QStringLiteral("At least 0")}
                               << SettingsNumber{1, thresholdRange};
}

void TestSettingsRules::numberFields()
{
    QFETCH(QString, text);
    QFETCH(SettingsNumber, skipLock);
    QFETCH(SettingsNumber, idleThreshold);
    // Both fields get the same text, so a row shows where their rules part. With "61" the skip
    // lock stores 61, while the threshold stores 60 and explains why.
    const SettingsNumber storedSkipLock = skipLockToStore(text);
    QCOMPARE(storedSkipLock.value, skipLock.value);
    QCOMPARE(storedSkipLock.message, skipLock.message);
    const SettingsNumber storedThreshold = idleThresholdToStore(text);
    QCOMPARE(storedThreshold.value, idleThreshold.value);
    QCOMPARE(storedThreshold.message, idleThreshold.message);
}

void TestSettingsRules::rangedNumberFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SettingsNumber>("postponeLimit");
    QTest::addColumn<SettingsNumber>("longestHold");
    const QString limitRange = QStringLiteral("Between 0 and 5");
    const QString holdRange = QStringLiteral("Between 15 and 240");
    // The defaults are 2 for the postpone limit and 60 for the longest hold, again without a
    // message.
    QTest::newRow("emptied: the defaults") << "" << SettingsNumber{2, {}} << SettingsNumber{60, {}};
    // Zero is a valid postpone limit. For the hold it is raised to the lower bound 15, not to the
    // default 60, unlike the idle threshold's zero.
    QTest::newRow("zero") << "0" << SettingsNumber{0, {}} << SettingsNumber{15, holdRange};
    QTest::newRow("the ends") << "5" << SettingsNumber{5, {}} << SettingsNumber{15, holdRange};
    QTest::newRow("inside the hold's range") << "240" << SettingsNumber{5, limitRange} << SettingsNumber{240, {}};
    QTest::newRow("above both") << "241" << SettingsNumber{5, limitRange} << SettingsNumber{240, holdRange};
    QTest::newRow("negative") << "-1" << SettingsNumber{0, limitRange} << SettingsNumber{15, holdRange};
    // The fraction is cut, not rounded: 3.9 is stored as 3 and no message tells of it. For the
    // hold, 3 is then still below 15.
    QTest::newRow("fraction cut") << "3.9" << SettingsNumber{3, {}} << SettingsNumber{15, holdRange};
}

void TestSettingsRules::rangedNumberFields()
{
    QFETCH(QString, text);
    QFETCH(SettingsNumber, postponeLimit);
    QFETCH(SettingsNumber, longestHold);
    // Compares value and message in one go through SettingsNumber's equality operator.
    QCOMPARE(postponeLimitToStore(text), postponeLimit);
    QCOMPARE(longestHoldToStore(text), longestHold);
}

void TestSettingsRules::monitorOptions_data()
{
    QTest::addColumn<QList<MonitorInfo>>("monitors");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("choosable");
    // Before the monitors are known the list still has one entry, a disabled one with an empty
    // value, so the choice is never without a line to show.
    QTest::newRow("none listed yet") << QList<MonitorInfo>{} << QStringList{QString()}
                                     << QStringList{QStringLiteral("Loading monitors...")} << false;
    // A monitor without a name is called by its place in the list, counted from 1: index 1 becomes
    // "Monitor 2". That made-up name is the stored value too, not only the label.
    QTest::newRow("unnamed second monitor")
        << QList<MonitorInfo>{monitor(QStringLiteral("DP-1"), 2560, 1440), monitor(QString(), 1920, 1080)}
        << QStringList{QStringLiteral("DP-1"), QStringLiteral("Monitor 2")}
        << QStringList{QStringLiteral("DP-1 (2560x1440)"), QStringLiteral("Monitor 2 (1920x1080)")} << true;
    QTest::newRow("unnamed first monitor")
        << QList<MonitorInfo>{monitor(QString(), 1280, 1024)} << QStringList{QStringLiteral("Monitor 1")}
        << QStringList{QStringLiteral("Monitor 1 (1280x1024)")} << true;
}

void TestSettingsRules::monitorOptions()
{
    QFETCH(QList<MonitorInfo>, monitors);
    QFETCH(QStringList, values);
    QFETCH(QStringList, labels);
    QFETCH(bool, choosable);
    // The leading :: is needed, because inside the class the plain name means the test slot.
    const QList<MonitorOption> options = ::monitorOptions(monitors);
    QStringList shownValues;
    QStringList shownLabels;
    for (const MonitorOption& option : options) {
        shownValues.append(option.value);
        shownLabels.append(option.label);
        // Holds for each option. A list that came back empty would skip this loop, but the
        // comparison of the values below catches it.
        QCOMPARE(option.disabled, !choosable);
    }
    QCOMPARE(shownValues, values);
    QCOMPARE(shownLabels, labels);
}

void TestSettingsRules::monitorToAdopt_data()
{
    QTest::addColumn<QList<MonitorInfo>>("monitors");
    QTest::addColumn<OptionalText>("selected");
    QTest::addColumn<OptionalText>("adopted");
    const QList<MonitorInfo> named{monitor(QStringLiteral("HDMI-1"), 1920, 1080), monitor(QString(), 1920, 1080)};
    const QList<MonitorInfo> unnamedFirst{monitor(QString(), 1920, 1080), monitor(QStringLiteral("DP-2"), 800, 600)};
    QTest::newRow("nothing selected") << named << OptionalText() << OptionalText(QStringLiteral("HDMI-1"));
    // An empty selection counts as none, so the first monitor is adopted here too.
    QTest::newRow("empty selection") << named << OptionalText(QString()) << OptionalText(QStringLiteral("HDMI-1"));
    QTest::newRow("unnamed first monitor")
        << unnamedFirst << OptionalText() << OptionalText(QStringLiteral("Monitor 1"));
    // DP-9 is not among the monitors, yet nothing is adopted: a choice stays even while its
    // monitor is not listed.
    QTest::newRow("a choice is kept") << named << OptionalText(QStringLiteral("DP-9")) << OptionalText();
    QTest::newRow("no monitors listed") << QList<MonitorInfo>{} << OptionalText() << OptionalText();
}

void TestSettingsRules::monitorToAdopt()
{
    QFETCH(QList<MonitorInfo>, monitors);
    QFETCH(OptionalText, selected);
    QFETCH(OptionalText, adopted);
    QCOMPARE(::monitorToAdopt(monitors, selected), adopted);
}

void TestSettingsRules::timeZoneOptions_data()
{
    QTest::addColumn<QByteArrayList>("available");
    QTest::addColumn<QString>("systemZone");
    QTest::addColumn<QStringList>("options");
    // Left unsorted on purpose of the check, with six names that have to go: UTC, two offsets,
    // US/Eastern, Etc/GMT+5 and EST5EDT. Four zones remain.
    const QByteArrayList qtList{
        "Europe/Berlin", "UTC",       "UTC+01:00", "UTC-03:30",      "America/New_York",
        "US/Eastern",    "Etc/GMT+5", "EST5EDT",   "Africa/Abidjan", "America/Argentina/Buenos_Aires"};
    const QStringList geographic{QStringLiteral("Africa/Abidjan"), QStringLiteral("America/Argentina/Buenos_Aires"),
                                 QStringLiteral("America/New_York"), QStringLiteral("Europe/Berlin")};
    // Berlin is both in the list and the system zone, and must appear once.
    QTest::newRow("aliases and offsets dropped, sorted") << qtList << "Europe/Berlin" << geographic;
    QStringList withUtc = geographic;
    // Index 3 keeps the expected list sorted: "Etc/UTC" comes after "America/New_York" and before
    // "Europe/Berlin".
    withUtc.insert(3, QStringLiteral("Etc/UTC"));
    QTest::newRow("system zone outside the areas") << qtList << "Etc/UTC" << withUtc;
    // The system zone is offered even when there is no list at all.
    QTest::newRow("no list") << QByteArrayList{} << "Asia/Tokyo" << QStringList{QStringLiteral("Asia/Tokyo")};
}

void TestSettingsRules::timeZoneOptions()
{
    QFETCH(QByteArrayList, available);
    QFETCH(QString, systemZone);
    QFETCH(QStringList, options);
    QCOMPARE(::timeZoneOptions(available, systemZone), options);
}

void TestSettingsRules::shownTimeZone_data()
{
    QTest::addColumn<OptionalText>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("stored and listed") << OptionalText(QStringLiteral("Europe/Berlin")) << "Europe/Berlin";
    // A stored zone that is not offered shows the first option, whereas an absent or empty one
    // shows the third argument. Asia/Tokyo stands second in the options so that the two fallbacks
    // give different answers.
    QTest::newRow("stored but not listed") << OptionalText(QStringLiteral("Mars/Olympus_Mons")) << "Africa/Abidjan";
    QTest::newRow("absent") << OptionalText() << "Asia/Tokyo";
    QTest::newRow("empty") << OptionalText(QString()) << "Asia/Tokyo";
}

void TestSettingsRules::shownTimeZone()
{
    QFETCH(OptionalText, stored);
    QFETCH(QString, shown);
    const QStringList options{QStringLiteral("Africa/Abidjan"), QStringLiteral("Asia/Tokyo"),
                              QStringLiteral("Europe/Berlin")};
    QCOMPARE(::shownTimeZone(options, stored, QStringLiteral("Asia/Tokyo")), shown);
}

void TestSettingsRules::activeDays_data()
{
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QList<int>>("result");
    // Days are numbered from Sunday as 0 to Saturday as 6, so Sunday sorts to the front.
    QTest::newRow("Sunday joins in order") << QList<int>{1, 2, 3, 4, 5} << 0 << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("Wednesday leaves") << QList<int>{1, 2, 3, 4, 5} << 3 << QList<int>{1, 2, 4, 5};
    // The whole list is sorted when a day joins, not just the new day put in place: 5, 1 and 3
    // become 1, 3, 5.
    QTest::newRow("unsorted list sorted on joining") << QList<int>{5, 1} << 3 << QList<int>{1, 3, 5};
    // No minimum is kept; the list may become empty.
    QTest::newRow("last day may leave") << QList<int>{6} << 6 << QList<int>{};
    QTest::newRow("first day of none") << QList<int>{} << 6 << QList<int>{6};
}

void TestSettingsRules::activeDays()
{
    QFETCH(QList<int>, days);
    QFETCH(int, pressed);
    QFETCH(QList<int>, result);
    QCOMPARE(withDayToggled(days, pressed), result);
}

void TestSettingsRules::creditLineTakesTheYearOfTheLocalClock_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<int>("year");
    // 2026-12-31 12:00 UTC is already 2027 at UTC+14; 2027-01-01 05:00 UTC is still 2026 at UTC-10.
    QTest::newRow("east of the date line") << QByteArray("Pacific/Kiritimati") << qint64(1798718400000) << 2027;
    // In Honolulu this moment is 19:00 on 31 December. The zone is wrapped in QByteArray because a
    // bare literal would go in as a QString and not match the column.
    QTest::newRow("far west") << QByteArray("Pacific/Honolulu") << qint64(1798779600000) << 2026;
    // Noon UTC on 1 July 2026, far from a change of year.
    QTest::newRow("mid-year anywhere") << QByteArray("Europe/Berlin") << qint64(1782907200000) << 2026;
}

void TestSettingsRules::creditLineTakesTheYearOfTheLocalClock()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, nowMs);
    QFETCH(int, year);
    // Needs a name: an unnamed object would be destroyed at the end of this line, and creditLine()
    // would run in the old zone.
    const LocalZone local(zone);
    QCOMPARE(creditLine(nowMs), QStringLiteral("© %1 Restova. Made for healthier work days.").arg(year));
}

// No window is opened here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settingsrules.moc"
