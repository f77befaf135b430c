// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryRecorder.h"

// Keeps what the scheduler records, in order, for a test to read.
class FakeHistoryRecorder final : public HistoryRecorder
{
public:
    void record(const HistoryEvent& event) override { events.append(event); }

    HistoryEvents ofKind(HistoryEvent::Kind kind) const
    {
        HistoryEvents found;
        for (const HistoryEvent& event : events)
            if (event.kind == kind)
                found.append(event);
        return found;
    }

    HistoryEvents events;
};
