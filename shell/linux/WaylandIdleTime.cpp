// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/WaylandIdleTime.h"

#include "base/Clock.h"
#include "shell/ShellLog.h"

#include <QSocketNotifier>

#include "ext-idle-notify-v1-client-protocol.h"

#include <cerrno>
#include <cstring>

// Keeps a Wayland connection of its own, driven by the Qt event loop, and turns the compositor's
// idle and resume events into an idle time. The constructor sends the registry and sync requests;
// readEvents dispatches the replies and, once the globals are listed, lets settle ask for the
// notification or give up. The listener callbacks write only to members, which readEvents and
// answer look at afterwards. Probes made while connecting wait in m_probes until the phase becomes
// Watching or Failed. Failed is final: the connection is closed and later questions get nothing.
WaylandIdleTime::WaylandIdleTime(const Clock& clock, std::uint32_t timeoutMs, QObject* parent)
    : QObject(parent), m_clock(clock), m_state(timeoutMs)
{
    m_display = wl_display_connect(nullptr);
    if (!m_display) {
        qCWarning(lcShell, "Could not connect to the Wayland compositor: %s", std::strerror(errno));
        m_phase = Phase::Failed;
        return;
    }
    // A seat that goes away takes its notices with it: a global going needs nothing.
    static const wl_registry_listener registryListener{onGlobal, [](void*, wl_registry*, std::uint32_t) {}};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    // Answered after every global has been announced.
    static const wl_callback_listener globalsListedListener{onGlobalsListed};
    m_globalsCallback = wl_display_sync(m_display);
    wl_callback_add_listener(m_globalsCallback, &globalsListedListener, this);

    m_readable = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &WaylandIdleTime::readEvents);
    m_connectDeadline.setSingleShot(true);
    connect(&m_connectDeadline, &QTimer::timeout, this, [this] {
        qCWarning(lcShell, "The Wayland compositor did not list its globals in time");
        giveUp();
    });
    m_connectDeadline.start(connectTimeoutMs);
    // Sends the requests queued above; otherwise the event loop would wait for replies to
    // questions still in the client's buffer.
    flush();
}

// Probes still open are dropped without an answer here, unlike in giveUp.
WaylandIdleTime::~WaylandIdleTime()
{
    closeConnection();
}

void WaylandIdleTime::queryIdleMs(Answer onAnswer)
{
    onAnswer(answer());
}

void WaylandIdleTime::probe(Answer onAnswer)
{
    if (m_phase == Phase::Connecting) {
        // Kept until settle or giveUp ends the connecting phase; the deadline bounds that wait.
        m_probes.push_back(std::move(onAnswer));
        return;
    }
    onAnswer(answer());
}

std::optional<std::uint32_t> WaylandIdleTime::answer() const
{
    if (m_phase != Phase::Watching)
        return std::nullopt;
    return m_state.idleMs(m_clock.nowMs());
}

void WaylandIdleTime::onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                               std::uint32_t)
{
    auto* self = static_cast<WaylandIdleTime*>(data);
    // The first seat: a desktop session has one.
    if (!self->m_seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!self->m_notifier && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        self->m_notifier =
            static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
}

void WaylandIdleTime::onGlobalsListed(void* data, wl_callback* callback, std::uint32_t)
{
    auto* self = static_cast<WaylandIdleTime*>(data);
    wl_callback_destroy(callback);
    // Cleared because closeConnection destroys whatever callback is still set, and this one is
    // gone already.
    self->m_globalsCallback = nullptr;
    // Only noted: readEvents calls settle after dispatching has returned.
    self->m_globalsListed = true;
}

void WaylandIdleTime::onIdled(void* data, ext_idle_notification_v1*)
{
    auto* self = static_cast<WaylandIdleTime*>(data);
    self->m_state.idled(self->m_clock.nowMs());
}

void WaylandIdleTime::onResumed(void* data, ext_idle_notification_v1*)
{
    static_cast<WaylandIdleTime*>(data)->m_state.resumed();
}

void WaylandIdleTime::readEvents()
{
    bool broke = false;
    // Preparing a read fails as long as events are queued, so these are dispatched first, until
    // the queue is empty or the connection breaks.
    while (!broke && wl_display_prepare_read(m_display) != 0)
        broke = wl_display_dispatch_pending(m_display) < 0;
    // A failed read has ended the prepared one too.
    broke = broke || wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0;
    if (broke) {
        qCWarning(lcShell, "The connection to the Wayland compositor broke: %s",
                  std::strerror(wl_display_get_error(m_display)));
        giveUp();
        return;
    }
    // True for one pass only, as settle always leaves the connecting phase, be it by watching or
    // by giving up.
    if (m_phase == Phase::Connecting && m_globalsListed) {
        settle();
        return;
    }
    flush();
}

bool WaylandIdleTime::flush()
{
    // What does not fit into the socket now goes with the next flush.
    if (wl_display_flush(m_display) >= 0 || errno == EAGAIN)
        return true;
    qCWarning(lcShell, "The connection to the Wayland compositor broke: %s", std::strerror(errno));
    giveUp();
    return false;
}

void WaylandIdleTime::settle()
{
    m_connectDeadline.stop();
    if (!m_seat || !m_notifier) {
        qCInfo(lcShell, "The Wayland compositor sends no idle notices");
        giveUp();
        return;
    }
    static const ext_idle_notification_v1_listener notificationListener{onIdled, onResumed};
    m_notification = ext_idle_notifier_v1_get_idle_notification(m_notifier, m_state.timeoutMs(), m_seat);
    ext_idle_notification_v1_add_listener(m_notification, &notificationListener, this);
    // A failed flush has already given up and answered the probes, so nothing here may touch the
    // object again.
    if (!flush())
        return;
    // Set before the probes are answered, because answer gives nothing in any other phase.
    m_phase = Phase::Watching;
    answerProbes();
}

void WaylandIdleTime::giveUp()
{
    // Set first, so that the waiting probes get nothing and a probe made from within an answer is
    // answered at once instead of queued.
    m_phase = Phase::Failed;
    m_connectDeadline.stop();
    closeConnection();
    answerProbes();
}

void WaylandIdleTime::closeConnection()
{
    // Makes a second call harmless, such as the destructor's after giveUp: m_display is cleared
    // last.
    if (!m_display)
        return;
    // Deleted later: this may run inside the notifier's own signal.
    m_readable->setEnabled(false);
    m_readable->deleteLater();
    m_readable = nullptr;
    // The objects go before the display they belong to, and the flush below still sends their
    // destroy requests.
    if (m_notification)
        ext_idle_notification_v1_destroy(std::exchange(m_notification, nullptr));
    if (m_notifier)
        ext_idle_notifier_v1_destroy(std::exchange(m_notifier, nullptr));
    if (m_seat)
        wl_seat_destroy(std::exchange(m_seat, nullptr));
    if (m_globalsCallback)
        wl_callback_destroy(std::exchange(m_globalsCallback, nullptr));
    wl_registry_destroy(std::exchange(m_registry, nullptr));
    wl_display_flush(m_display);
    wl_display_disconnect(std::exchange(m_display, nullptr));
}

void WaylandIdleTime::answerProbes()
{
    // Both the list and the answer are moved into locals, so the loop reads no member even if an
    // answer destroys this object.
    const std::vector<Answer> probes = std::exchange(m_probes, {});
    const std::optional<std::uint32_t> idle = answer();
    for (const Answer& onAnswer : probes)
        onAnswer(idle);
}
