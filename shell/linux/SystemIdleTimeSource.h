// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/IdleTimeSource.h"

#include <QtGlobal>

#include <array>

class DBusIdleTime;
class X11IdleTime;

// The first way of this desktop that answers: the X server's screen saver extension outside Wayland, else the
// idle services on the session bus. Until one answers (a desktop service not up yet at login), the ways are tried
// again at the first query after a minute has passed; the queries in between cannot be answered.
class SystemIdleTimeSource final : public IdleTimeSource
{
public:
    static constexpr qint64 probeIntervalMs = 60'000;

    explicit SystemIdleTimeSource(const Clock& clock);
    ~SystemIdleTimeSource() override;

    void queryIdleMs(Answer onAnswer) override;

private:
    void probe(Answer onAnswer);
    void probeService(std::size_t index, Answer onAnswer);
    void choose(IdleTimeSource* source, const QString& name);

    const Clock& m_clock;
    std::unique_ptr<X11IdleTime> m_x11;
    std::array<std::unique_ptr<DBusIdleTime>, 2> m_services;
    IdleTimeSource* m_chosen = nullptr;
    std::optional<qint64> m_lastProbeMs;
    bool m_toldNoneOffered = false;
};
