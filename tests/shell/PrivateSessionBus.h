// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScopedVariable.h"

#include <QProcess>
#include <QTemporaryDir>

#include <optional>

// A D-Bus session bus of the test's own, without service activation, so no real desktop service can answer
// in place of a fake. Made before the application, so nothing in the process connects to another bus first.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    QString address() const { return m_address; }

    // Writes the configuration of such a bus, listening in `folder`, and answers its path; empty on failure.
    static QString writeConfiguration(const QString& folder);

private:
    QTemporaryDir m_directory;
    QProcess m_daemon;
    QString m_address;
    std::optional<ScopedVariable> m_addressVariable;
};

// The main function of a test program that talks to a private session bus.
#define RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestObject)                                                                 \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        PrivateSessionBus bus;                                                                                         \
        QApplication app(argc, argv);                                                                                  \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
