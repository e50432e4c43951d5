// The book: the prices, outcomes and bets of the runners of saved evenings, kept in one
// SQLite file, "gallopex-book.sqlite", in the folder of the evenings, so that a season's
// databases and what is known about their runners travel together and any SQLite tool can
// read them. Runners are found by their natural key (model/runner_key.h); the horse's name
// is kept beside every price as a check.
//
// Nothing is ever half written: each write is one transaction, the disk is flushed before
// it counts as done, and a program killed in the middle leaves the book as it was before.
// A second program on the same book waits its turn. A book that is damaged, not a book,
// or of a newer version is refused with a message and never written to; a book that
// cannot be written is opened read-only.
//
// A Book is used by one thread at a time; threads that read at once each open their own.
#pragma once

#include "model/backtest_filters.h"
#include "model/book_records.h"
#include "model/fit_records.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

inline constexpr const char* BOOK_FILE_NAME = "gallopex-book.sqlite";

// The version of the book's tables that this program writes (PRAGMA user_version). Older
// books are brought up to it when opened for writing, and read as they are when they can
// only be read (what a later version adds is then empty); newer ones are refused.
inline constexpr int BOOK_VERSION = 2;

// The commission the exchange takes from winnings unless the user sets another.
inline constexpr double DEFAULT_COMMISSION = 0.05;

// How the fair prices judge value and stake a bet, as the user sets them; the book keeps them
// beside the commission.
struct StakeSettings {
    // A runner is value when its chance times the price on offer, less 1, is at least this.
    double value_threshold = 0.10;
    // The share of the full Kelly stake to bet: a quarter unless the user sets another.
    double kelly_fraction = 0.25;
    // The bank the stakes are shares of, in points.
    double bank = 100;

    bool operator==(const StakeSettings&) const = default;
};

// Why the book could not do what was asked, as the user is told it. Nothing was changed.
struct BookError {
    std::string message;
    bool cancelled = false; // the caller's progress function asked to stop

    bool operator==(const BookError&) const = default;
};

enum class BookAccess {
    ReadWrite, // read-only all the same when the file or its folder cannot be written
    ReadOnly,
};

struct BookOptions {
    BookAccess access = BookAccess::ReadWrite;
    bool create = true; // make a new book when there is none (never in ReadOnly)
    // How long a write waits for another program to finish with the book.
    int busy_timeout_ms = 15000;
};

// The book of the evenings in `folder`.
std::string book_path(const std::string& folder);

class Book;

struct BookOpening {
    std::unique_ptr<Book> book; // empty when it could not be opened
    std::optional<BookError> error;
    bool created = false; // the book was made now
};

// Opens (or makes) the book of `folder`.
BookOpening open_book(const std::string& folder, const BookOptions& options = {});
// Opens (or makes) the book at `path` itself.
BookOpening open_book_file(const std::string& path, const BookOptions& options = {});

// What one import brings: it is written whole or not at all.
struct BookWrite {
    std::vector<PriceRecord> prices;     // each replaces the runner's price of its kind
    std::vector<OutcomeRecord> outcomes; // each replaces the runner's outcome
    // Runners that a results sheet says finished: an outcome the book had for them (a
    // non-runner, say, from an earlier sheet) goes. Written before `outcomes`.
    std::vector<RunnerKey> finished{};
};

struct BookWriteCounts {
    int prices_added = 0;
    int prices_changed = 0; // a different price, name or text than the book had
    int prices_unchanged = 0;
    int outcomes_added = 0;
    int outcomes_changed = 0;
    int outcomes_unchanged = 0;
    int outcomes_removed = 0; // of runners that finished after all

    bool operator==(const BookWriteCounts&) const = default;
};

struct BookWriteResult {
    std::optional<BookError> error; // when set, nothing was written
    BookWriteCounts counts;
};

// Called now and then during a long write with the records done and the total; returning
// false stops it, and nothing is written.
using BookProgress = std::function<bool(std::size_t done, std::size_t total)>;

// A race as the book knows it.
struct BookRace {
    RaceKey key;
    std::string meeting_name;
};

// A price as it is read, without copying: the views are valid during the call only.
struct PriceView {
    const BookRace* race = nullptr;
    int16_t horseno = 0;
    PriceKind kind = PriceKind::Sp;
    std::string_view horse_name;
    double odds = 0;
    std::string_view text;
    std::string_view source_file;
    int source_line = 0;

    PriceRecord record() const;
};

class Book {
public:
    ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    const std::string& path() const;
    bool read_only() const;
    // The version the book's file carries.
    int version() const;

    // Writes the prices and outcomes in one transaction. A price must be above 1.0 and of
    // kind forecast, sp or exchange (a taken price belongs to its bet), a horse number
    // 1..20 and a key complete; otherwise nothing is written and the error names the
    // record.
    BookWriteResult write(const BookWrite& batch, const BookProgress& progress = {});
    std::optional<BookError> remove_price(const RunnerKey& key, PriceKind kind);
    std::optional<BookError> remove_outcome(const RunnerKey& key);

    // Every price, race by race.
    std::optional<BookError> for_each_price(const std::function<void(const PriceView&)>& visit);
    std::optional<BookError> read_prices(std::vector<PriceRecord>& prices);
    std::optional<BookError> read_outcomes(std::vector<OutcomeRecord>& outcomes);

    // Keeps a new bet and sets its id.
    std::optional<BookError> add_bet(BetRecord& bet);
    // Changes the bet with the same id.
    std::optional<BookError> update_bet(const BetRecord& bet);
    std::optional<BookError> delete_bet(int64_t id);
    // Every bet, in the order they were added.
    std::optional<BookError> read_bets(std::vector<BetRecord>& bets);

    // The exchange's commission as a fraction (0.05 for 5 %): DEFAULT_COMMISSION until the
    // user sets another.
    std::optional<BookError> read_commission(double& commission);
    // From 0 up to (not including) 1.
    std::optional<BookError> set_commission(double commission);

    // How value is judged and bets are staked: StakeSettings' defaults for what the user has
    // not set. A setting the book holds that is no valid number keeps its default, and the
    // error says so.
    std::optional<BookError> read_stake_settings(StakeSettings& settings);
    // All three in one write: a threshold from 0 up to 100 (10,000 %), a Kelly fraction
    // above 0 up to 1, a bank above 0 up to a thousand million points.
    std::optional<BookError> set_stake_settings(const StakeSettings& settings);

    // The chance model's fits: one of each model. Keeping a fit replaces the model's last,
    // with the races it stood on, in one transaction.
    std::optional<BookError> keep_fit(const KeptFit& fit);
    // Every fit kept, the ratings' first, without their races; none in a book of version 1.
    std::optional<BookError> read_fits(std::vector<KeptFit>& fits);
    // The races the fit of `model` stood on, by key; none when it has no fit.
    std::optional<BookError> read_fit_races(FitModel model, std::vector<KeyedRace>& races);

    // The back-tester's filters, saved by name: saving a name again replaces its filters.
    // A name is 1 to 100 bytes without control characters.
    std::optional<BookError> save_filters(const SavedFilters& saved);
    // Every name saved with its filters, by name; none in a book of version 1.
    std::optional<BookError> read_saved_filters(std::vector<SavedFilters>& saved);
    std::optional<BookError> delete_filters(const std::string& name);

    // SQLite's own check of every page; an error when the book is damaged.
    std::optional<BookError> check();

    // The open connection (book_connection.h), for the book's own files.
    struct Impl;

private:
    explicit Book(std::unique_ptr<Impl> impl);
    friend BookOpening open_book_file(const std::string& path, const BookOptions& options);

    std::unique_ptr<Impl> impl_;
};

} // namespace gallopex
