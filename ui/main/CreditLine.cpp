// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/CreditLine.h"

#include "base/AppIdentity.h"

#include <QDateTime>

// Takes the local calendar year of the given moment and puts it before the product name.
QString creditLine(qint64 nowMs)
{
    const int year = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::LocalTime).date().year();
    return QStringLiteral("© %1 %2. Made for healthier work days.")
        .arg(year)
        .arg(QLatin1String(AppIdentity::productName));
}
