// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopResults.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace {
// Reads a Markdown table back from between two marker lines, lays the outcomes recorded in memory
// over it and writes the file anew, keeping the text outside the markers. Scenarios add to
// m_outcomes one at a time; writeInto() parses the table into desktops, behaviours and cells,
// merges and renders it again. The table in the file is the only store between runs, so results of
// a desktop that did not run this time survive.
const QString beginMarker = QStringLiteral("<!-- desktop results: begin -->");
const QString endMarker = QStringLiteral("<!-- desktop results: end -->");
const QString behaviourHeading = QStringLiteral("Behaviour");

// "laterStartBringsTheWindowForward" as "later start brings the window forward".
QString wordsOf(const char* function)
{
    QString words = QString::fromLatin1(function);
    words.replace(QRegularExpression(QStringLiteral("([A-Z])")), QStringLiteral(" \\1"));
    return words.toLower();
}

QStringList cellsOf(const QString& row)
{
    // "| a | b |" splits into "", " a ", " b " and "", so the outer two pieces go. A line without
    // a bar gives one piece and counts as no row.
    QStringList cells = row.trimmed().split(QLatin1Char('|'));
    if (cells.size() < 2)
        return {};
    cells.removeFirst();
    cells.removeLast();
    for (QString& cell : cells)
        cell = cell.trimmed();
    return cells;
}

QString rowOf(const QStringList& cells)
{
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
}
} // namespace

void DesktopResults::recordCurrentScenario(const QString& desktop)
{
    QString behaviour = wordsOf(QTest::currentTestFunction());
    // A data-driven test gets one table row for each data tag; without the tag its outcomes would
    // overwrite each other.
    if (const char* tag = QTest::currentDataTag(); tag && *tag)
        behaviour += QStringLiteral(" (%1)").arg(QString::fromUtf8(tag));
    m_outcomes.append({desktop, behaviour, !QTest::currentTestFailed()});
}

bool DesktopResults::writeInto(const QString& markdownFile) const
{
    QFile file(markdownFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    const qsizetype begin = text.indexOf(beginMarker);
    const qsizetype end = text.indexOf(endMarker);
    // A missing end marker is -1, so this comparison catches it as well as markers in the wrong
    // order.
    if (begin < 0 || end < begin)
        return false;

    // The table as it stands: its desktops in order, and each behaviour's cells by desktop.
    QStringList desktops;
    QStringList behaviours;
    QMap<QString, QMap<QString, QString>> cells;
    const QStringList rows = text.mid(begin + beginMarker.size(), end - begin - beginMarker.size())
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& row : rows) {
        const QStringList rowCells = cellsOf(row);
        if (rowCells.isEmpty() || rowCells.first().startsWith(QLatin1Char('-')))
            continue;
        if (rowCells.first() == behaviourHeading) {
            // Must come before the behaviour rows, whose cells find their desktop by column
            // position alone.
            desktops = rowCells.mid(1);
            continue;
        }
        behaviours << rowCells.first();
        // Column 0 holds the behaviour, so column 2 belongs to desktops.at(1). Cells beyond the
        // heading's columns are dropped.
        for (qsizetype column = 1; column < rowCells.size() && column - 1 < desktops.size(); ++column)
            cells[rowCells.first()][desktops.at(column - 1)] = rowCells.at(column);
    }
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (const Outcome& outcome : m_outcomes) {
        if (!desktops.contains(outcome.desktop))
            desktops << outcome.desktop;
        if (!behaviours.contains(outcome.behaviour))
            behaviours << outcome.behaviour;
        // The last outcome for the same behaviour and desktop wins.
        cells[outcome.behaviour][outcome.desktop] =
            QStringLiteral("%1, %2").arg(outcome.passed ? QStringLiteral("pass") : QStringLiteral("FAIL"), today);
    }

    QStringList table{rowOf(QStringList{behaviourHeading} + desktops),
                      rowOf(QStringList(desktops.size() + 1, QStringLiteral("---")))};
    for (const QString& behaviour : behaviours) {
        QStringList row{behaviour};
        for (const QString& desktop : desktops)
            row << cells.value(behaviour).value(desktop, QStringLiteral("not run"));
        table << rowOf(row);
    }
    // text.mid(end) starts with the end marker itself, so both markers stay for the next run.
    const QString updated = text.left(begin + beginMarker.size()) + QLatin1Char('\n') + table.join(QLatin1Char('\n')) +
                            QLatin1Char('\n') + text.mid(end);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(updated.toUtf8()) == updated.toUtf8().size();
}
