// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "scheduler/AudioService.h"
#include "scheduler/Scheduler.h"
#include "scheduler/StatusStore.h"
#include "ui/BreakListModel.h"

#include <QtQml/qqmlregistration.h>

// The core's holders and services as the views name them; the core itself knows nothing of QML.

// The settings' choices, named as the views use them: SoundType.Chime, ThemeChoice.Dark...
namespace SoundTypeForeign {
// Registers core enums and classes with QML from outside, through wrappers that carry only
// registration macros. The QML name goes to the foreign type, not to the wrapper, so views write
// SoundType and not SoundTypeForeign. Q_NAMESPACE or Q_GADGET gives moc a place to find the
// macros.
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(SoundType)
QML_NAMED_ELEMENT(SoundType)
} // namespace SoundTypeForeign

namespace IdleBehaviorForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(IdleBehavior)
QML_NAMED_ELEMENT(IdleBehavior)
} // namespace IdleBehaviorForeign

namespace DisplayTargetForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(DisplayTarget)
QML_NAMED_ELEMENT(DisplayTarget)
} // namespace DisplayTargetForeign

namespace ThemeChoiceForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ThemeChoice)
QML_NAMED_ELEMENT(ThemeChoice)
} // namespace ThemeChoiceForeign

// Uncreatable types still need registering, so that views can use them as property types and read
// their members.
struct SettingsStoreForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsStore)
    QML_NAMED_ELEMENT(SettingsStore)
    QML_UNCREATABLE("Each window holds its own.")
};

struct SettingsPropertiesForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsProperties)
    QML_NAMED_ELEMENT(SettingsProperties)
    QML_UNCREATABLE("A window's settings store holds them.")
};

struct WorkingHoursPropertiesForeign
{
    Q_GADGET
    QML_FOREIGN(WorkingHoursProperties)
    QML_NAMED_ELEMENT(WorkingHoursProperties)
    QML_UNCREATABLE("A window's settings store holds them.")
};

struct BreakStoreForeign
{
    Q_GADGET
    QML_FOREIGN(BreakStore)
    QML_NAMED_ELEMENT(BreakStore)
    QML_UNCREATABLE("Each window holds its own.")
};

// The one class here that views may create themselves: it carries no QML_UNCREATABLE.
struct BreakListModelForeign
{
    Q_GADGET
    QML_FOREIGN(BreakListModel)
    QML_NAMED_ELEMENT(BreakListModel)
};

// Program.status is never null, as it returns the address of a reference held from construction.
struct StatusStoreForeign
{
    Q_GADGET
    QML_FOREIGN(StatusStore)
    QML_NAMED_ELEMENT(StatusStore)
    QML_UNCREATABLE("One for the program: Program.status.")
};

// Program.scheduler, like Program.audio, is null while no services are set, so a binding must
// allow for that.
struct SchedulerForeign
{
    Q_GADGET
    QML_FOREIGN(Scheduler)
    QML_NAMED_ELEMENT(Scheduler)
    QML_UNCREATABLE("One for the program: Program.scheduler.")
};

struct AudioServiceForeign
{
    Q_GADGET
    QML_FOREIGN(AudioService)
    QML_NAMED_ELEMENT(AudioService)
    QML_UNCREATABLE("One for the program: Program.audio.")
};
