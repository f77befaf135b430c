// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainServices.h"
#include "app/WindowRole.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <memory>

class BreakStore;
class InterfaceWindow;
class Program;
class QQmlComponent;
class QQmlEngine;
class QWindow;
class SettingsStore;

// How long the views' engine is kept once nothing shows.
struct ViewReleaseDelays
{
    // After the last view went.
    int afterLastViewMs = 10'000;
    // A break view prepared in advance is kept this long, its break being about to come.
    int preparedBreakMs = 180'000;
};

// Opens every window of the program with the view of its role. Each gets its own settings and break list,
// loaded before anything of its role is drawn; the main window shows the services' own, which its views edit.
// All views share one QML engine, made when the first view is needed and let go with everything it holds once no
// view has been left for a while, so a program back in the tray keeps little more than the libraries.
class InterfaceWindows : public QObject
{
    Q_OBJECT

public:
    InterfaceWindows(const ProgramParts& parts, Program& program, ViewReleaseDelays delays = {},
                     QObject* parent = nullptr);
    ~InterfaceWindows() override;

    // The desktop shell's window factory.
    QWindow* create(const QString& label, const QString& pageAddress);
    // A break is coming: its view is made ready now, so its windows open at once.
    void prepareBreakView();

    static QUrl viewOf(WindowRole role);

signals:
    // The engine and what it held were let go.
    void viewsReleased();

private:
    struct ViewInputs
    {
        SettingsStore* settings;
        BreakStore* breaks;
        QString label;
        QString pageAddress;
    };

    // False when the view could not be loaded or made.
    bool showView(InterfaceWindow* window, WindowRole role, const ViewInputs& inputs);
    QQmlEngine& engine();
    void watchView(QWindow* window);
    void releaseWhenUnused();
    void release();

    ProgramParts m_parts;
    Program& m_program;
    ViewReleaseDelays m_delays;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQmlComponent> m_preparedBreak;
    QDeadlineTimer m_preparedBreakHeld;
    int m_liveViews = 0;
    QTimer m_release;
};
