// The race editor's first opening takes its memory from what the main window took while it
// was idle, as later openings take theirs from what earlier ones freed: taking pages from
// the system is what made the first opening slower than one frame. A program of its own,
// so that no other window has opened before.
#include "race_editor_harness.h"
#include "window_test_main.h"

#include <QString>

#include <sys/resource.h>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

long pages_taken_so_far() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace

class FirstOpeningTest : public QObject {
    Q_OBJECT

private slots:
    void takesAlmostNoPagesFromTheSystem();
};

void FirstOpeningTest::takesAlmostNoPagesFromTheSystem() {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    QSKIP("how freed memory is kept is set for glibc's own allocator");
#endif
    EditorHarness h;
    const int16_t race = h.ascot(MAX_RUNNERS);
    for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot)
        h.enter_runner(race, slot, "Runner " + std::to_string(slot), int16_t(100 + slot));
    QTest::qWait(50); // the main window's preparation, once it is up and idle

    const long before = pages_taken_so_far();
    RaceEditor* editor = h.open(race);
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    editor->repaint();
    const long taken = pages_taken_so_far() - before;

    // Without the preparation the opening takes about 400 pages: its image alone is 300.
    QVERIFY2(taken < 64, qPrintable(QStringLiteral("%1 pages taken").arg(taken)));
}

WINDOW_TEST_MAIN(FirstOpeningTest)
#include "first_opening_test.moc"
