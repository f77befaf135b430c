// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/BreakWindows.h"

#include <QSet>
#include <QStringList>

// Break windows that record every request and let the test play the desktop's part. Windows are named
// "break_window_" and their place in the opening; each stays open until the test fires its destroyed or
// failed notice, and nothing is announced on its own.
class FakeBreakWindows final : public BreakWindows
{
    Q_OBJECT

public:
    struct OpenedWindow
    {
        QString name;
        QString pageAddress;
        std::optional<QPoint> position;
        Presentation presentation = Presentation::FullScreen;

        bool operator==(const OpenedWindow&) const = default;
    };

    using BreakWindows::BreakWindows;

    QList<MonitorInfo> monitors() const override { return m_monitors; }
    void open(const QList<std::optional<QPoint>>& targets, const QString& pageAddress,
              Presentation presentation) override;
    bool anyOpen() const override;
    void closeAllBut(const QString& kept) override;
    void prepare() override { ++m_preparations; }

    void setMonitors(const QList<MonitorInfo>& monitors) { m_monitors = monitors; }
    // Every window asked for, over all openings, in order.
    const QList<OpenedWindow>& openedWindows() const { return m_openedWindows; }
    // The windows asked to close, in order.
    const QStringList& closeRequests() const { return m_closeRequests; }
    int preparations() const { return m_preparations; }

    // The desktop's part.
    void fireCreated(const QString& window);
    void fireDestroyed(const QString& window);
    // The window could not be made: it is forgotten and only this notice comes.
    void fireFailed(const QString& window);

private:
    QList<MonitorInfo> m_monitors;
    QList<OpenedWindow> m_openedWindows;
    QStringList m_latestOpening;
    QSet<QString> m_onDesktop;
    QStringList m_closeRequests;
    int m_preparations = 0;
};
