// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainServices.h"
#include "app/WindowRole.h"

#include <QObject>
#include <QUrl>

#include <memory>

class BreakStore;
class InterfaceWindow;
class Program;
class QQmlEngine;
class QWindow;
class SettingsStore;

// Opens every window of the program with the view of its role. Each gets its own settings and break list,
// loaded before anything of its role is drawn; the main window shows the services' own, which its views edit.
// All views share one QML engine, made when the first view is needed.
class InterfaceWindows : public QObject
{
    Q_OBJECT

public:
    InterfaceWindows(const ProgramParts& parts, Program& program, QObject* parent = nullptr);
    ~InterfaceWindows() override;

    // The desktop shell's window factory.
    QWindow* create(const QString& label, const QString& pageAddress);

    static QUrl viewOf(WindowRole role);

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

    ProgramParts m_parts;
    Program& m_program;
    std::unique_ptr<QQmlEngine> m_engine;
};
