// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventWait.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {
// How often `done` is asked; it does not delay the events themselves.
constexpr int checkMs = 10;
} // namespace

// Wall-clock time, so it can be compared with timestamps taken in other processes.
qint64 EventWait::now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool EventWait::until(const std::function<bool()>& done, qint64 deadline)
{
    // Asked before any waiting, so a condition that already holds gives true even when the
    // deadline has passed.
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(checkMs);
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A deadline already past becomes 0, which ends the loop almost at once.
    end.start(int(std::max<qint64>(0, deadline - now())));
    loop.exec();
    // Either timer may have ended the loop, so the condition itself decides the result.
    return done();
}

void EventWait::until(qint64 moment)
{
    until([] { return false; }, moment);
}
