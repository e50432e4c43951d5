// The main window opens the graph window for a meeting (Analyse Actual Results).
#include "ui/graph/graph_window.h"
#include "ui/main/main_window.h"

namespace gallopex::ui {

void MainWindow::open_graph(int16_t meeting, int16_t races) {
    auto* graph = new GraphWindow(model_, platform_, this);
    connect(graph, &GraphWindow::closed, this, &MainWindow::child_window_closed);
    // It lies over the main window, its left and top edges on the main window's.
    graph->move(pos());
    graph->set_insertpos(meeting);
    graph->set_insertnum(races);
    graph->set_meetname(at(model_, meeting).details.meetname);
    graph->show();
    // The graph takes the keyboard, so its shortcuts (Ctrl+P prints the graph) are the
    // ones that act, not the main window's.
    graph->raise();
    graph->activateWindow();
    graph->update_graph();
}

} // namespace gallopex::ui
