// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/StatusTexts.h"

#include "base/Clock.h"
#include "model/SettingsStore.h"
#include "scheduler/HoursWindow.h"
#include "scheduler/StatusStore.h"
#include "scheduler/ZoneOffsets.h"
#include "ui/main/DashboardTexts.h"

namespace {

// Keeps three dashboard texts in step with the status and the settings. follow stores its sources,
// connects their signals to update and calls it once for the first texts. update works out each
// text and hands it to replace, which stores it before signalling, so a listener reads the new
// one. The sources are held by plain pointer and must live as long as updates can come.
void replace(QString& text, const QString& now, StatusTexts* texts, void (StatusTexts::*changed)())
{
    if (now == text)
        return;
    text = now;
    emit(texts->*changed)();
}

} // namespace

StatusTexts::StatusTexts(QObject* parent) : QObject(parent) {}

StatusTexts::~StatusTexts() = default;

void StatusTexts::follow(const Clock& clock, const StatusStore& status, const SettingsStore& settings,
                         const QTimeZone& localZone)
{
    m_clock = &clock;
    m_status = &status;
    m_settings = &settings;
    m_localZone = localZone;
    // A braced list needs one common type, so a signal with other arguments must be connected on
    // its own.
    for (const auto changed :
         {&StatusStore::remainingSecondsChanged, &StatusStore::nextBreakChanged, &StatusStore::isPausedChanged,
          &StatusStore::pauseExpirationChanged, &StatusStore::isIdleChanged, &StatusStore::activeBreakChanged})
        connect(m_status, changed, this, &StatusTexts::update);
    connect(m_settings, &SettingsStore::settingsChanged, this, &StatusTexts::update);
    update();
}

void StatusTexts::update()
{
    const qint64 now = m_clock->nowMs();
    replace(m_greeting, greetingAt(now), this, &StatusTexts::greetingChanged);
    replace(m_countdown,
            m_status->isPaused() ? QStringLiteral("PAUSED") : formatCountdown(m_status->remainingSeconds()), this,
            &StatusTexts::countdownChanged);
    replace(m_countdownNote, noteNow(now), this, &StatusTexts::countdownNoteChanged);
}

QString StatusTexts::noteNow(qint64 now)
{
    // A pause comes first: its note uses the local zone, whereas the working hours are judged in
    // their own zone.
    if (m_status->isPaused())
        return pauseNote(m_status->pauseExpiration(), m_localZone);
    const std::optional<qint64> nextBreakAt = m_status->nextBreakAt();
    const WorkingHours& hours = m_settings->settings().workingHours;
    if (!nextBreakAt || HoursWindow(hours).contains(now, workingHoursZone()))
        return {};
    return outsideHoursNote(*nextBreakAt, workingHoursZone());
}

// The returned reference lasts until the zone id in the settings changes and a later call replaces
// the object.
const ZoneOffsets& StatusTexts::workingHoursZone()
{
    const QByteArray zoneId = zoneIdOf(m_settings->settings().workingHours);
    if (!m_workingHoursZone || m_workingHoursZone->zoneId() != zoneId)
        m_workingHoursZone = std::make_unique<ZoneOffsets>(zoneId);
    return *m_workingHoursZone;
}
