// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/InterfaceModule.h"

#include "base/ModuleEntry.h"
#include "src/StartupLog.h"

#include <QDebug>

// Makes windows through a maker that comes from a module loaded at run time. Both create and
// prepareBreakViews go through maker(), which loads the module on first use and keeps its maker in
// m_maker. A failed load leaves m_maker empty, so the next call tries again. The maker is given
// the services of the call that loaded it; those passed later go unused.
InterfaceModule::InterfaceModule(QStringList folders, const ProgramParts& parts)
    : m_folders(std::move(folders)), m_parts(parts)
{
}

InterfaceModule::~InterfaceModule() = default;

QWindow* InterfaceModule::create(const QString& label, const QString& pageAddress, MainServices& services)
{
    WindowMaker* loaded = maker(services);
    return loaded ? loaded->create(label, pageAddress) : nullptr;
}

void InterfaceModule::prepareBreakViews(MainServices& services)
{
    if (WindowMaker* loaded = maker(services))
        loaded->prepareBreakViews();
}

WindowMaker* InterfaceModule::maker(MainServices& services)
{
    if (!m_maker) {
        QString error;
        // The cast is unchecked: the module's entry must have exactly the signature of
        // WindowMaker::Entry.
        const auto entry = reinterpret_cast<WindowMaker::Entry>(resolveModuleEntry(
            m_folders, QString::fromLatin1(WindowMaker::moduleBaseName), WindowMaker::entryName, &error));
        if (!entry) {
            qCWarning(lcStartup).noquote() << "The interface could not be loaded:" << error;
            return nullptr;
        }
        // m_maker owns the maker; callers only borrow the pointer.
        m_maker.reset(entry(m_parts, services));
    }
    return m_maker.get();
}
