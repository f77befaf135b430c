// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/IdleNotificationState.h"
#include "shell/IdleTimeSource.h"

#include <QObject>
#include <QTimer>

#include <vector>

class QSocketNotifier;
struct ext_idle_notification_v1;
struct ext_idle_notifier_v1;
struct wl_callback;
struct wl_display;
struct wl_registry;
struct wl_seat;

// The compositor's idle notices (ext-idle-notify-v1): how KWin tells idleness, as its screen saver service cannot
// and its XWayland sees only the input given to X programs. A connection of our own to $WAYLAND_DISPLAY, whatever
// platform Qt runs on, read from the event loop and never waited for. A compositor without the notices, or a
// connection that fails, hangs or breaks, is logged once; from then on this way cannot answer.
class WaylandIdleTime final : public QObject, public IdleTimeSource
{
    Q_OBJECT

public:
    // Well inside the idle poll's five seconds, like a question on the session bus.
    static constexpr int connectTimeoutMs = 1000;

    // Connects at once; `clock` must outlive the source.
    WaylandIdleTime(const Clock& clock, std::uint32_t timeoutMs, QObject* parent = nullptr);
    ~WaylandIdleTime() override;

    // Answers at once, nothing unless the compositor sends notices.
    void queryIdleMs(Answer onAnswer) override;
    // Answers once the compositor has said whether it sends notices: for finding out whether this way is there.
    void probe(Answer onAnswer);

private:
    enum class Phase { Connecting, Watching, Failed };

    // The compositor's events land here while libwayland dispatches them: they only take note, because
    // nothing may close the connection or answer a caller from inside libwayland.
    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void onGlobalsListed(void* data, wl_callback* callback, std::uint32_t);
    static void onIdled(void* data, ext_idle_notification_v1*);
    static void onResumed(void* data, ext_idle_notification_v1*);

    void readEvents();
    bool flush();
    // Once the compositor has listed its globals: watch, or give up.
    void settle();
    // Closes the connection and answers the open probes; the caller has said why.
    void giveUp();
    void closeConnection();
    // Last in every path that calls it: an answer may reach code that destroys this source.
    void answerProbes();
    std::optional<std::uint32_t> answer() const;

    const Clock& m_clock;
    IdleNotificationState m_state;
    Phase m_phase = Phase::Connecting;
    bool m_globalsListed = false;
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_callback* m_globalsCallback = nullptr;
    wl_seat* m_seat = nullptr;
    ext_idle_notifier_v1* m_notifier = nullptr;
    ext_idle_notification_v1* m_notification = nullptr;
    QSocketNotifier* m_readable = nullptr;
    QTimer m_connectDeadline;
    std::vector<Answer> m_probes;
};
