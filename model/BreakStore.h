// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BreakDefinition.h"

#include <QJsonObject>
#include <QObject>

class KeyValueStore;

// A window's copy of the break list. Every action replaces the list in memory, tells observers
// the new and the previous list, then writes the whole list.
class BreakStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    static constexpr auto breaksKey = "restova_breaks_v1";

    explicit BreakStore(KeyValueStore& store, QObject* parent = nullptr);

    const BreakList& breaks() const { return m_breaks; }
    bool isLoading() const { return m_isLoading; }

    // Reads the list; an absent, empty or malformed one is replaced by the defaults.
    void loadBreaks();
    void addBreak(const BreakDefinition& record);
    // Lays `partial` over the record with that id; an unknown id still writes the list.
    void updateBreak(const QString& id, const QJsonObject& partial);
    void deleteBreak(const QString& id);
    void toggleBreak(const QString& id);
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
