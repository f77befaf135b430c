// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/BreakPageAddress.h"
#include "scheduler/BreakWindowTargets.h"

#include <QTest>
#include <QUrlQuery>

Q_DECLARE_METATYPE(MonitorInfo)
using Targets = QList<std::optional<QPoint>>;
Q_DECLARE_METATYPE(Targets)

// What a break window is told (its page address) and where it goes (its monitor).
class TestBreakWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void encodesLikeAUriComponent_data();
    void encodesLikeAUriComponent();
    void pageAddressCarriesTheBreak();
    void targets_data();
    void targets();
};

void TestBreakWindowPlacement::encodesLikeAUriComponent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("kept as is") << "AZaz09-_.!~*'()" << "AZaz09-_.!~*'()";
    QTest::newRow("space and ampersand") << "Tea & cake" << "Tea%20%26%20cake";
    QTest::newRow("query characters") << "a=b?c#d/e+f" << "a%3Db%3Fc%23d%2Fe%2Bf";
    QTest::newRow("non-Latin letters as UTF-8") << QString::fromUtf8("Пауза é") << "%D0%9F%D0%B0%D1%83%D0%B7%D0%B0%20%C3%A9";
    QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x92\xA7") << "%F0%9F%92%A7";
    QTest::newRow("empty") << "" << "";
}

void TestBreakWindowPlacement::encodesLikeAUriComponent()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(encodeUriComponent(text), encoded);
}

void TestBreakWindowPlacement::pageAddressCarriesTheBreak()
{
    BreakDefinition b;
    b.id = QStringLiteral("water-break");
    b.name = QStringLiteral("Tea & cake");
    b.description = QStringLiteral("50% off?");
    b.icon = QStringLiteral("Coffee");
    b.skipAfterSeconds = 30;
    QCOMPARE(breakPageAddress(b, 1000, 121000),
             QStringLiteral("/?window=break&id=water-break&endTime=121000&startTime=1000&name=Tea%20%26%20cake"
                            "&desc=50%25%20off%3F&icon=Coffee&skip=30"));

    b.skipAfterSeconds.reset();
    b.description.clear();
    const QString address = breakPageAddress(b, 5, 6);
    QVERIFY(address.endsWith(QStringLiteral("&desc=&icon=Coffee&skip=")));
    // A reader decodes exactly what was written.
    const QUrlQuery query(address.mid(2));
    QCOMPARE(query.queryItemValue("name", QUrl::FullyDecoded), b.name);
}

void TestBreakWindowPlacement::targets_data()
{
    QTest::addColumn<QString>("displayTarget");
    QTest::addColumn<QString>("selected"); // empty: not set
    QTest::addColumn<QList<MonitorInfo>>("monitors");
    QTest::addColumn<Targets>("expected");

    const QList<MonitorInfo> three{{"LEFT", {0, 0}, {1920, 1080}},
                                   {"MID", {1920, 0}, {1920, 1080}},
                                   {"", {3840, 0}, {1920, 1080}}};
    const Targets defaultPlace{std::nullopt};
    QTest::newRow("all: one per monitor in order")
        << "all" << "" << three << Targets{QPoint(0, 0), QPoint(1920, 0), QPoint(3840, 0)};
    QTest::newRow("primary") << "primary" << "" << three << defaultPlace;
    QTest::newRow("unknown target acts as primary") << "everywhere" << "" << three << defaultPlace;
    QTest::newRow("selected by name") << "selected" << "MID" << three << Targets{QPoint(1920, 0)};
    QTest::newRow("selected name not connected") << "selected" << "HDMI-9" << three << defaultPlace;
    QTest::newRow("selected not set") << "selected" << "" << three << defaultPlace;
    QTest::newRow("unnamed monitor by its place") << "selected" << "Monitor 3" << three << Targets{QPoint(3840, 0)};
    QTest::newRow("place of a named monitor is not a name") << "selected" << "Monitor 1" << three << defaultPlace;
    QTest::newRow("no monitors, all") << "all" << "" << QList<MonitorInfo>{} << defaultPlace;
}

void TestBreakWindowPlacement::targets()
{
    QFETCH(QString, displayTarget);
    QFETCH(QString, selected);
    QFETCH(QList<MonitorInfo>, monitors);
    QFETCH(Targets, expected);
    const std::optional<QString> name = selected.isEmpty() ? std::nullopt : std::optional<QString>(selected);
    QCOMPARE(breakWindowTargets(displayTarget, name, monitors), expected);
}

QTEST_GUILESS_MAIN(TestBreakWindowPlacement)
#include "tst_breakwindowplacement.moc"
