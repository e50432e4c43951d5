// The season figures window over a year of full databases (365 files of 180 entries, every
// race with 20 rated runners), opened from the main window again and again:
//
//   season_window_bench [--repeat N] [--days N]
//
//   show the season figures     from Graph > Season Figures until the window has painted
//                                its figures, the files read on the window's thread
//   paint while reading          while the files are read, the window is asked to repaint
//                                every 20 ms; each time, how long until it has painted
//
// The real windows run on the offscreen platform unless QT_QPA_PLATFORM says otherwise
// (xcb under a virtual X server works as well). The folder is handed to the window by the
// benchmark; no setting of the user's is read or written.
#include "full_database.h"
#include "platform_qt/qt_platform.h"
#include "storage/database_file.h"
#include "ui/main/main_window.h"
#include "ui/season/season_window.h"
#include "window_timing.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

using namespace gallopex;
using namespace gallopex::ui;
using namespace gallopex::bench;

namespace {

// The Qt platform, with the season's folder as the one setting.
class BenchPlatform : public QtPlatform {
public:
    explicit BenchPlatform(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> setting(const std::string& key) override {
        if (key == SeasonWindow::FOLDER_SETTING)
            return folder_;
        return std::nullopt;
    }
    void store_setting(const std::string&, const std::string&) override {}

private:
    std::string folder_;
};

// Notes when the season window paints, and whether it was asked to.
class PaintWatch : public QObject {
public:
    QPointer<SeasonWindow> window;
    int paints = 0;
    std::optional<Clock::time_point> asked; // a repaint was asked for and is awaited
    std::vector<double> latencies;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && window && watched == window.data()) {
            ++paints;
            if (asked) {
                latencies.push_back(ms_since(*asked));
                asked.reset();
            }
        }
        return false;
    }
};

std::string write_season(int days) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("gallopex-season-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::unique_ptr<Model> model = full_model();
    for (int day = 1; day <= days; ++day)
        if (write_database_file((folder / ("day " + std::to_string(day) + ".gxd")).string(),
                                *model))
            std::abort();
    return folder.string();
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int repeat = 10;
    int days = 365;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--days" && i + 1 < argc) {
            days = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: season_window_bench [--repeat N] [--days N]\n");
            return 64;
        }
    }
    qInstallMessageHandler(quiet_platform_notes);
    QApplication application(argc, argv);
    const std::string folder = write_season(days);

    BenchPlatform platform(folder);
    auto model = std::make_unique<Model>();
    reset_model(*model);
    MainWindow main(*model, platform);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }
    settle();
    PaintWatch watch;
    application.installEventFilter(&watch);
    std::printf("platform %s, %d databases of %d entries, %d repetitions\n\n",
                qPrintable(QGuiApplication::platformName()), days, MAX_ENTRIES, repeat);

    Figures shown{"show the season figures"};
    Figures reading{"  of it reading the files"};
    Figures painting{"paint while reading"};
    QTimer ask;
    ask.setInterval(20);
    QObject::connect(&ask, &QTimer::timeout, [&] {
        if (watch.window && watch.window->reading() && !watch.asked) {
            watch.asked = Clock::now();
            watch.window->update();
        }
    });
    for (int n = 0; n < repeat; ++n) {
        const Clock::time_point start = Clock::now();
        main.season_figures();
        watch.window = main.findChild<SeasonWindow*>();
        if (!watch.window) {
            std::fprintf(stderr, "the season window did not open\n");
            return 1;
        }
        std::optional<Clock::time_point> figures_at;
        QObject::connect(watch.window, &SeasonWindow::figures_shown,
                         [&] { figures_at = Clock::now(); });
        std::optional<Clock::time_point> reading_from;
        std::optional<int> paints_then; // when the figures arrived
        ask.start();
        while (ms_since(start) < 60000) {
            // Waits for the next event (the timers keep them coming) without spinning.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (!reading_from && watch.window->reading())
                reading_from = Clock::now();
            if (figures_at && !paints_then)
                paints_then = watch.paints;
            // Shown once the window has painted after its figures arrived.
            if (paints_then && watch.paints > *paints_then)
                break;
        }
        ask.stop();
        watch.asked.reset();
        if (!figures_at) {
            std::fprintf(stderr, "the figures were not shown\n");
            return 1;
        }
        shown.ms.push_back(ms_since(start));
        if (reading_from)
            reading.ms.push_back(
                std::chrono::duration<double, std::milli>(*figures_at - *reading_from).count());
        watch.window->close();
        settle();
        watch.paints = 0;
    }
    painting.ms = watch.latencies;
    report({shown, reading, painting});
    std::filesystem::remove_all(folder);
    return 0;
}
