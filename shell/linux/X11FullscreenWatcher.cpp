// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/X11FullscreenWatcher.h"

#include "shell/ShellLog.h"

#include <QList>
#include <QSocketNotifier>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

// The reply, or nothing when the request failed: a window gone in the meantime answers BadWindow here, on this
// request alone, so nothing else has to know. The error is read once the reply has been asked for.
template <typename Reply> ReplyPointer<Reply> take(Reply* reply, xcb_generic_error_t*& error)
{
    std::free(error);
    error = nullptr;
    return ReplyPointer<Reply>(reply);
}

ReplyPointer<xcb_get_property_reply_t> propertyReply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    return take(xcb_get_property_reply(connection, cookie, &error), error);
}

// The 32-bit values of a property of the given type; empty when it is missing or of another type.
template <typename Value> QList<Value> values(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* data = static_cast<const Value*>(xcb_get_property_value(reply));
    return QList<Value>(data, data + xcb_get_property_value_length(reply) / int(sizeof(Value)));
}

bool isWaylandSession()
{
    // XWayland holds only the X programs' windows: a native Wayland program in full screen would go unseen.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}
} // namespace

std::unique_ptr<FullscreenWatcher> createFullscreenWatcher()
{
    if (isWaylandSession() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    // A connection fails at once when it fails at all; the watcher opens its own only once it is started.
    xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
    const bool reachable = !xcb_connection_has_error(probe);
    xcb_disconnect(probe);
    if (!reachable) {
        qCWarning(lcShell, "The X display %s does not answer", qgetenv("DISPLAY").constData());
        return nullptr;
    }
    return std::make_unique<X11FullscreenWatcher>();
}

X11FullscreenWatcher::X11FullscreenWatcher() = default;

X11FullscreenWatcher::~X11FullscreenWatcher()
{
    closeConnection();
}

void X11FullscreenWatcher::start()
{
    if (m_connection)
        return;
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        qCWarning(lcShell, "Fullscreen windows cannot be followed: the X display %s does not answer",
                  qgetenv("DISPLAY").constData());
        closeConnection();
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;

    const std::array<const char*, 4> names{"_NET_ACTIVE_WINDOW", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN",
                                           "_NET_WM_PID"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies;
    std::transform(names.begin(), names.end(), cookies.begin(), [this](const char* name) {
        return xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name);
    });
    std::array<Atom*, names.size()> atoms{&m_activeWindowAtom, &m_stateAtom, &m_fullscreenAtom, &m_pidAtom};
    for (std::size_t i = 0; i < names.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        const auto reply = take(xcb_intern_atom_reply(m_connection, cookies[i], &error), error);
        *atoms[i] = reply ? reply->atom : Atom(XCB_ATOM_NONE);
    }

    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &rootEvents);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11FullscreenWatcher::readEvents);
    update();
    // What came in while the first answers were awaited is queued already and would not wake the notifier.
    readEvents();
}

void X11FullscreenWatcher::stop()
{
    closeConnection();
    report(std::nullopt);
}

void X11FullscreenWatcher::readEvents()
{
    while (m_connection) {
        bool relevant = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            switch (event->response_type & 0x7f) {
            case XCB_PROPERTY_NOTIFY: {
                const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                relevant |= (notice->window == m_root && notice->atom == m_activeWindowAtom) ||
                            (notice->window == m_active && (notice->atom == m_stateAtom || notice->atom == m_pidAtom));
                break;
            }
            case XCB_CONFIGURE_NOTIFY:
                relevant |= reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == m_active;
                break;
            case XCB_REPARENT_NOTIFY:
                relevant |= reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == m_active;
                break;
            case XCB_DESTROY_NOTIFY:
                relevant |= reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == m_active;
                break;
            default:
                // Errors among them: the window that was left had gone before it could be let go of.
                break;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection)) {
            qCWarning(lcShell, "The connection to the X display was lost: fullscreen windows are no longer followed");
            closeConnection();
            report(std::nullopt);
            return;
        }
        if (!relevant)
            return;
        // Its answers may bring further events into the queue, so the queue is read again after it.
        update();
    }
}

void X11FullscreenWatcher::update()
{
    const auto active = propertyReply(
        m_connection, xcb_get_property(m_connection, 0, m_root, m_activeWindowAtom, XCB_ATOM_WINDOW, 0, 1));
    const QList<Window> windows = values<Window>(active.get(), XCB_ATOM_WINDOW);
    const Window window = windows.isEmpty() || windows.first() == m_root ? Window(XCB_WINDOW_NONE) : windows.first();
    if (window != m_active)
        follow(window);
    report(frameOf(m_active));
}

void X11FullscreenWatcher::follow(Window window)
{
    // Unchecked: a window already gone answers with an error event, which is passed over.
    if (m_active != XCB_WINDOW_NONE) {
        const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(m_connection, m_active, XCB_CW_EVENT_MASK, &none);
    }
    m_active = window;
    // Listening before its state is read, so that no change falls between the two.
    if (m_active != XCB_WINDOW_NONE) {
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_active, XCB_CW_EVENT_MASK, &events);
    }
}

std::optional<QRect> X11FullscreenWatcher::frameOf(Window window) const
{
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    const auto stateCookie = xcb_get_property(m_connection, 0, window, m_stateAtom, XCB_ATOM_ATOM, 0, 64);
    const auto pidCookie = xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    const auto geometryCookie = xcb_get_geometry(m_connection, window);
    // Its place inside the window manager's frame says nothing: the place on the root window does.
    const auto placeCookie = xcb_translate_coordinates(m_connection, window, m_root, 0, 0);

    const auto state = propertyReply(m_connection, stateCookie);
    const auto pid = propertyReply(m_connection, pidCookie);
    xcb_generic_error_t* error = nullptr;
    const auto geometry = take(xcb_get_geometry_reply(m_connection, geometryCookie, &error), error);
    const auto place = take(xcb_translate_coordinates_reply(m_connection, placeCookie, &error), error);

    if (!values<Atom>(state.get(), XCB_ATOM_ATOM).contains(m_fullscreenAtom) || !geometry || !place)
        return std::nullopt;
    // Our own break windows are full screen too.
    if (values<std::uint32_t>(pid.get(), XCB_ATOM_CARDINAL).contains(std::uint32_t(getpid())))
        return std::nullopt;
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

void X11FullscreenWatcher::closeConnection()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_root = m_active = XCB_WINDOW_NONE;
}

void X11FullscreenWatcher::report(const std::optional<QRect>& frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit changed();
}
