// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryDatabase.h"

#include "history/HistoryLog.h"
#include "history/HistorySchema.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <array>

namespace {

// SQLite's primary result codes that mean the file itself is no good.
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

// The check names the result code of every page it could not read: one it could not read for want of memory, or
// through an I/O error, says nothing of the file.
bool checkFoundDamage(const QString& found)
{
    static const QRegularExpression errorCode(QStringLiteral("error code[= ](\\d+)"));
    for (auto match = errorCode.globalMatch(found); match.hasNext();) {
        const int code = match.next().captured(1).toInt() & 0xff;
        if (code != sqliteCorrupt && code != sqliteNotADatabase)
            return false;
    }
    return true;
}

// Another process holding the file is waited for this long before the history gives up for the moment.
constexpr int busyTimeoutMs = 250;

QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("restova-history-%1").arg(counter.fetchAndAddRelaxed(1));
}

const QStringList journalSuffixes{QStringLiteral("-wal"), QStringLiteral("-shm")};

QVariant optionalValue(const std::optional<qint64>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong));
}

// Qt binds a null QString as NULL, which the table refuses for a schedule's id and name; unset, they are empty.
QString textValue(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

template <typename Enum> QVariant optionalWord(const std::optional<Enum>& value, QString (*text)(Enum))
{
    return value ? QVariant(text(*value)) : QVariant(QMetaType(QMetaType::QString));
}

std::optional<qint64> optionalMoment(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

const QString selectColumns = QStringLiteral(
    "SELECT kind, schedule_id, schedule_name, quick, started_at, planned_end_at, ended_at, outcome, reason, "
    "seconds_shown, times FROM events ");
// Numbers, not words: a year of rows is read each time the Statistics page opens, and a text per row is most of
// the cost. The outcome is its place in outcomeOrder, -1 for none.
const QString selectDueBreaks = QStringLiteral(
    "SELECT kind = 'natural', quick, started_at, CASE outcome WHEN 'completed' THEN 0 WHEN 'skipped' THEN 1 "
    "WHEN 'quit' THEN 2 WHEN 'restored' THEN 3 WHEN 'interrupted' THEN 4 ELSE -1 END "
    "FROM events WHERE kind IN ('break', 'natural') AND ");
constexpr std::array outcomeOrder{HistoryEvent::Outcome::Completed, HistoryEvent::Outcome::Skipped,
                                  HistoryEvent::Outcome::Quit, HistoryEvent::Outcome::Restored,
                                  HistoryEvent::Outcome::Interrupted};

// A row of selectDueBreaks.
std::optional<HistoryEvent> dueBreakOf(const QSqlQuery& query)
{
    HistoryEvent event;
    event.kind = query.value(0).toInt() != 0 ? HistoryEvent::Kind::NaturalBreak : HistoryEvent::Kind::Break;
    event.quick = query.value(1).toInt() != 0;
    event.startedAt = query.value(2).toLongLong();
    const int outcome = query.value(3).toInt();
    if (outcome >= 0 && outcome < int(outcomeOrder.size()))
        event.outcome = outcomeOrder.at(outcome);
    return event;
}

// A row of selectColumns; nothing for a kind this program does not know.
std::optional<HistoryEvent> eventOf(const QSqlQuery& query)
{
    const std::optional<HistoryEvent::Kind> kind = HistoryEvent::kindFrom(query.value(0).toString());
    if (!kind)
        return std::nullopt;
    HistoryEvent event;
    event.kind = *kind;
    event.scheduleId = query.value(1).toString();
    event.scheduleName = query.value(2).toString();
    event.quick = query.value(3).toInt() != 0;
    event.startedAt = query.value(4).toLongLong();
    event.plannedEndAt = optionalMoment(query.value(5));
    event.endedAt = optionalMoment(query.value(6));
    if (!query.value(7).isNull())
        event.outcome = HistoryEvent::outcomeFrom(query.value(7).toString());
    if (!query.value(8).isNull())
        event.reason = HistoryEvent::reasonFrom(query.value(8).toString());
    event.secondsShown = optionalMoment(query.value(9));
    event.times = query.value(10).toInt();
    return event;
}

// The file is made before SQLite sees it, so it is the user's alone from its first byte; SQLite gives its
// journal files the same permissions.
bool createPrivateFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

HistoryDatabase::HistoryDatabase(const QString& path) : m_path(path), m_connectionName(nextConnectionName()) {}

HistoryDatabase::~HistoryDatabase()
{
    close();
}

void HistoryDatabase::close()
{
    if (!m_database.isValid())
        return;
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

HistoryDatabase::Failure HistoryDatabase::failureOf(const QSqlError& error)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    if (isNumber && (code == sqliteCorrupt || code == sqliteNotADatabase))
        return Failure::Corrupt;
    return Failure::Other;
}

bool HistoryDatabase::open(qint64 now)
{
    if (isOpen())
        return true;
    Failure failure = tryOpen(now);
    if (failure == Failure::Corrupt) {
        moveAside(now);
        failure = tryOpen(now);
    }
    if (failure == Failure::None)
        return true;
    close();
    return false;
}

HistoryDatabase::Failure HistoryDatabase::tryOpen(qint64 now)
{
    close();
    if (!createPrivateFile(m_path)) {
        qCWarning(lcHistory).noquote() << "[History] Could not create the history file" << m_path;
        return Failure::Other;
    }
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_database.setDatabaseName(m_path);
    m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!m_database.open()) {
        qCWarning(lcHistory).noquote() << "[History] Could not open the history:" << m_database.lastError().text();
        return failureOf(m_database.lastError());
    }
    QSqlQuery query(m_database);
    // WAL: a write appends to the journal, and a kill at any moment leaves the last whole transaction. NORMAL
    // skips the sync at each commit; only a power cut, not a crash, can then lose the newest rows.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next() ||
        query.value(0).toString() != QLatin1String("wal") ||
        !query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"))) {
        qCWarning(lcHistory).noquote() << "[History] Could not open the history:" << query.lastError().text();
        return failureOf(query.lastError());
    }
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()) {
        qCWarning(lcHistory).noquote() << "[History] Could not check the history:" << query.lastError().text();
        return failureOf(query.lastError());
    }
    if (const QString found = query.value(0).toString(); found != QLatin1String("ok")) {
        if (!checkFoundDamage(found)) {
            qCWarning(lcHistory).noquote() << "[History] Could not check the history:" << found;
            return Failure::Other;
        }
        qCWarning(lcHistory).noquote() << "[History] The history is damaged:" << found;
        return Failure::Corrupt;
    }
    switch (HistorySchema::migrate(m_database)) {
    case HistorySchema::Migration::UpToDate:
    case HistorySchema::Migration::Migrated:
        break;
    case HistorySchema::Migration::Newer:
        // A later version of the program wrote it: its rows are the user's, and stay as they are.
        qCWarning(lcHistory) << "[History] The history was written by a newer Restova; leaving it untouched.";
        return Failure::Other;
    case HistorySchema::Migration::Failed:
        return failureOf(m_database.lastError());
    }
    prune(now);
    return Failure::None;
}

void HistoryDatabase::moveAside(qint64 now)
{
    close();
    const QString aside = m_path + QStringLiteral(".corrupt-") + QString::number(now);
    if (!QFile::rename(m_path, aside)) {
        qCWarning(lcHistory).noquote() << "[History] Could not move the damaged history aside:" << m_path;
        return;
    }
    // Its journal belongs to it, and would be replayed into the new file.
    for (const QString& suffix : journalSuffixes)
        if (QFileInfo::exists(m_path + suffix))
            QFile::rename(m_path + suffix, aside + suffix);
    qCWarning(lcHistory).noquote() << "[History] The history could not be read; it was moved aside as" << aside
                                   << "and a new one begun.";
}

bool HistoryDatabase::prune(qint64 now)
{
    // Counted back from the newest row when the clock stands past it: a clock set years ahead by mistake must not
    // take the whole history with it.
    QSqlQuery newest(m_database);
    const qint64 since =
        newest.exec(QStringLiteral("SELECT MAX(started_at) FROM events")) && newest.next() && !newest.value(0).isNull()
            ? std::min(now, newest.value(0).toLongLong())
            : now;
    const qint64 cutoff = QDateTime::fromMSecsSinceEpoch(since, Qt::UTC).addYears(-retentionYears).toMSecsSinceEpoch();
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("DELETE FROM events WHERE started_at < ?"));
    query.addBindValue(cutoff);
    if (query.exec())
        return true;
    qCWarning(lcHistory).noquote() << "[History] Could not drop old rows:" << query.lastError().text();
    return false;
}

bool HistoryDatabase::insert(const HistoryEvent& event, qint64 now)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!open(now))
            return false;
        QSqlQuery query(m_database);
        query.prepare(QStringLiteral(
            "INSERT INTO events (kind, schedule_id, schedule_name, quick, started_at, planned_end_at, ended_at, "
            "outcome, reason, seconds_shown, times) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        query.addBindValue(HistoryEvent::kindText(event.kind));
        query.addBindValue(textValue(event.scheduleId));
        query.addBindValue(textValue(event.scheduleName));
        query.addBindValue(event.quick ? 1 : 0);
        query.addBindValue(event.startedAt);
        query.addBindValue(optionalValue(event.plannedEndAt));
        query.addBindValue(optionalValue(event.endedAt));
        query.addBindValue(optionalWord(event.outcome, &HistoryEvent::outcomeText));
        query.addBindValue(optionalWord(event.reason, &HistoryEvent::reasonText));
        query.addBindValue(optionalValue(event.secondsShown));
        query.addBindValue(event.times);
        if (query.exec())
            return true;
        qCWarning(lcHistory).noquote() << "[History] Could not record a" << HistoryEvent::kindText(event.kind) << "of"
                                       << event.scheduleName << ":" << query.lastError().text();
        if (failureOf(query.lastError()) != Failure::Corrupt)
            return false;
        moveAside(now);
    }
    return false;
}

std::optional<HistoryEvents> HistoryDatabase::eventsBetween(qint64 from, qint64 to, Detail detail)
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    const QString range = QStringLiteral("started_at >= ? AND started_at < ? ORDER BY started_at, id");
    query.prepare(detail == Detail::Whole ? selectColumns + QStringLiteral("WHERE ") + range : selectDueBreaks + range);
    query.addBindValue(from);
    query.addBindValue(to);
    if (!query.exec()) {
        qCWarning(lcHistory).noquote() << "[History] Could not read the history:" << query.lastError().text();
        return std::nullopt;
    }
    const auto read = detail == Detail::Whole ? &eventOf : &dueBreakOf;
    HistoryEvents events;
    while (query.next())
        if (std::optional<HistoryEvent> event = read(query))
            events.append(std::move(*event));
    return events;
}

bool HistoryDatabase::forEachEvent(const std::function<void(const HistoryEvent&)>& visit)
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.exec(selectColumns + QStringLiteral("ORDER BY started_at, id"))) {
        qCWarning(lcHistory).noquote() << "[History] Could not read the history:" << query.lastError().text();
        return false;
    }
    while (query.next())
        if (const std::optional<HistoryEvent> event = eventOf(query))
            visit(*event);
    return !query.lastError().isValid();
}

bool HistoryDatabase::removeFiles()
{
    close();
    bool removed = !QFileInfo::exists(m_path) || QFile::remove(m_path);
    for (const QString& suffix : journalSuffixes)
        if (QFileInfo::exists(m_path + suffix))
            removed = QFile::remove(m_path + suffix) && removed;
    if (!removed)
        qCWarning(lcHistory).noquote() << "[History] Could not delete the history" << m_path;
    return removed;
}
