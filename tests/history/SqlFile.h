// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <QVariant>

// The history's file read and written as plain SQL, past HistoryDatabase and its repairs, the way any other
// program could. Statements that fail fail the running test.
class SqlFile
{
public:
    explicit SqlFile(const QString& path) : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        database.setDatabaseName(path);
        if (!database.open())
            QTest::qFail(qPrintable(database.lastError().text()), __FILE__, __LINE__);
    }
    ~SqlFile()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    SqlFile(const SqlFile&) = delete;
    SqlFile& operator=(const SqlFile&) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

    void exec(const QString& statement) const { run(statement); }
    // The first column of every row.
    QVariantList column(const QString& statement) const
    {
        QSqlQuery query = run(statement);
        QVariantList values;
        while (query.next())
            values.append(query.value(0));
        return values;
    }
    QVariant value(const QString& statement) const
    {
        const QVariantList values = column(statement);
        return values.isEmpty() ? QVariant() : values.first();
    }

private:
    QSqlQuery run(const QString& statement) const
    {
        QSqlQuery query(database());
        if (!query.exec(statement))
            QTest::qFail(qPrintable(statement + QStringLiteral(": ") + query.lastError().text()), __FILE__, __LINE__);
        return query;
    }

    QString m_name;
};
