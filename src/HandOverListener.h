// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>

// The running copy's side of the hand-over: every later start of Restova connects here.
class HandOverListener : public QObject
{
    Q_OBJECT

public:
    explicit HandOverListener(const QString& serverName, QObject* parent = nullptr);

signals:
    // Another start of Restova reached this copy, with the activation token its launcher gave it (empty without
    // one, or when the token was not fit to pass on).
    void handOverReceived(const QByteArray& activationToken);

private:
    void acceptPending();
    void receive(QLocalSocket* socket);

    QLocalServer m_server;
};
