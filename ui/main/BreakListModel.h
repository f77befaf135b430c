// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BreakStore.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The break list as rows keyed by break id, one role per field of the record. A new list is applied as
// the fewest row changes that turn the shown list into it, so a view keeps the delegates of unchanged
// records, with their focus and running animations.
class BreakListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The holder whose list the rows follow; none shows no rows.
    Q_PROPERTY(BreakStore* breakStore READ breakStore WRITE setBreakStore NOTIFY breakStoreChanged)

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

    const BreakList& breaks() const { return m_breaks; }
    // Removes, moves, inserts, then signals the changed roles of each row that changed. Ids given twice
    // cannot key rows: such a list resets the model.
    void setBreaks(const BreakList& breaks);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void breakStoreChanged();

private:
    void removeMissing(const BreakList& breaks);
    void moveIntoOrder(const BreakList& breaks);
    void insertAdded(const BreakList& breaks);
    void updateChanged(const BreakList& breaks);
    int rowOf(const QString& id) const;

    QPointer<BreakStore> m_store;
    BreakList m_breaks;
};
