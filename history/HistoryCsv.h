// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryEvent.h"

class QIODevice;

// The events as CSV (RFC 4180: CRLF line ends, UTF-8 without a byte order mark) under a header row, one row per
// event: kind, schedule_id, schedule_name, quick, started_at, planned_end_at, ended_at, outcome, reason,
// seconds_shown, times. Moments are ISO 8601 in UTC with milliseconds; what an event does not have is empty.
// False when the device took not all of it.
bool writeHistoryCsv(QIODevice& out, const HistoryEvents& events);
