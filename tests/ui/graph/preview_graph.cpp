// Shows the graph window for a meeting of ten races with every kind of outcome, or renders
// the two printouts of that meeting to PDF files:
//   preview_graph window
//   preview_graph pdf <folder>     (graph-a4.pdf, graph-letter.pdf, prediction-a4.pdf, ...)
#include "analysis/prediction.h"
#include "model/entry_list.h"
#include "platform_qt/qt_page_output.h"
#include "platform_qt/qt_platform.h"
#include "printing/graph_printout.h"
#include "printing/prediction_printout.h"
#include "race_entries.h"
#include "ui/graph/graph_window.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <memory>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

// One race of the meeting. Runner i+1 gets ratings[i], so the vector's length is the number of
// runners declared. The winner is written unchanged as the first-place runner number, and 0 leaves
// the race without a first place.
struct Race {
    const char* time;
    std::vector<int16_t> ratings;
    int16_t winner;
};

// Top rated wins, second top rated wins, neither, no result yet, one rated runner...
const std::vector<Race> races = {
    {"1:30", {212, 145, 98, 187, 120, 77, 160, 134}, 1},
    {"2:05", {150, 233, 201, 96, 171, 118, 88, 140, 102}, 3},
    {"2:40", {175, 190, 122, 144, 98, 163, 131}, 5},
    {"3:15", {143, 99, 256, 178, 121, 110, 165, 132, 88, 154, 117, 101}, 3},
    {"3:50", {188, 161, 0, 139, 173, 95}, 0},
    {"4:25", {120, 135, 224, 152, 181, 99, 118, 140, 167, 108}, 5},
    {"5:00", {0, 0, 196, 0, 0, 0}, 3},
    {"5:35", {166, 142, 155, 190, 128, 102, 117, 133}, 2},
    {"6:10", {101, 154, 149, 137, 213, 126, 118, 98, 144}, 5},
    {"6:45", {138, 162, 147, 171, 129, 119, 150}, 7},
};

// Index 0 is empty so that runner numbers index the names directly. fill_meeting reads
// horse_names[i + 1], so no race may list more than 12 ratings; the 3:15 race uses all 12.
const std::vector<std::string> horse_names = {"",
                                              "Kilcash Lad",
                                              "Morning Mist",
                                              "Tara's Pride",
                                              "Bold Venture",
                                              "Silver Arrow",
                                              "Quiet Harbour Lights",
                                              "Red Admiral",
                                              "Westport Star",
                                              "Copper Beech",
                                              "Dancing Brave",
                                              "Glen Rowan",
                                              "Harbour Lights"};

// Builds the whole meeting from scratch: it resets the model, adds one meeting entry and then one
// race entry per element of races, in table order.
void fill_meeting(Model& model, ui::MainWindow& main) {
    reset_model(model);
    menu_additem(model, main, EntryKind::Meeting, "Cheltenham", "14 Mar, 2026");
    for (const Race& race : races) {
        // The runner count passed here is the number of ratings, so each race declares exactly as
        // many runners as the loop below fills.
        add_race_entry(model, main, "Cheltenham", race.time,
                       static_cast<int16_t>(race.ratings.size()), 154, "14 Mar, 2026");
        // Fills the position just below next_free, which is taken to be the race that
        // add_race_entry has just added.
        Position& position = at(model, model.state.next_free - 1);
        for (size_t i = 0; i < race.ratings.size(); ++i) {
            // Runner slots are numbered from 1, so slot 0 is never written here.
            Runner& runner = position.runners[i + 1];
            runner.name = horse_names[i + 1];
            // Weights fall by 2 per runner: runner 1 carries 154, runner 8 carries 154 - 2 * 7 =
            // 140.
            runner.weight = 154 - 2 * static_cast<double>(i);
            runner.rating = race.ratings[i];
        }
        // A winner of 0 stores 0 as the first place.
        position.actuals.place[1] = race.winner;
    }
}

// Opens the graph window over all ten races, from insert position 1. Both modes of main call it,
// so the window is shown and its graph updated before anything is printed from it.
ui::GraphWindow* open_graph(Model& model, ui::MainWindow& main, Platform& platform) {
    auto* graph = new ui::GraphWindow(model, platform, &main);
    graph->set_insertpos(1);
    graph->set_insertnum(static_cast<int16_t>(races.size()));
    graph->set_meetname("Cheltenham");
    graph->show();
    // Runs after show(), so the window is already on screen when it draws.
    graph->update_graph();
    return graph;
}

// Writes four PDF files into folder, a graph page and a prediction page for each paper size. It
// returns 0 once all are written; a PrinterError thrown while printing is not caught here and
// reaches main.
int render_pdfs(Model& model, ui::GraphWindow& graph, const QString& folder) {
    // The prediction of the second race, as the race editor would print it.
    const int16_t race = 3;
    // The prediction printout is given the whole model, so the ranking must be stored in
    // model.prediction before any prediction page is printed.
    model.prediction = ranking_of(model, race);
    const PredictionFields fields{"Cheltenham", "2:05", "9", "9", "11", "0", ""};
    const std::vector<std::pair<QString, QPageSize::PageSizeId>> sizes = {
        {QStringLiteral("a4"), QPageSize::A4}, {QStringLiteral("letter"), QPageSize::Letter}};
    // For each size the graph page is written before the prediction page, giving graph-a4,
    // prediction-a4, graph-letter, prediction-letter in that order.
    for (const auto& [name, size] : sizes) {
        auto graph_page =
            QtPageOutput::to_pdf(QDir(folder).filePath("graph-" + name + ".pdf"), size);
        // Prints whatever the graph window holds after open_graph's update.
        print_graph_page(*graph_page, graph.print_content());
        auto prediction_page =
            QtPageOutput::to_pdf(QDir(folder).filePath("prediction-" + name + ".pdf"), size);
        print_prediction_page(*prediction_page, model, race, fields);
    }
    return 0;
}

} // namespace

// Exit codes: the event loop's result for "window", 0 for written PDFs, 1 for a printer error and
// 2 for any other arguments.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString which = arguments.value(1);
    QtPlatform platform;
    // Declared before main, so main is destroyed first and never outlives the model it refers to.
    auto model = std::make_unique<Model>();
    ui::MainWindow main(*model, platform);
    // The meeting is filled and the menu redrawn before the argument check, so both modes see the
    // same ten races.
    fill_meeting(*model, main);
    main.menu_redraw();

    if (which == QLatin1String("window")) {
        main.show();
        main.set_entry_commands(false);
        model->state.window_level = 1;
        open_graph(*model, main, platform);
        return application.exec();
    }
    // "pdf" without a folder argument falls through to the usage message.
    if (which == QLatin1String("pdf") && arguments.size() > 2) {
        ui::GraphWindow* graph = open_graph(*model, main, platform);
        // Only PrinterError is caught; any other exception leaves main uncaught.
        try {
            return render_pdfs(*model, *graph, arguments[2]);
        } catch (const PrinterError& error) {
            QTextStream(stderr) << error.what() << "\n";
            return 1;
        }
    }
    QTextStream(stderr) << "usage: preview_graph window | pdf <folder>\n";
    return 2;
}
