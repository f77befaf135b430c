// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// What a later start sends the copy that runs: NUL-separated fields, the working directory and then the
// arguments, led by the start's activation token when it has one. The token's field begins with a mark that no
// working directory begins with, so a message without it reads as before and no path is taken for a token.
namespace HandOverMessage {
inline constexpr char tokenMark = '\x01';

// Cut to InstanceChannel::maxMessageBytes. An empty token leaves its field out.
QByteArray compose(const QString& workingDirectory, const QStringList& arguments, const QByteArray& activationToken);

// Whether `head`, the first bytes of a message, settles its token: no byte after them changes it.
bool settlesToken(QByteArrayView head);
// The activation token of the message that `head` begins, or of the whole message once it has ended: empty when
// it carries none, or one that is not well formed (logged).
QByteArray activationToken(QByteArrayView head);
} // namespace HandOverMessage
