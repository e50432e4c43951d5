// The main window's File items of the book: the exchange's prices, and the evening sheet,
// printed or saved as a PDF file.
#include "ui/main/main_window.h"

#include "commands/book_reading.h"
#include "commands/evening_sheet_content.h"
#include "commands/evenings_book.h"
#include "ui/book/exchange_window.h"
#include "ui/common/book_place.h"
#include "ui/common/menu_action.h"

#include <QAction>
#include <QMenu>

namespace gallopex::ui {

// The exchange item is enabled each time File opens, but only when no child window is open.
// import_exchange_prices checks window_level again on its own.
void MainWindow::build_book_file_items(QMenu* file) {
    file_import_exchange_menu_ = add_menu_action(file, QStringLiteral("Import Exchan&ge Prices..."),
                                                 "file_import_exchange_menu", QKeySequence());
    connect(file_import_exchange_menu_, &QAction::triggered, this,
            &MainWindow::import_exchange_prices);
    connect(file, &QMenu::aboutToShow, this,
            [this] { file_import_exchange_menu_->setEnabled(model_.state.window_level == 0); });
    file->addSeparator();
    QAction* print = add_menu_action(file, QStringLiteral("Print Evening S&heet..."),
                                     "file_sheet_menu", QKeySequence());
    connect(print, &QAction::triggered, this, &MainWindow::print_evening_sheet);
    QAction* pdf = add_menu_action(file, QStringLiteral("Save Evening Sheet as PD&F..."),
                                   "file_sheet_pdf_menu", QKeySequence());
    connect(pdf, &QAction::triggered, this, &MainWindow::save_evening_sheet_pdf);
}

// Returns nothing, after a message, when no position from 1 to MAX_ENTRIES holds a race. Otherwise
// it builds the sheet from the model, priced from the book when the book could be read.
std::optional<EveningSheet> MainWindow::evening_sheet_content() {
    const std::set<RaceKey> keys = race_keys(model_);
    bool any_race = false;
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p)
        any_race = any_race || model_.list[p].entry.kind == EntryKind::Race;
    if (!any_race) {
        platform_.show_message(
            {MessageIcon::Exclamation, "Evening Sheet", "The database holds no race to print."});
        return std::nullopt;
    }
    // The forecast prices, the model's fit and the value threshold come from the book, when
    // the folder of saved evenings has one; a book that cannot be read is named, and the
    // sheet goes without them.
    BookContents contents;
    FairPriceSetup fair;
    const std::string folder = evenings_folder(platform_, model_);
    bool priced = false;
    if (book_in_folder(folder)) {
        // Each read runs only if every earlier step gave no error, so the error passed on is the
        // first one met.
        const BookOpening opening = open_book(folder, {BookAccess::ReadOnly, false});
        std::optional<BookError> error = opening.error;
        if (!error)
            error = read_races_contents(*opening.book, keys, contents);
        if (!error)
            error = read_fair_price_setup(*opening.book, fair);
        // A true result from report_book_error leaves the sheet unpriced, even though parts of
        // contents or fair may already be filled.
        priced = !report_book_error(platform_, error);
    }
    // Both pointers are null together, so the sheet either has all the book's figures or none of
    // them.
    return evening_sheet(model_, priced ? &contents.index : nullptr, priced ? &fair : nullptr);
}

void MainWindow::import_exchange_prices() {
    if (model_.state.window_level == 0)
        open_exchange_window(model_, platform_, this);
}

void MainWindow::print_evening_sheet() {
    // With no race in the database, only the message appears and nothing is printed.
    if (const std::optional<EveningSheet> sheet = evening_sheet_content())
        gallopex::print_evening_sheet(platform_, *sheet);
}

void MainWindow::save_evening_sheet_pdf() {
    // The sheet is built, and its messages shown, before the dialog opens, so a database with no
    // race never reaches the file dialog.
    const std::optional<EveningSheet> sheet = evening_sheet_content();
    if (!sheet)
        return;
    FileDialogRequest request;
    request.title = "Save the Evening Sheet as PDF";
    request.filter = "PDF Document (*.pdf)|*.pdf";
    request.default_extension = ".pdf";
    // Offers a fixed file name in the program folder; overwrite_prompt makes the dialog ask before
    // replacing an existing file.
    request.initial_name = platform_.program_folder() + "/Evening Sheet.pdf";
    request.overwrite_prompt = true;
    const FileDialogResult chosen = platform_.save_file_dialog(request);
    // Any other outcome, such as Cancel, writes nothing.
    if (chosen.outcome == DialogOutcome::Accepted)
        gallopex::save_evening_sheet_pdf(platform_, chosen.path, *sheet);
}

} // namespace gallopex::ui
