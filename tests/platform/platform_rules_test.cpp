// The rules the Qt platform applies to the program's requests: file-dialog filters,
// initial locations and default extensions, where the options file lives, and which
// text editor is started.
#include "platform_qt/file_dialog_helpers.h"
#include "platform_qt/options_path.h"
#include "platform_qt/text_editor.h"
#include "qt_text/latin1.h"
#include "window_test_main.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace gallopex;

class PlatformRulesTest : public QObject {
    Q_OBJECT

private slots:
    void name_filters_data();
    void name_filters();
    void initial_locations_data();
    void initial_locations();
    void default_extension_data();
    void default_extension();
    void options_file_path_data();
    void options_file_path();
    void installed_layout_is_the_folders_not_a_file_data();
    void installed_layout_is_the_folders_not_a_file();
    void options_config_folder_data();
    void options_config_folder();
    void text_editor_is_first_installed_candidate();
    void text_editor_gets_absolute_path_as_one_argument();
    void text_editor_falls_back_when_one_fails_to_start();
    void text_editor_failures_are_described();
};

// Each row gives a filter in the program's "description|patterns|description|patterns" form and
// the Qt name filters expected from it. A bracket in the description is replaced by the pattern
// part, patterns split on ';' and trimmed are joined by spaces, "*.*" becomes "*", and a
// description with no pattern part gets "(*)". An empty filter gives no filters at all.
void PlatformRulesTest::name_filters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("course file") << "Text Document (*.txt)|*.txt|All Files|*.*"
                                 << QStringList{"Text Document (*.txt)", "All Files (*)"};
    QTest::newRow("database") << "Gallopex Database (*.gxd)|*.gxd"
                              << QStringList{"Gallopex Database (*.gxd)"};
    QTest::newRow("brackets name other patterns")
        << "Pictures (*.bmp)|*.png;*.jpg" << QStringList{"Pictures (*.png *.jpg)"};
    QTest::newRow("several patterns, blanks")
        << "Texts| *.txt ; *.text " << QStringList{"Texts (*.txt *.text)"};
    QTest::newRow("description without pattern") << "Anything" << QStringList{"Anything (*)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void PlatformRulesTest::name_filters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    // The result is compared as a whole list, so both order and count of the pairs matter.
    QCOMPARE(qt_name_filters(filter), expected);
}

// The expected split is this: a last part holding '*' or '?' is a pattern, so it leaves only the
// folder and no file name. Any other last part is the file name. A path directly under the root
// keeps "/" as its folder, and a bare name has an empty folder.
void PlatformRulesTest::initial_locations_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file_name");
    QTest::newRow("folder and pattern") << "/home/ann/Gallopex/*.gxd"
                                        << "/home/ann/Gallopex"
                                        << "";
    QTest::newRow("folder and name") << "/home/ann/Races - 16 Dec 2026.gxd"
                                     << "/home/ann"
                                     << "Races - 16 Dec 2026.gxd";
    QTest::newRow("course pattern") << "/opt/g/Courses/*.txt"
                                    << "/opt/g/Courses"
                                    << "";
    QTest::newRow("question mark pattern") << "/d/race?.gxd"
                                           << "/d"
                                           << "";
    QTest::newRow("root folder") << "/x.gxd"
                                 << "/"
                                 << "x.gxd";
    QTest::newRow("name only") << "x.gxd"
                               << ""
                               << "x.gxd";
    QTest::newRow("nothing") << ""
                             << ""
                             << "";
}

void PlatformRulesTest::initial_locations() {
    QFETCH(QString, initial);
    QFETCH(QString, folder);
    QFETCH(QString, file_name);
    const InitialLocation location = initial_location(initial);
    QCOMPARE(location.folder, folder);
    QCOMPARE(location.file_name, file_name);
}

// The extension is added only when the last path part has none of its own. A dot in a folder name
// does not count, so "/d.old/Races" still gains ".gxd". The dot on the extension is optional, and
// an empty extension leaves the path as it was.
void PlatformRulesTest::default_extension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    QTest::newRow("added") << "/d/Races"
                           << ".gxd"
                           << "/d/Races.gxd";
    QTest::newRow("added without dot given") << "/d/Races"
                                             << "gxd"
                                             << "/d/Races.gxd";
    QTest::newRow("own extension kept") << "/d/Races.txt"
                                        << ".gxd"
                                        << "/d/Races.txt";
    QTest::newRow("same extension kept") << "/d/Races.gxd"
                                         << ".gxd"
                                         << "/d/Races.gxd";
    QTest::newRow("dot in folder only") << "/d.old/Races"
                                        << ".gxd"
                                        << "/d.old/Races.gxd";
    QTest::newRow("no default") << "/d/Races"
                                << ""
                                << "/d/Races";
}

void PlatformRulesTest::default_extension() {
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    QCOMPARE(with_default_extension(path, extension), expected);
}

// The rows expect a program folder to count as installed only when it is a folder called bin whose
// parent also holds share/gallopex. Either folder alone is not enough, nor is share/gallopex under
// a different prefix ("opt/bin" beside "usr/share"). A trailing slash on the program folder
// changes nothing.
void PlatformRulesTest::installed_layout_is_the_folders_not_a_file_data() {
    QTest::addColumn<QStringList>("folders"); // made in a scratch folder
    QTest::addColumn<QString>("program");     // the program's folder in it
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed under a prefix")
        << QStringList{"usr/bin", "usr/share/gallopex"} << "usr/bin" << true;
    QTest::newRow("installed, folder given with a slash")
        << QStringList{"usr/bin", "usr/share/gallopex"} << "usr/bin/" << true;
    QTest::newRow("a build tree") << QStringList{"build/bin"} << "build/bin" << false;
    QTest::newRow("a portable copy without its help file")
        << QStringList{"Gallopex"} << "Gallopex" << false;
    QTest::newRow("a portable copy in a folder called bin") << QStringList{"bin"} << "bin" << false;
    QTest::newRow("share/gallopex elsewhere")
        << QStringList{"opt/bin", "usr/share/gallopex"} << "opt/bin" << false;
}

// A portable copy whose help file is gone is not taken for an installed program (which
// would leave its own glpx.ini unread and start the first-run tutorial again).
void PlatformRulesTest::installed_layout_is_the_folders_not_a_file() {
    QFETCH(QStringList, folders);
    QFETCH(QString, program);
    QFETCH(bool, installed);
    // Each row builds its folders in a fresh temporary folder, which is removed when the row ends,
    // so rows cannot see each other's folders.
    QTemporaryDir scratch;
    for (const QString& folder : folders)
        QVERIFY(QDir(scratch.path()).mkpath(folder));
    QCOMPARE(installed_layout(path_from_qt(scratch.filePath(program))), installed);
}

// The rows trace one order of rules. An installed program always uses the config folder. Otherwise
// an existing options file beside the program wins. Next comes an existing one in the config
// folder. On a first run, the program's folder is used only if it is writable. For example, not
// installed, no file beside, writable, config file present gives the config path, because an
// existing file is preferred over a writable folder.
void PlatformRulesTest::options_file_path_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("in_program");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("in_config");
    QTest::addColumn<QString>("expected");
    const QString beside = "/opt/gallopex/bin/glpx.ini";
    const QString config = "/home/ann/.config/gallopex/glpx.ini";
    // A build tree or a portable copy, with its data beside the program.
    QTest::newRow("beside the program") << false << true << false << false << beside;
    QTest::newRow("beside the program wins over config") << false << true << true << true << beside;
    QTest::newRow("read-only copy, config exists") << false << false << false << true << config;
    QTest::newRow("config exists, program writable") << false << false << true << true << config;
    QTest::newRow("first run, writable folder") << false << false << true << false << beside;
    QTest::newRow("first run, read-only copy") << false << false << false << false << config;
    // Installed under a prefix: never among the system's programs, even for an
    // administrator who could write there, or when a stray file lies there.
    QTest::newRow("installed, first run") << true << false << false << false << config;
    QTest::newRow("installed, administrator") << true << false << true << false << config;
    QTest::newRow("installed, stray file beside") << true << true << true << false << config;
    QTest::newRow("installed, config exists") << true << false << false << true << config;
}

void PlatformRulesTest::options_file_path() {
    QFETCH(bool, installed);
    QFETCH(bool, in_program);
    QFETCH(bool, writable);
    QFETCH(bool, in_config);
    QFETCH(QString, expected);
    // Only the four flags change from row to row; both folders stay fixed, so each expected path
    // can be written out in full above.
    OptionsFileFacts facts;
    facts.program_folder = "/opt/gallopex/bin";
    facts.installed = installed;
    facts.in_program_folder = in_program;
    facts.program_folder_writable = writable;
    facts.config_folder = "/home/ann/.config/gallopex";
    facts.in_config_folder = in_config;
    QCOMPARE(QString::fromStdString(options_file_path_for(facts)), expected);
}

// An XDG_CONFIG_HOME value counts only when it is absolute. A trailing slash is dropped before
// "gallopex" is appended. An empty or relative value falls back to the home folder's ".config".
void PlatformRulesTest::options_config_folder_data() {
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("expected");
    QTest::newRow("XDG_CONFIG_HOME set") << "/srv/conf"
                                         << "/srv/conf/gallopex";
    QTest::newRow("trailing slash") << "/srv/conf/"
                                    << "/srv/conf/gallopex";
    QTest::newRow("unset") << ""
                           << "/home/ann/.config/gallopex";
    QTest::newRow("relative value ignored") << "conf"
                                            << "/home/ann/.config/gallopex";
}

void PlatformRulesTest::options_config_folder() {
    QFETCH(QString, xdg);
    QFETCH(QString, expected);
    QCOMPARE(
        QString::fromStdString(gallopex::options_config_folder(xdg.toStdString(), "/home/ann")),
        expected);
}

namespace {

// Stands in for the PATH and for process start, so the editor rules can be checked without
// starting anything. Each attempted start is recorded in order in started.
struct EditorScript {
    QStringList installed; // program names found on the PATH
    QStringList refusing;  // programs that fail to start
    QList<QPair<QString, QStringList>> started;

    // A nullopt result means an editor started; otherwise the result is the message to show.
    std::optional<QString> run(const QString& path) {
        return start_text_editor_with(
            path,
            [this](const QString& name) {
                // The lookup gives a full path for a known name and an empty string for an unknown
                // one, so names in refusing must be full paths.
                return installed.contains(name) ? "/usr/bin/" + name : QString();
            },
            [this](const QString& program, const QStringList& arguments) {
                started.append({program, arguments});
                // A start fails only for a program whose full path is listed in refusing.
                return !refusing.contains(program);
            });
    }
};

} // namespace

// The preference order comes from start_text_editor_with's own list of candidates, not from the
// order of installed. Of these three names, only the last is expected to be tried, and it starts
// at once.
void PlatformRulesTest::text_editor_is_first_installed_candidate() {
    EditorScript script;
    script.installed = {"xdg-open", "mousepad", "kate"};
    QVERIFY(!script.run("/d/courses.txt"));
    QCOMPARE(script.started.size(), 1);
    QCOMPARE(script.started[0].first, QString("/usr/bin/kate"));
}

void PlatformRulesTest::text_editor_gets_absolute_path_as_one_argument() {
    EditorScript script;
    script.installed = {"gedit"};
    // A relative name that looks like an option reaches the editor as a plain file path.
    QVERIFY(!script.run("-courses; rm x.txt"));
    QCOMPARE(script.started.size(), 1);
    QCOMPARE(script.started[0].second,
             QStringList{QDir::current().absoluteFilePath("-courses; rm x.txt")});
}

// After the first candidate fails to start, the next installed one is tried, so two starts are
// recorded.
void PlatformRulesTest::text_editor_falls_back_when_one_fails_to_start() {
    EditorScript script;
    script.installed = {"gedit", "xdg-open"};
    script.refusing = {"/usr/bin/gedit"};
    QVERIFY(!script.run("/d/courses.txt"));
    QCOMPARE(script.started.size(), 2);
    QCOMPARE(script.started[1].first, QString("/usr/bin/xdg-open"));
}

void PlatformRulesTest::text_editor_failures_are_described() {
    EditorScript none;
    // With nothing installed, no start is even attempted.
    QCOMPARE(none.run("/d/courses.txt"), QString("No text editor was found on this computer."));
    QVERIFY(none.started.isEmpty());

    EditorScript broken;
    broken.installed = {"gedit"};
    broken.refusing = {"/usr/bin/gedit"};
    // The failure message uses the program's bare name, not the full path that was started.
    QCOMPARE(broken.run("/d/courses.txt"),
             QString("The text editor \"gedit\" could not be started."));
}

WINDOW_TEST_GUILESS_MAIN(PlatformRulesTest)
#include "platform_rules_test.moc"
