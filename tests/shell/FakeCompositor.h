// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScopedVariable.h"

#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct wl_client;
struct wl_display;
struct wl_resource;

// A Wayland compositor of the test's own, served from the test's event loop, that WAYLAND_DISPLAY names while
// it lives. It offers a seat and, if asked to, the idle notifier, and sends the notices the test tells it to.
class FakeCompositor
{
public:
    enum class Offers { SeatAlone, SeatAndIdleNotices };

    explicit FakeCompositor(Offers offers);
    ~FakeCompositor();
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    bool isServing() const { return m_serving; }
    int clientCount() const;
    // The timeout of the idle notifications asked for so far, in order.
    const std::vector<std::uint32_t>& requestedTimeoutsMs() const { return m_requestedTimeoutsMs; }
    int notificationCount() const { return int(m_notifications.size()); }
    // To every idle notification.
    void sendIdled();
    void sendResumed();
    // Reads nothing from its clients any more, like a compositor that hangs.
    void hang();

private:
    static void bindSeat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    static void bindIdleNotifier(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    static void createNotification(wl_client* client, wl_resource* notifier, std::uint32_t id, std::uint32_t timeoutMs,
                                   wl_resource* seat);
    static void forgetNotification(wl_resource* notification);
    void dispatch();

    QTemporaryDir m_directory;
    wl_display* m_display = nullptr;
    std::unique_ptr<QSocketNotifier> m_events;
    std::optional<ScopedVariable> m_variable;
    bool m_serving = false;
    std::vector<std::uint32_t> m_requestedTimeoutsMs;
    std::vector<wl_resource*> m_notifications;
};
