// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/SystemIdleTimeSource.h"

#include "base/Clock.h"
#include "base/IdleThreshold.h"
#include "shell/ShellLog.h"
#include "shell/linux/DBusIdleTime.h"
#include "shell/linux/WaylandIdleTime.h"
#include "shell/linux/X11IdleTime.h"

#include <array>

namespace {

// The notices tell nothing until their timeout has passed without input: no longer than the shortest threshold,
// so every threshold is seen crossed, and no shorter, so the compositor wakes us as seldom as it can.
constexpr std::uint32_t idleNoticeTimeoutMs = minimumIdleThresholdMinutes * 60'000;

// Either sign is enough: a session type of "tty" still counts as Wayland if WAYLAND_DISPLAY is
// set.
bool isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace

SystemIdleTimeSource::SystemIdleTimeSource(const Clock& clock)
    : m_clock(clock), m_mutter(std::make_unique<DBusIdleTime>(DBusIdleTime::mutterIdleMonitor())),
      m_screenSaver(std::make_unique<DBusIdleTime>(DBusIdleTime::freedesktopScreenSaver()))
{
}

SystemIdleTimeSource::~SystemIdleTimeSource() = default;

// Once a source is chosen, queries go straight to it and no more probing is done. Until then a
// query either starts a probe or, too soon after the last one, is answered with nothing at once.
void SystemIdleTimeSource::queryIdleMs(Answer onAnswer)
{
    if (m_chosen) {
        m_chosen->queryIdleMs(std::move(onAnswer));
        return;
    }
    const qint64 now = m_clock.nowMs();
    if (m_lastProbeMs && now - *m_lastProbeMs < probeIntervalMs) {
        onAnswer(std::nullopt);
        return;
    }
    // Noted before the probe, not after its answer, so a query that comes while the services are
    // still being asked does not start a second search within the interval.
    m_lastProbeMs = now;
    probe(std::move(onAnswer));
}

void SystemIdleTimeSource::probe(Answer onAnswer)
{
    using Self = SystemIdleTimeSource;
    // Under Wayland any X display is XWayland's, which sees only the input given to X programs.
    static constexpr std::array<Way, 3> onWayland{&Self::probeMutter, &Self::probeWaylandNotices,
                                                  &Self::probeScreenSaver};
    static constexpr std::array<Way, 3> onX11{&Self::probeX11, &Self::probeMutter, &Self::probeScreenSaver};
    // The arrays are static because the span only points into them, and the callbacks hold it
    // until an answer comes, which may be after this method has returned.
    probeFrom(isWaylandSession() ? std::span<const Way>(onWayland) : std::span<const Way>(onX11), std::move(onAnswer));
}

// Tries the first way and, if it has no answer, calls itself with the rest. On X11, three ways
// shrink to Mutter and the screen saver, then to the screen saver, then to none, which answers
// with nothing. The first idle time ends the chain.
void SystemIdleTimeSource::probeFrom(std::span<const Way> ways, Answer onAnswer)
{
    if (ways.empty()) {
        // Said once: the search goes on quietly every minute.
        if (!std::exchange(m_toldNoneOffered, true))
            qCInfo(lcShell, "The desktop offers no idle time");
        onAnswer(std::nullopt);
        return;
    }
    (this->*ways.front())([this, ways, onAnswer = std::move(onAnswer)](std::optional<std::uint32_t> idle) {
        if (idle)
            onAnswer(idle);
        else
            probeFrom(ways.subspan(1), onAnswer);
    });
}

// Each probe connects anew and replaces the connection of the one before.
void SystemIdleTimeSource::probeX11(Answer onAnswer)
{
    m_x11 = X11IdleTime::connect();
    if (!m_x11) {
        onAnswer(std::nullopt);
        return;
    }
    m_x11->queryIdleMs(
        choosingWhenAnswered(m_x11.get(), QStringLiteral("the X11 screen saver extension"), std::move(onAnswer)));
}

void SystemIdleTimeSource::probeMutter(Answer onAnswer)
{
    probeService(*m_mutter, std::move(onAnswer));
}

void SystemIdleTimeSource::probeWaylandNotices(Answer onAnswer)
{
    // Made at the first probe and kept for later ones, as its notices need time to pass before
    // they tell anything.
    if (!m_waylandNotices)
        m_waylandNotices = std::make_unique<WaylandIdleTime>(m_clock, idleNoticeTimeoutMs);
    m_waylandNotices->probe(choosingWhenAnswered(
        m_waylandNotices.get(), QStringLiteral("the Wayland idle notification protocol"), std::move(onAnswer)));
}

void SystemIdleTimeSource::probeScreenSaver(Answer onAnswer)
{
    probeService(*m_screenSaver, std::move(onAnswer));
}

void SystemIdleTimeSource::probeService(DBusIdleTime& service, Answer onAnswer)
{
    service.query(choosingWhenAnswered(&service, service.service().name, std::move(onAnswer)));
}

// Wraps the caller's answer so that a source is chosen only when it has really given an idle time;
// an empty answer leaves the choice open. `source` is not owned here and must live on in its
// member, since m_chosen keeps the bare pointer.
IdleTimeSource::Answer SystemIdleTimeSource::choosingWhenAnswered(IdleTimeSource* source, const QString& name,
                                                                  Answer onAnswer)
{
    return [this, source, name, onAnswer = std::move(onAnswer)](std::optional<std::uint32_t> idle) {
        if (idle)
            choose(source, name);
        // Called after the choice, so a query made from within the answer already goes to the
        // chosen source.
        onAnswer(idle);
    };
}

void SystemIdleTimeSource::choose(IdleTimeSource* source, const QString& name)
{
    m_chosen = source;
    qCInfo(lcShell, "Idle time comes from %s", qUtf8Printable(name));
}

std::unique_ptr<IdleTimeSource> createSystemIdleTimeSource(const Clock& clock)
{
    return std::make_unique<SystemIdleTimeSource>(clock);
}
