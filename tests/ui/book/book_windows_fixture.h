// What the tests of the book's windows start from: the Kempton evening of
// tests/support/book_evening.h with its runners' data entered (a weight, as the wizards and
// the card import give every runner), saved in a folder that the settings name as the
// folder of saved evenings, with its book holding the results sheet's prices and outcomes;
// the main window over the evening; and a way to answer the modal dialog that comes next.
#pragma once

#include "book/book.h"
#include "book_evening.h"
#include "commands/evenings_book.h"
#include "files.h"
#include "import/csv_reader.h"
#include "import/results_plan.h"
#include "model/entry_list.h"
#include "storage/database_file.h"
#include "window_harness.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>
#include <memory>

namespace gallopex::book_windows {

// Kempton at 1; its races 4:10 at 2, 4:40 at 3, 5:10 at 4, 5:40 at 5.
inline constexpr int16_t RACE_410 = 2;
inline constexpr int16_t RACE_440 = 3;
inline constexpr int16_t RACE_510 = 4;

inline std::unique_ptr<Model> entered_evening() {
    auto model = testing::book_evening();
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p)
        if (model->list[p].entry.kind == EntryKind::Race)
            for (Runner& runner : model->list[p].runners)
                if (!runner.name.empty() && runner.name != "<No Name>")
                    runner.weight = 140;
    return model;
}

struct EveningWithBook {
    testing::TempDir dir;
    explicit EveningWithBook(bool with_book = true) {
        const auto model = entered_evening();
        write_database_file(dir / "Kempton.gxd", *model);
        if (!with_book)
            return;
        const ResultsPlan plan =
            plan_results(read_csv(testing::BOOK_EVENING_RESULTS), *model, {true, "results.csv"});
        const BookOpening opening = open_book(dir.path());
        if (!opening.book || opening.book->write({plan.prices, plan.outcomes, plan.finished}).error)
            qFatal("the book was not written");
    }
    std::string book() const { return book_path(dir.path()); }
    // What the book holds, read afresh.
    BookOpening open() const { return open_book(dir.path(), {BookAccess::ReadOnly, false}); }
};

// The main window over the evening as opened from its file in `folder`, the folder of
// saved evenings set.
struct BookWindowsFixture : ui::WindowHarness<ui::MainWindow> {
    explicit BookWindowsFixture(const std::string& folder) : WindowHarness(entered_evening()) {
        platform.settings[EVENINGS_FOLDER_SETTING] = folder;
        if (!folder.empty())
            model->state.db_file_name = folder + "/Kempton.gxd";
        main->menu_redraw();
    }
    // The Graph menu as the user opens it, then its item `name`; false when it is off.
    bool graph_item(const char* name) {
        emit main->menuBar()->actions().at(1)->menu()->aboutToShow();
        QAction* item = main->findChild<QAction*>(QString::fromLatin1(name));
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return true;
    }
    // Selects the entry at `position` as a click on its row does.
    void select(int16_t position) { main->select_row(position - model->state.top_row + 1); }
};

// Runs `act` on the modal dialog named `name` as soon as it is up; `seen` tells whether it
// came. A dialog left open is rejected, so that a failing test does not hang.
inline void answer_dialog(const char* name, std::function<void(QDialog*)> act, bool& seen) {
    seen = false;
    QTimer::singleShot(0, [name, act = std::move(act), &seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String(name)) {
            if (dialog)
                dialog->reject();
            return;
        }
        seen = true;
        act(dialog);
        QTimer::singleShot(0, dialog, [dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
    });
}

} // namespace gallopex::book_windows
