// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Moments.h"

#include <QTest>

#include <limits>

// Arithmetic on moments holds at the ends of qint64 instead of overflowing.
class TestMoments : public QObject
{
    Q_OBJECT

private slots:
    void sumsAndDifferences_data();
    void sumsAndDifferences();
    void secondsInMs_data();
    void secondsInMs();
    void trustedWindow_data();
    void trustedWindow();
};

namespace {
constexpr qint64 top = std::numeric_limits<qint64>::max();
constexpr qint64 bottom = std::numeric_limits<qint64>::min();
} // namespace

// Each row states both results for one pair of values. Where the true result would not fit in a
// qint64, the nearest end is expected in its place.
void TestMoments::sumsAndDifferences_data()
{
    QTest::addColumn<qint64>("moment");
    QTest::addColumn<qint64>("other");
    QTest::addColumn<qint64>("later");   // moment + other
    QTest::addColumn<qint64>("between"); // moment - other

    QTest::newRow("ordinary") << qint64(1772445600000) << qint64(60'000) << qint64(1772445660000)
                              << qint64(1772445540000);
    // Adding gives one more than the top, so it is held there; subtracting stays in range and is
    // exact: top - 999 - 1000 is top - 1999.
    QTest::newRow("past the top") << top - 999 << qint64(1000) << top << top - 1999;
    QTest::newRow("the top less a negative span") << top << qint64(-1000) << top - 1000 << top;
    QTest::newRow("past the bottom") << bottom + 999 << qint64(-1000) << bottom << bottom + 1999;
    QTest::newRow("the bottom less a span") << bottom << qint64(1000) << bottom + 1000 << bottom;
    // The bottom is one further from zero than the top, so their sum is exactly -1 and needs no
    // holding. Their difference is about twice the range and ends at the top.
    QTest::newRow("from the bottom to the top") << top << bottom << qint64(-1) << top;
    QTest::newRow("from the top to the bottom") << bottom << top << qint64(-1) << bottom;
}

void TestMoments::sumsAndDifferences()
{
    QFETCH(qint64, moment);
    QFETCH(qint64, other);
    QFETCH(qint64, later);
    QFETCH(qint64, between);

    QCOMPARE(Moments::later(moment, other), later);
    // The arguments are swapped against later(): between() takes the earlier point first and gives
    // the second less the first, so it is moment - other that the column holds.
    QCOMPARE(Moments::between(other, moment), between);
}

void TestMoments::secondsInMs_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("a minute") << qint64(60) << qint64(60'000);
    QTest::newRow("negative") << qint64(-5) << qint64(-5000);
    // Dividing by 999 and multiplying by 1000 lands about a thousandth beyond the top, just enough
    // to overflow if the product were not held.
    QTest::newRow("too many") << top / 999 << top;
    QTest::newRow("too few") << bottom / 999 << bottom;
}

void TestMoments::secondsInMs()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, ms);
    QCOMPARE(Moments::secondsInMs(seconds), ms);
}

// The window includes its first millisecond, 2000-01-01, and excludes its end, 2200-01-01. The two
// rows on either side of each border pin that to the millisecond.
void TestMoments::trustedWindow_data()
{
    QTest::addColumn<double>("moment");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("2000-01-01") << 946684800000.0 << true;
    QTest::newRow("a millisecond earlier") << 946684799999.0 << false;
    QTest::newRow("the last millisecond before 2200") << 7258118399999.0 << true;
    QTest::newRow("2200-01-01") << 7258118400000.0 << false;
    // One more than the largest qint64, yet exact as a double. Neither this nor -1e300 below can
    // be converted to a qint64 with a defined result.
    QTest::newRow("2^63") << 9223372036854775808.0 << false;
    QTest::newRow("-1e300") << -1e300 << false;
}

void TestMoments::trustedWindow()
{
    QFETCH(double, moment);
    QFETCH(bool, trusted);
    QCOMPARE(Moments::isTrusted(moment), trusted);
}

QTEST_GUILESS_MAIN(TestMoments)
#include "tst_moments.moc"
