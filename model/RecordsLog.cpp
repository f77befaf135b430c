// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/RecordsLog.h"

// Defines the category once; other files reach it through the header's declaration.
Q_LOGGING_CATEGORY(lcRecords, "restova.records")
