// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/HandOver.h"

#include "src/StartupLog.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QLocalSocket>
#include <QThread>

namespace {
// Delivers one message to the running copy over a local socket and reports whether a listener was
// reached. connectWithin tries until the deadline passes; send then writes, waits for the bytes to
// leave and hangs up. All of it blocks the calling thread, so no event loop is needed.
constexpr int retryPauseMs = 10;
// Bounds the write and the hang-up separately, so together they may add up to 2 seconds after
// connecting.
constexpr int writeTimeoutMs = 1000;

bool connectWithin(QLocalSocket& socket, const QString& serverName, const QDeadlineTimer& deadline)
{
    for (;;) {
        socket.connectToServer(serverName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            return true;
        // Checked after the attempt, so even a patience of zero tries once.
        if (deadline.hasExpired())
            return false;
        // With no listener an attempt can fail at once; the pause keeps the loop from spinning.
        QThread::msleep(retryPauseMs);
    }
}
} // namespace

bool HandOver::send(const QString& serverName, const QByteArray& message, std::chrono::milliseconds patience)
{
    QLocalSocket socket;
    if (!connectWithin(socket, serverName, QDeadlineTimer(patience))) {
        qCInfo(lcStartup).noquote() << "No running copy answered on" << serverName << "-" << socket.errorString();
        return false;
    }
    socket.write(message);
    // Once connected the running copy has been reached: it shows its window even if the message goes astray.
    if (!socket.waitForBytesWritten(writeTimeoutMs))
        qCInfo(lcStartup).noquote() << "Hand-over message not delivered:" << socket.errorString();
    socket.disconnectFromServer();
    // The socket may already have closed, and then there is nothing to wait for.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(writeTimeoutMs);
    return true;
}
