// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "ScopedVariable.h"
#include "shell/LoginItem.h"
#include "shell/QtDesktopShell.h"
#include "shell/linux/DesktopEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The login item on Linux: an XDG autostart entry.
class TestLoginItem : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void execQuoting_data();
    void execQuoting();
    void foreignExecLines_data();
    void foreignExecLines();
    void registeredDetectedAndRemoved_data();
    void registeredDetectedAndRemoved();
    void withoutXdgConfigHomeUsesHomeConfig();
    void whichEntriesCount_data();
    void whichEntriesCount();
    void anotherProgramsEntryIsLeftAlone();
    void unwritableFolderFails();
    void shellRegistersThisExecutable();

private:
    QString entryPath() const;
    void writeEntry(const QByteArray& content) const;

    // A new folder for each test function, made in init(), so an entry written by one is not found
    // by the next.
    std::unique_ptr<QTemporaryDir> m_home;
    // Optional, so that the override can begin in init() and end in cleanup() instead of lasting
    // as long as the test object.
    std::optional<ScopedVariable> m_configHome;
};

void TestLoginItem::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    // The config folder is named but not created, so add() has to make the whole path down to the
    // autostart folder.
    m_configHome.emplace("XDG_CONFIG_HOME", QFile::encodeName(m_home->filePath(QStringLiteral("config"))));
}

void TestLoginItem::cleanup()
{
    // The variable goes first, while the folder it names still exists.
    m_configHome.reset();
    m_home.reset();
}

QString TestLoginItem::entryPath() const
{
    // Spelled out here instead of asked of LoginItem, so a changed folder or file name makes the
    // tests fail.
    return m_home->filePath(QStringLiteral("config/autostart/Restova.desktop"));
}

void TestLoginItem::writeEntry(const QByteArray& content) const
{
    // The folder has to be made first, as QFile creates a file but not the folders above it.
    QVERIFY(QDir().mkpath(QFileInfo(entryPath()).path()));
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(content) == content.size());
}

void TestLoginItem::execQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("execValue");

    QTest::newRow("plain") << "/usr/bin/restova" << R"("/usr/bin/restova")";
    QTest::newRow("spaces") << "/opt/My Apps/Restova App/restova" << R"("/opt/My Apps/Restova App/restova")";
    // Two layers of escaping: the quoting of Exec puts a backslash before the quote, and the
    // escaping of string values in a desktop entry then doubles that backslash.
    QTest::newRow("double quote") << R"(/opt/say "hi"/restova)" << R"("/opt/say \\"hi\\"/restova")";
    QTest::newRow("dollar and backtick") << "/opt/$HOME/`id`/restova" << R"("/opt/\\$HOME/\\`id\\`/restova")";
    // The same two layers turn one backslash into two and then into four.
    QTest::newRow("backslash") << R"(/opt/back\slash/restova)" << R"("/opt/back\\\\slash/restova")";
    // A percent sign starts a field code in Exec, so a literal one is doubled.
    QTest::newRow("percent") << "/opt/100%u/restova" << R"("/opt/100%%u/restova")";
    // Special to a shell, but inside the double quotes these characters need no escape.
    QTest::newRow("semicolon and ampersand") << "/opt/a;b&c|d/restova" << R"("/opt/a;b&c|d/restova")";
    // The program holds a real tab and a real newline; the raw string on the right holds a
    // backslash and a letter for each. A real newline would end the key's line in the file.
    QTest::newRow("tab and newline") << "/opt/a\tb\nc/restova" << R"("/opt/a\tb\nc/restova")";
    QTest::newRow("non-ASCII") << "/home/zoë/Prögramme/restova" << R"("/home/zoë/Prögramme/restova")";
}

void TestLoginItem::execQuoting()
{
    QFETCH(QString, program);
    QFETCH(QString, execValue);
    QCOMPARE(DesktopEntry::execValue(program), execValue);
    // The way back gives the one program again. This check alone would pass with any quoting the
    // two functions agree on, which is why the written form is compared as well.
    QCOMPARE(DesktopEntry::execArguments(execValue), QStringList{program});
}

void TestLoginItem::foreignExecLines_data()
{
    QTest::addColumn<QString>("execValue");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("unquoted with arguments") << "restova --minimized" << QStringList{"restova", "--minimized"};
    // The field code is handed back as an argument of its own, neither expanded nor dropped, so
    // such a line differs from the program alone.
    QTest::newRow("quoted program, field code")
        << R"("/opt/my app/restova" %U)" << QStringList{"/opt/my app/restova", "%U"};
    // A run of spaces separates once, and spaces at either end make no empty arguments.
    QTest::newRow("extra spaces") << "  /usr/bin/restova   -a  " << QStringList{"/usr/bin/restova", "-a"};
    // The escape for a space is undone before the value is split, so it separates arguments like a
    // typed one.
    QTest::newRow("space escape") << R"(/usr/bin/restova\s-a)" << QStringList{"/usr/bin/restova", "-a"};
    // The quotes make an argument even with nothing between them.
    QTest::newRow("empty quoted argument") << R"(restova "")" << QStringList{"restova", ""};
}

void TestLoginItem::foreignExecLines()
{
    QFETCH(QString, execValue);
    QFETCH(QStringList, arguments);
    QCOMPARE(DesktopEntry::execArguments(execValue), arguments);
}

void TestLoginItem::registeredDetectedAndRemoved_data()
{
    QTest::addColumn<QString>("executable");

    QTest::newRow("plain path") << "/usr/bin/restova";
    // Spaces, quotes and a dollar sign take the path through the quoting, the file and the parsing
    // in one go.
    QTest::newRow("path with spaces and quotes") << R"(/home/user/My "Tools" $HOME/Restova App/restova)";
}

void TestLoginItem::registeredDetectedAndRemoved()
{
    QFETCH(QString, executable);
    LoginItem item(executable.toStdU16String());
    QVERIFY(!item.isRegistered());

    QVERIFY(item.add());
    QVERIFY(QFile::exists(entryPath()));
    QVERIFY(item.isRegistered());
    // The same entry does not count for another copy of the program.
    QVERIFY(!LoginItem(std::filesystem::path(u"/usr/local/bin/restova")).isRegistered());

    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read back by key instead of compared as a whole text, so the order of the keys and any
    // further keys are left free.
    const auto entry = DesktopEntry::readGroup(file.readAll());
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Restova"));
    QCOMPARE(DesktopEntry::execArguments(entry.value(QStringLiteral("Exec"))), QStringList{executable});

    QVERIFY(item.remove());
    QVERIFY(!QFile::exists(entryPath()));
    QVERIFY(!item.isRegistered());
    QVERIFY2(item.remove(), "removing an item that is not there is no failure");
}

void TestLoginItem::withoutXdgConfigHomeUsesHomeConfig()
{
    // With XDG_CONFIG_HOME unset the entry goes below HOME, so without this line the test would
    // write to the home folder of whoever runs it.
    const ScopedVariable home("HOME", QFile::encodeName(m_home->path()));
    // No value unsets the variable that init() has set. Both locals end with the test, before
    // cleanup() ends the override from init(), so the overrides unwind in reverse order.
    const ScopedVariable noConfigHome("XDG_CONFIG_HOME", std::nullopt);
    LoginItem item(std::filesystem::path(u"/usr/bin/restova"));

    QVERIFY(item.add());
    QVERIFY(QFile::exists(m_home->filePath(QStringLiteral(".config/autostart/Restova.desktop"))));
    QVERIFY(item.isRegistered());
}

void TestLoginItem::whichEntriesCount_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("counts");

    const QByteArray start = "[Desktop Entry]\nType=Application\nName=Restova\n";
    QTest::newRow("ours") << start + "Exec=\"/usr/bin/restova\"\n" << true;
    // Comment lines, spaces around the equals sign, another order of the keys and a missing quote
    // do not matter.
    QTest::newRow("ours, unquoted, spaced keys") << QByteArray("# comment\n[Desktop Entry]\nName = Restova\n"
                                                               "Type=Application\nExec = /usr/bin/restova\n")
                                                 << true;
    // The command has to be the program alone; one more argument makes it somebody else's line.
    QTest::newRow("with arguments") << start + "Exec=/usr/bin/restova --minimized\n" << false;
    QTest::newRow("another executable") << start + "Exec=/opt/restova/restova\n" << false;
    // In an autostart entry Hidden=true means the same as no entry at all, although the file is
    // there.
    QTest::newRow("switched off by the desktop") << start + "Exec=/usr/bin/restova\nHidden=true\n" << false;
    QTest::newRow("switched off by GNOME") << start + "Exec=/usr/bin/restova\nX-GNOME-Autostart-enabled=false\n"
                                           << false;
    // The right program is not enough; the name has to match too.
    QTest::newRow("another program's name")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/restova\n") << false;
    // The Exec line belongs to the second group, so the main group has no command. A parser that
    // ran the groups together would count this entry.
    QTest::newRow("key in another group")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Restova\n[Desktop Action x]\nExec=/usr/bin/restova\n")
        << false;
}

void TestLoginItem::whichEntriesCount()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, counts);
    // Written straight to the file, not through add(), to cover entries that the program would not
    // write itself.
    writeEntry(content);
    QCOMPARE(LoginItem(std::filesystem::path(u"/usr/bin/restova")).isRegistered(), counts);
}

void TestLoginItem::anotherProgramsEntryIsLeftAlone()
{
    const QByteArray foreign = "[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/other\n";
    writeEntry(foreign);
    LoginItem item(std::filesystem::path(u"/usr/bin/restova"));

    // Leaving a foreign entry in place is reported as success, just like removing an item that is
    // not there.
    QVERIFY(item.remove());
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), foreign);
}

void TestLoginItem::unwritableFolderFails()
{
    // A file where the autostart folder should be: no permission trick, so it fails for root too.
    QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("config"))));
    QFile blocker(m_home->filePath(QStringLiteral("config/autostart")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Also a check: QTest fails the test when an expected message does not come. The file in the
    // folder's place makes creating the folder fail.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not create the folder .*autostart")));
    QVERIFY(!LoginItem(std::filesystem::path(u"/usr/bin/restova")).add());
}

void TestLoginItem::shellRegistersThisExecutable()
{
    const FakeClock clock;
    QtDesktopShell shell([](const QString&, const QString&) { return nullptr; }, clock);
    QVERIFY(!shell.isLoginItemRegistered());

    QVERIFY(shell.registerLoginItem());
    QVERIFY(shell.isLoginItemRegistered());
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // In a test run the running program is the test itself, so its own path has to stand in the
    // entry.
    QCOMPARE(DesktopEntry::execArguments(DesktopEntry::readGroup(file.readAll()).value(QStringLiteral("Exec"))),
             QStringList{QCoreApplication::applicationFilePath()});

    QVERIFY(shell.unregisterLoginItem());
    QVERIFY(!shell.isLoginItemRegistered());
}

// Needs an application object, because applicationFilePath() asks it for the path.
QTEST_MAIN(TestLoginItem)
#include "tst_loginitem.moc"
