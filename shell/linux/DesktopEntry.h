// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Reading and writing freedesktop.org desktop entries (.desktop files), as far as the login item needs them.
namespace DesktopEntry {

// The Exec value that runs `program` with no arguments, whatever characters its path holds.
QString execValue(const QString& program);
// The program and arguments an Exec value runs, with the quoting and escapes undone.
QStringList execArguments(const QString& value);

// The keys of the [Desktop Entry] group, values unescaped; localised keys keep their [locale] suffix.
QHash<QString, QString> readGroup(const QByteArray& content);

} // namespace DesktopEntry
