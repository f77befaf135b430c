// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Restova hands the desktop web, e-mail and telephone addresses only: any other scheme could open local files,
// run script or start a program registered for it.
// The reason `url` must not be opened, or nothing when it may.
std::optional<QString> urlRefusal(const QUrl& url);
