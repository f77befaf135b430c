// SPDX-License-Identifier: GPL-3.0-or-later
// Another program's window for the end-to-end tests: a plain window with the title given, on whichever Qt platform
// the environment names (xcb for an X11 client under Xwayland, wayland for a native one).
//   e2e_window TITLE PLATFORM [maximized]
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

namespace {
class PlainWindow : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), QColor(0x2a7f62)); }
};
} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2)
        qputenv("QT_QPA_PLATFORM", argv[2]);
    QGuiApplication app(argc, argv);
    PlainWindow window;
    window.setTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Other program"));
    window.resize(640, 400);
    if (argc > 3 && qstrcmp(argv[3], "maximized") == 0)
        window.showMaximized();
    else
        window.show();
    return QGuiApplication::exec();
}
