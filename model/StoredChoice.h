// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// How one value of a choice is spelt in the store file.
template <typename Enum> struct ChoiceName
{
    Enum value;
    QLatin1String name;
};

// Each choice's enum has, in its own namespace, `choiceNames(Value)` listing its known values' spellings.
template <typename Enum> std::optional<Enum> choiceFromName(const QString& name)
{
    for (const ChoiceName<Enum>& entry : choiceNames(Enum{})) {
        if (name == entry.name)
            return entry.value;
    }
    return std::nullopt;
}

template <typename Enum> QString choiceName(Enum value)
{
    for (const ChoiceName<Enum>& entry : choiceNames(Enum{})) {
        if (entry.value == value)
            return entry.name;
    }
    return {};
}

// A choice as the store file holds it. A name this version does not know reads as the enum's Unknown and
// is written back as it was found, so a choice made by another version survives.
template <typename Enum> class StoredChoice
{
public:
    StoredChoice() = default;
    StoredChoice(Enum value) : m_value(value) {}

    static StoredChoice fromName(const QString& name)
    {
        if (const std::optional<Enum> known = choiceFromName<Enum>(name))
            return *known;
        StoredChoice unknown(Enum::Unknown);
        unknown.m_unknownName = name;
        return unknown;
    }

    Enum value() const { return m_value; }
    QString name() const { return m_value == Enum::Unknown ? m_unknownName : choiceName(m_value); }

    bool operator==(const StoredChoice&) const = default;

private:
    Enum m_value{};
    QString m_unknownName;
};
