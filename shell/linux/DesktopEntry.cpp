// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/DesktopEntry.h"

#include <QStringView>

// Two layers of escaping apply to Exec: the quoting of arguments, then the escapes of every string value.
// Written the other way round, a backslash in a path would silently turn into something else.

namespace {

// The characters that take a backslash inside a quoted argument. execValue() adds it and
// execArguments() takes it away before these alone, so the two must share one set.
const QString execReserved = QStringLiteral("\"`$\\");

// Goes through the text once, so a backslash it has added is not escaped again, as chained
// replacements in the wrong order would do.
QString escapeStringValue(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The reverse of escapeStringValue(), which also reads \s as a space.
QString unescapeStringValue(QStringView value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case 's': text += QLatin1Char(' '); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case '\\': text += QLatin1Char('\\'); break;
        // Not a string escape: it belongs to the Exec quoting and stays for that layer.
        default: text += QLatin1Char('\\') + value[i];
        }
    }
    return text;
}

} // namespace

namespace DesktopEntry {

// The path /opt/a$b is first quoted as "/opt/a\$b" and then leaves as "/opt/a\\$b", because the
// string layer doubles the backslash of the quoting. A path with 50% in it gets 50%%.
QString execValue(const QString& program)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (execReserved.contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // A lone % would start a field code that the launcher replaces.
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return escapeStringValue(quoted);
}

// Splits in one pass after undoing the string escapes: the value "/opt/a\\$b" x becomes
// "/opt/a\$b" x, and then the two arguments /opt/a$b and x.
QStringList execArguments(const QString& value)
{
    const QString command = unescapeStringValue(value);
    QStringList arguments;
    QString current;
    // Kept apart from current being empty: a pair of quotes with nothing between them is an empty
    // argument, while a run of spaces is none.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        // Blanks are ordinary text in here. The closing quote ends only the quoting, not the
        // argument, so "a"b is the one argument ab.
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < command.size() && execReserved.contains(command[i + 1]))
                current += command[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                current += c;
        }
    }
    // No blank follows the last argument, so it is added here; text after a quote that was not
    // closed is kept the same way.
    if (inArgument)
        arguments << current;
    // Only doubled percent signs are undone. A field code such as %u stays in the argument as
    // written.
    for (QString& argument : arguments)
        argument.replace(QLatin1String("%%"), QLatin1String("%"));
    return arguments;
}

QHash<QString, QString> readGroup(const QByteArray& content)
{
    QHash<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray& rawLine : content.split('\n')) {
        // Trimming also takes the carriage return of files with Windows line ends.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header ends the reading, so the Name or Exec of an action group does
            // not mix with the entry's own.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The index is -1 without an equals sign and 0 without a key; both kinds of line are
        // skipped.
        if (!inGroup || equals < 1)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first of two equal keys wins. The value runs from the first equals sign, so it may
        // hold more of them, and it is trimmed before unescaping so that a \s at its edge survives
        // as a space.
        if (!keys.contains(key))
            keys.insert(key, unescapeStringValue(QStringView(line).mid(equals + 1).trimmed()));
    }
    return keys;
}

} // namespace DesktopEntry
