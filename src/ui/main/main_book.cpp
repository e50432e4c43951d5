// The main window's commands of the book: the prices and bets of the selected race, and the
// ledger of every bet.
#include "ui/main/main_window.h"

#include "model/entry_list.h"
#include "ui/book/ledger_window.h"
#include "ui/book/prices_window.h"

#include <QAction>
#include <QMenu>

namespace gallopex::ui {

void MainWindow::build_book_menu_items(QMenu* graph) {
    graph_prices_menu_ = graph->addAction(QStringLiteral("Prices and &Bets..."));
    graph_prices_menu_->setObjectName(QStringLiteral("graph_prices_menu"));
    connect(graph_prices_menu_, &QAction::triggered, this, &MainWindow::prices_and_bets);
    graph_ledger_menu_ = graph->addAction(QStringLiteral("&Ledger of Bets..."));
    graph_ledger_menu_->setObjectName(QStringLiteral("graph_ledger_menu"));
    connect(graph_ledger_menu_, &QAction::triggered, this, &MainWindow::ledger_of_bets);
    // The two items are re-enabled each time the menu opens. Prices and Bets needs a selected
    // race; the Ledger needs no other window open (window_level 0).
    connect(graph, &QMenu::aboutToShow, this, [this] {
        graph_prices_menu_->setEnabled(selected_race() != 0);
        graph_ledger_menu_->setEnabled(model_.state.window_level == 0);
    });
}

int16_t MainWindow::selected_race() const {
    // The result is 0 while another window is open, when nothing is selected (first_selected below
    // 1), or when the first selected entry is not a race.
    if (model_.state.window_level > 0)
        return 0;
    const int16_t selected = first_selected(model_);
    if (selected < 1 || model_.list[selected].entry.kind != EntryKind::Race)
        return 0;
    return selected;
}

void MainWindow::prices_and_bets() {
    if (const int16_t race = selected_race())
        open_prices_window(model_, platform_, race, 0, this);
}

void MainWindow::ledger_of_bets() {
    if (model_.state.window_level > 0)
        return;
    // The entry commands' state is saved before they are turned off and the main window is locked
    // at level 1. The ledger's close handler gets the saved state so it can restore them.
    const bool entry_commands = entry_commands_on();
    set_entry_commands(false);
    model_.state.window_level = 1;
    open_ledger(entry_commands);
}

void MainWindow::open_ledger(bool entry_commands) {
    auto* ledger = new LedgerWindow(model_, platform_, this);
    connect(ledger, &LedgerWindow::closed, this,
            [this, entry_commands] { season_figures_closed(entry_commands); });
    // Closing the main window closes the ledger with it.
    connect(this, &MainWindow::closed, ledger, &QWidget::close);
    ledger->show();
    ledger->raise();
    ledger->activateWindow();
}

} // namespace gallopex::ui
