// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopResults.h"
#include "KdeDesktop.h"
#include "RestovaProcess.h"
#include "WindowTitles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int packageTimeoutMs = 240000;

// The libraries and modules the process has mapped, as paths.
QString mappedFiles(qint64 processId)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(processId));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}
} // namespace

// What the Debian package holds starts on a desktop: a package made from this build, unpacked into a folder of its
// own, and the program started from there.
class TestDebPackage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m_results.recordCurrentScenario(KdeDesktop::name()); }
    void cleanupTestCase() { QVERIFY(m_results.writeInto(QStringLiteral(E2E_DESKTOP_RESULTS))); }

    void unpackedPackageStarts();

private:
    DesktopResults m_results;
};

void TestDebPackage::unpackedPackageStarts()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString packages = scratch.filePath(QStringLiteral("packages"));
    const QString root = scratch.filePath(QStringLiteral("root"));

    QProcess cpack;
    cpack.setProcessChannelMode(QProcess::MergedChannels);
    cpack.start(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                          QStringLiteral(E2E_CPACK_CONFIG), QStringLiteral("-B"), packages});
    QVERIFY2(cpack.waitForFinished(packageTimeoutMs) && cpack.exitCode() == 0, cpack.readAll().constData());
    const QStringList built = QDir(packages).entryList({QStringLiteral("restova_*.deb")}, QDir::Files);
    QCOMPARE(built.size(), 1);
    QVERIFY(QProcess::execute(QStringLiteral("dpkg-deb"),
                              {QStringLiteral("-x"), QDir(packages).filePath(built.first()), root}) == 0);
    const QString program = QDir(root).filePath(QStringLiteral("usr/bin/restova"));
    QVERIFY(QFile::exists(program));

    KdeDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    QProcess* restova = desktop.launch(program);
    const QList<CompositorDesktop::Window> main =
        desktop.waitForWindows(WindowTitles::main, 1, KdeDesktop::startTimeoutMs);
    QVERIFY2(main.size() == 1, qPrintable(desktop.describeWindows()));
    QCOMPARE(main.first().client.size(), QSize(950, 700));
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.trayItems().isEmpty(), 10000);
    // Its library and its interface module came from the package, not from the build.
    const QString mapped = mappedFiles(restova->processId());
    QVERIFY(mapped.contains(QDir(root).filePath(QStringLiteral("usr/lib/restova/librestova_app.so"))));
    QVERIFY(mapped.contains(QDir(root).filePath(QStringLiteral("usr/lib/restova/restova_interface.so"))));
}

QTEST_GUILESS_MAIN(TestDebPackage)
#include "tst_debpackage.moc"
