// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class MainServices;
class QWindow;
struct ProgramParts;

// The program's interface: each window with the view of its role, on its own records (the main window on the
// services' own). It is a module of its own, loaded when the first window is made, so a copy that starts to
// the tray maps no Qt Quick.
class WindowMaker
{
public:
    static constexpr auto moduleBaseName = "restova_interface";
    // What the module exports: a new maker, owned by the caller.
    static constexpr auto entryName = "restovaCreateWindowMaker";
    using Entry = WindowMaker* (*)(const ProgramParts& parts, MainServices& services);

    virtual ~WindowMaker() = default;
    // The window for that label and page address, or null.
    virtual QWindow* create(const QString& label, const QString& pageAddress) = 0;
    // A break is coming: its windows' view is made ready.
    virtual void prepareBreakViews() = 0;
};
