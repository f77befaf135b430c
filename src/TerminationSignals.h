// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT, delivered on the event loop instead of ending the process on the spot.
// One instance per process: it owns the handlers of both signals while it lives.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received();

private:
    static void onSignal(int signalNumber);
    void readPending();

    QSocketNotifier* m_notifier = nullptr;
};
