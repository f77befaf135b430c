// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/AppSettings.h"
#include "model/BreakDefinition.h"

#include <QString>
#include <QStringList>

// The store file as another reader finds it: one JSON object whose records the program's own readers take back
// whole, holding what the program holds in memory, and a schedule state that names only known breaks.
namespace StoreFileCheck {

// Everything wrong with the file at `path` as it is now, whatever the program is writing; empty when nothing is.
QStringList problemsOf(const QString& path);
// The same, and where the file differs from the records the program holds, once they are written.
QStringList problemsOf(const QString& path, const AppSettings& settings, const BreakList& breaks);

} // namespace StoreFileCheck
