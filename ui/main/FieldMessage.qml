// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A form message under the field at fault; nothing while its text is empty.
BodyText {
    Layout.fillWidth: true
    visible: text !== ""
    size: Theme.textXs
    color: colors.destructive
    wrapMode: Text.Wrap
}
