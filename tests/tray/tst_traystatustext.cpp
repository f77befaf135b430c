// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tray/TrayStatusText.h"

#include <QTest>

// The status at the end of the popup's next-break line.
class TestTrayStatusText : public QObject
{
    Q_OBJECT

private slots:
    // The first pair tests the rule on plain C++ values, the second the same rule on the variants
    // a QML view passes in.
    void compose_data();
    void compose();
    void fromTheViewsValues_data();
    void fromTheViewsValues();
};

void TestTrayStatusText::compose_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("hasNextBreak");
    QTest::addColumn<std::optional<double>>("remaining");
    QTest::addColumn<QString>("text");
    QTest::newRow("61 s") << false << true << std::optional<double>(61) << "2 min";
    QTest::newRow("60 s") << false << true << std::optional<double>(60) << "1 min";
    // Any started minute counts as a whole one: 0.4 s gives 1 min, and 2699.5 s, or 44.99 minutes,
    // gives 45. Exactly 0 stays 0.
    QTest::newRow("0.4 s") << false << true << std::optional<double>(0.4) << "1 min";
    QTest::newRow("0 s while a break runs") << false << true << std::optional<double>(0) << "0 min";
    QTest::newRow("45 min with a fraction") << false << true << std::optional<double>(2699.5) << "45 min";
    // Paused wins over everything else, with or without a next break.
    QTest::newRow("paused") << true << true << std::optional<double>(61) << "Paused";
    QTest::newRow("paused without a break") << true << false << std::optional<double>() << "Paused";
    // A remaining time without a break is not shown, and neither is a break without a time: both
    // are needed.
    QTest::newRow("no next break") << false << false << std::optional<double>(61) << "No breaks scheduled";
    QTest::newRow("no remaining time") << false << true << std::optional<double>() << "No breaks scheduled";
}

void TestTrayStatusText::compose()
{
    QFETCH(bool, paused);
    QFETCH(bool, hasNextBreak);
    QFETCH(std::optional<double>, remaining);
    QFETCH(QString, text);
    QCOMPARE(TrayStatusText::compose(paused, hasNextBreak, remaining), text);
}

void TestTrayStatusText::fromTheViewsValues_data()
{
    QTest::addColumn<QVariant>("nextBreak");
    QTest::addColumn<QVariant>("remaining");
    QTest::addColumn<QString>("text");
    // A record with just a name is enough to count as a next break.
    const QVariant record = QVariantMap{{QStringLiteral("name"), QStringLiteral("Eye Rest")}};
    QTest::newRow("record and seconds") << record << QVariant(61.0) << "2 min";
    QTest::newRow("undefined break") << QVariant() << QVariant(61.0) << "No breaks scheduled";
    QTest::newRow("undefined seconds") << record << QVariant() << "No breaks scheduled";
    // Null is not the same as undefined: this variant is valid and holds a null pointer. It must
    // not be read as the number 0, which would show "0 min".
    QTest::newRow("null seconds") << record << QVariant::fromValue(nullptr) << "No breaks scheduled";
}

void TestTrayStatusText::fromTheViewsValues()
{
    QFETCH(QVariant, nextBreak);
    QFETCH(QVariant, remaining);
    QFETCH(QString, text);
    QCOMPARE(TrayStatusText().of(false, nextBreak, remaining), text);
}

// Runs without an application object, as the text is worked out from its arguments alone.
QTEST_APPLESS_MAIN(TestTrayStatusText)
#include "tst_traystatustext.moc"
