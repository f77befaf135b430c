// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// What the adapters logged, in place of the program's Qt log.
namespace RecordedPlatformLog {
const std::vector<std::string>& warnings();
void clear();
bool mentions(const std::string& part);
} // namespace RecordedPlatformLog
