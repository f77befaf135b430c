// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/StoredChoice.h"

#include <QObject>

#include <span>

// The settings that choose among named values. The store file keeps the names; the program works with the
// enums. Where a choice has an Unknown, a name this version does not know is kept and acts as the value the
// code falls back on.

// Any other value plays the chime.
struct SoundType
{
    Q_GADGET

public:
    enum Value { Chime, Digital, System, Unknown };
    Q_ENUM(Value)

    static constexpr ChoiceName<Value> names[]{
        {Chime, QLatin1String("chime")}, {Digital, QLatin1String("digital")}, {System, QLatin1String("system")}};
    friend constexpr std::span<const ChoiceName<Value>> choiceNames(Value) { return names; }
};

// Any other value goes on with the break.
struct IdleBehavior
{
    Q_GADGET

public:
    enum Value { Postpone, Pause, Continue, Unknown };
    Q_ENUM(Value)

    static constexpr ChoiceName<Value> names[]{
        {Postpone, QLatin1String("postpone")}, {Pause, QLatin1String("pause")}, {Continue, QLatin1String("continue")}};
    friend constexpr std::span<const ChoiceName<Value>> choiceNames(Value) { return names; }
};

// Any other value opens the break on the primary monitor.
struct DisplayTarget
{
    Q_GADGET

public:
    enum Value { Primary, All, Selected, Unknown };
    Q_ENUM(Value)

    static constexpr ChoiceName<Value> names[]{
        {Primary, QLatin1String("primary")}, {All, QLatin1String("all")}, {Selected, QLatin1String("selected")}};
    friend constexpr std::span<const ChoiceName<Value>> choiceNames(Value) { return names; }
};

// Stored on its own key. Another name follows the system, and "system" is what is written back.
struct ThemeChoice
{
    Q_GADGET

public:
    enum Value { Light, Dark, System };
    Q_ENUM(Value)

    static constexpr ChoiceName<Value> names[]{
        {Light, QLatin1String("light")}, {Dark, QLatin1String("dark")}, {System, QLatin1String("system")}};
    friend constexpr std::span<const ChoiceName<Value>> choiceNames(Value) { return names; }
};
