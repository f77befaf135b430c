// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// The records' log lines, so QT_LOGGING_RULES can quiet or raise them alone.
Q_DECLARE_LOGGING_CATEGORY(lcRecords)
