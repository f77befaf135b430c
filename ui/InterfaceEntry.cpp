// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InterfaceWindows.h"
#include "ui/Program.h"
#include "ui/Renderer.h"
#include "ui/WindowMaker.h"

#include <QQmlExtensionPlugin>

// The views are compiled in as static QML modules.
Q_IMPORT_QML_PLUGIN(RestovaPlugin)
Q_IMPORT_QML_PLUGIN(Restova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Restova_BreakPlugin)
Q_IMPORT_QML_PLUGIN(Restova_TrayPlugin)
Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)

namespace {

// Joins the Program object that the views share with the opener of their windows, and hands the
// pair out through one exported function as a WindowMaker.
class LoadedInterface final : public WindowMaker
{
public:
    LoadedInterface(const ProgramParts& parts, MainServices& services)
        : m_program(parts.clock, parts.shell, parts.status, parts.quitApp), m_windows(parts, m_program)
    {
        // Set before any window is asked for: create() returns null for the main window while
        // Program has no services.
        m_program.setMainServices(&services);
    }

    QWindow* create(const QString& label, const QString& pageAddress) override
    {
        return m_windows.create(label, pageAddress);
    }

    void prepareBreakViews() override { m_windows.prepareBreakView(); }

private:
    // Declared before m_windows, which is built with a reference to it and must be destroyed
    // first.
    Program m_program;
    InterfaceWindows m_windows;
};

} // namespace

extern "C" Q_DECL_EXPORT WindowMaker* restovaCreateWindowMaker(const ProgramParts& parts, MainServices& services)
{
    // Before the first window: the renderer is chosen once per process.
    useSoftwareRenderer();
    return new LoadedInterface(parts, services);
}
