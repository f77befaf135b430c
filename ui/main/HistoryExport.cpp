// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/HistoryExport.h"

#include "base/Clock.h"
#include "shell/DesktopShell.h"
#include "ui/InterfaceLog.h"
#include "ui/main/StatisticsTexts.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace {

// Carries one export from the choice of a file to the line that tells its outcome. start() raises
// the busy flag and asks the desktop's chooser; its answer leads to write(), to the end of the
// export, or to askForFile(), which the view answers through exportTo(). write() hands the path to
// the history, and finish() closes the export once the outcome is known. Once the flag is up, each
// way out has to lower it, or start() refuses every later export.
const QString failedText = QStringLiteral("The history could not be exported.");

} // namespace

QString HistoryExport::title()
{
    return QStringLiteral("Export Break History");
}

void HistoryExport::start()
{
    if (m_busy || !m_program)
        return;
    // The line of an earlier export would read as this one's.
    setResult(QString(), false);
    // Raised before any file is asked for, because exportTo() drops a file that arrives while the
    // flag is down.
    setBusy(true);
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_program->clock().nowMs(), m_zone).date();
    const QString suggested = exportFileName(today);
    // The answer can arrive after this object is gone, so the callback holds a guarded pointer and
    // not a bare `this`.
    const QPointer<HistoryExport> self(this);
    const auto chosen = [self, suggested](const SaveFileAnswer& answer) {
        if (!self)
            return;
        switch (answer.outcome) {
        case SaveFileAnswer::Outcome::Picked:
            self->write(answer.path);
            break;
        case SaveFileAnswer::Outcome::Cancelled:
            // The result line stays empty after a cancel, as start() has already cleared it.
            self->setBusy(false);
            break;
        case SaveFileAnswer::Outcome::Failed:
            // The user asked for a file all the same.
            self->askForFile(suggested);
            // The flag stays up here: the export goes on in the view's dialog until exportTo() is
            // called.
            break;
        }
    };
    if (!m_program->shell().chooseSaveFile(title(), suggested, chosen))
        askForFile(suggested);
}

void HistoryExport::askForFile(const QString& suggested)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder can be unknown or not yet created; the home folder then takes its
    // place.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // From here the export waits for the view, which has to call exportTo() on a cancel too, with
    // an empty address.
    emit fileDialogNeeded(QUrl::fromLocalFile(folder), QUrl::fromLocalFile(QDir(folder).filePath(suggested)));
}

void HistoryExport::exportTo(const QUrl& file)
{
    if (!m_busy)
        return;
    if (file.isEmpty()) {
        setBusy(false);
        return;
    }
    if (!file.isLocalFile()) {
        qCWarning(lcInterface).noquote() << "The history cannot be exported to" << file.toString()
                                         << "which is no local file";
        finish(failedText, true);
        return;
    }
    write(file.toLocalFile());
}

void HistoryExport::write(const QString& path)
{
    // Looked up again, since the program may have gone while the user was choosing a file.
    BreakHistory* history = m_program ? m_program->history() : nullptr;
    if (!history) {
        qCWarning(lcInterface, "No history runs in this window; nothing was exported");
        finish(failedText, true);
        return;
    }
    // Still busy after this call returns, until the history reports the outcome and the callback
    // runs finish().
    history->exportCsv(path, this,
                       [this, path](bool written) { finish(written ? exportedText(path) : failedText, !written); });
}

void HistoryExport::finish(const QString& text, bool failed)
{
    // The result comes first, so a view that reacts to busyChanged already finds the new line.
    setResult(text, failed);
    setBusy(false);
}

void HistoryExport::setResult(const QString& text, bool failed)
{
    if (m_resultText == text && m_failed == failed)
        return;
    // Both fields are set before their shared signal, so a handler never sees the new text with
    // the old flag.
    m_resultText = text;
    m_failed = failed;
    emit resultChanged();
}

void HistoryExport::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
