// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class Clock;
class SettingsStore;
class StatusStore;
class SystemIdleTime;

// Tells the scheduler whether the user is away: every five seconds it asks the desktop's idle time and
// compares the answer, when it comes, with the threshold. Where the desktop cannot tell, the main window's own
// input decides.
class IdleMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr int checkIntervalMs = 5000;

    IdleMonitor(const Clock& clock, const SettingsStore& settings, StatusStore& status, SystemIdleTime& systemIdleTime,
                QObject* parent = nullptr);

    // The window whose input counts when the desktop cannot tell the idle time.
    void setActivitySource(QObject* window);
    void init();
    void stop();
    // One poll. The desktop's answer may come after it returns.
    void checkIdleStatus();
    // Input seen inside the main window.
    void noteActivity();

    bool usingFallback() const { return m_usingFallback; }
    // When the last input before the present idle spell came; nothing while the user is not idle.
    std::optional<qint64> idleSince() const { return m_idleSince; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyIdleTime(std::optional<quint32> idleMs);
    // `lastInput` is when the input that the verdict rests on came.
    void setIdle(bool idle, qint64 lastInput);

    const Clock& m_clock;
    const SettingsStore& m_settings;
    StatusStore& m_status;
    SystemIdleTime& m_systemIdleTime;
    QPointer<QObject> m_activitySource;
    QTimer m_checkInterval;
    qint64 m_lastActivityFallback;
    bool m_usingFallback = false;
    std::optional<qint64> m_idleSince;
};
