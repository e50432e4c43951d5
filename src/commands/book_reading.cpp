#include "commands/book_reading.h"

#include <filesystem>
#include <system_error>

namespace gallopex {

std::string book_file_named(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error) ? book_path(path)
                                                                             : path;
}

std::optional<BookError> read_book_contents(Book& book, BookContents& contents) {
    contents = BookContents{};
    std::vector<OutcomeRecord> outcomes;
    std::optional<BookError> error = book.for_each_price([&](const PriceView& price) {
        contents.index.add_price(price.race->key, price.horseno, price.kind, price.odds,
                                 price.horse_name, price.text, price.source_file,
                                 price.source_line);
    });
    if (!error)
        error = book.read_outcomes(outcomes);
    if (!error)
        error = book.read_bets(contents.bets);
    if (!error)
        error = book.read_commission(contents.commission);
    if (error) {
        contents = BookContents{};
        return error;
    }
    for (const OutcomeRecord& outcome : outcomes)
        contents.index.add(outcome);
    return std::nullopt;
}

} // namespace gallopex
