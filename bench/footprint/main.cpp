// SPDX-License-Identifier: GPL-3.0-or-later
// Measures Restova's footprint, and its peers' where they are installed: every variant's runs on fresh desktops,
// the medians and ranges written to docs/footprint/measured.md and printed.
#include "DesktopRun.h"
#include "FootprintReport.h"
#include "PrivateLibraries.h"
#include "SoakRun.h"
#include "Variant.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <cstdio>

namespace {
// Turns the command line into a list of variants and a number of runs, then drives the measuring
// from start to report. Variants that cannot run here are set aside first, with the reason handed
// to the report. Each remaining program gets one uncounted warm-up, after which the counted runs
// go round the variants in turn. Figures and failures alike go into the one FootprintReport, which
// is printed and written at the end.
constexpr int defaultRuns = 3;

// The executable a variant starts; empty when it is not installed.
QString programOf(const Variant& variant, const QString& buildDir)
{
    // Only composes the path; whether a program is there is tested by the caller with
    // isExecutable().
    if (variant.program == Variant::Program::Restova)
        return QDir(buildDir).filePath(QStringLiteral("restova"));
    return QStandardPaths::findExecutable(variant.executable);
}

} // namespace

int main(int argc, char** argv)
{
    // Works on the raw argv, so it comes before the application object; its result is only passed
    // on to the report.
    const bool privateLibraries = PrivateLibraries::use(argv);
    QCoreApplication app(argc, argv);
    QStringList names;
    // The names are the same at either pace, so the full one serves here, before the options that
    // choose the pace are parsed.
    for (const Variant& variant : Variant::all(Variant::Pace::Full))
        names << variant.name;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures Restova's footprint, and its peers' where installed, "
                                                    "every run on a fresh desktop."));
    parser.addHelpOption();
    const QString sourceDir = QStringLiteral(FOOTPRINT_SOURCE_DIR);
    const QString defaultBuild = sourceDir + QStringLiteral("/build");
    const QString defaultOut = sourceDir + QStringLiteral("/docs/footprint");
    const QCommandLineOption buildOption(
        QStringLiteral("build"),
        QStringLiteral("The build folder whose restova and soak test are measured (%1 unless given).")
            .arg(defaultBuild),
        QStringLiteral("folder"), defaultBuild);
    const QCommandLineOption outOption(
        QStringLiteral("out"),
        QStringLiteral("Where measured.md and measured.tsv are written (%1 unless given).").arg(defaultOut),
        QStringLiteral("folder"), defaultOut);
    const QCommandLineOption quickOption(QStringLiteral("quick"),
                                         QStringLiteral("Short windows of time, for trying the measurer out."));
    parser.addOptions({buildOption, outOption, quickOption});
    parser.addPositionalArgument(QStringLiteral("runs"),
                                 QStringLiteral("Measured runs per variant, %1 unless given.").arg(defaultRuns),
                                 QStringLiteral("[RUNS]"));
    parser.addPositionalArgument(QStringLiteral("variants"),
                                 QStringLiteral("Which to run, all unless given: ") + names.join(QStringLiteral(", ")),
                                 QStringLiteral("[VARIANT...]"));
    // Ends the program itself on --help or an unknown option, so what follows sees only options
    // that parsed.
    parser.process(app);
    const Variant::Pace pace = parser.isSet(quickOption) ? Variant::Pace::Quick : Variant::Pace::Full;

    QStringList wanted = parser.positionalArguments();
    int runs = defaultRuns;
    // The first argument is a run count only if it reads as a number: "5 shown" means five runs of
    // shown, while "shown" alone keeps the default of 3. Anything else, even a number too large
    // for an int, stays in the list and is checked as a variant name.
    if (!wanted.isEmpty()) {
        bool number = false;
        const int given = wanted.first().toInt(&number);
        if (number) {
            if (given < 1) {
                qCritical("[Footprint] RUNS must be at least 1");
                return 2;
            }
            runs = given;
            wanted.removeFirst();
        }
    }
    // Checked before any program starts, so a mistyped name costs no measuring time.
    for (const QString& name : std::as_const(wanted)) {
        if (!names.contains(name)) {
            qCritical("[Footprint] No variant \"%s\"; there are: %s", qPrintable(name),
                      qPrintable(names.join(QStringLiteral(", "))));
            return 2;
        }
    }
    QList<Variant> chosen;
    // Walking all() rather than the arguments keeps the report's order and drops repeats: "soak
    // shown soak" runs shown, then soak, once each per round.
    for (const Variant& variant : Variant::all(pace))
        if (wanted.isEmpty() || wanted.contains(variant.name))
            chosen << variant;

    // Made absolute so that it means the same to a child process whatever its working directory.
    const QString buildDir = QDir(parser.value(buildOption)).absolutePath();
    FootprintReport report(chosen, {.runs = runs,
                                    .pace = pace,
                                    .command = app.arguments(),
                                    .sourceDir = sourceDir,
                                    .privateLibraries = privateLibraries});
    // The report is given every chosen variant; this list holds just those that can run.
    QList<Variant> measured;
    for (const Variant& variant : std::as_const(chosen)) {
        QString skipped;
        if (variant.program == Variant::Program::Soak && !SoakRun(buildDir).exists())
            skipped = QStringLiteral("no soak test in this build");
        else if (variant.program != Variant::Program::Soak && !QFileInfo(programOf(variant, buildDir)).isExecutable())
            skipped = variant.program == Variant::Program::Peer ? QStringLiteral("not installed, skipped")
                                                                : QStringLiteral("no restova in ") + buildDir;
        if (skipped.isEmpty()) {
            measured << variant;
        } else {
            qInfo("[Footprint] %s: %s", qPrintable(variant.name), qPrintable(skipped));
            report.skip(variant.name, skipped);
        }
    }

    // Each program's first start reads its files from disk; the runs counted should find them in memory.
    QSet<QString> warmed;
    // Keyed by the executable's path: shown, minimized, after-use and first-break all start
    // restova, so the first of them warms it up for the rest.
    for (const Variant& variant : std::as_const(measured)) {
        const QString program = programOf(variant, buildDir);
        if (variant.program == Variant::Program::Soak || warmed.contains(program))
            continue;
        warmed.insert(program);
        qInfo("[Footprint] Warming up %s", qPrintable(program));
        DesktopRun warmUp(variant.warmUp(pace), program);
        // A failed warm-up is only a warning; the counted runs still go ahead and report their own
        // errors.
        if (!warmUp.measure())
            qWarning("[Footprint] The warm-up failed: %s", qPrintable(warmUp.errorString()));
    }

    // The variants take turns, so a slow spell of the machine does not fall on one variant alone.
    for (int run = 1; run <= runs; ++run) {
        // With shown and soak chosen and two runs, the order is shown, soak, shown, soak.
        for (const Variant& variant : std::as_const(measured)) {
            qInfo("[Footprint] %s, run %d of %d", qPrintable(variant.name), run, runs);
            std::optional<RunFigures> figures;
            QString error;
            if (variant.program == Variant::Program::Soak) {
                // A new object for each run, so the error text can only come from this run.
                SoakRun soak(buildDir);
                figures = soak.measure();
                error = soak.errorString();
            } else {
                DesktopRun desktopRun(variant, programOf(variant, buildDir));
                figures = desktopRun.measure();
                error = desktopRun.errorString();
            }
            // A failed run is recorded with its reason and the loop goes on. It does not change
            // the exit code, which is 0 whenever the report could be written.
            if (figures) {
                report.add(variant.name, run, *figures);
            } else {
                qWarning("[Footprint] %s, run %d failed: %s", qPrintable(variant.name), run, qPrintable(error));
                report.addFailure(variant.name, run, error);
            }
        }
    }

    const QString out = parser.value(outOption);
    // Printed before writing, so hours of figures are not lost when the output folder cannot be
    // written.
    std::fputs(qPrintable(report.table()), stdout);
    if (!report.write(out)) {
        qCritical("[Footprint] Could not write the report into %s", qPrintable(out));
        return 1;
    }
    qInfo("[Footprint] Written: %s/measured.md and measured.tsv", qPrintable(out));
    return 0;
}
