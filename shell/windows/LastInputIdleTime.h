// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/IdleTimeSource.h"

// Windows keeps the tick of the last input of the whole session, answered at once.
class LastInputIdleTime final : public IdleTimeSource
{
public:
    void queryIdleMs(Answer onAnswer) override;
};
