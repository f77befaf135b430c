// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The table of which behaviour passes on which desktop, kept in the documentation by the suite itself: each desktop's
// scenarios note their outcome as they end, and the table between its two marker lines is written anew.
class DesktopResults
{
public:
    // Notes the outcome of the scenario that is ending, under `desktop`. Call from the test's cleanup().
    void recordCurrentScenario(const QString& desktop);
    // Puts the outcomes noted so far into the table in `markdownFile`; rows and columns of others stay.
    bool writeInto(const QString& markdownFile) const;

private:
    struct Outcome
    {
        QString desktop;
        QString behaviour;
        bool passed;
    };

    QList<Outcome> m_outcomes;
};
