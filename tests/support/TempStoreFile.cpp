// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempStoreFile.h"

#include "store/KeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

// Works out the store file's path inside the temporary folder on each call and accesses the file
// directly, bypassing KeyValueStore except for its file name.
TempStoreFile::TempStoreFile() = default;

QString TempStoreFile::directory() const
{
    return m_root.filePath(QStringLiteral("app.restova.Restova"));
}

QString TempStoreFile::path() const
{
    return QDir(directory()).filePath(QString::fromLatin1(KeyValueStore::fileName));
}

bool TempStoreFile::exists() const
{
    return QFile::exists(path());
}

void TempStoreFile::writeRaw(const QByteArray& content) const
{
    // Opening the file for writing does not create missing folders.
    QDir().mkpath(directory());
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray TempStoreFile::readRaw() const
{
    QFile file(path());
    // A missing file reads as empty, which readObject() then reports as a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QJsonObject TempStoreFile::readObject() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(readRaw(), &error);
    // QVERIFY's bare return does not fit a method with a result, so the failure is recorded
    // directly. A top-level array, for example, fails here and yields an empty object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        QTest::qFail(qPrintable(QStringLiteral("store file is not a JSON object: ") + error.errorString()), __FILE__,
                     __LINE__);
    return document.object();
}

void TempStoreFile::remove() const
{
    QFile::remove(path());
}
