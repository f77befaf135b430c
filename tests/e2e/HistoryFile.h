// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryEvent.h"

#include <QString>

#include <utility>

// Restova's break history as another program sees it: opened read-only, beside the running program.
class HistoryFile
{
public:
    explicit HistoryFile(QString path) : m_path(std::move(path)) {}

    // Every row, oldest first; empty when there is no file or it cannot be read.
    HistoryEvents events() const;
    // The rows of breaks that opened.
    HistoryEvents breaks() const;

private:
    QString m_path;
};
