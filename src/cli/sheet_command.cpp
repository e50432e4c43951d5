// gallopex-cli sheet DB [--book BOOK] -o FILE.pdf: the evening sheet of a database as a PDF
// file, as the program prints it: its races in running order with their runners in rank
// order, the book's forecast prices and the suggested bets, and the runners that are value
// at their forecast price by the book's kept fit.
#include "book_arguments.h"
#include "cli_common.h"
#include "commands.h"

#include "commands/book_reading.h"
#include "commands/evening_sheet_content.h"
#include "platform_qt/qt_page_output.h"
#include "printing/page_parts.h"
#include "qt_text/latin1.h"
#include "storage/regular_file.h"

#include <exception>

namespace gallopex::cli {

namespace {

ExitStatus run_sheet(const CommandLine& line) {
    if (line.positional().size() != 1)
        return line.usage_error("one DB is needed");
    if (line.value("output").isEmpty())
        return line.usage_error("-o FILE.pdf is needed");
    const std::string output = path_argument(line.value("output"));

    // The book first: one that cannot be read stops the command before anything is written.
    BookContents contents;
    FairPriceSetup fair;
    std::unique_ptr<Book> book;
    if (line.is_set("book")) {
        OpenedBook opened = open_book_option(line, false);
        if (opened.status != ExitStatus::Done)
            return opened.status;
        book = std::move(opened.book);
    }
    LoadedDatabase loaded = load_database(path_argument(line.positional().first()), stderr);
    if (loaded.status != ExitStatus::Done)
        return loaded.status;
    if (book) {
        std::optional<BookError> error =
            read_races_contents(*book, race_keys(*loaded.model), contents);
        if (!error)
            error = read_fair_price_setup(*book, fair);
        if (error) {
            print_book_error(*error);
            return ExitStatus::FileError;
        }
    }
    const EveningSheet sheet =
        evening_sheet(*loaded.model, book ? &contents.index : nullptr, book ? &fair : nullptr);

    // A pipe or a device under the name would take the file's bytes, or hang.
    if (special_file_error(output)) {
        print_message(stderr, printer_error_message("\"" + output + "\" is not a regular file."));
        return ExitStatus::FileError;
    }
    try {
        const std::unique_ptr<QtPageOutput> page = QtPageOutput::to_pdf(path_to_qt(output));
        print_evening_sheet_page(*page, sheet);
    } catch (const std::exception& failure) {
        print_message(stderr, printer_error_message(failure.what()));
        return ExitStatus::FileError;
    }
    return ExitStatus::Done;
}

} // namespace

Command sheet_command() {
    return {
        .name = "sheet",
        .synopsis = "sheet DB -o FILE.pdf [--book BOOK]\n"
                    "                                  the evening sheet as a PDF file",
        .description =
            "Writes the evening sheet of a database as the program prints it: every race in\n"
            "running order across the meetings, its runners in rank order with name, form, "
            "age,\nweight, position in the betting, rating (\"no form\" for a runner without "
            "one) and\nforecast price, the suggested bet in words, and a mark where the "
            "forecast favourite\nis not rated. With --book the forecast prices are the card's, "
            "kept in the book,\nand a runner is marked V where it is value at its forecast "
            "price by the model\nthe book keeps (gallopex-cli model) and the book's value "
            "threshold.",
        .arguments = "DB",
        .arguments_help = "The database file (.gxd).",
        .options = {{{"o", "output"}, "The PDF file to write.", "FILE"},
                    book_option("The forecast prices, the model's fit and the value threshold "
                                "from this book.")},
        .statuses = {ExitStatus::Done, ExitStatus::NotRecognised, ExitStatus::FileError,
                     ExitStatus::Usage},
        .run = run_sheet,
    };
}

} // namespace gallopex::cli
