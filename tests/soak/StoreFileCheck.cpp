// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFileCheck.h"

#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "scheduler/ScheduleState.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// With no held settings given, the file is judged by itself and the last comparison is left out.
void checkSettings(const QJsonValue& stored, const AppSettings* held, QStringList& problems)
{
    if (!stored.isObject()) {
        problems.append(QStringLiteral("the settings are not a record"));
        return;
    }
    const AppSettings read = AppSettings::fromJson(stored.toObject(), AppSettings());
    // Written out again, the settings must equal the stored object, so whatever reading drops,
    // adds or alters shows up here.
    if (read.toJson() != stored.toObject())
        problems.append(QStringLiteral("the settings do not read back whole"));
    // This needs a check of its own, as the comparison above tells only that the values survive,
    // not that they are understood.
    if (read.soundType.value() == SoundType::Unknown || read.idleBehavior.value() == IdleBehavior::Unknown ||
        read.displayTarget.value() == DisplayTarget::Unknown)
        problems.append(QStringLiteral("the settings hold a choice this version does not know"));
    if (held && read != *held)
        problems.append(QStringLiteral("the settings differ from the program's"));
}

// The breaks as read.
BreakList checkBreaks(const QJsonValue& stored, const BreakList* held, QStringList& problems)
{
    if (!stored.isArray()) {
        problems.append(QStringLiteral("the break list is not a list"));
        // With an empty list the checks go on, and every break that the schedule state names is
        // then reported as unknown too.
        return {};
    }
    const BreakList read = breaksFromJson(stored.toArray());
    if (breaksToJson(read) != stored.toArray())
        problems.append(QStringLiteral("the break list does not read back whole"));
    if (held && read != *held)
        problems.append(QStringLiteral("the break list differs from the program's"));
    return read;
}

// Checks the state against the breaks read from the same file, not against those the program
// holds.
void checkState(const QJsonValue& stored, const BreakList& breaks, QStringList& problems)
{
    // A store without a schedule state is accepted, unlike one without settings or breaks, which
    // fails the checks above.
    if (stored.isUndefined())
        return;
    const ScheduleState state = ScheduleState::fromJson(stored);
    if (!stored.isObject() || QJsonValue(state.toJson()) != stored) {
        problems.append(QStringLiteral("the schedule state does not read back whole"));
        // Stops here, because the checks below would judge a state that was not read faithfully.
        return;
    }
    for (auto it = state.nextTriggerTimes.cbegin(); it != state.nextTriggerTimes.cend(); ++it) {
        if (!findBreakById(breaks, it.key()))
            problems.append(QStringLiteral("the schedule state times an unknown break %1").arg(it.key()));
    }
    // The session is optional: with no break running there is nothing to check.
    if (const auto& session = state.activeBreakSession) {
        if (!findBreakById(breaks, session->breakId))
            problems.append(QStringLiteral("the running break %1 is unknown").arg(session->breakId));
        // With a start at 1000, an end at 1000 is wrong, as a break must last some time, but
        // skipping allowed from 1000 is fine: it may be skipped at once.
        if (session->endsAt <= session->startedAt || session->skipAllowedAt < session->startedAt)
            problems.append(QStringLiteral("the running break ends before it starts or may be skipped before"));
    }
}

// A file that cannot be read or parsed gives a single problem and ends the check. After that, the
// problems of all parts are gathered together.
QStringList problemsOf(const QString& path, const AppSettings* settings, const BreakList* breaks)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("the store file cannot be read: ") + file.errorString()};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return {QStringLiteral("the store file is no JSON: ") + error.errorString()};
    if (!document.isObject())
        return {QStringLiteral("the store file is not one object")};

    const QJsonObject store = document.object();
    QStringList problems;
    checkSettings(store.value(QLatin1String(SettingsStore::settingsKey)), settings, problems);
    // The breaks are read before the state, which refers to them by id.
    const BreakList read = checkBreaks(store.value(QLatin1String(BreakStore::breaksKey)), breaks, problems);
    checkState(store.value(QLatin1String(ScheduleState::storeKey)), read, problems);
    const QJsonValue theme = store.value(QLatin1String(SettingsStore::themeKey));
    if (!choiceFromName<ThemeChoice::Value>(theme.toString()))
        problems.append(QStringLiteral("the theme is not one this version knows"));
    return problems;
}

} // namespace

QStringList StoreFileCheck::problemsOf(const QString& path)
{
    // The leading :: is needed: inside the class the bare name would find only the class's own
    // overloads. The null pointers leave out the comparison with the program's data.
    return ::problemsOf(path, nullptr, nullptr);
}

QStringList StoreFileCheck::problemsOf(const QString& path, const AppSettings& settings, const BreakList& breaks)
{
    // Here the file must also match what the program holds at this moment, so a change not yet
    // written would be reported as a difference.
    return ::problemsOf(path, &settings, &breaks);
}
