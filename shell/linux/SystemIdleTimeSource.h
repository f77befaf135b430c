// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/IdleTimeSource.h"

#include <QString>
#include <QtGlobal>

#include <span>

class DBusIdleTime;
class WaylandIdleTime;
class X11IdleTime;

// The first way of this desktop that answers. Outside Wayland: the X server's screen saver extension, then the
// idle services on the session bus. On Wayland: Mutter's idle monitor, the compositor's idle notices, then the
// screen saver service. Until one answers (a desktop service not up yet at login), the ways are tried again at
// the first query after a minute has passed; the queries in between cannot be answered.
class SystemIdleTimeSource final : public IdleTimeSource
{
public:
    static constexpr qint64 probeIntervalMs = 60'000;

    explicit SystemIdleTimeSource(const Clock& clock);
    ~SystemIdleTimeSource() override;

    void queryIdleMs(Answer onAnswer) override;

private:
    // Answers the idle time when this way serves, having chosen it; nothing otherwise.
    using Way = void (SystemIdleTimeSource::*)(Answer onAnswer);

    void probe(Answer onAnswer);
    void probeFrom(std::span<const Way> ways, Answer onAnswer);
    void probeX11(Answer onAnswer);
    void probeMutter(Answer onAnswer);
    void probeWaylandNotices(Answer onAnswer);
    void probeScreenSaver(Answer onAnswer);
    void probeService(DBusIdleTime& service, Answer onAnswer);
    Answer choosingWhenAnswered(IdleTimeSource* source, const QString& name, Answer onAnswer);
    void choose(IdleTimeSource* source, const QString& name);

    const Clock& m_clock;
    std::unique_ptr<X11IdleTime> m_x11;
    std::unique_ptr<DBusIdleTime> m_mutter;
    std::unique_ptr<DBusIdleTime> m_screenSaver;
    // Made at the first search that reaches it, and kept: a compositor without the notices will not gain them.
    std::unique_ptr<WaylandIdleTime> m_waylandNotices;
    IdleTimeSource* m_chosen = nullptr;
    std::optional<qint64> m_lastProbeMs;
    bool m_toldNoneOffered = false;
};
