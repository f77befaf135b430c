// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BreakDefinition.h"

#include <QString>

// Every character outside A-Z a-z 0-9 - _ . ! ~ * ' ( ) as UTF-8 bytes in %XX form.
QString encodeUriComponent(const QString& text);

// The page a break window opens: the one hand-over format between the scheduler and a break window.
QString breakPageAddress(const BreakDefinition& breakDefinition, qint64 startedAt, qint64 endsAt);
