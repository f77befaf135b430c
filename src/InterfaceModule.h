// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainServices.h"
#include "ui/WindowMaker.h"

#include <QStringList>

#include <memory>

class QWindow;

// The interface module, loaded when the first window is made and kept until the process ends.
class InterfaceModule
{
public:
    // The module is looked for in these folders, in order.
    InterfaceModule(QStringList folders, const ProgramParts& parts);
    ~InterfaceModule();

    // The window for that label and page address; null, and logged, when the module cannot be loaded, which
    // is tried again at the next window.
    QWindow* create(const QString& label, const QString& pageAddress, MainServices& services);
    // Loads the module ahead of a break and has it make the break view ready.
    void prepareBreakViews(MainServices& services);

private:
    // The loaded module's maker; null, and logged, when it cannot be loaded.
    WindowMaker* maker(MainServices& services);

    QStringList m_folders;
    ProgramParts m_parts;
    std::unique_ptr<WindowMaker> m_maker;
};
