// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/HandOverListener.h"

#include "src/HandOverMessage.h"
#include "src/InstanceChannel.h"
#include "src/StartupLog.h"

#include <QDebug>
#include <QLocalSocket>
#include <QTimer>

#include <memory>

namespace {
// A sender that neither finishes nor hangs up is dropped after this.
constexpr int connectionTimeoutMs = 2000;

struct Receipt
{
    QByteArray head; // the message's first bytes, kept until they settle its token
    qint64 received = 0;
    bool told = false;
};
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
    while (QLocalSocket* socket = m_server.nextPendingConnection())
        receive(socket);
}

void HandOverListener::receive(QLocalSocket* socket)
{
    // Only the token is read: the working directory and arguments that follow are drained, because nothing
    // else another start passes on changes what this copy does. Every start is told once, whether its
    // message came whole, broke off or never came.
    auto receipt = std::make_shared<Receipt>();
    const auto tell = [this, receipt](bool ended) {
        if (receipt->told || !(ended || HandOverMessage::settlesToken(receipt->head)))
            return;
        receipt->told = true;
        emit handOverReceived(HandOverMessage::activationToken(receipt->head));
    };
    const auto take = [socket, receipt, tell] {
        if (receipt->received >= InstanceChannel::maxMessageBytes)
            return;
        const QByteArray bytes = socket->read(InstanceChannel::maxMessageBytes - receipt->received);
        receipt->received += bytes.size();
        if (!receipt->told)
            receipt->head += bytes;
        const bool full = receipt->received >= InstanceChannel::maxMessageBytes;
        tell(full);
        if (full)
            socket->abort();
    };

    socket->setReadBufferSize(InstanceChannel::maxMessageBytes);
    connect(socket, &QLocalSocket::readyRead, socket, take);
    connect(socket, &QLocalSocket::disconnected, socket, [socket, take, tell] {
        take();
        tell(true);
        socket->deleteLater();
    });
    QTimer::singleShot(connectionTimeoutMs, socket, [socket, tell] {
        tell(true);
        socket->deleteLater();
    });
    // Bytes may have come with the connection itself.
    if (socket->bytesAvailable() > 0)
        take();
}
