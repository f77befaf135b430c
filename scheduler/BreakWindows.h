// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/MonitorInfo.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

// The break windows of the latest opening, as the scheduler sees them: how they look and what they are
// called on the desktop is the implementation's business. Notices name the window they are about and
// come only for the windows of the latest opening.
class BreakWindows : public QObject
{
    Q_OBJECT

public:
    // Whether a window covers its whole monitor or stands framed in its middle with the desktop around it.
    enum class Presentation { FullScreen, Windowed };
    Q_ENUM(Presentation)

    using QObject::QObject;

    // Monitors in system order, for choosing where the windows go.
    virtual QList<MonitorInfo> monitors() const = 0;
    // One always-on-top break window per target (a monitor's top-left corner, or nothing for the desktop's
    // default place), each showing `pageAddress` as `presentation` says. Returns at once; the notices follow.
    virtual void open(const QList<std::optional<QPoint>>& targets, const QString& pageAddress,
                      Presentation presentation) = 0;
    // Whether any window of the latest opening is still on the desktop, closing ones included.
    virtual bool anyOpen() const = 0;
    // Asks every window of the latest opening but `kept` to close; an empty `kept` closes them all.
    virtual void closeAllBut(const QString& kept) = 0;
    // A break is coming in a while: what opening its windows needs may be made ready now.
    virtual void prepare() = 0;

signals:
    void windowCreated(const QString& window);
    void windowDestroyed(const QString& window);
    // Instead of both others, when the window could not be made.
    void windowFailed(const QString& window);
};
