// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/break/BreakScreenSetup.h"

#include "base/Moments.h"
#include "ui/InterfaceLog.h"

#include <QDebug>

namespace {

// The match is exact, so a name that differs only in case also gets the fallback.
QString breakPictogram(const QString& iconName)
{
    return breakIconNames().contains(iconName) ? iconName : QString::fromLatin1(BreakScreenSetup::fallbackIcon);
}

QString orFallback(const QString& text, const char* fallback)
{
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// The record's own lock comes first, then the page's skip text, then the default. With a default
// of 10 and no lock in the record, "20" gives 20, while "abc" is logged and gives 10.
qint64 lockOf(const BreakDefinition* record, const QString& skip, int defaultSkipLockDuration)
{
    // This tests whether a value is present, not whether it is nonzero: a stored 0 is returned as
    // 0 and does not fall through to the default.
    if (record && record->skipAfterSeconds)
        return *record->skipAfterSeconds;
    if (!skip.isEmpty()) {
        bool ok = false;
        const qint64 seconds = skip.toLongLong(&ok, 10);
        if (ok)
            return seconds;
        qCWarning(lcInterface).noquote() << "The break window's skip lock" << skip
                                         << "is not a number; the default applies";
    }
    return defaultSkipLockDuration;
}

} // namespace

BreakScreenSetup BreakScreenSetup::from(const BreakPage& parameters, const BreakList& breaks,
                                        int defaultSkipLockDuration)
{
    BreakScreenSetup setup;
    const BreakDefinition* record = findBreakById(breaks, parameters.id);
    if (record) {
        // The schedule's own texts, even an empty description.
        setup.name = record->name;
        setup.description = record->description;
    } else {
        setup.name = orFallback(parameters.name, fallbackName);
        setup.description = orFallback(parameters.description, fallbackDescription);
    }
    // Unlike the texts, a stored icon is checked too, so a record with an unknown icon name shows
    // the fallback.
    setup.iconName = breakPictogram(record ? record->icon : parameters.icon);
    setup.lockSeconds = lockOf(record, parameters.skip, defaultSkipLockDuration);
    // The lock is in seconds and the start time in milliseconds, hence the conversion before they
    // are added.
    setup.skipAllowedAt = Moments::later(parameters.startTime.value_or(0), Moments::secondsInMs(setup.lockSeconds));
    return setup;
}
