// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The status at the end of the tray popup's next-break line: paused, nothing to wait for, or the minutes left.
class TrayStatusText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static QString compose(bool paused, bool hasNextBreak, std::optional<double> remainingSeconds);
    // The live status's values as the view holds them: a missing break or time is undefined or null.
    Q_INVOKABLE QString of(bool isPaused, const QVariant& nextBreak, const QVariant& remainingSeconds) const;
};
