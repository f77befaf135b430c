// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Figure.h"

#include <QString>

#include <optional>

// The day-long soak test of a build (ctest's label "soak") and the memory it reports in lines of the form
// "soak-memory hour=<H> uss_kib=<N> rss_kib=<N>".
class SoakRun
{
public:
    explicit SoakRun(QString buildDir);

    // False when the build has no test under the label.
    bool exists() const;
    // USS after hour 1, at the last hour reported, and the growth between; nothing when the test failed or did not
    // report both, with why in errorString().
    std::optional<RunFigures> measure();
    QString errorString() const { return m_error; }

private:
    QString m_buildDir;
    QString m_error;
};
