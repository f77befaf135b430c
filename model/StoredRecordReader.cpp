// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/StoredRecordReader.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

// Takes a JSON number without a fraction, both bounds included: 3.0 gives 3, while 3.5 and the
// text "3" give nothing.
std::optional<int> wholeNumber(const QJsonValue& value, int minimum, int maximum = std::numeric_limits<int>::max())
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range has to be checked before the cast, since converting a double that int cannot hold
    // is undefined.
    if (number != std::floor(number) || number < minimum || number > maximum)
        return std::nullopt;
    return static_cast<int>(number);
}

} // namespace

// The shared path of the readers that expect their field to be there. `convert` must assign its
// target only when it accepts the value and returns true; that is what leaves the default in place
// otherwise.
template <typename Convert>
bool StoredRecordReader::readWith(const QString& name, Convert convert)
{
    // Noted before the lookup, so a missing or invalid field also counts as read and stays out of
    // unreadFields.
    m_read.append(name);
    const auto it = m_object.constFind(name);
    if (it == m_object.constEnd()) {
        m_missing.append(name);
        return false;
    }
    if (convert(it.value()))
        return true;
    m_invalid.append(name);
    return false;
}

void StoredRecordReader::read(const QString& name, bool& target)
{
    readWith(name, [&](const QJsonValue& value) {
        if (!value.isBool())
            return false;
        target = value.toBool();
        return true;
    });
}

bool StoredRecordReader::read(const QString& name, QString& target)
{
    return readWith(name, [&](const QJsonValue& value) {
        if (!value.isString())
            return false;
        target = value.toString();
        return true;
    });
}

void StoredRecordReader::read(const QString& name, int& target, int minimum, int maximum)
{
    readWith(name, [&](const QJsonValue& value) {
        const auto number = wholeNumber(value, minimum, maximum);
        if (number)
            target = *number;
        return number.has_value();
    });
}

void StoredRecordReader::readOptional(const QString& name, std::optional<int>& target, int minimum)
{
    // Does not use readWith, which would list an absent field as missing.
    m_read.append(name);
    const QJsonValue value = m_object.value(name);
    if (value.isUndefined() || value.isNull()) {
        // Absence clears the target, even one that came in with a default; only an invalid value
        // leaves it alone.
        target.reset();
        return;
    }
    if (const auto number = wholeNumber(value, minimum))
        target = *number;
    else
        m_invalid.append(name);
}

void StoredRecordReader::readOptional(const QString& name, std::optional<QString>& target)
{
    m_read.append(name);
    const QJsonValue value = m_object.value(name);
    if (value.isUndefined() || value.isNull())
        target.reset();
    else if (value.isString())
        target = value.toString();
    else
        m_invalid.append(name);
}

void StoredRecordReader::readTimeOfDay(const QString& name, QString& target)
{
    readWith(name, [&](const QJsonValue& value) {
        // toString gives an empty text for a value that is no string, and the pattern rejects
        // that, so no type check is needed.
        if (!isTimeOfDay(value.toString()))
            return false;
        target = value.toString();
        return true;
    });
}

void StoredRecordReader::readWeekdays(const QString& name, QList<int>& target)
{
    readWith(name, [&](const QJsonValue& value) {
        if (!value.isArray())
            return false;
        // Collected apart from the target, so [1, 2, 7] is refused whole at the 7 and leaves no
        // half-read list. An empty array is valid, and order and duplicates are kept.
        QList<int> days;
        for (const QJsonValue& day : value.toArray()) {
            const auto number = wholeNumber(day, 0, 6);
            if (!number)
                return false;
            days.append(*number);
        }
        target = days;
        return true;
    });
}

QJsonValue StoredRecordReader::readValue(const QString& name)
{
    // Marks the field as read but lists it neither as missing nor as invalid; judging the value is
    // left to the caller.
    m_read.append(name);
    return m_object.value(name);
}

QJsonObject StoredRecordReader::unreadFields() const
{
    // Removes names from a copy, so the record itself stays readable; removing a name it never had
    // does nothing.
    QJsonObject rest = m_object;
    for (const QString& name : m_read)
        rest.remove(name);
    return rest;
}

bool StoredRecordReader::isTimeOfDay(const QString& text)
{
    // Static, so the pattern is built once, on first use. It takes 09:30 and 23:59 but not 9:30 or
    // 24:00.
    static const QRegularExpression pattern(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return pattern.match(text).hasMatch();
}
