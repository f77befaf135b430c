// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeCompositor.h"

#include <QFile>

#include <wayland-server.h>

#include "ext-idle-notify-v1-server-protocol.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Runs a small Wayland server inside the Qt event loop: a socket notifier on libwayland's event
// loop calls dispatch(), which accepts clients and runs their requests through the static
// callbacks. Those callbacks get back to the FakeCompositor through the user data passed along
// from the global to the notifier and on to its notifications. Live notifications are kept in
// m_notifications, which the send methods walk and the destroy callback prunes. If the socket
// cannot be set up, the constructor returns early with isServing() false and WAYLAND_DISPLAY
// untouched.
void destroyResource(wl_client*, wl_resource* resource)
{
    wl_resource_destroy(resource);
}

// Bound and listening, as libwayland takes a socket of the caller's.
int listeningSocket(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Refuses a path that would leave no room for the terminating zero: with Linux's 108-byte
    // sun_path, 107 bytes still fit and 108 do not.
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return -1;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

FakeCompositor::FakeCompositor(Offers offers) : m_display(wl_display_create())
{
    const QByteArray path = QFile::encodeName(m_directory.filePath(QStringLiteral("wayland")));
    const int fd = listeningSocket(path);
    if (fd < 0)
        return;
    // libwayland takes the descriptor over only on success, so the failure branch has to close it.
    if (wl_display_add_socket_fd(m_display, fd) != 0) {
        close(fd);
        return;
    }
    wl_global_create(m_display, &wl_seat_interface, 1, this, bindSeat);
    if (offers == Offers::SeatAndIdleNotices)
        wl_global_create(m_display, &ext_idle_notifier_v1_interface, 1, this, bindIdleNotifier);
    m_events = std::make_unique<QSocketNotifier>(wl_event_loop_get_fd(wl_display_get_event_loop(m_display)),
                                                 QSocketNotifier::Read);
    QObject::connect(m_events.get(), &QSocketNotifier::activated, [this] { dispatch(); });
    // Set last, so the variable names the socket only once the globals are there. An absolute path
    // is used by clients as it is, without XDG_RUNTIME_DIR.
    m_variable.emplace("WAYLAND_DISPLAY", path);
    m_serving = true;
}

// The notifier goes before the display because it watches a descriptor of the display's event
// loop. Destroying the clients destroys their resources, which calls forgetNotification, so
// m_notifications must still exist here; as a member it outlives this body.
FakeCompositor::~FakeCompositor()
{
    m_variable.reset();
    m_events.reset();
    wl_display_destroy_clients(m_display);
    wl_display_destroy(m_display);
}

int FakeCompositor::clientCount() const
{
    int count = 0;
    wl_client* client = nullptr;
    wl_client_for_each(client, wl_display_get_client_list(m_display))
    {
        ++count;
    }
    return count;
}

// Sending only queues the event in the client's buffer; the flush puts it on the socket without
// waiting for the next dispatch.
void FakeCompositor::sendIdled()
{
    for (wl_resource* notification : m_notifications)
        ext_idle_notification_v1_send_idled(notification);
    wl_display_flush_clients(m_display);
}

void FakeCompositor::sendResumed()
{
    for (wl_resource* notification : m_notifications)
        ext_idle_notification_v1_send_resumed(notification);
    wl_display_flush_clients(m_display);
}

// The socket stays open, so clients can still connect and write but get no answer. Needs a serving
// compositor, since m_events is made only on success.
void FakeCompositor::hang()
{
    m_events->setEnabled(false);
}

void FakeCompositor::dispatch()
{
    // A timeout of 0 handles what is pending and returns, so the test's event loop is not blocked.
    wl_event_loop_dispatch(wl_display_get_event_loop(m_display), 0);
    wl_display_flush_clients(m_display);
}

void FakeCompositor::bindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id)
{
    // The seat is only named in the notifier's request: it needs no requests of its own.
    wl_resource_create(client, &wl_seat_interface, int(version), id);
}

void FakeCompositor::bindIdleNotifier(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    static const struct ext_idle_notifier_v1_interface requests
    {
        destroyResource, createNotification
    };
    wl_resource* notifier = wl_resource_create(client, &ext_idle_notifier_v1_interface, int(version), id);
    wl_resource_set_implementation(notifier, &requests, data, nullptr);
}

void FakeCompositor::createNotification(wl_client* client, wl_resource* notifier, std::uint32_t id,
                                        std::uint32_t timeoutMs, wl_resource*)
{
    static const struct ext_idle_notification_v1_interface requests
    {
        destroyResource
    };
    auto* self = static_cast<FakeCompositor*>(wl_resource_get_user_data(notifier));
    wl_resource* notification =
        wl_resource_create(client, &ext_idle_notification_v1_interface, wl_resource_get_version(notifier), id);
    // forgetNotification runs however the resource ends, by the client's destroy request or by its
    // disconnection, so no dangling pointer stays in the list.
    wl_resource_set_implementation(notification, &requests, self, forgetNotification);
    // Timeouts are kept after their notification is gone: after two requests and one destroy,
    // requestedTimeoutsMs() has two entries and notificationCount() is 1.
    self->m_requestedTimeoutsMs.push_back(timeoutMs);
    self->m_notifications.push_back(notification);
}

void FakeCompositor::forgetNotification(wl_resource* notification)
{
    auto* self = static_cast<FakeCompositor*>(wl_resource_get_user_data(notification));
    std::erase(self->m_notifications, notification);
}
