// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/OrderlyExit.h"

#include <QCoreApplication>

#include <cstdlib>

void requestOrderlyExit()
{
    // Queued, so the caller gets its answer before the loop winds down.
    const auto exitWithZero = [] { QCoreApplication::exit(0); };
    auto* app = QCoreApplication::instance();
    if (!app || !QMetaObject::invokeMethod(app, exitWithZero, Qt::QueuedConnection))
        std::exit(0);
}
