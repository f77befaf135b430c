// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class Clock;
class StatusStore;

// The dashboard's texts that follow the live status: the greeting of the hour and the countdown. Both are
// worked out again at every change of the status, so the greeting follows the hour, and each is signalled
// only when its text changes: the views do no work for a second that changes neither.
class StatusTexts : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(QString countdown READ countdown NOTIFY countdownChanged)

public:
    explicit StatusTexts(QObject* parent = nullptr);

    // Called once; the texts are empty until then.
    void follow(const Clock& clock, const StatusStore& status);

    QString greeting() const { return m_greeting; }
    // "PAUSED" while paused, otherwise the countdown text of the seconds left.
    QString countdown() const { return m_countdown; }

signals:
    void greetingChanged();
    void countdownChanged();

private:
    void update();

    const Clock* m_clock = nullptr;
    const StatusStore* m_status = nullptr;
    QString m_greeting;
    QString m_countdown;
};
