// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AppIdentity.h"
#include "base/AppVersion.h"
#include "shell/ApplicationIcon.h"
#include "shell/DisplayPlatform.h"
#include "shell/SoftwareDrawing.h"
#include "src/AppServices.h"
#include "src/SingleInstance.h"

#include <QApplication>
#include <QIcon>

namespace {

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    // Each subsystem logs in a category of its own, for QT_LOGGING_RULES; the lines themselves stay bare.
    qSetMessagePattern(QStringLiteral("%{message}"));
    // Settled before anything else: a later start ends at once, without a display or the store.
    SingleInstance instance;
    if (instance.handOverToRunningCopy(argumentsOf(argc, argv)))
        return 0;

    DisplayPlatform::apply();
    prepareSoftwareDrawing();
    // Qt's own options (-style, -qwindowtitle, -platform...) are not read either: arguments change nothing.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QString::fromLatin1(AppIdentity::productName));
    QApplication::setApplicationVersion(QString::fromLatin1(AppIdentity::version));
    QApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::applicationId));
    if (const QImage icon = loadApplicationIcon(); !icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    const SystemClock clock;
    AppServices services(clock, instance.holdsLock());
    return QApplication::exec();
}
