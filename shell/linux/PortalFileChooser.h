// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/FileChooser.h"

#include <QDBusMessage>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

class QDBusPendingCallWatcher;

// The file chooser of the desktop portal, which sandboxes and desktops without a Qt theme of their own show in
// the desktop's look. The portal answers a choice with a request object, whose Response signal tells, later, what
// the user did; only a Response from the portal's own connection is taken, so no other program on the bus can
// pick the file.
class PortalFileChooser final : public QObject, public FileChooser
{
    Q_OBJECT

public:
    explicit PortalFileChooser(QObject* parent = nullptr);

    bool chooseSaveFile(const QString& title, const QString& suggestedName, ChosenHandler chosen) override;

private slots:
    void takeResponse(const QDBusMessage& response);

private:
    struct Request
    {
        // The request objects listened to: the one the portal's documentation promises, and the one it answered
        // if that differs.
        QStringList paths;
        // The portal's connection, as its answer to the call tells; nothing before that answer.
        QString owner;
        // Responses heard before the answer, judged once the owner is known.
        QList<QDBusMessage> early;
        ChosenHandler chosen;
    };

    void takeHandle(const QString& token, QDBusPendingCallWatcher* finished);
    void takeOwnerChange(const QString& oldOwner);
    bool listen(Request& request, const QString& path);
    void answer(const QString& token, const QDBusMessage& response);
    void finish(const QString& token, const SaveFileAnswer& answer);

    QHash<QString, Request> m_requests; // by handle token
    quint64 m_lastToken = 0;
};
