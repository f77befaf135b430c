// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Program.h"

#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QUrl>
#include <QtQml/qqml.h>

// The statistics page's export: the desktop's own file chooser where it has one, else the view's dialog, then
// the whole history written as CSV to the file picked, and a line that says how it went.
class HistoryExport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Program* program MEMBER m_program REQUIRED)
    // The file chooser's title.
    Q_PROPERTY(QString title READ title CONSTANT)
    // From the choice of a file to the written file: a second export waits for it.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // Empty until an export ends.
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultChanged)
    Q_PROPERTY(bool failed READ hasFailed NOTIFY resultChanged)

public:
    using QObject::QObject;

    // The zone of the day in the suggested file's name; the computer's own unless a test names another.
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }

    static QString title();
    bool isBusy() const { return m_busy; }
    QString resultText() const { return m_resultText; }
    bool hasFailed() const { return m_failed; }

    // Asks the desktop for a file; one without a chooser of its own sends `fileDialogNeeded`.
    Q_INVOKABLE void start();
    // The file picked in the view's own dialog; an empty address when the user cancelled.
    Q_INVOKABLE void exportTo(const QUrl& file);

signals:
    void busyChanged();
    void resultChanged();
    // The view's dialog opens in `folder` with `file` suggested.
    void fileDialogNeeded(const QUrl& folder, const QUrl& file);

private:
    // The views' own dialog, where the desktop has no chooser or its chooser failed.
    void askForFile(const QString& suggested);
    void write(const QString& path);
    void finish(const QString& text, bool failed);
    void setResult(const QString& text, bool failed);
    void setBusy(bool busy);

    QPointer<Program> m_program;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    bool m_busy = false;
    QString m_resultText;
    bool m_failed = false;
};
