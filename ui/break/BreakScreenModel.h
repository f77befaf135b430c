// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "ui/BreakListModel.h"
#include "ui/Program.h"
#include "ui/break/BreakCountdown.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqml.h>

// The countdown as the break screen creates it: the program's clock and the window's records and
// address are given as properties, and counting starts once all of them are set.
class BreakScreenModel : public BreakCountdown, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Program* program MEMBER m_program REQUIRED)
    Q_PROPERTY(SettingsStore* settingsStore MEMBER m_settingsStore REQUIRED)
    Q_PROPERTY(BreakStore* breakStore MEMBER m_breakStore REQUIRED)
    Q_PROPERTY(QString pageAddress MEMBER m_pageAddress REQUIRED)

public:
    explicit BreakScreenModel(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

private:
    QPointer<Program> m_program;
    QPointer<SettingsStore> m_settingsStore;
    QPointer<BreakStore> m_breakStore;
    // The window's break list, where the running break's record is looked up by id.
    BreakListModel m_breaks;
    QString m_pageAddress;
};

// The countdown's properties, known to QML through the type above.
struct BreakCountdownForeign
{
    Q_GADGET
    QML_FOREIGN(BreakCountdown)
    QML_ANONYMOUS
};
