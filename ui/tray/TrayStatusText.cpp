// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tray/TrayStatusText.h"

#include <cmath>

namespace {

bool isPresent(const QVariant& value)
{
    return value.isValid() && !value.isNull();
}

} // namespace

QString TrayStatusText::compose(bool paused, bool hasNextBreak, std::optional<double> remainingSeconds)
{
    if (paused)
        return QStringLiteral("Paused");
    if (!hasNextBreak || !remainingSeconds)
        return QStringLiteral("No breaks scheduled");
    // Rounded up: a countdown with a fraction of a minute left still shows that minute.
    const auto minutes = static_cast<qint64>(std::ceil(*remainingSeconds / 60.0));
    return QStringLiteral("%1 min").arg(minutes);
}

QString TrayStatusText::of(bool isPaused, const QVariant& nextBreak, const QVariant& remainingSeconds) const
{
    std::optional<double> remaining;
    if (isPresent(remainingSeconds))
        remaining = remainingSeconds.toDouble();
    return compose(isPaused, isPresent(nextBreak), remaining);
}
