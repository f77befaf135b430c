// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "TempStoreFile.h"
#include "model/SettingsStore.h"
#include "store/KeyValueStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

// The settings as the views write them: each property stores its own field under its own key, through
// updateSettings, and reads back what was stored.
class TestSettingsProperties : public QObject
{
    Q_OBJECT

private slots:
    void propertyStoresItsField_data();
    void propertyStoresItsField();
    void everyStoredFieldHasAProperty();
    void readsFollowTheStore();
    void anUnchangedValueStoresNothing();

private:
    FakeClock m_clock;
};

namespace {

// The text is wrapped in brackets because a JSON document needs an array or object at its top
// level. The first element is then the wanted value, and text that does not parse gives undefined.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

QObject* target(SettingsStore& settings, bool workingHours)
{
    SettingsProperties* properties = settings.properties();
    // The two pointer types are unrelated to each other, so one is cast to QObject* and the other
    // converts to match it. The test can then drive both through the property system.
    return workingHours ? static_cast<QObject*>(properties->workingHours()) : properties;
}

} // namespace

// A row's value must differ from the one in force after loading. Setting a property to what it
// already holds sends no update, and the test expects exactly one.
void TestSettingsProperties::propertyStoresItsField_data()
{
    QTest::addColumn<bool>("workingHours"); // a property of the working hours
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("stored");

    QTest::newRow("launch at startup") << false << "launchAtStartup" << QVariant(true) << "launchAtStartup"
                                       << QJsonValue(true);
    QTest::newRow("start minimized") << false << "startMinimized" << QVariant(true) << "startMinimized"
                                     << QJsonValue(true);
    QTest::newRow("tray icon") << false << "showSystemTrayIcon" << QVariant(false) << "showSystemTrayIcon"
                               << QJsonValue(false);
    QTest::newRow("sound") << false << "soundEnabled" << QVariant(false) << "soundEnabled" << QJsonValue(false);
    QTest::newRow("volume") << false << "soundVolume" << QVariant(30) << "soundVolume" << QJsonValue(30);
    // Choices go in as enum values but are stored by name, so the value and stored columns differ:
    // SoundType::Digital becomes "digital".
    QTest::newRow("sound type") << false << "soundType" << QVariant::fromValue(SoundType::Digital) << "soundType"
                                << QJsonValue("digital");
    QTest::newRow("skip lock") << false << "defaultSkipLockDuration" << QVariant(0) << "defaultSkipLockDuration"
                               << QJsonValue(0);
    QTest::newRow("fullscreen") << false << "fullscreenBreakMode" << QVariant(false) << "fullscreenBreakMode"
                                << QJsonValue(false);
    QTest::newRow("reduced motion") << false << "reducedMotion" << QVariant(true) << "reducedMotion"
                                    << QJsonValue(true);
    QTest::newRow("idle") << false << "idleEnabled" << QVariant(false) << "idleEnabled" << QJsonValue(false);
    QTest::newRow("idle threshold") << false << "idleThresholdMinutes" << QVariant(12) << "idleThresholdMinutes"
                                    << QJsonValue(12);
    QTest::newRow("idle behaviour") << false << "idleBehavior" << QVariant::fromValue(IdleBehavior::Pause)
                                    << "idleBehavior" << QJsonValue("pause");
    QTest::newRow("display target") << false << "displayTarget" << QVariant::fromValue(DisplayTarget::Selected)
                                    << "displayTarget" << QJsonValue("selected");
    QTest::newRow("monitor") << false << "selectedMonitorName" << QVariant(QStringLiteral("Monitor 2"))
                             << "selectedMonitorName" << QJsonValue("Monitor 2");
    QTest::newRow("break history") << false << "keepBreakHistory" << QVariant(false) << "keepBreakHistory"
                                   << QJsonValue(false);
    // The working hours are stored as one object under one key, so each of these rows expects the
    // whole object with a single field changed. "lunch", which has no property, must survive the
    // change.
    QTest::newRow("working days")
        << true << "activeDays" << QVariant::fromValue(QList<int>{0, 6}) << "workingHours"
        << json(
               R"({"activeDays": [0, 6], "startTime": "09:00", "endTime": "18:00", "timezone": "Asia/Tokyo", "lunch": "12:00"})");
    QTest::newRow("working start")
        << true << "startTime" << QVariant(QStringLiteral("07:30")) << "workingHours"
        << json(
               R"({"activeDays": [1, 2, 3, 4, 5], "startTime": "07:30", "endTime": "18:00", "timezone": "Asia/Tokyo", "lunch": "12:00"})");
    QTest::newRow("working end")
        << true << "endTime" << QVariant(QStringLiteral("16:00")) << "workingHours"
        << json(
               R"({"activeDays": [1, 2, 3, 4, 5], "startTime": "09:00", "endTime": "16:00", "timezone": "Asia/Tokyo", "lunch": "12:00"})");
    QTest::newRow("working zone")
        << true << "timezone" << QVariant(QStringLiteral("Europe/Lisbon")) << "workingHours"
        << json(
               R"({"activeDays": [1, 2, 3, 4, 5], "startTime": "09:00", "endTime": "18:00", "timezone": "Europe/Lisbon", "lunch": "12:00"})");
}

void TestSettingsProperties::propertyStoresItsField()
{
    QFETCH(bool, workingHours);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QString, key);
    QFETCH(QJsonValue, stored);

    TempStoreFile file;
    file.writeRaw(R"({"restova_global_settings_v1": {"futureOption": 1, "workingHours": {"activeDays": [1, 2, 3, 4, 5],
                      "startTime": "09:00", "endTime": "18:00", "timezone": "Asia/Tokyo", "lunch": "12:00"}}})");
    KeyValueStore store(file.path(), m_clock);
    SettingsStore settings(store, [] { return false; });
    settings.loadSettings();
    // Taken after loading, so it includes whatever the reader filled in for settings that the file
    // does not mention. The expected result is this object with one key replaced.
    const QJsonObject before = settings.settings().toJson();

    QObject* object = target(settings, workingHours);
    // Both spies are attached after loadSettings, so they count only what the property write
    // causes.
    QSignalSpy updated(&settings, &SettingsStore::settingsUpdated);
    // The string form of the signal is needed because the object is known here only as a QObject,
    // which declares no changed(). The name is looked up at run time.
    QSignalSpy notified(object, SIGNAL(changed()));
    // setProperty returns false for a name that is not a declared property, so a misspelt row
    // fails here.
    QVERIFY(object->setProperty(qPrintable(property), value));

    QCOMPARE(updated.size(), 1);
    // The signal's first argument lists the changed top-level keys. For a working hours row that
    // is "workingHours", not the inner field.
    QCOMPARE(updated.at(0).at(0).toStringList(), QStringList{key});
    QCOMPARE(notified.size(), 1);
    QCOMPARE(object->property(qPrintable(property)), value);
    store.flush();
    QJsonObject expected = before;
    // Inserting under an existing key replaces its value, so the final comparison fails if another
    // setting changed along with this one.
    expected.insert(key, stored);
    QCOMPARE(file.readObject().value("restova_global_settings_v1").toObject(), expected);
}

void TestSettingsProperties::everyStoredFieldHasAProperty()
{
    QStringList fields = AppSettings::defaults(QStringLiteral("UTC")).toJson().keys();
    // Added by hand because the default settings do not write this key: no monitor is selected
    // there.
    fields << QStringLiteral("selectedMonitorName");
    fields.sort();
    QStringList properties;
    const QMetaObject* meta = &SettingsProperties::staticMetaObject;
    // Starting at propertyOffset() leaves out inherited properties such as QObject's objectName,
    // which are not settings.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        properties << QLatin1String(meta->property(i).name());
    properties.sort();
    // Equality works both ways: a stored field without a property fails, and so does a property
    // without a stored field. Sorting removes the effect of declaration order.
    QCOMPARE(properties, fields);

    // A zone is passed in because hours without one write no "timezone" key, and the matching
    // property would then seem to have no field.
    QStringList hoursFields = AppSettings::defaults(QStringLiteral("UTC")).workingHours.toJson().keys();
    hoursFields.sort();
    QStringList hoursProperties;
    const QMetaObject* hoursMeta = &WorkingHoursProperties::staticMetaObject;
    for (int i = hoursMeta->propertyOffset(); i < hoursMeta->propertyCount(); ++i)
        hoursProperties << QLatin1String(hoursMeta->property(i).name());
    hoursProperties.sort();
    QCOMPARE(hoursProperties, hoursFields);
}

void TestSettingsProperties::readsFollowTheStore()
{
    TempStoreFile file;
    // The hours here carry no timezone and no monitor is named, which sets up the checks on absent
    // values below.
    file.writeRaw(R"({"restova_global_settings_v1": {"soundType": "bells", "idleBehavior": "continue",
                      "workingHours": {"activeDays": [2], "startTime": "08:00", "endTime": "12:00"}}})");
    KeyValueStore store(file.path(), m_clock);
    SettingsStore settings(store, [] { return false; });
    settings.loadSettings();
    SettingsProperties* properties = settings.properties();

    // A name this version does not know shows as Unknown and stays stored as it was.
    QCOMPARE(properties->soundType(), SoundType::Unknown);
    QCOMPARE(properties->idleBehavior(), IdleBehavior::Continue);
    QCOMPARE(properties->selectedMonitorName(), QString());
    QCOMPARE(properties->workingHours()->activeDays(), QList<int>{2});
    QCOMPARE(properties->workingHours()->timezone(), QString());

    // Changes a setting unrelated to the ones being checked, to show that a write leaves the
    // unknown sound name and the missing zone as they were.
    properties->setSoundVolume(20);
    store.flush();
    const QJsonObject written = file.readObject().value("restova_global_settings_v1").toObject();
    QCOMPARE(written.value("soundType"), QJsonValue("bells"));
    QCOMPARE(written.value("soundVolume"), QJsonValue(20));
    // The property shows a missing zone as an empty string, but that must not turn into a stored
    // key.
    QVERIFY(!written.value("workingHours").toObject().contains("timezone"));
}

void TestSettingsProperties::anUnchangedValueStoresNothing()
{
    TempStoreFile file;
    KeyValueStore store(file.path(), m_clock);
    SettingsStore settings(store, [] { return false; });
    settings.loadSettings();
    SettingsProperties* properties = settings.properties();
    // Attached after loading, and its count runs on through the test: 0 after the two unchanged
    // values, 1 after the refused one.
    QSignalSpy updated(&settings, &SettingsStore::settingsUpdated);

    properties->setSoundVolume(properties->soundVolume());
    // The inner object is held to the same rule as the main one: writing back its own value sends
    // nothing.
    properties->workingHours()->setStartTime(properties->workingHours()->startTime());
    QCOMPARE(updated.size(), 0);

    // A value the reader refuses is sent, refused there, and leaves the stored one in force.
    const int volume = properties->soundVolume();
    properties->setSoundVolume(150);
    // The update signal therefore means that a value was sent, not that it was accepted; an
    // observer has to read the setting to learn what is in force.
    QCOMPARE(updated.size(), 1);
    QCOMPARE(properties->soundVolume(), volume);
}

QTEST_GUILESS_MAIN(TestSettingsProperties)
#include "tst_settingsproperties.moc"
