// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"
#include "model/SettingsStore.h"
#include "ui/main/HistoryExport.h"
#include "ui/main/StatisticsModel.h"

#include <QDateTime>
#include <QFile>
#include <QQmlExtensionPlugin>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)

using Kind = HistoryEvent::Kind;
using Outcome = HistoryEvent::Outcome;

// The statistics page in the main window, on a history kept in a temporary file: its figures, its charts, its
// table and its export.
class TestStatisticsPage : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase() once before everything else, and init() and cleanup() around
    // each test, for each data row anew.
    void initTestCase();
    void init();
    void cleanup();

    void theSidebarButtonOpensThePage();
    void anEmptyHistoryReadsAsTheFirstDay();
    void theSeededDaysFillTheCardsChartsAndTable();
    void aNewBreakShowsWhileThePageIsOpen();
    void theExportWritesWhereTheDesktopsChooserSays();
    void aCancelledChoiceExportsNothing();
    void aFileThatCannotBeWrittenSaysSo();
    void withoutAChooserTheExportAsksInItsOwnDialog_data();
    void withoutAChooserTheExportAsksInItsOwnDialog();

private:
    // The main window on the statistics page, its days counted in Berlin.
    void openPage();
    // Null when the window has no item of that name, which some tests use to show that something
    // is absent.
    QQuickItem* item(const QString& name) const;
    QString text(const QString& name) const;
    QString cardValue(const QString& card) const;
    // Qt's own file dialog, once the page has made it.
    QObject* fileDialog() const;
    void click(const QString& name);
    // daysAgo counts back from the fake clock's day in Berlin, and berlinTime is the wall clock
    // there. Kinds other than Break are recorded in these tests without an outcome or seconds.
    void record(Kind kind, std::optional<Outcome> outcome, int daysAgo, QTime berlinTime, bool quick = false,
                std::optional<qint64> secondsShown = std::nullopt);

    // Where Qt's own dialog suggests the file: a home of the test's own.
    QTemporaryDir m_home;
    // Made in init() and dropped in cleanup(), so no history or setting held by it passes from one
    // test to the next.
    std::unique_ptr<ViewHarness> m_harness;
    InterfaceWindow* m_window = nullptr;
};

namespace {

// Qt 6.4's own FileDialog (the Basic style's tinted icons in it) keeps pixmaps and textures it never frees; what is
// made while it is open is Qt's to answer for, not the program's, and the leak check passes over it alone.
class QtDialogLeaksPassedOver
{
public:
#if defined(__SANITIZE_ADDRESS__)
    // Allocations made by this thread until the matching enable are not reported as leaks, so the
    // object's scope should stay as small as the dialog allows.
    QtDialogLeaksPassedOver() { __lsan_disable(); }
    ~QtDialogLeaksPassedOver() { __lsan_enable(); }
#else
    // Has to be spelled out: declaring the copy constructor below, even as deleted, takes the
    // implicit default constructor away.
    QtDialogLeaksPassedOver() = default;
#endif
    // A copy would call enable a second time for a single disable and upset the pairing.
    QtDialogLeaksPassedOver(const QtDialogLeaksPassedOver&) = delete;
    QtDialogLeaksPassedOver& operator=(const QtDialogLeaksPassedOver&) = delete;
};

// Used both to place the events and to count them. With two different zones an event near
// midnight, such as yesterday's at 23:30, could land on another day.
const QTimeZone berlin("Europe/Berlin");

} // namespace

void TestStatisticsPage::initTestCase()
{
    // When this fails QtTest runs none of the tests, so no export goes to a home that does not
    // exist.
    QVERIFY(m_home.isValid());
    // Set before the first harness exists, so whatever looks up the home directory later finds the
    // temporary one. The dialog test expects its file there.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // This variable takes precedence over .config in HOME, so a value inherited from the
    // environment would lead out of the temporary home.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
}

void TestStatisticsPage::init()
{
    m_harness = std::make_unique<ViewHarness>();
}

void TestStatisticsPage::cleanup()
{
    // The window came from the harness about to go, so the plain pointer is cleared along with it.
    m_window = nullptr;
    m_harness.reset();
}

void TestStatisticsPage::openPage()
{
    m_window = m_harness->openMain();
    // Clicks are sent to a point in the window, so a button outside this area would not be hit.
    m_window->resize(950, 1400);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    click(QStringLiteral("statisticsButton"));
    // The page is loaded after the click, and its items can be looked up only once it is there.
    // The card's appearance also means that the loader below has its item.
    QTRY_VERIFY(item(QStringLiteral("takenCard")));
    const QObject* page = item(QStringLiteral("pageLoader"))->property("item").value<QObject*>();
    auto* model = page->findChild<StatisticsModel*>();
    auto* exporter = page->findChild<HistoryExport*>();
    QVERIFY(model && exporter);
    // The exporter has its own zone, apart from the model's, so both are set.
    exporter->setTimeZone(berlin);
    // Asked again, in Berlin, once the first answer is in: the next one is Berlin's.
    QTRY_VERIFY(model->isLoaded());
    // The spy is connected before the zone changes. wait() returns true only for a signal that
    // arrives while it waits, so this relies on the model answering later, from the event loop.
    QSignalSpy answered(model, &StatisticsModel::summaryChanged);
    model->setTimeZone(berlin);
    QVERIFY(answered.wait());
}

QQuickItem* TestStatisticsPage::item(const QString& name) const
{
    return ViewHarness::find(m_window->contentItem(), name);
}

QString TestStatisticsPage::text(const QString& name) const
{
    // A missing item gives a text that names it, so a failed comparison says what was not found
    // instead of showing an empty string.
    const QQuickItem* found = item(name);
    return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

QString TestStatisticsPage::cardValue(const QString& card) const
{
    // Searches inside the card, since each card calls its figure "value".
    const QQuickItem* value = ViewHarness::find(item(card), QStringLiteral("value"));
    return value ? value->property("text").toString() : QStringLiteral("<no value in %1>").arg(card);
}

QObject* TestStatisticsPage::fileDialog() const
{
    const QObject* page = item(QStringLiteral("pageLoader"))->property("item").value<QObject*>();
    // Goes through all descendants of the page and matches by class name, which spares the test
    // Qt's private header. The result is null until the dialog is made, so callers poll.
    for (QObject* child : page->findChildren<QObject*>()) {
        if (child->inherits("QQuickFileDialog"))
            return child;
    }
    return nullptr;
}

void TestStatisticsPage::click(const QString& name)
{
    QQuickItem* target = item(name);
    QVERIFY2(target, qPrintable(name));
    // Layouts settle before a frame is drawn; a click goes where the user would see the item.
    QTest::qWait(20);
    // The item's centre is translated from its own coordinates to the window's, which mouseClick()
    // expects.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestStatisticsPage::record(Kind kind, std::optional<Outcome> outcome, int daysAgo, QTime berlinTime, bool quick,
                                std::optional<qint64> secondsShown)
{
    // The day is taken in Berlin, not in UTC or the machine's zone. The fake clock's 10:00 UTC on
    // 2 March is 11:00 there, and the events seeded for today all lie before that.
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_harness->clock.nowMs(), berlin).date();
    HistoryEvent event;
    event.kind = kind;
    event.outcome = outcome;
    event.quick = quick;
    // Each quick break gets an id of its own from its time: 10:00 gives quick-break-36000000. The
    // table still has to gather them in one row.
    event.scheduleId =
        quick ? QStringLiteral("quick-break-%1").arg(berlinTime.msecsSinceStartOfDay()) : QStringLiteral("eye-rest");
    event.scheduleName = quick ? QStringLiteral("Quick Break") : QStringLiteral("Eye Rest");
    // Counts back by calendar date and then applies the time. One day ago at 23:30 is 1 March
    // 23:30 in Berlin, or 22:30 UTC.
    event.startedAt = QDateTime(today.addDays(-daysAgo), berlinTime, berlin).toMSecsSinceEpoch();
    event.secondsShown = secondsShown;
    m_harness->history.record(event);
}

void TestStatisticsPage::theSidebarButtonOpensThePage()
{
    // Does not use openPage(), because the state before the click is checked as well.
    m_window = m_harness->openMain();
    m_window->resize(950, 700);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY(item(QStringLiteral("breakCard0")));
    // The variant marks the current view: Ghost for the others, Secondary for the one shown.
    QVERIFY(ViewHarness::hasVariant(item(QStringLiteral("statisticsButton")), QStringLiteral("Ghost")));

    click(QStringLiteral("statisticsButton"));

    // Compared at once, since the click changes the setting directly; only the page itself is
    // waited for.
    QCOMPARE(m_harness->services->settings().currentView(), QStringLiteral("statistics"));
    QTRY_VERIFY(item(QStringLiteral("statisticsHeader")));
    // The dashboard's card has to be gone from the window, not merely hidden, for the lookup to
    // give null.
    QVERIFY(!item(QStringLiteral("breakCard0")));
    QVERIFY(ViewHarness::hasVariant(item(QStringLiteral("statisticsButton")), QStringLiteral("Secondary")));
    QVERIFY(ViewHarness::hasVariant(item(QStringLiteral("dashboardButton")), QStringLiteral("Ghost")));
}

void TestStatisticsPage::anEmptyHistoryReadsAsTheFirstDay()
{
    openPage();

    QCOMPARE(text(QStringLiteral("todayNote")),
             QStringLiteral("No breaks yet today. Your first break will show up here."));
    QCOMPARE(cardValue(QStringLiteral("takenCard")), QStringLiteral("0"));
    QCOMPARE(cardValue(QStringLiteral("skippedCard")), QStringLiteral("0"));
    QCOMPARE(cardValue(QStringLiteral("postponedCard")), QStringLiteral("0"));
    QCOMPARE(cardValue(QStringLiteral("minutesCard")), QStringLiteral("0"));
    // With no break due there is nothing to take a share of, so a dash stands in place of a
    // percentage.
    QCOMPARE(cardValue(QStringLiteral("dueShareCard")), QStringLiteral("\u2014"));
    QCOMPARE(cardValue(QStringLiteral("streakCard")), QStringLiteral("0 days"));
    for (const QString& chart : {QStringLiteral("weekChart"), QStringLiteral("monthChart")}) {
        QQuickItem* note = ViewHarness::find(item(chart), QStringLiteral("emptyNote"));
        QVERIFY2(note && note->isVisible(), qPrintable(chart));
    }
    // The note and the table are both in the page all the time, and only their visibility changes.
    QVERIFY(item(QStringLiteral("schedulesEmpty"))->isVisible());
    QVERIFY(!item(QStringLiteral("scheduleTable"))->isVisible());
}

void TestStatisticsPage::theSeededDaysFillTheCardsChartsAndTable()
{
    // Today: two scheduled breaks, a natural one and a quick one taken, a quick one skipped, one put off.
    record(Kind::Break, Outcome::Completed, 0, QTime(8, 0), false, 300);
    record(Kind::Break, Outcome::Completed, 0, QTime(9, 0), false, 240);
    record(Kind::NaturalBreak, std::nullopt, 0, QTime(9, 30));
    record(Kind::Break, Outcome::Completed, 0, QTime(10, 0), true, 120);
    record(Kind::Break, Outcome::Skipped, 0, QTime(10, 30), true, 15);
    record(Kind::Postponed, std::nullopt, 0, QTime(10, 45));
    // Yesterday all taken; nothing the day before; a skip the day before that ends the streak there.
    record(Kind::Break, Outcome::Completed, 1, QTime(23, 30), false, 120);
    record(Kind::Break, Outcome::Completed, 3, QTime(14, 0), false, 120);
    record(Kind::Break, Outcome::Skipped, 3, QTime(15, 0), false, 42);
    record(Kind::Break, Outcome::Completed, 20, QTime(14, 0), false, 120);
    // Comes before openPage(), whose figures have to cover all ten events recorded above.
    m_harness->history.flush();

    openPage();

    QCOMPARE(text(QStringLiteral("todayNote")), QStringLiteral("Your breaks since midnight."));
    // Two scheduled breaks, the natural one and the completed quick one.
    QCOMPARE(cardValue(QStringLiteral("takenCard")), QStringLiteral("4"));
    QCOMPARE(cardValue(QStringLiteral("skippedCard")), QStringLiteral("1"));
    QCOMPARE(cardValue(QStringLiteral("postponedCard")), QStringLiteral("1"));
    // 675 seconds.
    QCOMPARE(cardValue(QStringLiteral("minutesCard")), QStringLiteral("11"));
    // Only scheduled breaks count as due, and both were taken. Had the skipped quick break
    // counted, the share would be below 100%.
    QCOMPARE(cardValue(QStringLiteral("dueShareCard")), QStringLiteral("100%"));
    // Today and yesterday count. Today's skipped quick break does not end the streak, and the
    // empty day before yesterday adds nothing to it.
    QCOMPARE(cardValue(QStringLiteral("streakCard")), QStringLiteral("2 days"));

    // Each bar stacks the day's skips on its breaks taken; a day without either has none.
    const auto bar = [this](const QString& name) {
        QQuickItem* found = item(name);
        const auto segment = [found](const char* part) {
            QQuickItem* drawn = ViewHarness::find(found, QLatin1String(part));
            return drawn && drawn->isVisible() ? drawn->height() : 0.0;
        };
        return std::tuple(found ? found->property("taken").toInt() : -1,
                          found ? found->property("skipped").toInt() : -1, segment("takenSegment"),
                          segment("skippedSegment"));
    };
    // The bars run from the oldest day to today, so in a week of seven today is number 6.
    const auto [todayTaken, todaySkipped, todayTakenHeight, todaySkippedHeight] = bar(QStringLiteral("weekBar6"));
    QCOMPARE(todayTaken, 4);
    QCOMPARE(todaySkipped, 1);
    // Four breaks against one skip should be about four times as high; asking for more than three
    // leaves room for the drawing.
    QVERIFY(todayTakenHeight > 3 * todaySkippedHeight);
    QVERIFY(todaySkippedHeight > 0);
    // One break is a quarter of today's four, which shows that the days share one scale.
    QCOMPARE(bar(QStringLiteral("weekBar5")), std::tuple(1, 0, todayTakenHeight / 4, 0.0));
    QCOMPARE(bar(QStringLiteral("weekBar4")), std::tuple(0, 0, 0.0, 0.0));
    QCOMPARE(std::get<0>(bar(QStringLiteral("weekBar3"))), 1);
    QCOMPARE(std::get<1>(bar(QStringLiteral("weekBar3"))), 1);
    QVERIFY(!item(QStringLiteral("weekBar7")));
    // Today is bar 29 of the month, so the break of 20 days ago stands at 29 - 20 = 9.
    QCOMPARE(std::get<0>(bar(QStringLiteral("monthBar9"))), 1);
    QCOMPARE(std::get<0>(bar(QStringLiteral("monthBar29"))), 4);
    QVERIFY(!ViewHarness::find(item(QStringLiteral("weekChart")), QStringLiteral("emptyNote"))->isVisible());

    QVERIFY(item(QStringLiteral("scheduleTable"))->isVisible());
    const auto cells = [this](const QString& row) {
        QStringList shown;
        for (const char* cell : {"scheduleName", "scheduleTaken", "scheduleSkipped", "scheduleAverage"}) {
            const QQuickItem* found = ViewHarness::find(item(row), QLatin1String(cell));
            shown.append(found ? found->property("text").toString() : QString());
        }
        return shown;
    };
    // Six taken: three today with the natural one, then one each 1, 3 and 20 days ago. The average
    // is over skipped breaks alone, here the single skip after 42 seconds. The outer parentheses
    // keep the macro from splitting the list at its commas.
    QCOMPARE(cells(QStringLiteral("scheduleRow0")), (QStringList{"Eye Rest", "6", "1", "0:42"}));
    // The two quick breaks have different ids but share this row.
    QCOMPARE(cells(QStringLiteral("scheduleRow1")), (QStringList{"Quick breaks", "1", "1", "0:15"}));
    QVERIFY(!item(QStringLiteral("scheduleRow2")));
}

void TestStatisticsPage::aNewBreakShowsWhileThePageIsOpen()
{
    openPage();
    QCOMPARE(cardValue(QStringLiteral("takenCard")), QStringLiteral("0"));

    record(Kind::Break, Outcome::Completed, 0, QTime(9, 0), false, 60);

    // Only this first figure is waited for; the ones below must have changed by the same moment.
    QTRY_COMPARE(cardValue(QStringLiteral("takenCard")), QStringLiteral("1"));
    QCOMPARE(cardValue(QStringLiteral("dueShareCard")), QStringLiteral("100%"));
    QCOMPARE(cardValue(QStringLiteral("streakCard")), QStringLiteral("1 day"));
    QCOMPARE(item(QStringLiteral("weekBar6"))->property("taken").toInt(), 1);
}

void TestStatisticsPage::theExportWritesWhereTheDesktopsChooserSays()
{
    record(Kind::Break, Outcome::Completed, 0, QTime(9, 0), false, 60);
    openPage();
    // Removed with its contents when the test returns, so the file is read back before that.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("breaks.csv"));

    click(QStringLiteral("exportButton"));

    QCOMPARE(m_harness->shell.saveFileRequests().size(), 1);
    // The fake clock stands at 2026-03-02 10:00 UTC.
    QCOMPARE(m_harness->shell.saveFileRequests().constFirst().suggestedName,
             QStringLiteral("restova-history-2026-03-02.csv"));
    // While the chooser is open the button is off, which keeps a second request from being
    // started.
    QVERIFY(!item(QStringLiteral("exportButton"))->isEnabled());
    QVERIFY(m_harness->shell.answerSaveFile({SaveFileAnswer::Outcome::Picked, path}));
    // The message shows the file's name without its folder. Waiting for it also ensures that the
    // file is written before it is opened below.
    QTRY_COMPARE(text(QStringLiteral("exportResult")), QStringLiteral("Exported to breaks.csv"));
    QVERIFY(item(QStringLiteral("exportResult"))->isVisible());
    QVERIFY(item(QStringLiteral("exportButton"))->isEnabled());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("Eye Rest"));
}

void TestStatisticsPage::aCancelledChoiceExportsNothing()
{
    openPage();

    click(QStringLiteral("exportButton"));
    QVERIFY(m_harness->shell.answerSaveFile({SaveFileAnswer::Outcome::Cancelled, {}}));

    // Checked without waiting: the cancel has to free the button straight away.
    QVERIFY(item(QStringLiteral("exportButton"))->isEnabled());
    QVERIFY(!item(QStringLiteral("exportResult"))->isVisible());
    click(QStringLiteral("exportButton"));
    // The first chooser was closed by its answer, so the one counted here belongs to the second
    // click. Cancelling must not block a later export.
    QCOMPARE(m_harness->shell.openSaveFileChoosers(), 1);
}

void TestStatisticsPage::aFileThatCannotBeWrittenSaysSo()
{
    openPage();
    QTemporaryDir folder;

    click(QStringLiteral("exportButton"));
    // The temporary folder is new and has no such subfolder, so the file cannot be created there.
    QVERIFY(m_harness->shell.answerSaveFile(
        {SaveFileAnswer::Outcome::Picked, folder.filePath(QStringLiteral("no such folder/breaks.csv"))}));

    QTRY_COMPARE(text(QStringLiteral("exportResult")), QStringLiteral("The history could not be exported."));
    QVERIFY(item(QStringLiteral("exportButton"))->isEnabled());
}

void TestStatisticsPage::withoutAChooserTheExportAsksInItsOwnDialog_data()
{
    QTest::addColumn<bool>("chooserFails");
    // The page's own dialog is reached in two ways: at once when the desktop has no chooser, or
    // after a chooser was asked and reported failure.
    QTest::newRow("no chooser on the desktop") << false;
    QTest::newRow("the desktop's chooser failed") << true;
}

void TestStatisticsPage::withoutAChooserTheExportAsksInItsOwnDialog()
{
    QFETCH(bool, chooserFails);
    record(Kind::Break, Outcome::Completed, 0, QTime(9, 0), false, 60);
    // A chooser has to be present in order to fail, so the row's flag serves as its availability
    // too.
    m_harness->shell.setFileChooserAvailable(chooserFails);
    openPage();
    // Made after the page is open, so what the window itself allocates before this stays under the
    // leak check. It lasts to the end of the test.
    const QtDialogLeaksPassedOver qtDialog;

    click(QStringLiteral("exportButton"));
    if (chooserFails)
        QVERIFY(m_harness->shell.answerSaveFile({SaveFileAnswer::Outcome::Failed, {}}));

    QObject* dialog = nullptr;
    // The dialog is made some time after the click, so the lookup repeats until it gives a
    // pointer. The inner parentheses mark the assignment as intended.
    QTRY_VERIFY((dialog = fileDialog()));
    QTRY_VERIFY(dialog->property("visible").toBool());
    const QString suggested = m_home.filePath(QStringLiteral("restova-history-2026-03-02.csv"));
    QCOMPARE(dialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(suggested));

    // The user takes the suggestion.
    QMetaObject::invokeMethod(dialog, "accept");

    QTRY_COMPARE(text(QStringLiteral("exportResult")), QStringLiteral("Exported to restova-history-2026-03-02.csv"));
    QVERIFY(QFile::exists(suggested));
    QVERIFY(item(QStringLiteral("exportButton"))->isEnabled());
}

// Unlike the settings rules, these tests open windows and need an application with a GUI.
QTEST_MAIN(TestStatisticsPage)
#include "tst_statisticspage.moc"
