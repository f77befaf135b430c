// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordedPlatformLog.h"

#include "shell/PlatformLog.h"

#include <algorithm>

namespace {
// Keeps every message given to logPlatformWarning() in one list shared by the whole program. It
// grows across rows and cases, so a check that it is empty needs a clear() first.
std::vector<std::string> recorded;
} // namespace

void logPlatformWarning(const std::string& message)
{
    recorded.push_back(message);
}

namespace RecordedPlatformLog {

const std::vector<std::string>& warnings()
{
    return recorded;
}

void clear()
{
    recorded.clear();
}

bool mentions(const std::string& part)
{
    return std::any_of(recorded.begin(), recorded.end(),
                       [&part](const std::string& warning) { return warning.find(part) != std::string::npos; });
}

} // namespace RecordedPlatformLog
