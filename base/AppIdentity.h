// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace AppIdentity {
inline constexpr auto productName = "Restova";
// Names the data folder and the single-instance lock and channel.
inline constexpr auto applicationId = "app.restova.Restova";
} // namespace AppIdentity
