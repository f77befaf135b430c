// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AppIdentity.h"
#include "model/BreakStore.h"
#include "model/Clock.h"
#include "model/SettingsStore.h"
#include "store/AppDataDirectory.h"
#include "store/KeyValueStore.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(AppIdentity::productName));
    QApplication::setApplicationVersion(QString::fromLatin1(AppIdentity::version));
    QApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::applicationId));

    SystemClock clock;
    KeyValueStore store(QDir(applicationDataDirectory()).filePath(QString::fromLatin1(KeyValueStore::fileName)), clock);

    SettingsStore settings(store, [] { return false; });
    BreakStore breaks(store);
    settings.loadSettings();
    breaks.loadBreaks();

    return QApplication::exec();
}
