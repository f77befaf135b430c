// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AppSettings.h"

#include <QMetaEnum>
#include <QRegularExpression>
#include <QTest>

// The settings' choices between their names in the store file and the program's enums: each known name
// reads as its value and is written back; any other text reads as Unknown and is written back as it was.
class TestSettingsChoices : public QObject
{
    Q_OBJECT

private slots:
    void storedNameRoundTrips_data();
    void storedNameRoundTrips();
    void themeNamesRoundTrip_data();
    void themeNamesRoundTrip();
};

// Each row gives the stored text and the enum key it must read as. The field name selects which of
// the three enums the test looks at.
void TestSettingsChoices::storedNameRoundTrips_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("value"); // the enum's key

    QTest::newRow("chime") << "soundType"
                           << "chime"
                           << "Chime";
    QTest::newRow("digital") << "soundType"
                             << "digital"
                             << "Digital";
    QTest::newRow("system sound") << "soundType"
                                  << "system"
                                  << "System";
    // Unknown has no name of its own to write, so the setting must hold on to the text "bells"
    // beside the enum value for it to be written back.
    QTest::newRow("unknown sound") << "soundType"
                                   << "bells"
                                   << "Unknown";
    // Matching is case-sensitive: "Digital" is the enum's key, not the stored name "digital".
    QTest::newRow("sound names are exact") << "soundType"
                                           << "Digital"
                                           << "Unknown";
    QTest::newRow("empty sound") << "soundType"
                                 << ""
                                 << "Unknown";
    QTest::newRow("postpone") << "idleBehavior"
                              << "postpone"
                              << "Postpone";
    QTest::newRow("pause") << "idleBehavior"
                           << "pause"
                           << "Pause";
    QTest::newRow("continue") << "idleBehavior"
                              << "continue"
                              << "Continue";
    QTest::newRow("unknown idle behaviour") << "idleBehavior"
                                            << "sleep"
                                            << "Unknown";
    QTest::newRow("primary") << "displayTarget"
                             << "primary"
                             << "Primary";
    QTest::newRow("all") << "displayTarget"
                         << "all"
                         << "All";
    QTest::newRow("selected") << "displayTarget"
                              << "selected"
                              << "Selected";
    QTest::newRow("unknown target") << "displayTarget"
                                    << "everywhere"
                                    << "Unknown";
    // Blanks are not trimmed before matching, and the leading one must still be there when the
    // text is written back.
    QTest::newRow("target with blanks") << "displayTarget"
                                        << " all"
                                        << "Unknown";
}

void TestSettingsChoices::storedNameRoundTrips()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, value);

    // A name that is not known is no fault in the file, so reading it must not produce a warning
    // either.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // The object holds only the field under test; the other settings play no part in the row.
    const AppSettings settings = AppSettings::fromJson({{field, stored}}, AppSettings());
    QString key;
    // Each choice has its own enum type, so the meta-enum has to be picked by field. Anything that
    // is not one of the first two names is treated as the display target, so rows for another
    // field need a branch of their own.
    if (field == QLatin1String("soundType"))
        key = QLatin1String(QMetaEnum::fromType<SoundType::Value>().valueToKey(settings.soundType.value()));
    else if (field == QLatin1String("idleBehavior"))
        key = QLatin1String(QMetaEnum::fromType<IdleBehavior::Value>().valueToKey(settings.idleBehavior.value()));
    else
        key = QLatin1String(QMetaEnum::fromType<DisplayTarget::Value>().valueToKey(settings.displayTarget.value()));
    // A value with no key in the enum turns into an empty key here and fails the comparison,
    // instead of passing unnoticed.
    QCOMPARE(key, value);
    // This is checked for Unknown rows too: "sleep" has to come out as "sleep", not as a default
    // or as the word Unknown.
    QCOMPARE(settings.toJson().value(field), QJsonValue(stored));

    // Read once more from what was written, it is the same choice.
    QCOMPARE(AppSettings::fromJson(settings.toJson(), AppSettings()), settings);
}

// Unlike the choices above, a theme name that is not recognised gives no value at all. The "known"
// column says whether one is expected.
void TestSettingsChoices::themeNamesRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    QTest::addColumn<ThemeChoice::Value>("value");

    QTest::newRow("light") << "light" << true << ThemeChoice::Light;
    QTest::newRow("dark") << "dark" << true << ThemeChoice::Dark;
    QTest::newRow("system") << "system" << true << ThemeChoice::System;
    // The value column needs an entry in each row, but it is not compared when "known" is false.
    // System here does not mean that "sepia" reads as System.
    QTest::newRow("unknown") << "sepia" << false << ThemeChoice::System;
    QTest::newRow("names are exact") << "Dark" << false << ThemeChoice::System;
}

void TestSettingsChoices::themeNamesRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(bool, known);
    QFETCH(ThemeChoice::Value, value);

    const std::optional<ThemeChoice::Value> read = choiceFromName<ThemeChoice::Value>(name);
    QCOMPARE(read.has_value(), known);
    // An empty optional must not be dereferenced, so the value and the way back to its name are
    // checked only for known themes.
    if (known) {
        QCOMPARE(*read, value);
        QCOMPARE(choiceName(*read), name);
    }
}

QTEST_GUILESS_MAIN(TestSettingsChoices)
#include "tst_settingschoices.moc"
