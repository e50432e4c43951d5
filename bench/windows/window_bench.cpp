// How long the window actions that redraw take, from the user's action until the windows
// it changes have been painted: each is timed many times on a full database and reported
// as median and worst against one frame of 60 Hz (16 ms). The processor time of each is
// reported too: on a busy machine the time on the clock also counts the waiting for a core.
//
//   window_bench [--repeat N] [--only scroll|editor|wizard|preview]
//
// The real windows run on the offscreen platform unless QT_QPA_PLATFORM says otherwise
// (xcb under a virtual X server works as well). The actions:
//   scroll by one row        the main window's scroll bar one step down, or up, through a
//                            list of 180 entries (meetings with nine races each)
//   open the race editor     Edit on a race of 20 rated runners, until the editor is painted
//   finish the horse wizard  Enter on the wizard's last step for a runner given a new
//                            position in the betting, until the race editor is repainted
//                            with the runner's new rating, the new ranking and places
//   show an import preview   the import window opened on a race card that fills the list
//                            (3420 runners: read, checked, rated), until it is painted;
//                            a tenth as many times as the others
#include "full_card.h"
#include "model/entry_list.h"
#include "model/model.h"
#include "platform_qt/qt_platform.h"
#include "ui/import/import_window.h"
#include "ui/main/main_window.h"
#include "ui/race_editor/race_editor.h"
#include "ui/wizards/horse_wizard.h"
#include "window_timing.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace gallopex;
using namespace gallopex::ui;
using namespace gallopex::bench;

namespace {

// Counts the paint events of each top-level window.
class PaintCounter : public QObject {
public:
    int paints(QWidget* window) const {
        const auto found = paints_.find(window);
        return found == paints_.end() ? 0 : found->second;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++paints_[static_cast<QWidget*>(watched)->window()];
        return false;
    }

private:
    std::map<QWidget*, int> paints_;
};

PaintCounter* counter = nullptr;

// Runs the event loop until `window` (found after the action, when it is new) has been
// painted, then once more for what the painting left behind. False when it never was.
bool until_painted(const std::function<QWidget*()>& window, int paints_before) {
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(5)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QWidget* target = window();
        if (target && counter->paints(target) > paints_before) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return true;
        }
    }
    return false;
}

// A full list: 18 meetings, each followed by nine races of 20 rated runners.
void fill_database(Model& model, MainWindow& window) {
    for (int m = 1; m <= 18; ++m) {
        const std::string meeting = "Meeting " + std::to_string(m);
        menu_additem(model, window, EntryKind::Meeting, meeting, "16 Dec, 2026");
        for (int r = 1; r <= 9; ++r) {
            // After the meeting's last race, as the add-race wizard inserts one in order.
            menu_insertitem(model, window, static_cast<int16_t>(model.state.next_free - 1),
                            EntryKind::Race, meeting, "16 Dec, 2026",
                            std::to_string(r) + ":" + std::to_string(10 + r * 5), MAX_RUNNERS, 154);
            const int16_t position = static_cast<int16_t>(model.state.next_free - 1);
            for (int k = 1; k <= MAX_RUNNERS; ++k) {
                Runner& runner = at(model, position).runners[k];
                runner.name = "Runner " + std::to_string(k);
                for (int f = 1; f <= FORM_FIGURES; ++f)
                    runner.form[f] = static_cast<int16_t>(1 + (k + f) % 6);
                runner.weight = 154 - k;
                runner.betting_pos = static_cast<int16_t>(k);
                runner.age = static_cast<int16_t>(3 + k % 6);
                runner.rating = static_cast<int16_t>(60 + (k * 37) % 250);
            }
        }
    }
}

Figures scroll_by_one(MainWindow& main, int sweeps) {
    Figures figures{"scroll by one row"};
    QScrollBar* scroller = main.scroller();
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        const bool down = sweep % 2 == 0;
        const int steps = scroller->maximum() - scroller->minimum();
        for (int step = 0; step < steps; ++step) {
            const int before = counter->paints(&main);
            const Stopwatch watch;
            scroller->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd
                                         : QAbstractSlider::SliderSingleStepSub);
            if (!until_painted([&main] { return &main; }, before)) {
                std::fprintf(stderr, "scrolling did not repaint the main window\n");
                std::exit(1);
            }
            watch.stop(figures);
        }
    }
    return figures;
}

RaceEditor* open_editor(MainWindow& main, Figures* figures) {
    const Stopwatch watch;
    main.edit();
    auto editor = [&main] { return main.findChild<RaceEditor*>(); };
    if (!until_painted(editor, 0)) {
        std::fprintf(stderr, "the race editor was not painted\n");
        std::exit(1);
    }
    if (figures)
        watch.stop(*figures);
    return editor();
}

void close_editor(RaceEditor* editor) {
    editor->close();
    settle();
}

Figures open_race_editor(MainWindow& main, int times) {
    Figures figures{"open the race editor"};
    main.select_row(2); // the first race of the first meeting
    for (int i = 0; i < times; ++i)
        close_editor(open_editor(main, &figures));
    return figures;
}

void press_enter(QWidget* window) {
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Return);
}

Figures finish_horse_wizard(MainWindow& main, int times) {
    Figures figures{"finish the horse wizard"};
    main.select_row(2);
    RaceEditor* editor = open_editor(main, nullptr);
    for (int i = 0; i < times; ++i) {
        const int16_t slot = static_cast<int16_t>(1 + i % MAX_RUNNERS);
        editor->edithorse(slot);
        HorseWizard* wizard = editor->horse_wizard();
        if (!wizard) {
            std::fprintf(stderr, "no horse wizard for runner %d\n", slot);
            std::exit(1);
        }
        settle();
        // Steps 1 to 4 with their stored values; the weight step takes Enter twice.
        for (int key = 0; key < 5; ++key) {
            press_enter(wizard);
            settle();
        }
        if (wizard->windowTitle() != QStringLiteral("Add / Edit Horse (Step 5 of 5)")) {
            std::fprintf(stderr, "the wizard is at \"%s\", not its last step\n",
                         qPrintable(wizard->windowTitle()));
            std::exit(1);
        }
        // A new position in the betting (the box's text is selected): a new rating, so the
        // runner's box, the ranking and the place selectors change.
        const Runner& runner = at(main.model(), editor->insertpos()).runners[slot];
        QTest::keyClicks(wizard->focusWidget(), runner.betting_pos == 1 ? "2" : "1");
        const QPointer<HorseWizard> open = wizard;
        const int before = counter->paints(editor);
        const Stopwatch watch;
        press_enter(wizard);
        if (!until_painted([editor] { return editor; }, before) || (open && open->isVisible())) {
            std::fprintf(stderr, "finishing the wizard did not repaint the race editor\n");
            std::exit(1);
        }
        watch.stop(figures);
        settle();
    }
    close_editor(editor);
    return figures;
}

Figures show_import_preview(MainWindow& main, Platform& platform, int times) {
    Figures figures{"show an import preview"};
    const std::string card = bench::full_card();
    Model empty;
    reset_model(empty);
    for (int i = 0; i < times; ++i) {
        const Stopwatch watch;
        auto* window = new ImportWindow(empty, platform, ImportKind::Cards, &main);
        window->show();
        window->load(card, QStringLiteral("full-card.csv"));
        // The card is read beside the window: the figure runs until its preview is painted.
        const Clock::time_point start = Clock::now();
        while (window->reading() && Clock::now() - start < std::chrono::seconds(5))
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (window->reading() ||
            !until_painted([window] { return window; }, counter->paints(window)) ||
            window->preview().rows.size() != 3420) {
            std::fprintf(stderr, "the import preview was not painted\n");
            std::exit(1);
        }
        watch.stop(figures);
        window->reject();
        settle();
    }
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int repeat = 200;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--repeat" && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
        } else if (argument == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: window_bench [--repeat N] [--only "
                                 "scroll|editor|wizard|preview]\n");
            return 64;
        }
    }
    qInstallMessageHandler(quiet_platform_notes);
    QApplication application(argc, argv);
    PaintCounter paints;
    counter = &paints;
    application.installEventFilter(&paints);

    QtPlatform platform;
    auto model = std::make_unique<Model>();
    MainWindow main(*model, platform);
    fill_database(*model, main);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }
    settle();
    std::printf("platform %s, %d entries, %d repetitions\n\n",
                qPrintable(QGuiApplication::platformName()), model->state.next_free - 1, repeat);

    std::vector<Figures> all;
    if (only.empty() || only == "scroll")
        all.push_back(scroll_by_one(main, std::max(2, repeat / 50)));
    if (only.empty() || only == "editor")
        all.push_back(open_race_editor(main, repeat));
    if (only.empty() || only == "wizard")
        all.push_back(finish_horse_wizard(main, repeat));
    if (only.empty() || only == "preview")
        all.push_back(show_import_preview(main, platform, std::max(1, repeat / 10)));
    report(all);
    return 0;
}
