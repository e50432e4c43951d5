/*
 * Runs one Qt Test class picked by name from the command line. Each test file's static calls
 * add_window_test before main runs, storing its run function and whether it needs widgets under
 * its name. main looks up the first argument, removes it from argv, and builds a QCoreApplication
 * or a QApplication to match before calling the run function.
 */
#include "window_test_main.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace gallopex::test {
namespace {

struct WindowTest {
    WindowTestRun run;
    bool needs_widgets;
};

// Filled by the files' statics before main runs.
std::map<std::string, WindowTest>& window_tests() {
    // Built on its first call, so registrations from any file's statics find the map ready,
    // whatever order the statics run in.
    static std::map<std::string, WindowTest> tests;
    return tests;
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s CLASS [Qt Test options]\nclasses:\n", program);
    for (const auto& [name, test] : window_tests())
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 64;
}

} // namespace

bool add_window_test(const char* name, WindowTestRun run, bool needs_widgets) {
    // A repeated name replaces the earlier entry.
    window_tests()[name] = WindowTest{run, needs_widgets};
    return true;
}

} // namespace gallopex::test

int main(int argc, char** argv) {
    using gallopex::test::window_tests;
    if (argc < 2)
        return gallopex::test::usage(argv[0]);
    const auto found = window_tests().find(argv[1]);
    if (found == window_tests().end())
        return gallopex::test::usage(argv[0]);
    // Qt Test sees the program's name and the options after the class, as QTEST_MAIN would.
    argv[1] = argv[0];
    --argc;
    ++argv;
    const gallopex::test::WindowTest& test = found->second;
    if (!test.needs_widgets) {
        QCoreApplication app(argc, argv);
        return test.run(argc, argv);
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    return test.run(argc, argv);
}
