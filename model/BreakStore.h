// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BreakDefinition.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

class KeyValueStore;

// A window's copy of the break list. Every action replaces the list in memory, tells observers
// the new and the previous list, then writes the whole list.
class BreakStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The list as the views read it: the stored records, in display order.
    Q_PROPERTY(QJsonArray breaks READ breaksArray NOTIFY breaksChanged)

public:
    static constexpr auto breaksKey = "restova_breaks_v1";

    explicit BreakStore(KeyValueStore& store, QObject* parent = nullptr);

    // A copy that shares the records: a reader keeps its list whole while actions replace the store's.
    BreakList breaks() const { return m_breaks; }
    bool isLoading() const { return m_isLoading; }
    QJsonArray breaksArray() const { return breaksToJson(m_breaks); }
    // The stored record with that id, or an empty object.
    Q_INVOKABLE QJsonObject findBreak(const QString& id) const;

    // Reads the list; an absent, empty or malformed one is replaced by the defaults.
    void loadBreaks();
    void addBreak(const BreakDefinition& record);
    // A record from a view; fields it lacks take a new record's values.
    Q_INVOKABLE void addBreak(const QJsonObject& record);
    // Lays `partial` over the record with that id; an unknown id still writes the list.
    Q_INVOKABLE void updateBreak(const QString& id, const QJsonObject& partial);
    Q_INVOKABLE void deleteBreak(const QString& id);
    Q_INVOKABLE void toggleBreak(const QString& id);
    void resetToDefaults();

signals:
    void breaksChanged(const BreakList& breaks, const BreakList& previous);
    void isLoadingChanged(bool isLoading);

private:
    void replaceAndWrite(BreakList breaks);
    void setLoading(bool loading);

    KeyValueStore& m_store;
    BreakList m_breaks;
    bool m_isLoading = true;
};
