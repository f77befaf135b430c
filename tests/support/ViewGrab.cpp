// SPDX-License-Identifier: GPL-3.0-or-later
// Renders one window of the program to a PNG, for the screenshots: the window opens as the program
// opens it, on a store seeded from a JSON file and a clock standing at a given moment, then the named
// items are clicked in order (a click given as NAME=TEXT then types TEXT over the clicked field's text), then
// the named keys are pressed in order.
// Options: --label L --address A [--store FILE] [--now MS] [--size WxH] [--services] [--pause S]
//          [--history FILE] [--click NAME[=TEXT]]... [--key KEY]... [--wait MS] --out FILE
// A key is named as Qt names it: Tab, Space, Return, E.
// --services starts the program's services first (the main window, hidden), so the live status is filled.
// --pause pauses the live status for S seconds once the window is open, as the tray's pause entries do.
// --history shows a copy of that break history file (scripts/seed-history makes one).
#include "ViewHarness.h"
#include "shell/SoftwareDrawing.h"
#include "ui/Renderer.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeySequence>
#include <QQmlExtensionPlugin>
#include <QTest>

#ifdef RESTOVA_HAS_BREAK_VIEW
Q_IMPORT_QML_PLUGIN(Restova_BreakPlugin)
#endif
#ifdef RESTOVA_HAS_TRAY_VIEW
Q_IMPORT_QML_PLUGIN(Restova_TrayPlugin)
#endif
#ifdef RESTOVA_HAS_MAIN_VIEW
Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)
#endif

namespace {

bool seedStore(KeyValueStore& store, const QString& file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        qWarning("Cannot read %s", qPrintable(file));
        return false;
    }
    const QJsonObject records = QJsonDocument::fromJson(input.readAll()).object();
    for (auto record = records.begin(); record != records.end(); ++record)
        store.writeStored(record.key(), record.value());
    return true;
}

void settle(int ms)
{
    QTest::qWait(ms);
}

} // namespace

int main(int argc, char* argv[])
{
    // Drawn as the program draws.
    prepareSoftwareDrawing();
    useSoftwareRenderer();
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption label(QStringLiteral("label"), QStringLiteral("window label"), QStringLiteral("label"),
                                   QStringLiteral("main"));
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("page address"),
                                     QStringLiteral("address"), QStringLiteral("/"));
    const QCommandLineOption storeFile(QStringLiteral("store"), QStringLiteral("JSON records"), QStringLiteral("file"));
    const QCommandLineOption now(QStringLiteral("now"), QStringLiteral("clock, ms since the epoch"),
                                 QStringLiteral("ms"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("WxH"), QStringLiteral("size"),
                                  QStringLiteral("950x700"));
    const QCommandLineOption services(QStringLiteral("services"), QStringLiteral("start the program's services"));
    const QCommandLineOption click(QStringLiteral("click"), QStringLiteral("item objectName"), QStringLiteral("name"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("key name"), QStringLiteral("key"));
    const QCommandLineOption wait(QStringLiteral("wait"), QStringLiteral("ms before the grab"), QStringLiteral("ms"),
                                  QStringLiteral("1500"));
    const QCommandLineOption pause(QStringLiteral("pause"), QStringLiteral("pause for seconds"), QStringLiteral("s"));
    const QCommandLineOption historyFile(QStringLiteral("history"), QStringLiteral("break history to show"),
                                         QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG file"), QStringLiteral("file"));
    parser.addOptions({label, address, storeFile, now, size, services, pause, historyFile, click, key, wait, out});
    parser.process(app);
    if (!parser.isSet(out))
        parser.showHelp(2);

    ViewHarness harness;
    if (parser.isSet(now))
        harness.clock.setNowMs(parser.value(now).toLongLong());
    if (parser.isSet(storeFile) && !seedStore(harness.store, parser.value(storeFile)))
        return 1;
    // A copy, beside the store, where the program looks for it.
    if (parser.isSet(historyFile) && !QFile::copy(parser.value(historyFile), harness.history.path())) {
        qWarning("Could not copy the history %s", qPrintable(parser.value(historyFile)));
        return 1;
    }

    const QStringList dimensions = parser.value(size).split(QLatin1Char('x'));
    const QSize windowSize(dimensions.value(0).toInt(), dimensions.value(1).toInt());
    InterfaceWindow* window = nullptr;
    if (windowRoleOf(parser.value(address)) == WindowRole::Main) {
        window = harness.openMain();
    } else {
        if (parser.isSet(services)) {
            harness.open(QStringLiteral("main"), QStringLiteral("/"));
            harness.shell.fireCreated(QStringLiteral("main"));
        }
        window = harness.open(parser.value(label), parser.value(address));
        window->show();
    }
    window->resize(windowSize);
    if (parser.isSet(pause))
        harness.status.pauseScheduler(parser.value(pause).toInt());
    settle(600);

    for (const QString& step : parser.values(click)) {
        const qsizetype equals = step.indexOf(QLatin1Char('='));
        const QString name = step.left(equals);
        // Dialogs open in a layer beside the view.
        QQuickItem* item = ViewHarness::find(window->contentItem(), name);
        if (!item) {
            qWarning("No item named %s", qPrintable(name));
            return 1;
        }
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        if (equals >= 0) {
            QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
            for (const QChar character : step.mid(equals + 1))
                QTest::keyClick(window, character.toLatin1());
        }
        settle(400);
    }
    if (parser.isSet(key)) {
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("The window did not take the keyboard");
    }
    for (const QString& name : parser.values(key)) {
        const QKeySequence sequence = QKeySequence::fromString(name);
        if (sequence.isEmpty()) {
            qWarning("No key named %s", qPrintable(name));
            return 1;
        }
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(window, combination.key(), combination.keyboardModifiers());
        settle(100);
    }
    settle(parser.value(wait).toInt());

    if (!window->grabWindow().save(parser.value(out))) {
        qWarning("Could not write %s", qPrintable(parser.value(out)));
        return 1;
    }
    return 0;
}
