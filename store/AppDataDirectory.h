// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The application identifier's folder under the user's roaming application data folder:
// %APPDATA% on Windows, the XDG data home on Linux.
QString applicationDataDirectory();
