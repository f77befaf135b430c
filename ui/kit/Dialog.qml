// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
// Its C++ items are reached through the module, not the folder.
import Restova.Kit
import QtQuick.Layouts
import QtQuick.Templates as T

// A modal panel over the window. It never closes itself: Escape and the close button emit `close()`,
// and the caller sets `isOpen` to false. A `footer` stays in view under the content while the content scrolls.
Item {
    id: dialog

    property bool isOpen: false
    property string title: ""
    property string description: ""
    default property alias content: contentColumn.data
    // Made under the scrolling content with the panel; it lays itself out with Layout properties.
    property Component footer: null
    // What the backdrop blurs: by default the top-level item of the page that holds the dialog.
    property Item blurSource: pageOf(dialog)
    // The panel is made when the dialog first opens, so a page's unopened dialogs cost nothing.
    property T.Popup popup: null
    readonly property Item closeButton: popup ? popup.closeButton : null
    signal close()

    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    readonly property bool wide: Window.width >= Theme.breakpointSmall

    function pageOf(item) {
        let page = item;
        while (page.parent && page.parent !== Window.contentItem)
            page = page.parent;
        return page === item ? null : page;
    }

    // Scrolls the content so that `item`, a part of it, shows.
    function reveal(item) {
        if (popup)
            popup.reveal(item);
    }

    function makePanel() {
        if (isOpen && !popup)
            popup = popupComponent.createObject(dialog);
    }

    onIsOpenChanged: makePanel()
    Component.onCompleted: makePanel()

    // The caller's content waits here, unseen, until the panel takes it in.
    ColumnLayout {
        id: contentColumn
        visible: false
        spacing: 0
    }

    Component {
        id: popupComponent

        T.Popup {
            id: popup

            readonly property alias closeButton: closeButton

            function reveal(item) {
                // The layouts place what has just appeared before the next frame; place it now.
                contentItem.ensurePolished();
                contentColumn.ensurePolished();
                scroller.ensureVisible(item);
            }

            parent: T.Overlay.overlay
            visible: dialog.isOpen
            modal: true
            focus: true
            closePolicy: T.Popup.NoAutoClose
            // Centred on whole pixels: a one-pixel line at half a pixel is not drawn at all.
            x: parent ? Math.round((parent.width - width) / 2) : 0
            y: parent ? Math.round((parent.height - height) / 2) : 0
            width: Math.min(512, parent ? parent.width : 512)
            implicitHeight: contentHeight + topPadding + bottomPadding
            height: Math.round(Math.min(implicitHeight, (parent ? parent.height : implicitHeight) * 0.9))
            padding: 24

            T.Overlay.modal: Item {
                id: backdrop

                // The page itself stays drawn underneath: cover it, so only its blurred copy shows through.
                Rectangle {
                    anchors.fill: parent
                    color: dialog.colors.background
                }

                // The page as it stood when the dialog opened; it is held still while the dialog is open.
                BackdropBlur {
                    anchors.fill: parent
                    source: dialog.blurSource
                    deviation: 8
                }

                Rectangle {
                    anchors.fill: parent
                    color: Theme.withAlpha(dialog.colors.background, 0.8)
                }
            }

            background: Rectangle {
                id: panelBox

                radius: dialog.wide ? Theme.radiusExtraLarge : 0
                color: dialog.colors.background
                border.width: 1
                border.color: dialog.colors.border

                BoxShadow {
                    layers: Theme.shadowLarge
                    radius: panelBox.radius
                }
            }

            contentItem: ColumnLayout {
                spacing: 16

                Shortcut {
                    sequences: [StandardKey.Cancel]
                    enabled: dialog.isOpen
                    context: Qt.WindowShortcut
                    onActivated: dialog.close()
                }

                Item {
                    id: header
                    Layout.fillWidth: true
                    implicitHeight: headerColumn.implicitHeight

                    ColumnLayout {
                        id: headerColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.rightMargin: 32
                        spacing: 6

                        Heading {
                            Layout.fillWidth: true
                            level: 4
                            text: dialog.title
                            horizontalAlignment: dialog.wide ? Text.AlignLeft : Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }

                        BodyText {
                            Layout.fillWidth: true
                            visible: dialog.description !== ""
                            text: dialog.description
                            muted: true
                            horizontalAlignment: dialog.wide ? Text.AlignLeft : Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                    }

                    IconButton {
                        id: closeButton
                        x: header.width - width + 8
                        y: -8
                        size: IconButton.Size.Small
                        radius: width / 2
                        iconName: "x"
                        Accessible.name: "Close"
                        onClicked: dialog.close()
                    }
                }

                // It reaches into the panel's padding by a focus ring's width at the left, top and bottom, so
                // a focused control at the content's edge keeps its whole ring.
                ScrollArea {
                    id: scroller
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.rightMargin: -8
                    Layout.leftMargin: -Theme.ringReach
                    Layout.topMargin: -Theme.ringReach
                    Layout.bottomMargin: -Theme.ringReach
                    implicitHeight: contentHeight
                    contentHeight: contentColumn.implicitHeight + 2 * Theme.ringReach

                    Component.onCompleted: {
                        contentColumn.parent = scroller.contentItem;
                        contentColumn.x = Theme.ringReach;
                        contentColumn.y = Theme.ringReach;
                        contentColumn.visible = true;
                        if (dialog.footer)
                            dialog.footer.createObject(scroller.parent);
                    }

                    Binding {
                        target: contentColumn
                        property: "width"
                        value: scroller.width - 8 - Theme.ringReach
                    }
                }
            }
        }
    }
}
