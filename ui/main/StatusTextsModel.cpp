// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/StatusTextsModel.h"

#include "ui/InterfaceLog.h"

// Starts the live texts once QML has set the properties; if the program or the settings are
// missing, it logs a warning and the texts stay empty.
StatusTextsModel::StatusTextsModel(QObject* parent) : StatusTexts(parent) {}

void StatusTextsModel::componentComplete()
{
    if (!m_program || !m_settingsStore) {
        qCWarning(lcInterface, "The dashboard's live texts lack the program or the settings and show nothing");
        return;
    }
    follow(m_program->clock(), *m_program->status(), *m_settingsStore, QTimeZone::systemTimeZone());
}
