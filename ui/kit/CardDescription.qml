// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// Secondary text under a CardTitle.
BodyText {
    Layout.fillWidth: true
    muted: true
    wrapMode: Text.Wrap
}
