// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Figure.h"
#include "Variant.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The figures of every run, and what is written of them: a page with the median and range of each figure per
// variant, where, when and how they were measured, and the raw figures of each run.
class FootprintReport
{
public:
    // How the measurer was run.
    struct Setup
    {
        int runs = 0;
        Variant::Pace pace = Variant::Pace::Full;
        // Word by word.
        QStringList command;
        // The checkout measured.
        QString sourceDir;
        // The measurer shared no library files with the programs it measured.
        bool privateLibraries = false;
    };

    FootprintReport(QList<Variant> variants, Setup setup);

    void add(const QString& variant, int run, const RunFigures& figures);
    void addFailure(const QString& variant, int run, const QString& why);
    // A variant not run at all, e.g. "not installed, skipped".
    void skip(const QString& variant, const QString& why);

    // The table alone, as printed.
    QString table() const;
    QString page() const;
    QString rawFigures() const;
    // Writes measured.md and measured.tsv into `folder`.
    bool write(const QString& folder) const;

private:
    struct Run
    {
        QString variant;
        int run = 0;
        RunFigures figures;
    };

    QString cell(const QString& variant, Figure figure) const;
    QString runsCell(const QString& variant) const;

    QList<Variant> m_variants;
    Setup m_setup;
    QList<Run> m_measured;
    QStringList m_failures;
    QMap<QString, QString> m_skipped;
};
