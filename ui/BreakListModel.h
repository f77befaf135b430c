// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BreakStore.h"
#include "scheduler/StatusStore.h"

#include <QAbstractListModel>
#include <QPointer>

// The break list as rows keyed by break id, one role per field of the record. A new list is applied as
// the fewest row changes that turn the shown list into it, so a view keeps the delegates of unchanged
// records, with their focus and running animations. Every view that shows breaks reads them here.
class BreakListModel : public QAbstractListModel
{
    Q_OBJECT
    // The holder whose list the rows follow; none shows no rows.
    Q_PROPERTY(BreakStore* breakStore READ breakStore WRITE setBreakStore NOTIFY breakStoreChanged)
    // Or the live status whose next break is the one row, while there is one. The next break is the
    // program's one, kept current by the scheduler, where a window's own list is read once.
    Q_PROPERTY(StatusStore* nextBreakOf READ nextBreakOf WRITE setNextBreakOf NOTIFY nextBreakOfChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        IconRole,
        EnabledRole,
        IntervalMinutesRole,
        DurationSecondsRole,
        // Undefined while the record has none.
        SkipAfterSecondsRole,
        SoundEnabledRole,
        ActiveDaysRole,
        StartTimeRole,
        EndTimeRole,
    };
    Q_ENUM(Role)

    explicit BreakListModel(QObject* parent = nullptr);

    BreakStore* breakStore() const { return m_store; }
    void setBreakStore(BreakStore* store);
    StatusStore* nextBreakOf() const { return m_status; }
    void setNextBreakOf(StatusStore* status);

    const BreakList& breaks() const { return m_breaks; }
    // Removes, moves, inserts, then signals the changed roles of each row that changed. Ids given twice
    // cannot key rows: such a list resets the model.
    void setBreaks(const BreakList& breaks);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void breakStoreChanged();
    void nextBreakOfChanged();

private:
    void showNextBreak();
    void removeMissing(const BreakList& breaks);
    void moveIntoOrder(const BreakList& breaks);
    void insertAdded(const BreakList& breaks);
    void updateChanged(const BreakList& breaks);
    int rowOf(const QString& id) const;

    QPointer<BreakStore> m_store;
    QPointer<StatusStore> m_status;
    BreakList m_breaks;
};
