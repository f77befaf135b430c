// SPDX-License-Identifier: GPL-3.0-or-later
// Adds a heavy user's breaks of the last days, ending now or at a given moment, to a history file through the
// program's own write path, for a look at the statistics:
//   restova_seed_history <database file> [days=30] [end, ms since the epoch]
#include "HistoryFixture.h"
#include "base/Clock.h"
#include "history/HistoryDatabase.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool daysRead = arguments.size() == 2;
    bool endRead = arguments.size() <= 3;
    const int days = arguments.size() >= 3 ? arguments.at(2).toInt(&daysRead) : 30;
    const qint64 now = arguments.size() == 4 ? arguments.at(3).toLongLong(&endRead) : SystemClock().nowMs();
    if (arguments.size() < 2 || arguments.size() > 4 || !daysRead || !endRead || days < 1) {
        std::fputs("usage: restova_seed_history <database file> [days=30] [end, ms since the epoch]\n", stderr);
        return 2;
    }
    const QString path = arguments.at(1);
    const HistoryEvents events = HistoryFixture::events(days, now, QTimeZone::systemTimeZone());

    HistoryDatabase database(path);
    if (!database.open(now)) {
        std::fprintf(stderr, "Could not open %s\n", qPrintable(path));
        return 1;
    }
    qsizetype written = 0;
    for (const HistoryEvent& event : events) {
        if (!database.insert(event, now))
            break;
        ++written;
    }
    std::printf("Wrote %lld of %lld events (%d days) to %s\n", static_cast<long long>(written),
                static_cast<long long>(events.size()), days, qPrintable(path));
    return written == events.size() ? 0 : 1;
}
