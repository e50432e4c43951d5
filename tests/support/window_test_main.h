// The window tests are classes of one program, test_windows: each file names its class with
// WINDOW_TEST_MAIN (or WINDOW_TEST_GUILESS_MAIN) where a program of its own would have had
// QTEST_MAIN, and `test_windows CLASS [Qt Test options]` runs that class alone, in a process
// of its own, exactly as that program would have.
#pragma once

#include <QTest>

namespace gallopex::test {

using WindowTestRun = int (*)(int argc, char** argv);

// Adds a class to the program's list; returns true so that it can set a static.
bool add_window_test(const char* name, WindowTestRun run, bool needs_widgets);

} // namespace gallopex::test

#define GALLOPEX_WINDOW_TEST_ENTRY(TestObject, needs_widgets)                                      \
    namespace {                                                                                    \
    const bool window_test_added_##TestObject = gallopex::test::add_window_test(                   \
        #TestObject,                                                                               \
        [](int argc, char** argv) {                                                                \
            TestObject test_object;                                                                \
            return QTest::qExec(&test_object, argc, argv);                                         \
        },                                                                                         \
        needs_widgets);                                                                            \
    }

#define WINDOW_TEST_MAIN(TestObject) GALLOPEX_WINDOW_TEST_ENTRY(TestObject, true)
#define WINDOW_TEST_GUILESS_MAIN(TestObject) GALLOPEX_WINDOW_TEST_ENTRY(TestObject, false)
