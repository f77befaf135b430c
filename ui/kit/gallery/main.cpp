// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the kit gallery. Options: --dark, --open-dialog, --open-select, --grab FILE (render to a PNG, then quit).
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTimer>

Q_IMPORT_QML_PLUGIN(Restova_KitPlugin)

int main(int argc, char* argv[])
{
    // Drawn as the program draws its windows: by the CPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption dark(QStringLiteral("dark"));
    const QCommandLineOption openDialog(QStringLiteral("open-dialog"));
    const QCommandLineOption openSelect(QStringLiteral("open-select"));
    const QCommandLineOption grab(QStringLiteral("grab"), QStringLiteral("PNG file"), QStringLiteral("file"));
    parser.addOptions({dark, openDialog, openSelect, grab});
    parser.process(app);

    QQmlApplicationEngine engine;
    // Qt 6.4 does not search the resource folder that compiled-in QML modules live in.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("dark"), parser.isSet(dark)},
                                 {QStringLiteral("dialogOpen"), parser.isSet(openDialog)},
                                 {QStringLiteral("selectOpen"), parser.isSet(openSelect)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Restova/KitGallery/KitGallery.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (parser.isSet(grab)) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        const QString file = parser.value(grab);
        // Long enough for the entrance animations and the canvases' first paint.
        QTimer::singleShot(1500, &app, [window, file] {
            if (!window->grabWindow().save(file)) {
                qWarning("Could not write %s", qPrintable(file));
                QCoreApplication::exit(1);
                return;
            }
            QCoreApplication::quit();
        });
    }
    return QGuiApplication::exec();
}
