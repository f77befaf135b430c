// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BreakListModel.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

// Presents break records as rows and turns each new list into row changes. Lists come from the
// break store, from the status's next break or straight from a caller, and all pass through
// setBreaks(). The table of fields drives data(), roleNames() and the search for changes, so a
// field missing there is unknown to all three. Rows are matched by id, which is why repeated ids
// are looked for first.
struct Field
{
    BreakListModel::Role role;
    const char* name;
    QVariant (*value)(const BreakDefinition&);
};

// No value is an invalid QVariant rather than 0, so updateChanged() sees a change between none and
// 0.
QVariant skipLock(const BreakDefinition& record)
{
    return record.skipAfterSeconds ? QVariant(*record.skipAfterSeconds) : QVariant();
}

// A QVariantList reaches QML as an array and compares day by day, so a change in its order counts
// as a change too.
QVariant days(const BreakDefinition& record)
{
    QVariantList days;
    for (const int day : record.activeDays)
        days.append(day);
    return days;
}

using R = BreakDefinition;
// The array size has to match the entries: a spare one would hold a null function, which
// updateChanged() would call.
const std::array<Field, 12> fields{{
    {BreakListModel::IdRole, "id", [](const R& record) -> QVariant { return record.id; }},
    {BreakListModel::NameRole, "name", [](const R& record) -> QVariant { return record.name; }},
    {BreakListModel::DescriptionRole, "description", [](const R& record) -> QVariant { return record.description; }},
    {BreakListModel::IconRole, "icon", [](const R& record) -> QVariant { return record.icon; }},
    {BreakListModel::EnabledRole, "enabled", [](const R& record) -> QVariant { return record.enabled; }},
    {BreakListModel::IntervalMinutesRole, "intervalMinutes",
     [](const R& record) -> QVariant { return record.intervalMinutes; }},
    {BreakListModel::DurationSecondsRole, "durationSeconds",
     [](const R& record) -> QVariant { return record.durationSeconds; }},
    {BreakListModel::SkipAfterSecondsRole, "skipAfterSeconds", skipLock},
    {BreakListModel::SoundEnabledRole, "soundEnabled", [](const R& record) -> QVariant { return record.soundEnabled; }},
    {BreakListModel::ActiveDaysRole, "activeDays", days},
    {BreakListModel::StartTimeRole, "startTime", [](const R& record) -> QVariant { return record.startTime; }},
    {BreakListModel::EndTimeRole, "endTime", [](const R& record) -> QVariant { return record.endTime; }},
}};

QSet<QString> idsOf(const BreakList& breaks)
{
    QSet<QString> ids;
    for (const BreakDefinition& record : breaks)
        ids.insert(record.id);
    return ids;
}

bool hasRepeatedIds(const BreakList& breaks)
{
    return idsOf(breaks).size() != breaks.size();
}

// Marks one longest strictly increasing subsequence: the rows that keep their order, so that only the
// others need to move.
QList<bool> longestIncreasingRun(const QList<int>& sequence)
{
    // tails[k]: where the smallest last value of an increasing run of length k + 1 stands so far.
    QList<int> tails;
    QList<int> previous(sequence.size(), -1);
    for (int i = 0; i < sequence.size(); ++i) {
        // For 2, 0, 1 the 0 takes the place of the 2 and the 1 then extends it, so 0 and 1 are
        // marked and only the 2 has to move.
        const auto slot = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                           [&](int at, int value) { return sequence[at] < value; });
        if (slot != tails.begin())
            previous[i] = *(slot - 1);
        if (slot == tails.end())
            tails.append(i);
        else
            *slot = i;
    }
    QList<bool> inRun(sequence.size(), false);
    // Follows the links back from the end of the longest run. An empty sequence starts at -1 and
    // marks nothing.
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous[i])
        inRun[i] = true;
    return inRun;
}

} // namespace

BreakListModel::BreakListModel(QObject* parent) : QAbstractListModel(parent) {}

void BreakListModel::setBreakStore(BreakStore* store)
{
    if (store == m_store)
        return;
    // Otherwise the former store would go on replacing the rows.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &BreakStore::breaksChanged, this, &BreakListModel::setBreaks);
    // The connection only brings later changes, so the present list is taken over here.
    setBreaks(m_store ? m_store->breaks() : BreakList());
    emit breakStoreChanged();
}

void BreakListModel::setNextBreakOf(StatusStore* status)
{
    if (status == m_status)
        return;
    if (m_status)
        disconnect(m_status, nullptr, this, nullptr);
    m_status = status;
    if (m_status)
        connect(m_status, &StatusStore::nextBreakChanged, this, &BreakListModel::showNextBreak);
    showNextBreak();
    emit nextBreakOfChanged();
}

void BreakListModel::showNextBreak()
{
    // A next break with another id replaces the row, while new values under the same id only
    // signal the changed roles.
    setBreaks(m_status && m_status->nextBreak() ? BreakList{*m_status->nextBreak()} : BreakList());
}

void BreakListModel::setBreaks(const BreakList& breaks)
{
    // The shown list is checked as well, because an earlier reset may have left repeated ids in
    // it.
    if (hasRepeatedIds(breaks) || hasRepeatedIds(m_breaks)) {
        beginResetModel();
        m_breaks = breaks;
        endResetModel();
        return;
    }
    // The order matters: once the missing rows are gone, the rest can be put in their new order,
    // and only then is an added record's place in the new list also its row. After that both lists
    // have the same length, which updateChanged() needs.
    removeMissing(breaks);
    moveIntoOrder(breaks);
    insertAdded(breaks);
    updateChanged(breaks);
}

void BreakListModel::removeMissing(const BreakList& breaks)
{
    const QSet<QString> kept = idsOf(breaks);
    // From the end, so the rows still to look at keep their numbers; neighbours go in one step.
    for (int last = int(m_breaks.size()) - 1; last >= 0; --last) {
        if (kept.contains(m_breaks[last].id))
            continue;
        // With A B C D shown and A D kept, this widens from C to B and removes rows 1 to 2
        // together.
        int first = last;
        while (first > 0 && !kept.contains(m_breaks[first - 1].id))
            --first;
        beginRemoveRows(QModelIndex(), first, last);
        m_breaks.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
}

void BreakListModel::moveIntoOrder(const BreakList& breaks)
{
    // These are the rows before any move. The moves below shift them, so the loop asks rowOf()
    // afresh.
    QHash<QString, int> shownRows;
    for (int row = 0; row < m_breaks.size(); ++row)
        shownRows.insert(m_breaks[row].id, row);
    QStringList order;
    QList<int> rows;
    for (const BreakDefinition& record : breaks) {
        const auto shown = shownRows.constFind(record.id);
        // A record not shown yet is left to insertAdded().
        if (shown == shownRows.constEnd())
            continue;
        order.append(record.id);
        rows.append(*shown);
    }
    const QList<bool> staying = longestIncreasingRun(rows);
    // Each record that moves goes right after the one before it in the new order; taken in that order, the
    // records that stay and those already placed end up in sequence.
    for (int i = 0; i < order.size(); ++i) {
        if (staying[i])
            continue;
        const int from = rowOf(order[i]);
        // Counted as beginMoveRows() wants it: the row to go in front of, before anything is taken
        // out. It cannot be from + 1, which Qt refuses, as the record before would then stand in
        // the same row.
        const int to = i == 0 ? 0 : rowOf(order[i - 1]) + 1;
        if (from == to)
            continue;
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to);
        // QList::move() wants the final place, one less when moving down. Turning A B C into B C A
        // moves only A: from is 0, to is 3, and the list call is move(0, 2).
        m_breaks.move(from, from < to ? to - 1 : to);
        endMoveRows();
    }
}

void BreakListModel::insertAdded(const BreakList& breaks)
{
    const QSet<QString> shown = idsOf(m_breaks);
    for (int first = 0; first < breaks.size(); ++first) {
        if (shown.contains(breaks[first].id))
            continue;
        int last = first;
        while (last + 1 < breaks.size() && !shown.contains(breaks[last + 1].id))
            ++last;
        // All rows before first already match the new list. With A D shown and A B C D wanted, B
        // and C go in as rows 1 to 2.
        beginInsertRows(QModelIndex(), first, last);
        for (int row = first; row <= last; ++row)
            m_breaks.insert(row, breaks[row]);
        endInsertRows();
        first = last;
    }
}

void BreakListModel::updateChanged(const BreakList& breaks)
{
    for (int row = 0; row < breaks.size(); ++row) {
        QList<int> changed;
        for (const Field& field : fields) {
            if (field.value(m_breaks[row]) != field.value(breaks[row]))
                changed.append(field.role);
        }
        // Fields of another version carry no role but are kept with the record.
        m_breaks[row] = breaks[row];
        // One signal for each changed row, naming only the roles that differ; an unchanged row
        // sends none.
        if (!changed.isEmpty())
            emit dataChanged(index(row), index(row), changed);
    }
}

int BreakListModel::rowOf(const QString& id) const
{
    const auto found = std::find_if(m_breaks.begin(), m_breaks.end(),
                                    [&id](const BreakDefinition& record) { return record.id == id; });
    return found == m_breaks.end() ? -1 : int(found - m_breaks.begin());
}

int BreakListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_breaks.size());
}

QVariant BreakListModel::data(const QModelIndex& index, int role) const
{
    // Turns away an invalid index, one of another model, one out of range and one with a parent,
    // so the row below is in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const auto field = std::find_if(fields.begin(), fields.end(), [role](const Field& f) { return f.role == role; });
    return field == fields.end() ? QVariant() : field->value(m_breaks[index.row()]);
}

QHash<int, QByteArray> BreakListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (const Field& field : fields)
        names.insert(field.role, field.name);
    return names;
}
