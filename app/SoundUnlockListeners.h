// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

// The first click and the first key press in a window each open the sound output once, so the
// first cue does not wait for it. Each listener removes itself after firing.
class SoundUnlockListeners : public QObject
{
    Q_OBJECT

public:
    SoundUnlockListeners(QObject* window, std::function<void()> unlock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_unlock;
    bool m_clickPending = true;
    bool m_keyPending = true;
};
