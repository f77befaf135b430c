// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// A Card's heading, at the size of the surrounding text unless the use gives another level.
Heading {
    Layout.fillWidth: true
    level: 5
    color: Theme.colorsFor(Window.window).cardForeground
    wrapMode: Text.Wrap
}
