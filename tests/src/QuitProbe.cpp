// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the running copy's services, writes one value and then ends as asked:
//   quit_probe KEY VALUE quit_app   calls the quit command right after the write
//   quit_probe KEY VALUE wait       says "ready" after the write and waits, e.g. for a signal
#include "src/AppServices.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4)
        return 2;

    const SystemClock clock;
    AppServices services(clock, true);
    services.store().writeStored(arguments[1], arguments[2]);
    if (arguments[3] == QLatin1String("quit_app")) {
        services.commands().call(QStringLiteral("quit_app"));
    } else {
        std::puts("ready");
        std::fflush(stdout);
    }
    return QApplication::exec();
}
