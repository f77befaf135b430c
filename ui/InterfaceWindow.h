// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Every window of the program. The kit draws a window in the dark palette while `dark` is set.
class InterfaceWindow : public QQuickWindow
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Windows are opened through the desktop shell.")
    Q_PROPERTY(bool dark READ isDark WRITE setDark NOTIFY darkChanged)
    // Set while the view holds input not saved yet (an open form): the window then keeps its view while hidden.
    Q_PROPERTY(bool holdsUnsavedInput MEMBER m_holdsUnsavedInput NOTIFY holdsUnsavedInputChanged)

public:
    using QQuickWindow::QQuickWindow;
    ~InterfaceWindow() override;

    bool isDark() const { return m_dark; }
    void setDark(bool dark);

signals:
    void darkChanged();
    void holdsUnsavedInputChanged();

protected:
    bool event(QEvent* event) override;

private:
    bool m_dark = false;
    bool m_holdsUnsavedInput = false;
    // While the pointer is over a disabled control, the cursor Qt chose, to be put back once it leaves.
    bool m_forbidding = false;
    QCursor m_viewCursor;
};
