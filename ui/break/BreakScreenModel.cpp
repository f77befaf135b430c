// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/break/BreakScreenModel.h"

#include "ui/InterfaceLog.h"

BreakScreenModel::BreakScreenModel(QObject* parent) : BreakCountdown(parent) {}

void BreakScreenModel::componentComplete()
{
    // REQUIRED makes QML assign these properties but does not rule out null, and a QPointer also
    // becomes null once its object is destroyed.
    if (!m_program || !m_settingsStore || !m_breakStore) {
        qCWarning(lcInterface, "The break screen lacks the program or its records and counts nothing");
        return;
    }
    // The list needs its store before start() receives it.
    m_breaks.setBreakStore(m_breakStore);
    start(m_program->clock(), m_breaks, *m_settingsStore, m_pageAddress);
}
