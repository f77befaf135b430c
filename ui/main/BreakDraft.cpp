// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/BreakDraft.h"

#include "ui/main/FormRules.h"

void BreakDraft::startNew()
{
    m_record = BreakDefinition::newRecord();
    emit changed();
}

void BreakDraft::startFrom(const QJsonObject& record)
{
    // A record that cannot be read opens the editor on a new one instead.
    m_record = BreakDefinition::fromJson(record).value_or(BreakDefinition::newRecord());
    emit changed();
}

// Going through the setters means that a time already in settled form emits nothing.
void BreakDraft::settleTimes()
{
    setStartTime(timeOfDay(m_record.startTime).value_or(m_record.startTime));
    setEndTime(timeOfDay(m_record.endTime).value_or(m_record.endTime));
}

QJsonObject BreakDraft::faults() const
{
    return breakEditorFaults(record());
}

QVariant BreakDraft::skipAfterSeconds() const
{
    // An invalid QVariant is what QML sees as undefined.
    return m_record.skipAfterSeconds ? QVariant(*m_record.skipAfterSeconds) : QVariant();
}

bool BreakDraft::followsWithoutPause() const
{
    return breaksFollowWithoutPause(m_record.intervalMinutes, m_record.durationSeconds);
}

// Every setter ends here. One signal serves all properties, so writing an equal value must stay
// silent, or each such write would re-evaluate all bindings on the draft.
template <typename Value> void BreakDraft::set(Value BreakDefinition::*member, const Value& value)
{
    if (m_record.*member == value)
        return;
    m_record.*member = value;
    emit changed();
}

void BreakDraft::setName(const QString& name)
{
    set(&BreakDefinition::name, name);
}

void BreakDraft::setDescription(const QString& description)
{
    set(&BreakDefinition::description, description);
}

void BreakDraft::setIcon(const QString& icon)
{
    set(&BreakDefinition::icon, icon);
}

// Setters store numbers unchecked; faults() judges the record as a whole.
void BreakDraft::setIntervalMinutes(int minutes)
{
    set(&BreakDefinition::intervalMinutes, minutes);
}

void BreakDraft::setDurationSeconds(int seconds)
{
    set(&BreakDefinition::durationSeconds, seconds);
}

// Both undefined and null from QML clear the lock, while 0 is kept as a value of its own.
void BreakDraft::setSkipAfterSeconds(const QVariant& seconds)
{
    set(&BreakDefinition::skipAfterSeconds,
        seconds.isValid() && !seconds.isNull() ? std::optional<int>(seconds.toInt()) : std::nullopt);
}

void BreakDraft::setSoundEnabled(bool on)
{
    set(&BreakDefinition::soundEnabled, on);
}

// Lists compare in order, so the same days arranged differently count as a change.
void BreakDraft::setActiveDays(const QList<int>& days)
{
    set(&BreakDefinition::activeDays, days);
}

// Half-typed text is stored too, so the field can be edited freely until settleTimes() runs.
void BreakDraft::setStartTime(const QString& time)
{
    set(&BreakDefinition::startTime, time);
}

void BreakDraft::setEndTime(const QString& time)
{
    set(&BreakDefinition::endTime, time);
}
