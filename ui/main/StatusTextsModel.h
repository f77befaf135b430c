// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/SettingsStore.h"
#include "ui/Program.h"
#include "ui/main/StatusTexts.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqml.h>

// The live texts as the dashboard creates them: they follow the program's status on its clock, and the
// window's settings, once both are set; a pause's end reads on the computer's own clock.
class StatusTextsModel : public StatusTexts, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Program* program MEMBER m_program REQUIRED)
    Q_PROPERTY(SettingsStore* settingsStore MEMBER m_settingsStore REQUIRED)

public:
    explicit StatusTextsModel(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

private:
    QPointer<Program> m_program;
    QPointer<SettingsStore> m_settingsStore;
};

// The texts' properties, known to QML through the type above.
struct StatusTextsForeign
{
    Q_GADGET
    QML_FOREIGN(StatusTexts)
    QML_ANONYMOUS
};
