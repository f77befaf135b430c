// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryLog.h"

Q_LOGGING_CATEGORY(lcHistory, "restova.history")
