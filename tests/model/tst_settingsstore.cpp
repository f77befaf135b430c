// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "TempStoreFile.h"
#include "model/SettingsStore.h"
#include "store/KeyValueStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

// Each case builds a KeyValueStore on its own temporary file, puts a SettingsStore on top, and
// checks both the settings in memory and the JSON the file ends up with. Any stored record is in
// place before loadSettings() runs, because that call is what lays it over the defaults. Most
// cases call flush() before reading the file back, so that pending writes are in it. The restart
// case instead closes a first pair of stores and opens a second on the same file. The fake clock
// is the one object that the cases share.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs the private slots in order of declaration and calls a slot ending in _data first,
    // to fill the rows for the slot of the same name.
    void firstStartKeepsDefaultsAndWritesTheme();
    void storedFieldsAreLaidOverDefaults_data();
    void storedFieldsAreLaidOverDefaults();
    void updateWritesWholeRecordAndNamesCarriedFields();
    void themeChoiceIsStoredAndApplied_data();
    void themeChoiceIsStoredAndApplied();
    void darkThemeSurvivesRestart();

private:
    // One test object serves all cases, so they share this clock; no case here advances it.
    FakeClock m_clock;
};

namespace {

// The expected zone is read from the machine at run time, so the comparisons hold wherever the
// tests run.
QString systemZone()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

} // namespace

void TestSettingsStore::firstStartKeepsDefaultsAndWritesTheme()
{
    TempStoreFile file;
    KeyValueStore store(file.path(), m_clock);
    // The callback answers whether the desktop prefers a dark theme. Here it answers no, and it
    // only matters while the theme follows the system.
    SettingsStore settings(store, [] { return false; });
    settings.loadSettings();

    const AppSettings& s = settings.settings();
    QCOMPARE(s, AppSettings::defaults(systemZone()));
    // The zone is optional in the record, since stored hours may lack it, so the expected value is
    // wrapped to give both sides of QCOMPARE the same type.
    QCOMPARE(s.workingHours.timezone, std::optional<QString>(systemZone()));
    QVERIFY(!s.launchAtStartup && !s.startMinimized && s.showSystemTrayIcon && s.soundEnabled);
    QCOMPARE(s.soundVolume, 50);
    // A choice field holds both an enum value and the name used in the store file. Both are
    // checked, as either could go wrong alone.
    QCOMPARE(s.soundType.value(), SoundType::Chime);
    QCOMPARE(s.soundType.name(), QStringLiteral("chime"));
    QCOMPARE(s.defaultSkipLockDuration, 60);
    QCOMPARE(s.idleThresholdMinutes, 5);
    QCOMPARE(s.idleBehavior.value(), IdleBehavior::Postpone);
    QCOMPARE(s.idleBehavior.name(), QStringLiteral("postpone"));
    QCOMPARE(s.displayTarget.value(), DisplayTarget::Primary);
    QCOMPARE(s.displayTarget.name(), QStringLiteral("primary"));
    QCOMPARE(s.workingHours.activeDays, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(s.workingHours.startTime, QStringLiteral("09:00"));
    QCOMPARE(s.workingHours.endTime, QStringLiteral("18:00"));
    QVERIFY(!s.selectedMonitorName);
    QCOMPARE(settings.currentView(), QStringLiteral("dashboard"));

    store.flush();
    const QJsonObject onDisk = file.readObject();
    QCOMPARE(onDisk.keys(), QStringList{"restova_theme_v1"}); // the settings themselves are not written
    QCOMPARE(onDisk.value("restova_theme_v1").toString(), QStringLiteral("system"));
}

void TestSettingsStore::storedFieldsAreLaidOverDefaults_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("expectedChanges"); // fields that differ from the defaults after loading
    QTest::addColumn<QString>("warning");

    QTest::newRow("older record without idle fields")
        << QByteArray(R"({"soundVolume": 80, "soundType": "digital"})")
        << QByteArray(R"({"soundVolume": 80, "soundType": "digital"})") << QString();
    // The expected hours have no timezone either: nested objects are not merged field by field. If
    // they were, the default zone would survive in the result and this row would fail.
    QTest::newRow("working hours without a zone replace the defaults whole")
        << QByteArray(R"({"workingHours": {"activeDays": [1], "startTime": "07:00", "endTime": "15:30"}})")
        << QByteArray(R"({"workingHours": {"activeDays": [1], "startTime": "07:00", "endTime": "15:30"}})")
        << QString();
    // selectedMonitorName is unset by default, and futureOption is a field the defaults do not
    // have. Both must still come out of toJson() after loading.
    QTest::newRow("fields the defaults lack are taken")
        << QByteArray(R"({"selectedMonitorName": "HDMI-1", "futureOption": {"a": 1}})")
        << QByteArray(R"({"selectedMonitorName": "HDMI-1", "futureOption": {"a": 1}})") << QString();
    // Each field is judged alone: 150 is out of range, 0 minutes is too low and "yes" is no
    // boolean, yet the valid reducedMotion beside them is taken. The warning must match to the
    // letter, including the order of the names, which differs from the order in the record.
    QTest::newRow("wrong kinds keep the defaults")
        << QByteArray(R"({"soundVolume": 150, "idleThresholdMinutes": 0, "startMinimized": "yes", "reducedMotion": true})")
        << QByteArray(R"({"reducedMotion": true})")
        << "Stored settings have invalid startMinimized, soundVolume, idleThresholdMinutes; using the defaults for them";
}

void TestSettingsStore::storedFieldsAreLaidOverDefaults()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, expectedChanges);
    QFETCH(QString, warning);

    TempStoreFile file;
    // The record goes in as raw bytes before the store is constructed, as if an earlier run had
    // left it.
    file.writeRaw("{\"restova_global_settings_v1\": " + stored + "}");
    KeyValueStore store(file.path(), m_clock);
    SettingsStore settings(store, [] { return false; });
    // The expectation has to be registered before the load that logs the warning. QTest also fails
    // the case if the announced message does not arrive.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    settings.loadSettings();

    // The expectation starts from the full defaults, and insert() replaces a whole top-level
    // value, so a row lists only what differs. Comparing JSON also covers fields such as
    // futureOption.
    QJsonObject expected = AppSettings::defaults(systemZone()).toJson();
    const QJsonObject changes = QJsonDocument::fromJson(expectedChanges).object();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(settings.settings().toJson(), expected);
}

void TestSettingsStore::updateWritesWholeRecordAndNamesCarriedFields()
{
    TempStoreFile file;
    // Only two fields are stored, so the update below has to keep one known value, one unknown
    // field and a set of defaults.
    file.writeRaw(R"({"restova_global_settings_v1": {"futureOption": 1, "soundVolume": 10}})");
    KeyValueStore store(file.path(), m_clock);
    SettingsStore settings(store, [] { return false; });
    settings.loadSettings();

    // Attached after loading, so that the spies count only what updateSettings() emits.
    QSignalSpy changed(&settings, &SettingsStore::settingsChanged);
    QSignalSpy updated(&settings, &SettingsStore::settingsUpdated);
    // The update carries a complete hours object, timezone included, in which only endTime moves
    // from 18:00 to 16:00.
    QJsonObject hours = settings.settings().workingHours.toJson();
    hours.insert("endTime", "16:00");
    settings.updateSettings({{"showSystemTrayIcon", false}, {"workingHours", hours}});

    QCOMPARE(updated.size(), 1);
    QStringList carried = updated.at(0).at(0).toStringList();
    // The order of the carried names is not part of what is checked, so they are sorted first.
    carried.sort();
    QCOMPARE(carried, (QStringList{"showSystemTrayIcon", "workingHours"}));
    QCOMPARE(changed.size(), 1);
    // The second argument of settingsChanged holds the settings from before the update: tray icon
    // still shown, end time still 18:00.
    const auto previous = changed.at(0).at(1).value<AppSettings>();
    QVERIFY(previous.showSystemTrayIcon);
    QCOMPARE(previous.workingHours.endTime, QStringLiteral("18:00"));

    store.flush();
    // The file must hold the whole record, not just the two updated fields: soundVolume 10 and
    // futureOption 1 come from the earlier record.
    const QJsonObject written = file.readObject().value("restova_global_settings_v1").toObject();
    QCOMPARE(written, settings.settings().toJson());
    QCOMPARE(written.value("showSystemTrayIcon"), QJsonValue(false));
    QCOMPARE(written.value("soundVolume"), QJsonValue(10));
    QCOMPARE(written.value("futureOption"), QJsonValue(1));
    QCOMPARE(written.value("workingHours").toObject().value("endTime"), QJsonValue("16:00"));
    QCOMPARE(written.value("workingHours").toObject().value("timezone").toString(), systemZone());
}

void TestSettingsStore::themeChoiceIsStoredAndApplied_data()
{
    QTest::addColumn<QString>("choice"); // as the store file holds it
    QTest::addColumn<bool>("desktopPrefersDark");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("dark");

    QTest::newRow("system on a dark desktop") << "system" << true << "system" << true;
    QTest::newRow("system on a light desktop") << "system" << false << "system" << false;
    QTest::newRow("light on a dark desktop") << "light" << true << "light" << false;
    QTest::newRow("dark on a light desktop") << "dark" << false << "dark" << true;
    // An unknown name is replaced by "system", in memory and in the file, so the dark desktop
    // decides and the result is dark.
    QTest::newRow("unknown choice follows the desktop") << "sepia" << true << "system" << true;
}

void TestSettingsStore::themeChoiceIsStoredAndApplied()
{
    QFETCH(QString, choice);
    QFETCH(bool, desktopPrefersDark);
    QFETCH(QString, stored);
    QFETCH(bool, dark);

    TempStoreFile file;
    KeyValueStore store(file.path(), m_clock);
    store.writeStored(QLatin1String(SettingsStore::themeKey), choice);
    // The callback captures by reference, which is fine as desktopPrefersDark outlives the
    // settings object.
    SettingsStore settings(store, [&] { return desktopPrefersDark; });
    // loadSettings() itself emits themeApplied, so the spy has to be attached before it.
    QSignalSpy applied(&settings, &SettingsStore::themeApplied);
    // The two differ only in the "sepia" row, the one that must log a warning.
    if (choice != stored)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Unknown theme \"%1\"; following the system instead").arg(choice)));
    settings.loadSettings();

    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied.at(0).at(0).toBool(), dark);
    QCOMPARE(settings.isDarkApplied(), dark);
    QCOMPARE(choiceName(settings.theme()), stored);
    store.flush();
    QCOMPARE(file.readObject().value("restova_theme_v1").toString(), stored);

    // Chosen by the program rather than read, it is stored and applied alike.
    const std::optional<ThemeChoice::Value> known = choiceFromName<ThemeChoice::Value>(stored);
    // QVERIFY leaves the function on failure, so the dereference below is reached only with a
    // value.
    QVERIFY(known);
    // This second object skips loadSettings(), so setTheme() must apply the theme and set the
    // choice without it.
    SettingsStore chosen(store, [&] { return desktopPrefersDark; });
    chosen.setTheme(*known);
    QCOMPARE(chosen.isDarkApplied(), dark);
    QCOMPARE(chosen.theme(), *known);
    store.flush();
    QCOMPARE(file.readObject().value("restova_theme_v1").toString(), stored);
}

void TestSettingsStore::darkThemeSurvivesRestart()
{
    // Declared outside the inner block, so the file outlives the first pair of stores and the
    // second pair finds it.
    TempStoreFile file;
    {
        KeyValueStore store(file.path(), m_clock);
        // The desktop is light here and after the restart, so a dark result can only come from the
        // stored choice.
        SettingsStore settings(store, [] { return false; });
        settings.loadSettings();
        settings.setTheme(ThemeChoice::Dark);
    }
    // There is no flush() in this case: the choice must have reached the file by the time the
    // first pair is gone.
    KeyValueStore store(file.path(), m_clock);
    SettingsStore settings(store, [] { return false; });
    settings.loadSettings();
    QCOMPARE(settings.theme(), ThemeChoice::Dark);
    QVERIFY(settings.isDarkApplied());
    QCOMPARE(file.readObject().value("restova_theme_v1").toString(), QStringLiteral("dark"));
}

// Runs with a QCoreApplication and no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
