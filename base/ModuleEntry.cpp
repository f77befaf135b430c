// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ModuleEntry.h"

#include <QDir>
#include <QLibrary>

// Tries the folders in order and stops at the first entry that resolves. A library that loads but
// lacks the entry counts as a failure too, and `error` is left untouched on success.
QFunctionPointer resolveModuleEntry(const QStringList& folders, const QString& baseName, const char* entryName,
                                    QString* error)
{
    QStringList failures;
    for (const QString& folder : folders) {
        QLibrary library(QDir(folder).filePath(baseName));
        if (const QFunctionPointer entry = library.resolve(entryName))
            return entry;
        failures.append(library.errorString());
    }
    *error = failures.join(QStringLiteral("; "));
    return nullptr;
}
