// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopResults.h"
#include "GnomeDesktop.h"
#include "RestovaProcess.h"
#include "WindowTitles.h"

#include <QImage>
#include <QTest>

// On GNOME the "system" theme follows the desktop's own light or dark preference, read through its portal.
class TestGnomeTheme : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, a failed one too, so both rows are recorded under
    // the desktop's name.
    void cleanup() { m_results.recordCurrentScenario(GnomeDesktop::name()); }
    // Runs once, after the last row, so the file is written when all results are in; a failed
    // write fails the run.
    void cleanupTestCase() { QVERIFY(m_results.writeInto(QStringLiteral(E2E_DESKTOP_RESULTS))); }

    void systemThemeFollowsTheDesktop_data();
    void systemThemeFollowsTheDesktop();

private:
    DesktopResults m_results;
};

void TestGnomeTheme::systemThemeFollowsTheDesktop_data()
{
    QTest::addColumn<QString>("colorScheme");
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark preferred") << QStringLiteral("prefer-dark") << true;
    QTest::newRow("no preference") << QStringLiteral("default") << false;
}

void TestGnomeTheme::systemThemeFollowsTheDesktop()
{
    QFETCH(QString, colorScheme);
    QFETCH(bool, dark);
    GnomeDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    // Set before restova starts, so its first look at the preference already finds this row's
    // value.
    QVERIFY(desktop.setDesktopSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"),
                                      colorScheme));
    RestovaProcess* restova = desktop.launchRestova();

    const QList<CompositorDesktop::Window> main =
        desktop.waitForWindows(WindowTitles::main, 1, GnomeDesktop::startTimeoutMs);
    QVERIFY2(main.size() == 1, qPrintable(desktop.describeWindows()));
    // The page's background, inside the window's bottom right corner, once its first frames are drawn.
    QTest::qWait(2000);
    // The scheme is part of the name, so the second row does not overwrite the first one's
    // picture.
    const QString shot = QStringLiteral(E2E_OUTPUT_DIR "/gnome-theme-%1.png").arg(colorScheme);
    QVERIFY(desktop.screenshot(shot));
    const QImage image(shot);
    QVERIFY(!image.isNull());
    // QRect's bottom right is the last pixel inside: a 950x700 client area at (0, 0) ends at (949,
    // 699), so (941, 691) is read.
    const QColor background = image.pixelColor(main.first().client.bottomRight() - QPoint(8, 8));
    // Lightness runs from 0 to 255, and the gap between the limits makes a middling grey of 128
    // fail both rows.
    QVERIFY2(dark ? background.lightness() < 80 : background.lightness() > 170,
             qPrintable(QStringLiteral("the background is %1").arg(background.name())));
    QVERIFY(!restova->hasLogged(QStringLiteral("The desktop portal gave no colour scheme")));
}

QTEST_GUILESS_MAIN(TestGnomeTheme)
#include "tst_gnometheme.moc"
