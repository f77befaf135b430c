// SPDX-License-Identifier: GPL-3.0-or-later
#include "Variant.h"

namespace {
// Builds the list of variants the measurer runs and puts their timing into words. momentsOf()
// picks one of two fixed sets of times by pace, and all() spreads that set over the variants.
// Several variants start as a copy of an earlier one, so a change to "shown" also reaches those
// copied from it. warmUp() derives a bare start from a variant, and moments() reads the finished
// fields back as text.
constexpr qint64 second = 1000;

struct Moments
{
    qint64 memoryAt;
    Variant::Span activity;
    qint64 afterUseBreakDue;
    qint64 afterUseMemoryAt;
    Variant::Span afterUseActivity;
    qint64 firstBreakDue;
    qint64 memoryAfterFirstBreak;
    qint64 warmUp;
};

// The quick pace shortens the quiet stretches. Its warm break still comes once the main window is up, and its cold
// one to a program started to the tray that has shown nothing yet.
const Moments& momentsOf(Variant::Pace pace)
{
    // The times depend on each other. In after-use the break falls due at 10 s and lasts 6 s, so
    // it ends at about 16 s, well before the activity span opens at 60 s, or at 25 s in the quick
    // set.
    static const Moments full{.memoryAt = 100 * second,
                              .activity = {10 * second, 110 * second},
                              .afterUseBreakDue = 10 * second,
                              .afterUseMemoryAt = 100 * second,
                              .afterUseActivity = {60 * second, 120 * second},
                              .firstBreakDue = 150 * second,
                              .memoryAfterFirstBreak = 60 * second,
                              .warmUp = 10 * second};
    static const Moments quick{.memoryAt = 20 * second,
                               .activity = {5 * second, 25 * second},
                               .afterUseBreakDue = 10 * second,
                               .afterUseMemoryAt = 30 * second,
                               .afterUseActivity = {25 * second, 40 * second},
                               .firstBreakDue = 30 * second,
                               .memoryAfterFirstBreak = 15 * second,
                               .warmUp = 5 * second};
    return pace == Variant::Pace::Full ? full : quick;
}

QString seconds(qint64 ms)
{
    // Divides as double, so 1500 ms gives "1.5" and 10000 ms gives "10".
    return QString::number(double(ms) / second);
}

} // namespace

QList<Variant> Variant::all(Pace pace)
{
    const Moments& at = momentsOf(pace);
    Variant shown;
    shown.name = QStringLiteral("shown");
    shown.windowAtStart = true;
    shown.memoryAtMs = at.memoryAt;
    shown.activity = at.activity;

    Variant minimized = shown;
    minimized.name = QStringLiteral("minimized");
    minimized.startMinimized = true;
    minimized.windowAtStart = false;

    // Keeps windowAtStart from "shown": there must be a main window to close after the break.
    Variant afterUse = shown;
    afterUse.name = QStringLiteral("after-use");
    afterUse.breakDueMs = at.afterUseBreakDue;
    afterUse.closeMainWindowAfterBreak = true;
    afterUse.memoryAtMs = at.afterUseMemoryAt;
    afterUse.activity = at.afterUseActivity;
    afterUse.reopenMainWindowAtEnd = true;

    // Built from the defaults, not from "shown", so activity stays unset and no CPU span is
    // described. Its memory time counts from the end of the break, not from exec.
    Variant firstBreak;
    firstBreak.name = QStringLiteral("first-break");
    firstBreak.startMinimized = true;
    firstBreak.breakDueMs = at.firstBreakDue;
    firstBreak.memoryAtMs = at.memoryAfterFirstBreak;
    firstBreak.memoryAfterBreakEnd = true;

    // Whether they show a window at start is theirs to decide: the first one they show, if any, is taken.
    Variant workrave = shown;
    workrave.name = QStringLiteral("workrave");
    workrave.program = Program::Peer;
    workrave.executable = QStringLiteral("workrave");
    workrave.windowAtStart = false;
    // Inherits Peer and the unset windowAtStart from the copy; only the name and the executable
    // differ.
    Variant safeEyes = workrave;
    safeEyes.name = QStringLiteral("safeeyes");
    safeEyes.executable = QStringLiteral("safeeyes");

    // Needs no times, as the soak test sets its own hours.
    Variant soak;
    soak.name = QStringLiteral("soak");
    soak.program = Program::Soak;

    return {shown, minimized, afterUse, firstBreak, workrave, safeEyes, soak};
}

Variant Variant::warmUp(Pace pace) const
{
    // Only the program and its executable carry over; break, activity span and minimized start
    // keep their defaults, so the warm-up is a plain start with one early memory reading.
    Variant start;
    start.name = name + QStringLiteral(" (warm-up)");
    start.program = program;
    start.executable = executable;
    start.memoryAtMs = momentsOf(pace).warmUp;
    return start;
}

QString Variant::moments() const
{
    if (program == Program::Soak)
        return QStringLiteral("USS after simulated hour 1 and at the end of the day, as the soak test prints them");
    // For after-use at full pace the parts join to "a 6 s break due 10 s after exec; then the main
    // window closed to the tray; memory 100 s after exec; CPU and switches 60-120 s; ...".
    QStringList parts;
    if (breakDueMs) {
        parts << QStringLiteral("a %1 s break due %2 s after exec").arg(breakSeconds).arg(seconds(*breakDueMs));
        if (closeMainWindowAfterBreak)
            parts << QStringLiteral("then the main window closed to the tray");
    }
    parts << QStringLiteral("memory %1 s after %2")
                 .arg(seconds(memoryAtMs),
                      memoryAfterBreakEnd ? QStringLiteral("the break ended") : QStringLiteral("exec"));
    if (activity)
        parts << QStringLiteral("CPU and switches %1-%2 s").arg(seconds(activity->fromMs), seconds(activity->toMs));
    if (reopenMainWindowAtEnd)
        parts << QStringLiteral("then a second start of the program, which hands over and ends, brings the main "
                                "window back");
    return parts.join(QStringLiteral("; "));
}
