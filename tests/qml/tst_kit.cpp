// SPDX-License-Identifier: GPL-3.0-or-later
#include <QObject>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Restova_KitPlugin)

// Qt 6.4 does not search the resource folder that compiled-in QML modules live in.
class KitTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

QUICK_TEST_MAIN_WITH_SETUP(kit, KitTestSetup)

#include "tst_kit.moc"
