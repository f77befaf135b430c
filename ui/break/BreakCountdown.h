// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/BreakPage.h"
#include "ui/break/BreakScreenSetup.h"

#include <QObject>
#include <QTimer>

class BreakListModel;
class Clock;
class SettingsStore;

// The break screen's countdown against the wall clock: every 100 ms the time left, the progress and
// the skip lock's seconds; it asks for its window to close at the end, or on Escape or Enter once
// skipping is allowed. Nothing counts (and nothing is shown) before the first update.
class BreakCountdown : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY setupChanged)
    Q_PROPERTY(QString description READ description NOTIFY setupChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY setupChanged)
    // Set by the first update: the screen is drawn from then on.
    Q_PROPERTY(bool counting READ isCounting NOTIFY countingChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY remainingChanged)
    // Percent of the break gone, 0 to 100.
    Q_PROPERTY(double progress READ progress NOTIFY remainingChanged)
    Q_PROPERTY(qint64 skipRemaining READ skipRemaining NOTIFY skipRemainingChanged)
    Q_PROPERTY(QString skipText READ skipText NOTIFY skipRemainingChanged)

public:
    static constexpr int updateIntervalMs = 100;

    explicit BreakCountdown(QObject* parent = nullptr);

    // Settles the texts, the length and the lock from the page address, the window's settings and its break
    // list as rows and, when the address has both times, starts the 100 ms updates.
    void start(const Clock& clock, const BreakListModel& breaks, const SettingsStore& settings,
               const QString& pageAddress);
    // One tick of the countdown; does nothing unless counting runs. Public so tests set the clock and call it.
    void update();
    // Escape and Enter close the window once the skip lock, read again at every press, has run out.
    // True when the key closes.
    Q_INVOKABLE bool handleKey(int key);

    QString name() const { return m_setup.name; }
    QString description() const { return m_setup.description; }
    QString iconName() const { return m_setup.iconName; }
    bool isCounting() const { return m_counting; }
    QString timeText() const;
    double progress() const;
    qint64 skipRemaining() const { return m_skipRemaining; }
    QString skipText() const;
    // The 100 ms updates run: from a start with both times until the end.
    bool isRunning() const { return m_timer.isActive(); }

signals:
    void setupChanged();
    void countingChanged();
    void remainingChanged();
    void skipRemainingChanged();
    // The window should close: the break is over or the user skipped it.
    void closeRequested();

private:
    BreakScreenSetup currentSetup() const;

    const Clock* m_clock = nullptr;
    const BreakListModel* m_breaks = nullptr;
    const SettingsStore* m_settings = nullptr;
    BreakPage m_parameters;
    BreakScreenSetup m_setup;
    qint64 m_totalSeconds = 0;
    bool m_counting = false;
    qint64 m_remaining = 0;
    qint64 m_skipRemaining = 0;
    QTimer m_timer;
};
