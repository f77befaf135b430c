// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// What each part of the program may use, checked where it cannot be dodged: the targets' dependencies as the
// build itself records them, the Qt modules each is compiled against, and every source file's includes.
class TestDependencies : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots and skips them if it fails, so they may rely on
    // m_targets being filled. A slot with a _data partner then runs once for each row of that
    // table.
    void initTestCase();
    void aTargetUsesOnlyWhatItsLayerMay_data();
    void aTargetUsesOnlyWhatItsLayerMay();
    void theStartUpPathLinksNoQtQuick_data();
    void theStartUpPathLinksNoQtQuick();
    void aLayersTestsNeedNoQtGui();
    void aFolderIncludesNothingAboveIt_data();
    void aFolderIncludesNothingAboveIt();
    void theRulesCatchWhatTheyMust_data();
    void theRulesCatchWhatTheyMust();

private:
    // The build tree lasts as long as the test object and is removed with it. Its reply files are
    // read during initTestCase; later slots work from the parsed copies in m_targets.
    QTemporaryDir m_build;
    // Target name to the JSON object that describes it, filled in initTestCase and only read after
    // that. Looking up an unknown name with value() gives an empty object, which has no
    // dependencies, modules or link step to complain about, so a test has to check presence for
    // itself.
    QHash<QString, QJsonObject> m_targets;
};

namespace {

// Targets CMake makes for its own code generators.
bool isGeneratorTarget(const QString& name)
{
    // These targets turn up among a target's dependencies beside the program's own. Dropping them
    // here keeps the rules short: "restova_store_autogen" is skipped, so a table row need not list
    // it. The match is on parts of the name, so a program target named in one of these ways would
    // escape the rules too.
    return name.contains(QLatin1String("_autogen")) || name.endsWith(QLatin1String("_qmltyperegistration")) ||
           name.contains(QLatin1String("_qmlcache")) || name.endsWith(QLatin1String("_copy_qml")) ||
           name.endsWith(QLatin1String("_copy_res")) || name.contains(QLatin1String("_resources_")) ||
           name.endsWith(QLatin1String("_tooling")) || name.endsWith(QLatin1String("_qmllint")) ||
           name.contains(QLatin1String("_qmllint_"));
}

// An unopened file and malformed JSON both come back as an empty object. Nothing is reported here,
// so the caller has to notice the missing keys, as initTestCase does with an empty file name or
// configuration list.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The program's targets a target depends on, by name.
QStringList projectDependencies(const QJsonObject& target)
{
    QStringList names;
    for (const QJsonValue& dependency : target.value(QLatin1String("dependencies")).toArray()) {
        // An id is the target's name, "::@" and a suffix. Taking section 0 turns
        // "restova_base::@0123456789abcdef" into "restova_base", the form the rules are written
        // in.
        const QString name =
            dependency.toObject().value(QLatin1String("id")).toString().section(QLatin1String("::@"), 0, 0);
        if (!isGeneratorTarget(name))
            names.append(name);
    }
    // Without duplicates and in sorted order, the result does not depend on how CMake lists
    // dependencies, which keeps failure messages steady and lets theRulesCatchWhatTheyMust compare
    // exact lists.
    names.removeDuplicates();
    names.sort();
    return names;
}

// The Qt modules a target is compiled against, from the QT_<MODULE>_LIB definitions each one brings.
QStringList qtModules(const QJsonObject& target)
{
    // Anchored at both ends, so QT_CORE_LIB gives "CORE" while NDEBUG or a longer define that
    // merely contains such a name gives nothing.
    static const QRegularExpression qtLib(QStringLiteral("^QT_([A-Z0-9]+)_LIB$"));
    QStringList modules;
    // A compile group gathers sources built with the same settings. A target can have several, and
    // the same module's define may then appear in more than one, hence the duplicates removed
    // below.
    for (const QJsonValue& group : target.value(QLatin1String("compileGroups")).toArray()) {
        for (const QJsonValue& define : group.toObject().value(QLatin1String("defines")).toArray()) {
            const auto match = qtLib.match(define.toObject().value(QLatin1String("define")).toString());
            if (match.hasMatch())
                modules.append(match.captured(1));
        }
    }
    modules.removeDuplicates();
    modules.sort();
    return modules;
}

// Every way the target breaks its rule: a dependency or a Qt module outside what it may use.
QStringList violations(const QJsonObject& target, const QRegularExpression& allowedTargets,
                       const QRegularExpression& allowedModules)
{
    // Dependencies are reported before modules, each in sorted order. An empty target object
    // yields an empty list, which reads as "no violations", so callers make sure first that the
    // target exists.
    QStringList found;
    for (const QString& name : projectDependencies(target)) {
        // match() accepts a hit anywhere in the name. The patterns therefore carry ^ and $,
        // without which "restova_base" would also let through a name such as "restova_base_extra".
        if (!allowedTargets.match(name).hasMatch())
            found.append(QStringLiteral("depends on %1").arg(name));
    }
    for (const QString& module : qtModules(target)) {
        if (!allowedModules.match(module).hasMatch())
            found.append(QStringLiteral("uses Qt %1").arg(module));
    }
    return found;
}

// Looks at what is handed to the linker instead of the declared dependencies, so a library that
// arrives through another one is seen as well. Whole fragments are returned to show in the failure
// message which library it was.
QStringList linkedQtQuick(const QJsonObject& target)
{
    // Left unanchored on purpose of matching inside a path or file name: a fragment ending in
    // "libQt6Qml.so" is caught, and so is a longer module name such as Qt6QuickControls2.
    static const QRegularExpression quick(QStringLiteral("Qt6(Quick|Qml)"));
    QStringList found;
    const QJsonArray fragments =
        target.value(QLatin1String("link")).toObject().value(QLatin1String("commandFragments")).toArray();
    for (const QJsonValue& fragment : fragments) {
        const QString text = fragment.toObject().value(QLatin1String("fragment")).toString();
        if (quick.match(text).hasMatch())
            found.append(text);
    }
    return found;
}

// The program's own folders a source file includes from, as "folder/..." includes name them.
QStringList includedFolders(const QString& path)
{
    // The multiline option lets ^ match at the start of each line instead of just the start of the
    // file. An include of "ui/break/BreakCountdown.h" gives "ui", the first folder alone;
    // "FakeClock.h" and <QTest> give nothing, having no folder or no quotes.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"([a-z]+)/)"),
                                            QRegularExpression::MultilineOption);
    QFile file(path);
    // The marker is in no row's list of allowed folders, so a file that can't be read is reported
    // as a violation. An empty list would let it pass unseen.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(unreadable)")};
    QStringList folders;
    auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext())
        folders.append(matches.next().captured(1));
    folders.removeDuplicates();
    return folders;
}

// Shared by the rows for the plain layers and by theRulesCatchWhatTheyMust, so the self-check
// exercises the same pattern the layers are held to.
const QString layerModules = QStringLiteral("^CORE$");

// Builds the smallest object that projectDependencies and qtModules can read: ids with a suffix to
// cut off, and one compile group holding the defines. Its shape has to follow the keys those two
// functions look up, or the self-check would be testing empty lists.
QJsonObject targetWith(const QStringList& dependencies, const QStringList& defines)
{
    QJsonArray dependencyArray;
    for (const QString& name : dependencies)
        dependencyArray.append(QJsonObject{{QStringLiteral("id"), name + QStringLiteral("::@0123456789abcdef")}});
    QJsonArray defineArray;
    for (const QString& define : defines)
        defineArray.append(QJsonObject{{QStringLiteral("define"), define}});
    return {{QStringLiteral("dependencies"), dependencyArray},
            {QStringLiteral("compileGroups"), QJsonArray{QJsonObject{{QStringLiteral("defines"), defineArray}}}}};
}

} // namespace

// Configures the sources into a temporary tree with a file API query in place, then follows the
// reply from index to code model to one file per target. Each stage is checked before the next,
// because readJson turns a failure into an empty object that would otherwise surface much later.
void TestDependencies::initTestCase()
{
    // CMake answers a query that exists before it runs, so the sources are configured afresh for this test.
    QVERIFY(m_build.isValid());
    const QDir build(m_build.path());
    QVERIFY(build.mkpath(QStringLiteral(".cmake/api/v1/query")));
    // The file's name is the whole query, so it is created and closed empty. It has to be in place
    // before CMake starts.
    QFile query(build.filePath(QStringLiteral(".cmake/api/v1/query/codemodel-v2")));
    QVERIFY(query.open(QIODevice::WriteOnly));
    query.close();
    QProcess cmake;
    // With both channels merged, the readAll() in the failure message below also holds what CMake
    // wrote to standard error.
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(RESTOVA_CMAKE),
                {QStringLiteral("-S"), QStringLiteral(RESTOVA_SOURCE_DIR), QStringLiteral("-B"), build.path(),
                 QStringLiteral("-G"), QStringLiteral(RESTOVA_CMAKE_GENERATOR)});
    // Two minutes, since QProcess would otherwise give up after 30 seconds. It also returns false
    // if CMake could not be started at all.
    QVERIFY(cmake.waitForFinished(120'000));
    QVERIFY2(cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0, cmake.readAll().constData());

    const QDir reply(build.filePath(QStringLiteral(".cmake/api/v1/reply")));
    // Sorted by name, so that last() picks the newest index should there be more than one.
    const QStringList indexes = reply.entryList({QStringLiteral("index-*.json")}, QDir::Files, QDir::Name);
    QVERIFY2(!indexes.isEmpty(), "CMake wrote no file API reply");
    const QJsonObject index = readJson(reply.filePath(indexes.last()));
    // The index keys its replies by the name of the query file, so this string has to match the
    // file created above. The jsonFile it leads to is relative to the reply folder.
    const QString codemodelFile = index.value(QLatin1String("reply"))
                                      .toObject()
                                      .value(QLatin1String("codemodel-v2"))
                                      .toObject()
                                      .value(QLatin1String("jsonFile"))
                                      .toString();
    QVERIFY2(!codemodelFile.isEmpty(), "the reply has no code model");
    const QJsonObject codemodel = readJson(reply.filePath(codemodelFile));
    const QJsonArray configurations = codemodel.value(QLatin1String("configurations")).toArray();
    QVERIFY(!configurations.isEmpty());
    // A generator with several configurations lists one entry for each. The first is enough here,
    // and taking one keeps a name from being inserted several times.
    for (const QJsonValue& entry : configurations.first().toObject().value(QLatin1String("targets")).toArray()) {
        const QJsonObject target = entry.toObject();
        m_targets.insert(target.value(QLatin1String("name")).toString(),
                         readJson(reply.filePath(target.value(QLatin1String("jsonFile")).toString())));
    }
    // The program's own target stands as proof that the reply was really read. Without it an empty
    // hash could reach the tests that loop over the targets.
    QVERIFY(m_targets.contains(QStringLiteral("restova")));
}

// Each row gives a target and two patterns for violations(): the program's targets it may depend
// on and the Qt modules it may be compiled against. A new layer needs a row here, as targets
// without one are not checked by this test.
void TestDependencies::aTargetUsesOnlyWhatItsLayerMay_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("allowedTargets");
    QTest::addColumn<QString>("allowedModules");
    // The pattern ^$ matches nothing but an empty name, so one dependency on another of the
    // program's targets is already a violation. Generator targets don't count, having been dropped
    // before the match.
    QTest::newRow("base") << "restova_base"
                          << "^$" << layerModules;
    QTest::newRow("store") << "restova_store"
                           << "^restova_base$" << layerModules;
    QTest::newRow("model") << "restova_model"
                           << "^restova_(base|store)$" << layerModules;
    // The history's database stays inside it: the layers above see its events, not its SQL.
    QTest::newRow("history") << "restova_history"
                             << "^restova_base$"
                             << "^(CORE|SQL)$";
    QTest::newRow("scheduler") << "restova_scheduler"
                               << "^restova_(base|store|model|history)$" << layerModules;
    // The shell may use the base and the assets but not the store, the model or the history,
    // although it is allowed more Qt modules than those layers.
    QTest::newRow("shell") << "restova_shell"
                           << "^restova_(base|assets)$"
                           << "^(CORE|GUI|WIDGETS|DBUS)$";
    QTest::newRow("program's services") << "restova_app"
                                        << "^restova_(base|store|model|history|scheduler|shell|assets)$"
                                        << "^(CORE|GUI|WIDGETS|DBUS)$";
    QTest::newRow("playback module") << "restova_audio_output"
                                     << "^restova_app$"
                                     << "^(CORE|GUI|WIDGETS|DBUS|MULTIMEDIA|NETWORK)$";
    QTest::newRow("start-up") << "restova_startup"
                              << "^restova_app$"
                              << "^(CORE|GUI|WIDGETS|DBUS|NETWORK)$";
    // The kit is the program's look alone: it knows nothing of what the program does.
    QTest::newRow("kit") << "restova_kit"
                         << "^$"
                         << "^(CORE|GUI|QML|QMLINTEGRATION|QMLMODELS|QUICK|OPENGL|NETWORK)$";
    // The tray and the break screen stand beside the main window's module, never on it.
    QTest::newRow("tray view") << "restova_tray"
                               << "^restova_(app|ui|uiplugin|kit|kitplugin)$"
                               << ".*";
    // The pattern .* accepts whatever Qt module the view brings, so for this row the dependencies
    // alone decide.
    QTest::newRow("break view") << "restova_break"
                                << "^restova_(app|ui|uiplugin|kit|kitplugin)$"
                                << ".*";
}

void TestDependencies::aTargetUsesOnlyWhatItsLayerMay()
{
    QFETCH(QString, target);
    QFETCH(QString, allowedTargets);
    QFETCH(QString, allowedModules);
    // A renamed or removed target would otherwise give an empty object and pass without having
    // been checked.
    QVERIFY2(m_targets.contains(target), qPrintable(target + QStringLiteral(" is not in the build")));
    const QStringList found =
        violations(m_targets.value(target), QRegularExpression(allowedTargets), QRegularExpression(allowedModules));
    QVERIFY2(found.isEmpty(), qPrintable(target + QStringLiteral(": ") + found.join(QStringLiteral(", "))));
}

void TestDependencies::theStartUpPathLinksNoQtQuick_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("program") << "restova";
    QTest::newRow("program's services") << "restova_app";
}

void TestDependencies::theStartUpPathLinksNoQtQuick()
{
    QFETCH(QString, target);
    // linkedQtQuick finds nothing in a target with no link step, so such a target would pass for
    // the wrong reason. This line also fails for a target missing from the build, whose object is
    // empty.
    QVERIFY(m_targets.value(target).contains(QLatin1String("link")));
    const QStringList found = linkedQtQuick(m_targets.value(target));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
}

// Finds the tests by where their sources lie, not by a list of names, so a new test in one of
// these folders falls under the rule without a change here.
void TestDependencies::aLayersTestsNeedNoQtGui()
{
    // The path is relative to the source folder: "tests/base/tst_moments.cpp" matches, while
    // "tests/break/tst_breakcountdown.cpp" does not, as the break screen is not among the layers.
    static const QRegularExpression layerTest(QStringLiteral("^tests/(base|store|model|history|scheduler)/"));
    int checked = 0;
    for (auto it = m_targets.cbegin(); it != m_targets.cend(); ++it) {
        const QJsonArray sources = it.value().value(QLatin1String("sources")).toArray();
        // One source from a layer's test folder is enough to bring the whole target under the
        // rule, even if its other sources come from elsewhere.
        const bool ofALayer = std::any_of(sources.begin(), sources.end(), [](const QJsonValue& source) {
            return layerTest.match(source.toObject().value(QLatin1String("path")).toString()).hasMatch();
        });
        if (!ofALayer)
            continue;
        ++checked;
        // A test may run a helper program of its own, and read the history's file as SQL.
        const QRegularExpression allowedTargets(QStringLiteral(
            "^restova_(base|store|model|history|scheduler|layer_test_support)$|^(store|history)_writer$"));
        const QStringList found =
            violations(it.value(), allowedTargets, QRegularExpression(QStringLiteral("^(CORE|TESTLIB|SQL)$")));
        QVERIFY2(found.isEmpty(), qPrintable(it.key() + QStringLiteral(": ") + found.join(QStringLiteral(", "))));
    }
    // If the folders were renamed, the loop would skip every target and find no violation. The
    // count turns that into a failure.
    QVERIFY2(checked > 0, "no test of a layer was found");
}

// Each folder lists itself along with what it may include, since its files name their own
// neighbours as "folder/..." too. The history lists no store or model, matching the rule for its
// target.
void TestDependencies::aFolderIncludesNothingAboveIt_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("allowed");
    const QStringList base{"base"};
    QTest::newRow("base") << "base" << base;
    QTest::newRow("store") << "store" << QStringList{"base", "store"};
    QTest::newRow("model") << "model" << QStringList{"base", "store", "model"};
    QTest::newRow("history") << "history" << QStringList{"base", "history"};
    QTest::newRow("scheduler") << "scheduler" << QStringList{"base", "store", "model", "history", "scheduler"};
    QTest::newRow("shell") << "shell" << QStringList{"base", "shell", "assets"};
    // The app and the folders above it build on this list, so a folder added here is opened to
    // "app", "ui" and "src" together.
    const QStringList services{"base", "store", "model", "history", "scheduler", "shell", "assets", "app"};
    QTest::newRow("app") << "app" << services;
    QTest::newRow("ui") << "ui" << services + QStringList{"ui"};
    // The start-up knows the interface module's entry, never its views.
    QTest::newRow("src") << "src" << services + QStringList{"ui", "src"};
}

void TestDependencies::aFolderIncludesNothingAboveIt()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, allowed);
    // A set, because a source compiled into several targets is listed by each of them and should
    // be read and reported once.
    QSet<QString> files;
    for (const QJsonObject& target : std::as_const(m_targets)) {
        for (const QJsonValue& value : target.value(QLatin1String("sources")).toArray()) {
            const QJsonObject source = value.toObject();
            const QString path = source.value(QLatin1String("path")).toString();
            // Generated files are left out, as their includes are not written by hand. The slash
            // keeps folder "base" from also taking in a folder whose name merely starts that way,
            // and files under "tests/base/" don't match because the path has to begin with the
            // folder.
            if (!source.value(QLatin1String("isGenerated")).toBool() && path.startsWith(folder + QLatin1Char('/')))
                files.insert(path);
        }
    }
    // Without this a misspelt or emptied folder would have nothing to read and so nothing to
    // report.
    QVERIFY2(!files.isEmpty(), qPrintable(folder + QStringLiteral(" has no sources in the build")));
    QStringList found;
    for (const QString& path : std::as_const(files)) {
        for (const QString& included : includedFolders(QStringLiteral(RESTOVA_SOURCE_DIR "/") + path)) {
            if (!allowed.contains(included))
                found.append(QStringLiteral("%1 includes from %2/").arg(path, included));
        }
    }
    // QSet has no fixed order, so the findings are sorted to make the message the same from run to
    // run.
    found.sort();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

void TestDependencies::theRulesCatchWhatTheyMust_data()
{
    QTest::addColumn<QStringList>("dependencies");
    QTest::addColumn<QStringList>("defines");
    QTest::addColumn<QStringList>("expected");
    // Two things must be ignored here: "restova_store_autogen" as a generator's target, and NDEBUG
    // as a define that names no Qt module.
    QTest::newRow("within its layer") << QStringList{"restova_base", "restova_store_autogen"}
                                      << QStringList{"QT_CORE_LIB", "NDEBUG"} << QStringList{};
    QTest::newRow("a layer above") << QStringList{"restova_base", "restova_scheduler"} << QStringList{"QT_CORE_LIB"}
                                   << QStringList{"depends on restova_scheduler"};
    QTest::newRow("Qt Gui") << QStringList{"restova_base"} << QStringList{"QT_CORE_LIB", "QT_GUI_LIB"}
                            << QStringList{"uses Qt GUI"};
}

// Runs made-up targets through the same violations() as the real ones. If a change to the parsing
// made it find nothing, the architecture tests would go quietly green, and the two rows that
// expect a violation would fail here.
void TestDependencies::theRulesCatchWhatTheyMust()
{
    QFETCH(QStringList, dependencies);
    QFETCH(QStringList, defines);
    QFETCH(QStringList, expected);
    QCOMPARE(violations(targetWith(dependencies, defines), QRegularExpression(QStringLiteral("^restova_(base|store)$")),
                        QRegularExpression(layerModules)),
             expected);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDependencies)
#include "tst_dependencies.moc"
