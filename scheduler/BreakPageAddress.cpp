// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/BreakPageAddress.h"

#include <QByteArray>

// Builds the query that hands a break to its page, encoding the name and description so that an &
// in them cannot split a parameter.
QString encodeUriComponent(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!~*'()"));
}

QString breakPageAddress(const BreakDefinition& breakDefinition, qint64 startedAt, qint64 endsAt)
{
    const QString skip =
        breakDefinition.skipAfterSeconds ? QString::number(*breakDefinition.skipAfterSeconds) : QString();
    // One arg call fills all seven places in a single pass, so the %20 of an encoded space is not
    // taken for a placeholder.
    return QStringLiteral("/?window=break&id=%1&endTime=%2&startTime=%3&name=%4&desc=%5&icon=%6&skip=%7")
        .arg(breakDefinition.id, QString::number(endsAt), QString::number(startedAt),
             encodeUriComponent(breakDefinition.name), encodeUriComponent(breakDefinition.description),
             breakDefinition.icon, skip);
}
