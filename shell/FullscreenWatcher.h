// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>

#include <memory>
#include <optional>

// The focused window, when it is full screen and belongs to another program: a presentation, a film, a game.
// Learnt from the desktop's change notices while started, never by asking over and over.
class FullscreenWatcher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    // Its frame in physical desktop pixels; nothing while stopped or while no such window has the focus.
    virtual std::optional<QRect> fullscreenWindow() const = 0;

signals:
    void changed();
};

// The watcher of this desktop, or nothing where the focused window cannot be seen (a Wayland session).
std::unique_ptr<FullscreenWatcher> createFullscreenWatcher();
