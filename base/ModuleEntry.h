// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// The entry `entryName` of the module `baseName`, from the first of `folders` that holds one. Null, with
// every folder's failure in `error`, when none does. A module, once loaded, stays until the process ends.
QFunctionPointer resolveModuleEntry(const QStringList& folders, const QString& baseName, const char* entryName,
                                    QString* error);
