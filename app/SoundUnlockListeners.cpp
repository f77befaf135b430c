// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SoundUnlockListeners.h"

#include <QEvent>

// Watches a window's events and calls the unlock function at the first mouse press and at the
// first key press, at most twice in all. The window is also the parent, so the filter goes with
// it.
SoundUnlockListeners::SoundUnlockListeners(QObject* window, std::function<void()> unlock)
    : QObject(window), m_unlock(std::move(unlock))
{
    window->installEventFilter(this);
}

bool SoundUnlockListeners::eventFilter(QObject* watched, QEvent* event)
{
    bool fired = false;
    if (event->type() == QEvent::MouseButtonPress && m_clickPending) {
        m_clickPending = false;
        fired = true;
    } else if (event->type() == QEvent::KeyPress && m_keyPending) {
        m_keyPending = false;
        fired = true;
    }
    if (fired) {
        if (!m_clickPending && !m_keyPending)
            watched->removeEventFilter(this);
        m_unlock();
    }
    // The event is never consumed, so the click or key still reaches the window.
    return false;
}
