// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/BreakPage.h"

#include <QTest>

// Checks how a break travels inside an address: the encoding of single texts, the exact address a
// BreakPage produces, and the way back through fromAddress. The round trip is the central rule,
// for whatever text a name, description or id may hold. Start and end times are optional values,
// so an absent or malformed one stays distinct from zero. Registering BreakPage as a metatype lets
// roundTrip receive whole pages from its data table.
Q_DECLARE_METATYPE(BreakPage)

// The break page's address: written by the scheduler, read by the break view.
class TestBreakPage : public QObject
{
    Q_OBJECT

private slots:
    void encodesLikeAUriComponent_data();
    void encodesLikeAUriComponent();
    void addressCarriesTheBreak();
    void roundTrip_data();
    void roundTrip();
    void timesThatAreNotNumbersAreMissing_data();
    void timesThatAreNotNumbersAreMissing();
};

void TestBreakPage::encodesLikeAUriComponent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    // These letters, digits and marks are the ones JavaScript's encodeURIComponent leaves alone.
    // Qt's own percent-encoding keeps fewer of them by default, so this row pins the difference.
    QTest::newRow("kept as is") << "AZaz09-_.!~*'()"
                                << "AZaz09-_.!~*'()";
    QTest::newRow("space and ampersand") << "Tea & cake"
                                         << "Tea%20%26%20cake";
    // Each of these characters has a meaning in an address. Left bare, an & or = in a name would
    // start or split a parameter, and a + may be read as a space.
    QTest::newRow("query characters") << "a=b?c#d/e+f"
                                      << "a%3Db%3Fc%23d%2Fe%2Bf";
    // Letters are escaped byte by byte from their UTF-8 form, so one Cyrillic letter becomes two
    // escapes: П is %D0%9F.
    QTest::newRow("non-Latin letters as UTF-8")
        << QString::fromUtf8("Пауза é") << "%D0%9F%D0%B0%D1%83%D0%B7%D0%B0%20%C3%A9";
    // This character lies beyond 16 bits, so QString holds it as two units. They have to be
    // encoded together, as the four bytes of one character, not one by one.
    QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x92\xA7") << "%F0%9F%92%A7";
    QTest::newRow("empty") << ""
                           << "";
}

void TestBreakPage::encodesLikeAUriComponent()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(encodeUriComponent(text), encoded);
}

void TestBreakPage::addressCarriesTheBreak()
{
    BreakPage page{QStringLiteral("water-break"),
                   1000,
                   121000,
                   QStringLiteral("Tea & cake"),
                   QStringLiteral("50% off?"),
                   QStringLiteral("Coffee"),
                   QStringLiteral("30")};
    // The whole string is compared, which fixes the order of the parameters as well as their
    // encoding. The percent sign of "50% off?" becomes %25, or decoding would take it for the
    // start of an escape.
    QCOMPARE(page.address(),
             QStringLiteral("/?window=break&id=water-break&endTime=121000&startTime=1000&name=Tea%20%26%20cake"
                            "&desc=50%25%20off%3F&icon=Coffee&skip=30"));

    // Cleared fields keep their parameter with nothing after the equals sign; they are not dropped
    // from the address.
    page.skip.clear();
    page.description.clear();
    QVERIFY(page.address().endsWith(QStringLiteral("&desc=&icon=Coffee&skip=")));
}

void TestBreakPage::roundTrip_data()
{
    QTest::addColumn<BreakPage>("page");
    const qint64 start = 1'760'000'000'000;
    QTest::newRow("plain") << BreakPage{
        "quick-break-17", start, start + 120000, "Water Break", "Drink a glass of water.", "Move", "60"};
    QTest::newRow("ampersand, equals, plus, percent")
        << BreakPage{"quick-break-17", start, start + 120000, "Tea & cake = 100% +1", "a&b=c#d?e/f", "Move", "0"};
    QTest::newRow("non-Latin letters and emoji") << BreakPage{"quick-break-17",
                                                              start,
                                                              start + 120000,
                                                              QString::fromUtf8("Pause café 休憩 🧘"),
                                                              QString::fromUtf8("Ρίξε μια ματιά έξω"),
                                                              "Move",
                                                              ""};
    QTest::newRow("empty description") << BreakPage{
        "5f0c6d0e-3b4a-4c1e-9a7d-2f3b1c0d9e8f", start, start + 1000, "Eyes", "", "Eye", "15"};
    // Ids and pictogram names are URL-safe when Restova writes them; one from a hand-edited file still
    // arrives whole instead of spilling into the other parameters.
    QTest::newRow("id and icon with query characters")
        << BreakPage{"a&name=x", start, start + 1000, "Eyes", "", "Eye&skip=1", "15"};
    // A negative time and the largest qint64 have to come back to the last digit. Going through a
    // double on the way would round the larger one.
    QTest::newRow("far past and far future") << BreakPage{"x", -1, std::numeric_limits<qint64>::max(), "", "", "", ""};
}

void TestBreakPage::roundTrip()
{
    QFETCH(BreakPage, page);
    QCOMPARE(BreakPage::fromAddress(page.address()), page);
}

void TestBreakPage::timesThatAreNotNumbersAreMissing_data()
{
    QTest::addColumn<QString>("address");
    // An optional tells "no time given" from 0, which is a moment in its own right.
    QTest::addColumn<std::optional<qint64>>("startTime");
    QTest::addColumn<std::optional<qint64>>("endTime");
    QTest::newRow("absent") << "/?window=break&id=x" << std::optional<qint64>() << std::optional<qint64>();
    QTest::newRow("empty") << "/?window=break&startTime=&endTime=" << std::optional<qint64>()
                           << std::optional<qint64>();
    // The whole text has to be a decimal number: "12a" is missing altogether, not 12, and "0x10"
    // is neither 16 nor 0.
    QTest::newRow("not base 10") << "/?window=break&startTime=0x10&endTime=12a" << std::optional<qint64>()
                                 << std::optional<qint64>();
    QTest::newRow("numbers") << "/?window=break&startTime=5&endTime=-7" << std::optional<qint64>(5)
                             << std::optional<qint64>(-7);
}

void TestBreakPage::timesThatAreNotNumbersAreMissing()
{
    QFETCH(QString, address);
    QFETCH(std::optional<qint64>, startTime);
    QFETCH(std::optional<qint64>, endTime);
    const BreakPage page = BreakPage::fromAddress(address);
    QCOMPARE(page.startTime, startTime);
    QCOMPARE(page.endTime, endTime);
}

QTEST_GUILESS_MAIN(TestBreakPage)
#include "tst_breakpage.moc"
