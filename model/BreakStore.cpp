// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BreakStore.h"

#include "model/RecordsLog.h"
#include "store/KeyValueStore.h"

#include <QDebug>
#include <QJsonArray>

// Holds the break list in memory and keeps the stored copy in step with it. Each action copies the
// list, changes the copy and hands it to replaceAndWrite(), which swaps it in, signals and then
// stores it. loadBreaks() fills the list at the start and falls back to the defaults when nothing
// usable is stored. Changes that come from views arrive as JSON and go through
// BreakDefinition::fromJson(), so they obey the same bounds as stored records.
BreakStore::BreakStore(KeyValueStore& store, QObject* parent) : QObject(parent), m_store(store) {}

void BreakStore::loadBreaks()
{
    // m_isLoading starts out true, so the first load signals only its end; a later one signals
    // both start and end.
    setLoading(true);
    const QJsonValue stored = m_store.readStored(QLatin1String(breaksKey));
    BreakList breaks = breaksFromJson(stored.toArray());
    if (breaks.isEmpty()) {
        // An absent list, as on a first start, gets the defaults without this warning.
        if (!stored.isUndefined() && !stored.isArray())
            qCWarning(lcRecords) << "Stored break list is not a list; restoring the default breaks";
        replaceAndWrite(defaultBreaks());
    } else {
        // A list that was read is not written back, unlike the defaults above.
        const BreakList previous = std::exchange(m_breaks, std::move(breaks));
        emit breaksChanged(m_breaks, previous);
    }
    setLoading(false);
}

void BreakStore::addBreak(const BreakDefinition& record)
{
    BreakList breaks = m_breaks;
    breaks.append(record);
    replaceAndWrite(std::move(breaks));
}

void BreakStore::addBreak(const QJsonObject& record)
{
    // The base brings a fresh id, which a text id in the given record replaces. If the given id is
    // not a text, fromJson() returns nothing and the plain base is added.
    const BreakDefinition base = BreakDefinition::newRecord();
    QJsonObject complete = base.toJson();
    for (auto field = record.begin(); field != record.end(); ++field)
        complete.insert(field.key(), field.value());
    addBreak(BreakDefinition::fromJson(complete, base).value_or(base));
}

QJsonObject BreakStore::findBreak(const QString& id) const
{
    const BreakDefinition* record = findBreakById(m_breaks, id);
    return record ? record->toJson() : QJsonObject();
}

void BreakStore::updateBreak(const QString& id, const QJsonObject& partial)
{
    BreakList breaks = m_breaks;
    for (BreakDefinition& record : breaks) {
        if (record.id != id)
            continue;
        // Merging into the full JSON keeps the fields the partial leaves out, unknown ones
        // included. The current record is also the base, so a durationSeconds of 0 is rejected and
        // the old duration stays, while a null skipAfterSeconds clears the record's own skip lock.
        QJsonObject merged = record.toJson();
        for (auto it = partial.constBegin(); it != partial.constEnd(); ++it)
            merged.insert(it.key(), it.value());
        // The record keeps its id even if the partial carries another.
        merged.insert(QStringLiteral("id"), id);
        record = BreakDefinition::fromJson(merged, record).value_or(record);
    }
    replaceAndWrite(std::move(breaks));
}

void BreakStore::deleteBreak(const QString& id)
{
    BreakList breaks = m_breaks;
    // An unknown id removes nothing, yet the list is still signalled and written.
    breaks.removeIf([&](const BreakDefinition& record) { return record.id == id; });
    replaceAndWrite(std::move(breaks));
}

void BreakStore::toggleBreak(const QString& id)
{
    BreakList breaks = m_breaks;
    for (BreakDefinition& record : breaks) {
        if (record.id == id)
            record.enabled = !record.enabled;
    }
    replaceAndWrite(std::move(breaks));
}

void BreakStore::resetToDefaults()
{
    replaceAndWrite(defaultBreaks());
}

void BreakStore::replaceAndWrite(BreakList breaks)
{
    // The list is swapped before the signal, so an observer that calls breaks() already sees the
    // new one.
    const BreakList previous = std::exchange(m_breaks, std::move(breaks));
    emit breaksChanged(m_breaks, previous);
    m_store.writeStored(QLatin1String(breaksKey), breaksToJson(m_breaks));
}

void BreakStore::setLoading(bool loading)
{
    // Signals only a real change.
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged(m_isLoading);
}
