// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>

// The store file's layout: two-space indentation, one entry per line, "key": value, and `{}` for
// an empty object. Qt's own indented form uses four spaces, hence this writer.
QByteArray toPrettyJson(const QJsonObject& object);
