// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AppSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

// Each stored settings field as it is read over the earlier settings and written back: a good value is
// taken, a missing one keeps the earlier value, one of the wrong kind or out of bounds keeps it with a warning.
class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void fieldIsReadOverEarlierAndWrittenBack_data();
    void fieldIsReadOverEarlierAndWrittenBack();
    void newRecordHoldsTheDefaults();
};

namespace {

// Qt parses a document only from an array or object at its root, so the text is wrapped in
// brackets and taken out again, which lets any kind of value through. Faulty text gives an
// undefined value, which the table below takes for a missing field, so a slip in a raw string
// changes what a row means instead of failing here.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// The wording must match the warning exactly, since ignoreMessage() compares the whole text.
QString invalid(const char* fields)
{
    return QStringLiteral("Stored settings have invalid %1; using the defaults for them").arg(QLatin1String(fields));
}

// Faults inside the working hours have a warning of their own; several fields are named in one
// message, separated by commas.
QString invalidHours(const char* fields)
{
    return QStringLiteral("Stored working hours have invalid %1; using the defaults for them")
        .arg(QLatin1String(fields));
}

} // namespace

void TestAppSettings::fieldIsReadOverEarlierAndWrittenBack_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("earlier");  // undefined: the earlier settings hold the default
    QTest::addColumn<QJsonValue>("stored");   // undefined: the stored record lacks the field
    QTest::addColumn<QJsonValue>("expected"); // undefined: absent when written back
    // An empty text means that the row allows no warning at all.
    QTest::addColumn<QString>("warning");

    // Undefined has to be asked for, because a default QJsonValue is null, and null is a stored
    // value with its own rows below.
    const QJsonValue none(QJsonValue::Undefined);
    const QString quiet;
    // There is no timezone here: while none is set, the key is left out when written.
    const QJsonValue defaultHours =
        json(R"({"activeDays": [1, 2, 3, 4, 5], "startTime": "09:00", "endTime": "18:00"})");

    QTest::newRow("launch at startup on") << "launchAtStartup" << none << QJsonValue(true) << QJsonValue(true) << quiet;
    // Text is not turned into a flag; the default, false, stays.
    QTest::newRow("launch at startup as text")
        << "launchAtStartup" << none << QJsonValue("yes") << QJsonValue(false) << invalid("launchAtStartup");
    // The earlier value is true while the default is false, so the result shows that a missing
    // field falls back on the earlier settings.
    QTest::newRow("start minimized missing keeps earlier")
        << "startMinimized" << QJsonValue(true) << none << QJsonValue(true) << quiet;
    QTest::newRow("tray icon off") << "showSystemTrayIcon" << none << QJsonValue(false) << QJsonValue(false) << quiet;
    // Nor does the number 0 count as false: the tray icon stays on, as by default.
    QTest::newRow("tray icon as number") << "showSystemTrayIcon" << none << QJsonValue(0) << QJsonValue(true)
                                         << invalid("showSystemTrayIcon");
    QTest::newRow("sound off") << "soundEnabled" << none << QJsonValue(false) << QJsonValue(false) << quiet;
    // Both ends of the range from 0 to 100 are allowed.
    QTest::newRow("volume at zero") << "soundVolume" << none << QJsonValue(0) << QJsonValue(0) << quiet;
    QTest::newRow("volume at full") << "soundVolume" << none << QJsonValue(100) << QJsonValue(100) << quiet;
    // 101 is neither cut to 100 nor replaced by the default 50: the earlier 70 stays.
    QTest::newRow("volume above full keeps earlier")
        << "soundVolume" << QJsonValue(70) << QJsonValue(101) << QJsonValue(70) << invalid("soundVolume");
    QTest::newRow("volume below zero") << "soundVolume" << none << QJsonValue(-1) << QJsonValue(50)
                                       << invalid("soundVolume");
    // Only whole numbers are taken; 30.5 is not rounded.
    QTest::newRow("volume fractional") << "soundVolume" << none << QJsonValue(30.5) << QJsonValue(50)
                                       << invalid("soundVolume");
    QTest::newRow("volume as text") << "soundVolume" << none << QJsonValue("30") << QJsonValue(50)
                                    << invalid("soundVolume");
    QTest::newRow("sound type digital") << "soundType" << none << QJsonValue("digital") << QJsonValue("digital")
                                        << quiet;
    // For a text field only the kind is checked, so a word this program doesn't know survives
    // being read and written, even an empty one as in the next row.
    QTest::newRow("sound type unknown is kept")
        << "soundType" << none << QJsonValue("beep") << QJsonValue("beep") << quiet;
    QTest::newRow("sound type empty is kept") << "soundType" << none << QJsonValue("") << QJsonValue("") << quiet;
    QTest::newRow("sound type as number")
        << "soundType" << none << QJsonValue(2) << QJsonValue("chime") << invalid("soundType");
    QTest::newRow("skip lock zero") << "defaultSkipLockDuration" << none << QJsonValue(0) << QJsonValue(0) << quiet;
    // Only negative values are refused; a whole day of 86400 seconds passes.
    QTest::newRow("skip lock without upper bound")
        << "defaultSkipLockDuration" << none << QJsonValue(86400) << QJsonValue(86400) << quiet;
    QTest::newRow("skip lock negative") << "defaultSkipLockDuration" << none << QJsonValue(-1) << QJsonValue(60)
                                        << invalid("defaultSkipLockDuration");
    QTest::newRow("fullscreen off") << "fullscreenBreakMode" << none << QJsonValue(false) << QJsonValue(false) << quiet;
    QTest::newRow("reduced motion on") << "reducedMotion" << none << QJsonValue(true) << QJsonValue(true) << quiet;
    // For most fields null is a value of the wrong kind and brings a warning, unlike for the
    // monitor's name below.
    QTest::newRow("reduced motion null") << "reducedMotion" << none << QJsonValue(QJsonValue::Null) << QJsonValue(false)
                                         << invalid("reducedMotion");
    QTest::newRow("idle off") << "idleEnabled" << none << QJsonValue(false) << QJsonValue(false) << quiet;
    QTest::newRow("idle threshold one") << "idleThresholdMinutes" << none << QJsonValue(1) << QJsonValue(1) << quiet;
    // The threshold has a lower bound of one minute, but the reader sets no limit at sixty.
    QTest::newRow("idle threshold beyond the page's sixty")
        << "idleThresholdMinutes" << none << QJsonValue(600) << QJsonValue(600) << quiet;
    QTest::newRow("idle threshold zero") << "idleThresholdMinutes" << none << QJsonValue(0) << QJsonValue(5)
                                         << invalid("idleThresholdMinutes");
    QTest::newRow("idle behaviour pause")
        << "idleBehavior" << none << QJsonValue("pause") << QJsonValue("pause") << quiet;
    QTest::newRow("idle behaviour unknown is kept")
        << "idleBehavior" << none << QJsonValue("sleep") << QJsonValue("sleep") << quiet;
    QTest::newRow("idle behaviour missing")
        << "idleBehavior" << QJsonValue("continue") << none << QJsonValue("continue") << quiet;
    QTest::newRow("idle behaviour null") << "idleBehavior" << none << QJsonValue(QJsonValue::Null)
                                         << QJsonValue("postpone") << invalid("idleBehavior");
    QTest::newRow("display all") << "displayTarget" << none << QJsonValue("all") << QJsonValue("all") << quiet;
    QTest::newRow("display unknown is kept")
        << "displayTarget" << none << QJsonValue("left") << QJsonValue("left") << quiet;
    QTest::newRow("display as flag") << "displayTarget" << none << QJsonValue(true) << QJsonValue("primary")
                                     << invalid("displayTarget");
    QTest::newRow("monitor named") << "selectedMonitorName" << none << QJsonValue("HDMI-1") << QJsonValue("HDMI-1")
                                   << quiet;
    QTest::newRow("monitor missing keeps earlier")
        << "selectedMonitorName" << QJsonValue("DP-1") << none << QJsonValue("DP-1") << quiet;
    // Null is how a stored record says that no monitor is chosen: it removes the earlier name
    // without a warning, and the key is absent when written back. A missing key, as in the row
    // above, keeps the name.
    QTest::newRow("monitor null clears") << "selectedMonitorName" << QJsonValue("DP-1") << QJsonValue(QJsonValue::Null)
                                         << none << quiet;
    QTest::newRow("monitor as number keeps earlier") << "selectedMonitorName" << QJsonValue("DP-1") << QJsonValue(2)
                                                     << QJsonValue("DP-1") << invalid("selectedMonitorName");
    QTest::newRow("postpone limit off") << "postponeLimit" << none << QJsonValue(0) << QJsonValue(0) << quiet;
    // The limit runs from 0 to 5; a 6 leaves the earlier 4 and is not cut down to 5.
    QTest::newRow("postpone limit at most five")
        << "postponeLimit" << QJsonValue(4) << QJsonValue(6) << QJsonValue(4) << invalid("postponeLimit");
    // With the field in neither record, the default of 2 comes through.
    QTest::newRow("postpone limit missing") << "postponeLimit" << none << none << QJsonValue(2) << quiet;
    QTest::newRow("time away counts") << "timeAwayCountsAsBreak" << none << QJsonValue(true) << QJsonValue(true)
                                      << quiet;
    QTest::newRow("break history off") << "keepBreakHistory" << none << QJsonValue(false) << QJsonValue(false) << quiet;
    QTest::newRow("break history missing keeps earlier")
        << "keepBreakHistory" << QJsonValue(false) << none << QJsonValue(false) << quiet;
    QTest::newRow("break history as text") << "keepBreakHistory" << none << QJsonValue("no") << QJsonValue(true)
                                           << invalid("keepBreakHistory");
    QTest::newRow("hold during fullscreen off")
        << "holdDuringFullscreenAndCalls" << none << QJsonValue(false) << QJsonValue(false) << quiet;
    QTest::newRow("longest hold bounds") << "longestHoldMinutes" << none << QJsonValue(240) << QJsonValue(240)
                                         << quiet;
    // 14 is refused, and the default of 60 stays.
    QTest::newRow("longest hold below fifteen")
        << "longestHoldMinutes" << none << QJsonValue(14) << QJsonValue(60) << invalid("longestHoldMinutes");
    // 240 passed above, 241 does not; the earlier 30 tells this apart from falling back on the
    // default 60.
    QTest::newRow("longest hold beyond four hours")
        << "longestHoldMinutes" << QJsonValue(30) << QJsonValue(241) << QJsonValue(30) << invalid("longestHoldMinutes");
    // The hours are taken as one unit. The stored record has no timezone, and the earlier
    // "Asia/Tokyo" must not leak into it, or new times would be read on an old zone's clock.
    QTest::newRow("working hours replace the earlier whole")
        << "workingHours"
        << json(R"({"activeDays": [0], "startTime": "06:00", "endTime": "10:00", "timezone": "Asia/Tokyo"})")
        << json(R"({"activeDays": [1], "startTime": "07:00", "endTime": "15:30"})")
        << json(R"({"activeDays": [1], "startTime": "07:00", "endTime": "15:30"})") << quiet;
    // Fields missing inside a stored record come from the defaults: here the days and the start,
    // while the end and the zone are the stored ones.
    QTest::newRow("working hours missing fields take their defaults")
        << "workingHours" << none << json(R"({"endTime": "16:00", "timezone": "Europe/Berlin"})")
        << json(
               R"({"activeDays": [1, 2, 3, 4, 5], "startTime": "09:00", "endTime": "16:00", "timezone": "Europe/Berlin"})")
        << quiet;
    // An empty list of days is a valid choice and is not filled up with Monday to Friday.
    QTest::newRow("working hours with no day")
        << "workingHours" << none << json(R"({"activeDays": [], "startTime": "09:00", "endTime": "18:00"})")
        << json(R"({"activeDays": [], "startTime": "09:00", "endTime": "18:00"})") << quiet;
    // Keys unknown inside the hours are kept too, so that writing the settings back does not lose
    // them.
    QTest::newRow("working hours keep a field of another version")
        << "workingHours" << none << json(R"({"lunch": "12:00"})")
        << json(R"({"activeDays": [1, 2, 3, 4, 5], "startTime": "09:00", "endTime": "18:00", "lunch": "12:00"})")
        << quiet;
    // One day out of range spoils the whole list: [1, 7] becomes the default five days, not [1].
    // "7:00" fails for want of its leading zero. All three faults share one warning, in this
    // order.
    QTest::newRow("working hours with faulty fields")
        << "workingHours" << none
        << json(R"({"activeDays": [1, 7], "startTime": "7:00", "endTime": "18:00", "timezone": 1})") << defaultHours
        << invalidHours("activeDays, startTime, timezone");
    // A null zone means that none is set, so there is no warning and no key in the result.
    QTest::newRow("working hours with a null zone")
        << "workingHours" << none << json(R"({"timezone": null})") << defaultHours << quiet;
    // Text in place of a record leaves the earlier hours whole, Tuesday from 08:00 to 12:00, with
    // a message of its own.
    QTest::newRow("working hours not a record keep the earlier")
        << "workingHours" << json(R"({"activeDays": [2], "startTime": "08:00", "endTime": "12:00"})")
        << QJsonValue("9-5") << json(R"({"activeDays": [2], "startTime": "08:00", "endTime": "12:00"})")
        << "Stored working hours are not a record; using the defaults";
    QTest::newRow("field of another version is kept")
        << "futureOption" << none << json(R"({"a": 1})") << json(R"({"a": 1})") << quiet;
    // An unknown field of the earlier settings survives a record that lacks it, just as a known
    // one does.
    QTest::newRow("field of another version laid over the earlier")
        << "futureOption" << QJsonValue(1) << none << QJsonValue(1) << quiet;
}

void TestAppSettings::fieldIsReadOverEarlierAndWrittenBack()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, earlier);
    QFETCH(QJsonValue, stored);
    QFETCH(QJsonValue, expected);
    QFETCH(QString, warning);

    // The earlier settings are themselves read from JSON, so a row's earlier value must be a valid
    // one. A faulty one would leave the default in its place, and its warning would not fail the
    // row, as failOnWarning() is set only further down.
    const AppSettings base =
        earlier.isUndefined() ? AppSettings() : AppSettings::fromJson({{field, earlier}}, AppSettings());
    QJsonObject record;
    // Without a stored value the record stays empty, which is the case of a missing field.
    if (!stored.isUndefined())
        record.insert(field, stored);

    // This must come before the reading. It lets the expected warning through once and also fails
    // the row if that warning never comes.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    // The pattern matches any text, so a warning other than the expected one fails the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Reading and writing are tested in one go: a value that is read but not written back fails
    // just like one that is not read.
    const QJsonObject written = AppSettings::fromJson(record, base).toJson();

    // value() gives undefined for an absent key, which is how a row can expect the field to be
    // gone.
    QCOMPARE(written.value(field), expected);
    // Every other field is the earlier one.
    QJsonObject others = written;
    // With the tested field taken out of both sides, the comparison catches any other field that
    // was changed, lost or added.
    others.remove(field);
    QJsonObject earlierOthers = base.toJson();
    earlierOthers.remove(field);
    QCOMPARE(others, earlierOthers);
}

void TestAppSettings::newRecordHoldsTheDefaults()
{
    // Spelled out in full and compared as a whole, so a new field or a changed default has to be
    // entered here as well. Neither selectedMonitorName nor timezone is listed, because an unset
    // one is not written.
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "launchAtStartup": false, "startMinimized": false, "showSystemTrayIcon": true, "soundEnabled": true,
        "soundVolume": 50, "soundType": "chime", "defaultSkipLockDuration": 60, "fullscreenBreakMode": true,
        "reducedMotion": false,
        "workingHours": {"activeDays": [1, 2, 3, 4, 5], "startTime": "09:00", "endTime": "18:00"},
        "idleEnabled": true, "idleThresholdMinutes": 5, "idleBehavior": "postpone", "displayTarget": "primary",
        "postponeLimit": 2, "timeAwayCountsAsBreak": false, "holdDuringFullscreenAndCalls": true,
        "longestHoldMinutes": 60, "keepBreakHistory": true})")
                                     .object();
    QCOMPARE(AppSettings().toJson(), expected);

    QJsonObject withZone = expected;
    // toObject() returns a copy, so the changed hours have to be inserted again for withZone to
    // hold the zone.
    QJsonObject hours = expected.value(QLatin1String("workingHours")).toObject();
    hours.insert(QStringLiteral("timezone"), QStringLiteral("Europe/Vienna"));
    withZone.insert(QStringLiteral("workingHours"), hours);
    // Defaults made for a zone may differ from a plain AppSettings() in that zone alone.
    QCOMPARE(AppSettings::defaults(QStringLiteral("Europe/Vienna")).toJson(), withZone);
}

// These tests need no window, so Qt Test sets up only a core application. The moc file is included
// below because a class with Q_OBJECT defined in a source file needs its generated code in the
// same file.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
