// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryEvent.h"

// Where what happens to breaks is written down. Recording never waits for the disk, and never fails loudly:
// the breaks do not depend on their history.
class HistoryRecorder
{
public:
    virtual ~HistoryRecorder() = default;
    virtual void record(const HistoryEvent& event) = 0;
};
