// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

class RestovaProcess;

// What every test desktop has: a private home and runtime folder, the environment its programs get, and the
// programs it started, stopped in reverse order when it goes away, whether the test passed or not.
class DesktopSession
{
public:
    // How long a scenario waits for Restova's first windows: a cold start beside a build takes seconds.
    static constexpr int startTimeoutMs = 20000;
    // The wall clock, as Restova reads it.
    static qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }
    static QString restovaExecutable();

    DesktopSession();
    virtual ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    QString errorString() const { return m_error; }
    // False when the private folders could not be made.
    bool hasHome() const { return m_root.isValid(); }

    QString rootPath() const { return m_root.path(); }
    QString homePath() const;
    QString runtimePath() const;
    QString dataHomePath() const;
    QString configHomePath() const;
    QString storeFilePath() const;
    QString historyFilePath() const;
    QProcessEnvironment environment() const { return m_environment; }
    // For the programs started from now on.
    void setEnvironmentVariable(const QString& name, const QString& value);

    // Starts a program on this desktop; it is stopped with the desktop unless it ends before. Its output goes to
    // `outputFile` when one is given.
    QProcess* launch(const QString& program, const QStringList& arguments = {}, const QString& outputFile = {});
    RestovaProcess* launchRestova(const QStringList& arguments = {});

    // Runs a tool on this desktop and answers its standard output; nothing if it fails.
    std::optional<QByteArray> run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;

protected:
    // Sends SIGTERM and waits, then kills what is left.
    static void stop(QProcess* process);
    // Stops everything started so far; a desktop whose programs must go before its own parts calls it first.
    void stopAll();
    // The tool run to its end; nothing if it gave no answer in time.
    std::unique_ptr<QProcess> runToEnd(const QString& program, const QStringList& arguments, int timeoutMs) const;
    // The first line a program prints on standard output, e.g. a display number or a bus address.
    static std::optional<QString> firstLine(QProcess& process, int timeoutMs);
    // Why a program did not start, with what it said.
    static QString failure(const QString& what, QProcess& process);
    bool fail(const QString& error);

private:
    std::unique_ptr<QProcess> makeProcess(const QString& program, const QStringList& arguments) const;

    QTemporaryDir m_root;
    QString m_error;
    QProcessEnvironment m_environment;
    // Started in order, stopped in reverse.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
