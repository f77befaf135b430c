// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimeZone>

#include <memory>

class Clock;
class SettingsStore;
class StatusStore;
class ZoneOffsets;

// The dashboard's texts that follow the live status: the greeting of the hour, the countdown and the note
// under it. They are worked out again at every change of the status and of the settings, so the greeting
// follows the hour, and each is signalled only when its text changes: the views do no work for a second that
// changes none.
class StatusTexts : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(QString countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(QString countdownNote READ countdownNote NOTIFY countdownNoteChanged)

public:
    explicit StatusTexts(QObject* parent = nullptr);
    ~StatusTexts() override;

    // Called once; the texts are empty until then. A pause's end is read on the clock of `localZone`.
    void follow(const Clock& clock, const StatusStore& status, const SettingsStore& settings,
                const QTimeZone& localZone);

    QString greeting() const { return m_greeting; }
    // "PAUSED" while paused, otherwise the countdown text of the seconds left.
    QString countdown() const { return m_countdown; }
    // Why the countdown reads as it does: how long a pause lasts, or that the present lies outside the working
    // hours and when the next break comes. Empty otherwise.
    QString countdownNote() const { return m_countdownNote; }

signals:
    void greetingChanged();
    void countdownChanged();
    void countdownNoteChanged();

private:
    void update();
    QString noteNow(qint64 now);
    const ZoneOffsets& workingHoursZone();

    const Clock* m_clock = nullptr;
    const StatusStore* m_status = nullptr;
    const SettingsStore* m_settings = nullptr;
    QTimeZone m_localZone;
    // Kept while the working hours' zone stays: its table is built once.
    std::unique_ptr<ZoneOffsets> m_workingHoursZone;
    QString m_greeting;
    QString m_countdown;
    QString m_countdownNote;
};
