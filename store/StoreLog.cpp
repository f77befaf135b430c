// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoreLog.h"

// Defines the lcStore category that the store's file writer logs under.
Q_LOGGING_CATEGORY(lcStore, "restova.store")
