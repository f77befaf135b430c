// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

// One way of running a program for its figures: what runs, how it is set up, and when each reading is taken. Moments
// are milliseconds after the program's exec, or after its break ended where the variant says so.
struct Variant
{
    enum class Program {
        Restova,
        // Another break reminder, found on PATH by its executable's name.
        Peer,
        // The day-long soak test, run through ctest.
        Soak,
    };
    // The full windows of time, or short ones for trying the measurer out.
    enum class Pace { Full, Quick };

    struct Span
    {
        qint64 fromMs = 0;
        qint64 toMs = 0;
    };

    QString name;
    Program program = Program::Restova;
    QString executable;
    bool startMinimized = false;
    // The program shows a window of its own at start, whose arrival ends the exec-to-window figure.
    bool windowAtStart = false;
    // A break brought forward to fall due this long after exec.
    std::optional<qint64> breakDueMs;
    int breakSeconds = 6;
    // The main window is closed through the window manager once the break has ended.
    bool closeMainWindowAfterBreak = false;
    // Memory, read this long after exec, or after the break's end.
    qint64 memoryAtMs = 0;
    bool memoryAfterBreakEnd = false;
    // CPU time and voluntary context switches over this span after exec.
    std::optional<Span> activity;
    // Once read, the main window is asked for again by a second start, as from the launcher.
    bool reopenMainWindowAtEnd = false;

    // Every variant, in the order of the report.
    static QList<Variant> all(Pace pace);
    // A short start of the same program, not counted, that brings its files into the page cache.
    Variant warmUp(Pace pace) const;
    // When its figures are taken, in words.
    QString moments() const;
};
