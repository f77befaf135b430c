// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/HandOverListener.h"

#include "src/InstanceChannel.h"
#include "src/StartupLog.h"

#include <QDebug>
#include <QLocalSocket>
#include <QTimer>

namespace {
// A sender that neither finishes nor hangs up is dropped after this.
constexpr int connectionTimeoutMs = 2000;
} // namespace

HandOverListener::HandOverListener(const QString& serverName, QObject* parent) : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &HandOverListener::acceptPending);
    // A socket left behind by a copy that died would make listening fail. A live copy's listener
    // was looked for before a start gets here.
    QLocalServer::removeServer(serverName);
    if (!m_server.listen(serverName))
        qCWarning(lcStartup).noquote() << "Cannot listen for other starts on" << serverName << "-"
                                       << m_server.errorString();
}

void HandOverListener::acceptPending()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        drain(socket);
        emit handOverReceived();
    }
}

void HandOverListener::drain(QLocalSocket* socket)
{
    // The working directory and arguments of the other start are read only to empty the channel:
    // nothing another start passes on changes what this copy does.
    socket->setReadBufferSize(InstanceChannel::maxMessageBytes);
    connect(socket, &QLocalSocket::readyRead, socket, [socket, received = qint64(0)]() mutable {
        received += socket->read(InstanceChannel::maxMessageBytes - received).size();
        if (received >= InstanceChannel::maxMessageBytes)
            socket->abort();
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(connectionTimeoutMs, socket, &QObject::deleteLater);
}
