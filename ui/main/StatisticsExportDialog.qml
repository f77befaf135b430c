// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Dialogs

// Where the desktop has no file chooser of its own: Qt's, asking where the CSV file goes.
FileDialog {
    fileMode: FileDialog.SaveFile
    // The non-native dialog of Qt 6.4 reads "Open" whatever the mode.
    acceptLabel: "Save"
    nameFilters: ["CSV files (*.csv)", "All files (*)"]
    defaultSuffix: "csv"
}
