/*
 * Reads a book's prices, outcomes, bets and commission into a BookContents, either whole or
 * limited to a set of races. It also turns a path naming a book or its folder into the book's
 * path. Every public reader goes through read_contents. That function clears the contents first
 * and again on any error, so a caller never holds part of a book.
 */
#include "commands/book_reading.h"

#include "commands/csv_files.h"

#include "model/runner_key.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace gallopex {

std::string book_file_named(const std::string& path) {
    std::error_code error;
    // A path whose kind cannot be checked reports through `error` instead of throwing. It counts
    // as not a folder and is returned as given.
    return std::filesystem::is_directory(std::filesystem::path(path), error) ? book_path(path)
                                                                             : path;
}

namespace {

// The book's contents, of the races `races` only when it is given.
std::optional<BookError> read_contents(Book& book, const std::set<RaceKey>* races,
                                       BookContents& contents) {
    // A null race set means every race is wanted.
    const auto wanted = [races](const RaceKey& race) { return !races || races->count(race) != 0; };
    contents = BookContents{};
    std::vector<OutcomeRecord> outcomes;
    // Prices are filtered as they stream in, so only the wanted races' prices are held. Outcomes
    // and bets are read whole and filtered only after every read has succeeded.
    std::optional<BookError> error = book.for_each_price([&](const PriceView& price) {
        if (wanted(price.race->key))
            contents.index.add_price(price.race->key, price.horseno, price.kind, price.odds,
                                     price.horse_name, price.text, price.source_file,
                                     price.source_line);
    });
    // Each read runs only if all before it succeeded, so the first error ends the chain.
    if (!error)
        error = book.read_outcomes(outcomes);
    if (!error)
        error = book.read_bets(contents.bets);
    if (!error)
        error = book.read_commission(contents.commission);
    if (error) {
        // Resetting drops prices already added and bets already read.
        contents = BookContents{};
        return error;
    }
    for (const OutcomeRecord& outcome : outcomes)
        if (wanted(outcome.key.race))
            contents.index.add(outcome);
    std::erase_if(contents.bets, [&](const BetRecord& bet) { return !wanted(bet.key.race); });
    return std::nullopt;
}

} // namespace

std::optional<BookError> read_book_contents(Book& book, BookContents& contents) {
    return read_contents(book, nullptr, contents);
}

std::optional<BookError> read_race_contents(Book& book, const RaceKey& race,
                                            BookContents& contents) {
    // One race goes through the set path as a one-element set.
    return read_races_contents(book, {race}, contents);
}

std::set<RaceKey> race_keys(const Model& model) {
    std::set<RaceKey> keys;
    // Races whose key does not read are left out of the set.
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p)
        if (const std::optional<RaceKey> key = race_key(model, p))
            keys.insert(*key);
    return keys;
}

std::optional<BookError> read_races_contents(Book& book, const std::set<RaceKey>& races,
                                             BookContents& contents) {
    return read_contents(book, &races, contents);
}

std::optional<FileError> save_ledger_csv(const std::string& path,
                                         const std::vector<LedgerBet>& ledger) {
    return save_csv_file(path, ledger_csv(ledger));
}

} // namespace gallopex
