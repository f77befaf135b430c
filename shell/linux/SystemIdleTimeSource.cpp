// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/SystemIdleTimeSource.h"

#include "base/Clock.h"
#include "shell/ShellLog.h"
#include "shell/linux/DBusIdleTime.h"
#include "shell/linux/X11IdleTime.h"

namespace {

bool isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace

SystemIdleTimeSource::SystemIdleTimeSource(const Clock& clock)
    : m_clock(clock), m_services{std::make_unique<DBusIdleTime>(DBusIdleTime::mutterIdleMonitor()),
                                 std::make_unique<DBusIdleTime>(DBusIdleTime::freedesktopScreenSaver())}
{
}

SystemIdleTimeSource::~SystemIdleTimeSource() = default;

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
    m_lastProbeMs = now;
    probe(std::move(onAnswer));
}

void SystemIdleTimeSource::probe(Answer onAnswer)
{
    // Under Wayland any X display is XWayland's, which sees only the input given to X programs.
    if (!isWaylandSession()) {
        m_x11 = X11IdleTime::connect();
        if (m_x11) {
            choose(m_x11.get(), QStringLiteral("the X11 screen saver extension"));
            m_x11->queryIdleMs(std::move(onAnswer));
            return;
        }
    }
    probeService(0, std::move(onAnswer));
}

void SystemIdleTimeSource::probeService(std::size_t index, Answer onAnswer)
{
    if (index == m_services.size()) {
        // Said once: the search goes on quietly every minute.
        if (!std::exchange(m_toldNoneOffered, true))
            qCInfo(lcShell, "The desktop offers no idle time");
        onAnswer(std::nullopt);
        return;
    }
    DBusIdleTime* service = m_services[index].get();
    service->query([this, index, service, onAnswer = std::move(onAnswer)](std::optional<std::uint32_t> idle) {
        if (!idle) {
            probeService(index + 1, onAnswer);
            return;
        }
        choose(service, service->service().name);
        onAnswer(idle);
    });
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
