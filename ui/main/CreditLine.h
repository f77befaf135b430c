// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// The settings page's credit line, with the year of `nowMs` on the local clock.
QString creditLine(qint64 nowMs);
