// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "shell/QtDesktopShell.h"
#include "shell/UrlPolicy.h"

#include <QDesktopServices>
#include <QTest>

// Records what the desktop would have been asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // Has to be a slot taking one QUrl, since QDesktopServices invokes it by its name.
    void open(const QUrl& url) { opened << url; }
};

// Tests the rule by itself through urlRefusal(), then the shell that has to obey it, with the
// desktop replaced by the catcher.
class TestUrlPolicy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void policy_data();
    void policy();
    void shellOpensOnlyAllowedAddresses_data();
    void shellOpensOnlyAllowedAddresses();

private:
    // "file" and "ftp" are refused by the policy but caught all the same: if the shell let one
    // through, it would show up in the catcher instead of opening something on the machine.
    const QStringList m_schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                QStringLiteral("tel"), QStringLiteral("file"), QStringLiteral("ftp")};
    UrlCatcher m_catcher;
};

void TestUrlPolicy::initTestCase()
{
    // Handlers of our own stand in for the browser and the file manager.
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, &m_catcher, "open");
}

void TestUrlPolicy::cleanupTestCase()
{
    // The handlers point at m_catcher and must not stay registered once it is gone.
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestUrlPolicy::policy_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("https page") << "https://restova.app/support?from=settings#coffee" << true;
    QTest::newRow("http page") << "http://example.org" << true;
    // QUrl turns the scheme into lower case, so this is the same as "https".
    QTest::newRow("scheme in capitals") << "HTTPS://example.org" << true;
    QTest::newRow("e-mail") << "mailto:hello@restova.app?subject=Hi" << true;
    QTest::newRow("telephone") << "tel:+41-44-000-00-00" << true;
    // With three slashes the host is empty and "/etc/passwd" is the path.
    QTest::newRow("web address without host") << "https:///etc/passwd" << false;
    QTest::newRow("e-mail without recipient") << "mailto:" << false;
    QTest::newRow("local file") << "file:///home/user/.ssh/id_ed25519" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.org/file" << false;
    QTest::newRow("windows share") << "smb://server/share" << false;
    QTest::newRow("program's own scheme") << "steam://run/10" << false;
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
    // Parsed as a path without any scheme.
    QTest::newRow("relative path") << "restova.exe" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUrlPolicy::policy()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    const auto refusal = urlRefusal(QUrl(address));
    // An empty result means allowed; otherwise it holds the reason, which must not be blank.
    QCOMPARE(!refusal, allowed);
    if (refusal)
        QVERIFY(!refusal->isEmpty());
}

void TestUrlPolicy::shellOpensOnlyAllowedAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("web") << "https://restova.app/" << true;
    QTest::newRow("telephone") << "tel:+41440000000" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://example.org/" << false;
}

void TestUrlPolicy::shellOpensOnlyAllowedAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    const FakeClock clock;
    QtDesktopShell shell([](const QString&, const QString&) { return nullptr; }, clock);
    // The catcher is shared by all rows, so what an earlier one opened is dropped first.
    m_catcher.opened.clear();
    // Does more than silence the warning: the test fails if no such message arrives. It has to be
    // announced before the call.
    if (!allowed)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not opened")));

    QString error;
    QCOMPARE(shell.openUrl(QUrl(address), &error), allowed);

    // Exactly one opening of the unchanged address, or none at all.
    QCOMPARE(m_catcher.opened, allowed ? QList<QUrl>{QUrl(address)} : QList<QUrl>());
    // A refusal must explain itself, and a success must leave the error empty.
    QCOMPARE(error.isEmpty(), allowed);
}

QTEST_MAIN(TestUrlPolicy)
#include "tst_urlpolicy.moc"
