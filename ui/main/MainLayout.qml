// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// The main window's frame: the sidebar with the logo and the page buttons, and the scrolling page.
Item {
    id: frame

    required property SettingsStore settingsStore
    required property BreakStore breakStore
    required property string windowLabel
    required property string pageAddress

    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    readonly property bool wide: Window.width >= Theme.breakpointMedium
    readonly property real pagePadding: wide ? 48 : 32

    readonly property var pages: ({ dashboard: "DashboardPage.qml", statistics: "StatisticsPage.qml" })

    // A page is built afresh each time it is switched to, with the window's stores, and opens at its top.
    function showPage() {
        const page = pages[settingsStore.currentView] ?? "SettingsPage.qml";
        pageLoader.setSource(page, { settingsStore: frame.settingsStore, breakStore: frame.breakStore });
        content.scrollTo(0);
    }

    Component.onCompleted: showPage()

    Connections {
        target: frame.settingsStore
        function onCurrentViewChanged() {
            frame.showPage();
        }
    }

    Rectangle {
        anchors.fill: parent
        color: frame.colors.background
    }

    Rectangle {
        id: sidebar
        objectName: "sidebar"
        width: frame.wide ? 80 : 64
        height: parent.height
        color: frame.colors.card

        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: frame.colors.border
        }

        ColumnLayout {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 24
            spacing: 16

            Item {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 24
                implicitWidth: 40
                implicitHeight: 40
                Accessible.role: Accessible.Graphic
                Accessible.name: "Restova Logo"

                ShadowedImage {
                    anchors.fill: parent
                    anchors.margins: -margin
                    source: "qrc:/restova/icons/restova-logo-128.png"
                    shadowOffset: Qt.point(Theme.imageDropShadow.x, Theme.imageDropShadow.y)
                    shadowBlur: Theme.imageDropShadow.blur
                    shadowColor: Qt.rgba(0, 0, 0, Theme.imageDropShadow.opacity)
                }
            }

            PageButton {
                objectName: "dashboardButton"
                view: "dashboard"
                iconName: "layout-dashboard"
                toolTip: "Dashboard"
            }

            PageButton {
                objectName: "statisticsButton"
                view: "statistics"
                iconName: "chart-column"
                toolTip: "Statistics"
            }
        }

        PageButton {
            objectName: "settingsButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            view: "settings"
            iconName: "settings"
            toolTip: "Settings"
        }
    }

    ScrollArea {
        id: content
        objectName: "content"
        anchors.left: sidebar.right
        anchors.right: parent.right
        height: parent.height
        contentHeight: pageLoader.height + 2 * frame.pagePadding

        Loader {
            id: pageLoader
            objectName: "pageLoader"
            x: (content.width - width) / 2
            y: frame.pagePadding
            width: Math.min(896, content.width - 2 * frame.pagePadding)
            height: item ? item.implicitHeight : 0

            onStatusChanged: {
                if (status === Loader.Error)
                    console.warn("The page", source, "could not be shown");
            }
        }
    }

    component PageButton: IconButton {
        required property string view
        readonly property bool onShow: frame.settingsStore.currentView === view

        Layout.alignment: Qt.AlignHCenter
        size: IconButton.Size.Medium
        iconSize: 20
        variant: onShow ? IconButton.Variant.Secondary : IconButton.Variant.Ghost
        onClicked: frame.settingsStore.setCurrentView(view)
    }
}
