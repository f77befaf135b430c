// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

// Reads the fields of a record as it was stored, which may be hand-edited or from another
// version. A field that is present and valid is assigned; a missing or invalid one leaves the
// target as it was (its default) and is noted, so the caller can warn once per record.
class StoredRecordReader
{
public:
    explicit StoredRecordReader(const QJsonObject& object) : m_object(object) {}

    void read(const QString& name, bool& target);
    // True when the field held a text and `target` took it.
    bool read(const QString& name, QString& target);
    // Whole numbers from `minimum` to `maximum`.
    void read(const QString& name, int& target, int minimum, int maximum = std::numeric_limits<int>::max());
    // Absent or null means "not set", which is valid.
    void readOptional(const QString& name, std::optional<int>& target, int minimum);
    void readOptional(const QString& name, std::optional<QString>& target);
    // "HH:MM" on the 24-hour clock, zero-padded.
    void readTimeOfDay(const QString& name, QString& target);
    // Weekday numbers 0 (Sunday) to 6.
    void readWeekdays(const QString& name, QList<int>& target);

    // The field's stored value, undefined when absent, for a caller that reads it itself.
    QJsonValue readValue(const QString& name);
    bool contains(const QString& name) const { return m_object.contains(name); }

    QStringList missingFields() const { return m_missing; }
    QStringList invalidFields() const { return m_invalid; }
    // Fields the reader was never asked about, kept so a round trip loses nothing.
    QJsonObject unreadFields() const;

    static bool isTimeOfDay(const QString& text);

private:
    template <typename Convert>
    bool readWith(const QString& name, Convert convert);

    QJsonObject m_object;
    QStringList m_read;
    QStringList m_missing;
    QStringList m_invalid;
};
