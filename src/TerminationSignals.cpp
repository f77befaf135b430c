// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/TerminationSignals.h"

#include "src/StartupLog.h"

#include <QDebug>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Turns SIGTERM and SIGINT into a Qt signal on the event loop. The constructor opens a socket pair
// before it installs the handlers; onSignal then writes a byte that wakes the notifier, and
// readPending takes it out and emits received. The pair is static because a signal handler has no
// object to reach.
constexpr std::array handledSignals{SIGTERM, SIGINT};
// [0] is written by the handler, [1] read on the event loop. A handler may only make async-signal-safe
// calls, so it writes one byte and the loop does the rest.
int s_pair[2] = {-1, -1};
} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_pair) != 0) {
        qCWarning(lcStartup) << "Cannot watch for termination signals:" << std::strerror(errno);
        return;
    }
    m_notifier = new QSocketNotifier(s_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action = {};
    action.sa_handler = &TerminationSignals::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : handledSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // No notifier means the socket pair failed, so no handler was installed and there is nothing
    // to undo.
    if (!m_notifier)
        return;
    for (int signalNumber : handledSignals)
        ::signal(signalNumber, SIG_DFL);
    ::close(s_pair[0]);
    ::close(s_pair[1]);
    s_pair[0] = s_pair[1] = -1;
}

void TerminationSignals::onSignal(int)
{
    // The handler may interrupt code that is about to check errno, so write must not change it.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(s_pair[0], &byte, 1);
    errno = savedErrno;
}

void TerminationSignals::readPending()
{
    char byte;
    [[maybe_unused]] const auto read = ::read(s_pair[1], &byte, 1);
    emit received();
}
