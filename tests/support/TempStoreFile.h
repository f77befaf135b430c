// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

// A store file path inside a fresh temporary folder that is removed with the fixture.
class TempStoreFile
{
public:
    TempStoreFile();

    // The data folder; it does not exist until something creates it.
    QString directory() const;
    QString path() const;
    bool exists() const;

    void writeRaw(const QByteArray& content) const;
    QByteArray readRaw() const;
    // The file's top-level object; fails the running test when the file is not one.
    QJsonObject readObject() const;
    void remove() const;

private:
    QTemporaryDir m_root;
};
