// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the store over and over until it is killed; says "ready" once the first save is done.
#include "base/Clock.h"
#include "store/KeyValueStore.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    SystemClock clock;
    KeyValueStore store(QString::fromLocal8Bit(argv[1]), clock);

    // Large enough that a save takes a while, so kills land inside saves.
    QJsonArray payload;
    for (int i = 0; i < 20000; ++i)
        payload.append(i);

    for (qint64 round = 0;; ++round) {
        store.writeStored(QStringLiteral("round"), round);
        store.writeStored(QStringLiteral("payload"), payload);
        if (round == 0) {
            store.flush();
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
