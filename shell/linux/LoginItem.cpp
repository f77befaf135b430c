// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/LoginItem.h"

#include "base/AppIdentity.h"
#include "shell/ShellLog.h"
#include "shell/linux/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

// An XDG autostart entry: ~/.config/autostart/Restova.desktop, or under $XDG_CONFIG_HOME.

namespace {

// Names the file and fills its Name key, and isOurs() compares with it. After a change of this
// name, an entry written under the former one is no longer found.
const QString productName = QString::fromLatin1(AppIdentity::productName);

// Only works out the path; add() is what creates the folder.
QString autostartDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart"));
}

QString entryPath()
{
    return QDir(autostartDirectory()).filePath(productName + QLatin1String(".desktop"));
}

// Both add() and isRegistered() convert through here, so the path written and the path compared
// have the same form.
QString executablePath(const std::filesystem::path& executable)
{
    return QString::fromStdU16String(executable.u16string());
}

// Another program's entry could bear the same file name; ours is the application named Restova.
bool isOurs(const QHash<QString, QString>& entry)
{
    return entry.value(QStringLiteral("Type")) == QLatin1String("Application") &&
           entry.value(QStringLiteral("Name")) == productName;
}

// No keys when there is no entry; nothing when it cannot be read.
std::optional<QHash<QString, QString>> readEntry()
{
    // The two failures are kept apart for remove(): a missing entry counts as removed already, an
    // unreadable one as an error.
    QFile file(entryPath());
    if (!file.exists())
        return QHash<QString, QString>();
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcShell, "Could not read the login item %s: %s", qUtf8Printable(file.fileName()),
                  qUtf8Printable(file.errorString()));
        return std::nullopt;
    }
    return DesktopEntry::readGroup(file.readAll());
}

} // namespace

LoginItem::LoginItem(std::filesystem::path executable) : m_executable(std::move(executable)) {}

// The entry must run this very executable with no arguments: one that points to another path, or
// passes an option, counts as not registered. A missing Hidden or X-GNOME-Autostart-enabled key
// reads as an empty string and leaves the entry switched on.
bool LoginItem::isRegistered() const
{
    const auto entry = readEntry();
    // Desktops switch an entry off in place rather than delete it.
    return entry && isOurs(*entry) && entry->value(QStringLiteral("Hidden")) != QLatin1String("true") &&
           entry->value(QStringLiteral("X-GNOME-Autostart-enabled")) != QLatin1String("false") &&
           DesktopEntry::execArguments(entry->value(QStringLiteral("Exec"))) ==
               QStringList{executablePath(m_executable)};
}

// Writes the whole file anew, so an entry that was switched off in place comes back enabled,
// without its Hidden line.
bool LoginItem::add()
{
    // Both placeholders are filled by one call to arg(), in a single pass. With two chained calls,
    // a path holding %2 or the like could itself be taken for a placeholder.
    const QString content = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=%1\n"
                                           "Exec=%2\n"
                                           "X-GNOME-Autostart-enabled=true\n")
                                .arg(productName, DesktopEntry::execValue(executablePath(m_executable)));
    // Also succeeds when the folder is there already.
    if (!QDir().mkpath(autostartDirectory())) {
        qCWarning(lcShell, "Could not create the folder %s for the login item", qUtf8Printable(autostartDirectory()));
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place only in commit(), so a failure at
    // any of the three steps leaves the former entry as it was.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0 || !file.commit()) {
        qCWarning(lcShell, "Could not write the login item %s: %s", qUtf8Printable(file.fileName()),
                  qUtf8Printable(file.errorString()));
        return false;
    }
    return true;
}

// True means that no entry of ours is left, not that a file was deleted.
bool LoginItem::remove()
{
    const auto entry = readEntry();
    if (!entry)
        return false;
    // Covers a missing file too, whose empty set of keys is not ours. Another program's entry of
    // the same name stays untouched.
    if (!isOurs(*entry))
        return true;
    QFile file(entryPath());
    if (!file.remove()) {
        qCWarning(lcShell, "Could not remove the login item %s: %s", qUtf8Printable(file.fileName()),
                  qUtf8Printable(file.errorString()));
        return false;
    }
    return true;
}
