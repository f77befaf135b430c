// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeClock.h"
#include "FakeDesktopShell.h"
#include "TempStoreFile.h"
#include "app/MainServices.h"
#include "history/BreakHistory.h"
#include "scheduler/AudioOutput.h"
#include "scheduler/StatusStore.h"
#include "store/KeyValueStore.h"
#include "ui/InterfaceWindow.h"
#include "ui/InterfaceWindows.h"
#include "ui/Program.h"

#include <QPointer>
#include <QQuickItem>

#include <memory>

// Cues that are counted instead of heard.
class CountingAudioOutput final : public AudioOutput
{
public:
    bool open(QString*) override
    {
        ++opened;
        return true;
    }
    void play(const Cue&, FailureHandler) override { ++played; }

    int opened = 0;
    int played = 0;
};

// Opens windows as the program does, with their real views, on a temporary store, a fake clock and a
// fake desktop. Seed the store (writeStored) before opening a window: each window reads it then.
// Test programs import the plugin of the views they open, e.g. Q_IMPORT_QML_PLUGIN(Restova_BreakPlugin).
class ViewHarness
{
public:
    ViewHarness();
    ~ViewHarness();

    // The window as the program opens it for that label and page address; owned by the harness.
    InterfaceWindow* open(const QString& label, const QString& pageAddress);
    // The main window, reported created (its services start) and shown (its frame is built).
    InterfaceWindow* openMain();
    // The root of the view shown in the window, or null.
    static QQuickItem* viewOf(InterfaceWindow* window);
    // The first item below `root` with that objectName, or null.
    static QQuickItem* find(QQuickItem* root, const QString& objectName);
    // Whether a kit button shows that variant, named as its view names it ("Outline").
    static bool hasVariant(QQuickItem* button, const QString& variant);

    FakeClock clock;
    TempStoreFile storeFile;
    KeyValueStore store;
    // Beside the store, as in the program.
    BreakHistory history;
    FakeDesktopShell shell;
    StatusStore status;
    CountingAudioOutput audio;
    int quitCalls = 0;
    ProgramParts parts;
    Program program;
    InterfaceWindows windows;
    // Made as the program makes them, just before the main window.
    std::unique_ptr<MainServices> services;

private:
    QList<QPointer<InterfaceWindow>> m_opened;
};
