// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/HandOverMessage.h"

#include "src/ActivationToken.h"
#include "src/InstanceChannel.h"
#include "src/StartupLog.h"

#include <QDebug>

namespace {
// The mark, the longest token accepted and one byte more: enough to tell a token that is too long.
constexpr qsizetype tokenFieldBytes = 1 + ActivationToken::maxBytes + 1;
} // namespace

QByteArray HandOverMessage::compose(const QString& workingDirectory, const QStringList& arguments,
                                    const QByteArray& activationToken)
{
    QStringList fields{workingDirectory};
    fields += arguments;
    // Token "abc", folder "/home" and argument "x" give the mark, "abc", NUL, "/home", NUL, "x".
    QByteArray message = fields.join(QChar::Null).toUtf8();
    if (!activationToken.isEmpty())
        message.prepend(tokenMark + activationToken + '\0');
    // The token leads, so one within maxBytes survives the cut whole. The cut counts bytes and may
    // drop arguments or split a UTF-8 character.
    return message.left(InstanceChannel::maxMessageBytes);
}

bool HandOverMessage::settlesToken(QByteArrayView head)
{
    // Until the first byte arrives, a token may still follow.
    if (head.isEmpty())
        return false;
    // Settled once the first byte is not the mark, the NUL that ends the token has come, or 258
    // bytes hold no NUL, which is already too long.
    return !head.startsWith(tokenMark) || head.contains('\0') || head.size() >= tokenFieldBytes;
}

QByteArray HandOverMessage::activationToken(QByteArrayView head)
{
    if (!head.startsWith(tokenMark))
        return {};
    const QByteArrayView field = head.first(std::min(head.size(), tokenFieldBytes));
    const qsizetype end = field.indexOf('\0');
    // With the mark, "abc" and NUL, end is 4 and the token 3 bytes. A full field without NUL gives
    // 257 bytes, one over maxBytes, so isWellFormed refuses it.
    const QByteArrayView token = field.sliced(1, (end < 0 ? field.size() : end) - 1);
    if (!ActivationToken::isWellFormed(token)) {
        qCInfo(lcStartup) << "Ignoring the activation token of another start: it is not 1 to"
                          << ActivationToken::maxBytes << "printable ASCII characters without spaces";
        return {};
    }
    return token.toByteArray();
}
