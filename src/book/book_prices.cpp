// Prices and outcomes: written an import at a time, read a season at a time.
#include "book/book.h"

#include "book/book_connection.h"
#include "book/book_rows.h"

#include <cmath>
#include <unordered_map>

namespace gallopex {

namespace {

// Long writes tell their progress about this often.
constexpr std::size_t PROGRESS_EVERY = 512;

// Thrown by the progress step when the callback asks to stop; Book::write catches it outside the
// transaction block, so the transaction rolls back.
struct Cancelled {};

// Joins the runner's non-empty parts with spaces, then adds its horse number. An empty meeting
// name, date "D", time "T" and horse 4 give "D T, horse 4".
std::string runner_text(const RunnerKey& key, const std::string& meeting_name) {
    std::string text;
    for (const std::string& part : {meeting_name, key.race.date, key.race.time})
        if (!part.empty())
            text += (text.empty() ? "" : " ") + part;
    return text + ", horse " + std::to_string(key.horseno);
}

// Returns the first reason a price cannot be kept: an incomplete runner key, a taken price, or
// odds that are not finite decimal odds above 1.
std::optional<BookError> check_price(const PriceRecord& price) {
    if (!complete_key(price.key))
        return book_messages::bad_record("A price is not for a runner the book can keep (" +
                                             runner_text(price.key, price.meeting_name) + ").",
                                         price.source);
    if (price.kind == PriceKind::Taken)
        return book_messages::bad_record("A taken price is kept with its bet, not on its own.",
                                         price.source);
    // Odds of exactly 1.0 are refused, as are NaN and infinities.
    if (!std::isfinite(price.odds) || price.odds <= 1.0)
        return book_messages::bad_record(
            "The price \"" + price.text + "\" is not decimal odds above 1.", price.source);
    return std::nullopt;
}

std::optional<BookError> check_outcome(const OutcomeRecord& outcome) {
    if (!complete_key(outcome.key))
        return book_messages::bad_record("An outcome is not for a runner the book can keep (" +
                                             runner_text(outcome.key, outcome.meeting_name) + ").",
                                         outcome.source);
    return std::nullopt;
}

// Adds, replaces or leaves each price and outcome of a write, counting which.
class BatchWriter {
public:
    // All seven statements are prepared once per write and reused for every record. The UPDATEs
    // use numbered parameters in the same positions as their INSERTs (?1 to ?8 and ?1 to ?6), so
    // write() binds one order into either statement.
    BatchWriter(SQLite::Database& db, BookWriteCounts& counts)
        : ids_(db), counts_(counts),
          find_price_(db, "SELECT horse_name, odds, price_text FROM prices "
                          "WHERE race_id = ? AND horse_no = ? AND kind = ?"),
          add_price_(db, "INSERT INTO prices (race_id, horse_no, kind, horse_name, odds, "
                         "price_text, source_id, source_line) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
          change_price_(db, "UPDATE prices SET horse_name = ?4, odds = ?5, price_text = ?6, "
                            "source_id = ?7, source_line = ?8 "
                            "WHERE race_id = ?1 AND horse_no = ?2 AND kind = ?3"),
          find_outcome_(db, "SELECT horse_name, code FROM outcomes "
                            "WHERE race_id = ? AND horse_no = ?"),
          add_outcome_(db, "INSERT INTO outcomes (race_id, horse_no, horse_name, code, "
                           "source_id, source_line) VALUES (?, ?, ?, ?, ?, ?)"),
          change_outcome_(db, "UPDATE outcomes SET horse_name = ?3, code = ?4, source_id = ?5, "
                              "source_line = ?6 WHERE race_id = ?1 AND horse_no = ?2"),
          remove_outcome_(db, "DELETE FROM outcomes WHERE race_id = ? AND horse_no = ?") {}

    // The runner finished: an outcome the book has for it goes.
    void finished(const RunnerKey& key) {
        // known_race only looks the race up: a runner whose race the book lacks has no outcome,
        // and nothing is created for it.
        const std::optional<int64_t> race = ids_.known_race(key.race);
        if (!race)
            return;
        remove_outcome_.reset();
        remove_outcome_.bind(1, *race);
        remove_outcome_.bind(2, key.horseno);
        // exec returns the number of rows deleted, which is added to the removal count.
        counts_.outcomes_removed += remove_outcome_.exec();
    }

    // Compares the stored price for this race, horse and kind with the record. An identical horse
    // name, odds and text count as unchanged and write nothing; otherwise the price is updated, or
    // inserted when there was none. Odds are compared with exact equality.
    void write(const PriceRecord& price) {
        const int64_t race = ids_.race(price.key.race, price.meeting_name);
        const std::string kind(price_kind_name(price.kind));
        find_price_.reset();
        find_price_.bind(1, race);
        find_price_.bind(2, price.key.horseno);
        find_price_.bind(3, kind);
        SQLite::Statement* statement = &add_price_;
        if (find_price_.executeStep()) {
            if (find_price_.getColumn(0).getString() == price.horse_name &&
                find_price_.getColumn(1).getDouble() == price.odds &&
                find_price_.getColumn(2).getString() == price.text) {
                ++counts_.prices_unchanged;
                return;
            }
            // A change also rewrites the source id and line, but a difference in those alone does
            // not count as a change.
            statement = &change_price_;
            ++counts_.prices_changed;
        } else {
            ++counts_.prices_added;
        }
        statement->reset();
        statement->bind(1, race);
        statement->bind(2, price.key.horseno);
        statement->bind(3, kind);
        statement->bind(4, price.horse_name);
        statement->bind(5, price.odds);
        statement->bind(6, price.text);
        statement->bind(7, ids_.source(price.source.file));
        statement->bind(8, price.source.line);
        statement->exec();
    }

    // Follows the price pattern for outcomes, keyed by race and horse only and compared by horse
    // name and code text.
    void write(const OutcomeRecord& outcome) {
        const int64_t race = ids_.race(outcome.key.race, outcome.meeting_name);
        const std::string code(outcome_code_text(outcome.code));
        find_outcome_.reset();
        find_outcome_.bind(1, race);
        find_outcome_.bind(2, outcome.key.horseno);
        SQLite::Statement* statement = &add_outcome_;
        if (find_outcome_.executeStep()) {
            if (find_outcome_.getColumn(0).getString() == outcome.horse_name &&
                find_outcome_.getColumn(1).getString() == code) {
                ++counts_.outcomes_unchanged;
                return;
            }
            statement = &change_outcome_;
            ++counts_.outcomes_changed;
        } else {
            ++counts_.outcomes_added;
        }
        statement->reset();
        statement->bind(1, race);
        statement->bind(2, outcome.key.horseno);
        statement->bind(3, outcome.horse_name);
        statement->bind(4, code);
        statement->bind(5, ids_.source(outcome.source.file));
        statement->bind(6, outcome.source.line);
        statement->exec();
    }

private:
    BookIds ids_;
    // Counts go straight into the caller's result as records are written.
    BookWriteCounts& counts_;
    SQLite::Statement find_price_;
    SQLite::Statement add_price_;
    SQLite::Statement change_price_;
    SQLite::Statement find_outcome_;
    SQLite::Statement add_outcome_;
    SQLite::Statement change_outcome_;
    SQLite::Statement remove_outcome_;
};

// Deletes the runner's rows that `sql` selects by race, horse number and (when given) kind.
std::optional<BookError> remove_rows(Book::Impl& book, const RunnerKey& key, const char* sql,
                                     std::string_view kind) {
    // The runner's race is only looked up: with no race there is nothing to delete, and the
    // transaction still commits without error.
    if (auto refused = book.refuse_writing())
        return refused;
    try {
        SQLite::Transaction transaction(book.db, SQLite::TransactionBehavior::IMMEDIATE);
        BookIds ids(book.db);
        if (const std::optional<int64_t> race = ids.known_race(key.race)) {
            SQLite::Statement remove(book.db, sql);
            remove.bind(1, *race);
            remove.bind(2, key.horseno);
            // Only the price SQL has a third parameter; the outcome caller passes an empty kind,
            // so none is bound.
            if (!kind.empty())
                remove.bind(3, std::string(kind));
            remove.exec();
        }
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        return book.failure(exception);
    }
    return std::nullopt;
}

RunnerKey key_of(const BookRace& race, int16_t horseno) {
    return RunnerKey{race.key, horseno};
}

} // namespace

// Turns a view back into a record; with no race, the key and meeting name keep the values a
// default PriceRecord has. The source file is copied, so the record outlives the view.
PriceRecord PriceView::record() const {
    PriceRecord price;
    if (race) {
        price.key = key_of(*race, horseno);
        price.meeting_name = race->meeting_name;
    }
    price.horse_name = horse_name;
    price.kind = kind;
    price.odds = odds;
    price.text = text;
    price.source = SourceLine{std::string(source_file), source_line};
    return price;
}

// Checks the whole batch before writing, so one bad record writes nothing. It then writes prices,
// finished runners and outcomes, in that order, in one immediate transaction. Because finished
// runners come before outcomes, an outcome in the same batch is written after an old one is
// removed. Cancelling or an SQLite failure rolls back and returns the error with zeroed counts.
BookWriteResult Book::write(const BookWrite& batch, const BookProgress& progress) {
    BookWriteResult result;
    if ((result.error = impl_->refuse_writing()))
        return result;
    for (const PriceRecord& price : batch.prices)
        if ((result.error = check_price(price)))
            return result;
    for (const OutcomeRecord& outcome : batch.outcomes)
        if ((result.error = check_outcome(outcome)))
            return result;

    // total is the number of steps: with 1,200 prices and nothing else, progress is called at 512
    // and 1,024, then once more with 1,200 of 1,200.
    const std::size_t total = batch.prices.size() + batch.finished.size() + batch.outcomes.size();
    std::size_t done = 0;
    // An empty progress means no calls and no cancelling; a false return throws Cancelled.
    const auto step = [&] {
        if (progress && ++done % PROGRESS_EVERY == 0 && !progress(done, total))
            throw Cancelled{};
    };
    try {
        SQLite::Transaction transaction(impl_->db, SQLite::TransactionBehavior::IMMEDIATE);
        BatchWriter writer(impl_->db, result.counts);
        for (const PriceRecord& price : batch.prices) {
            writer.write(price);
            step();
        }
        for (const RunnerKey& key : batch.finished) {
            writer.finished(key);
            step();
        }
        for (const OutcomeRecord& outcome : batch.outcomes) {
            writer.write(outcome);
            step();
        }
        // This last call at total lets the caller cancel after the final record but before the
        // commit.
        if (progress && !progress(total, total))
            throw Cancelled{};
        transaction.commit();
    } catch (const Cancelled&) {
        // The counts are reset because the rolled-back rows were never kept.
        result = BookWriteResult{book_messages::cancelled(), {}};
    } catch (const SQLite::Exception& exception) {
        result = BookWriteResult{impl_->failure(exception), {}};
    }
    return result;
}

std::optional<BookError> Book::remove_price(const RunnerKey& key, PriceKind kind) {
    return remove_rows(*impl_, key,
                       "DELETE FROM prices WHERE race_id = ? AND horse_no = ? AND kind = ?",
                       price_kind_name(kind));
}

std::optional<BookError> Book::remove_outcome(const RunnerKey& key) {
    return remove_rows(*impl_, key, "DELETE FROM outcomes WHERE race_id = ? AND horse_no = ?", {});
}

namespace {

// The races and source files of the book, by id. The rows of a reading are asked for in
// the order of their race's id, and the races are read alongside them in that order: each
// race's names once, when its first row comes, and none kept after (a season has a
// hundred thousand races).
class BookNames {
public:
    // Opens the race cursor on its first row and loads every source file name into a map. Sources
    // can then be asked for in any order, while races must be asked for in rising id order.
    explicit BookNames(SQLite::Database& db)
        : races_(db, "SELECT id, meeting_key, race_date, race_time, meeting FROM races "
                     "ORDER BY id") {
        more_ = races_.step();
        BookRows sources(db, "SELECT id, file FROM sources");
        while (sources.step())
            sources_.emplace(sources.int64(0), sources.text(1));
    }

    // The race of `id`, asked for in the order of the ids; an empty race for an id the book
    // does not have (a row another program left). Valid until the next call.
    const BookRace& race(int64_t id) {
        // A repeated id returns the cached race without moving the cursor.
        if (asked_ && id == asked_id_)
            return race_;
        asked_ = true;
        asked_id_ = id;
        // Skips past smaller ids; once the cursor has passed an id, asking for it again gives an
        // empty race.
        while (more_ && races_.int64(0) < id)
            more_ = races_.step();
        // A missing id leaves every field empty rather than failing.
        const bool found = more_ && races_.int64(0) == id;
        race_.key.meeting = found ? races_.text(1) : "";
        race_.key.date = found ? races_.text(2) : "";
        race_.key.time = found ? races_.text(3) : "";
        race_.meeting_name = found ? races_.text(4) : "";
        return race_;
    }
    const std::string& source(int64_t id) const {
        // An unknown source id gets this static empty string.
        static const std::string none;
        const auto found = sources_.find(id);
        return found == sources_.end() ? none : found->second;
    }

private:
    BookRows races_; // at the first race not yet passed
    bool more_ = false;
    bool asked_ = false;
    int64_t asked_id_ = 0;
    BookRace race_;
    std::unordered_map<int64_t, std::string> sources_;
};

} // namespace

// Calls visit once for each price, in race, horse and kind order, inside one deferred transaction,
// matching races through BookNames as the rows pass in race-id order. The same PriceView is
// refilled for each row, so visit must copy what it keeps, as read_prices does with record(). A
// price of unknown kind throws as corruption.
std::optional<BookError> Book::for_each_price(const std::function<void(const PriceView&)>& visit) {
    try {
        // One snapshot: another program's write waits until the reading is done.
        SQLite::Transaction transaction(impl_->db, SQLite::TransactionBehavior::DEFERRED);
        BookNames names(impl_->db);
        BookRows prices(impl_->db, "SELECT race_id, horse_no, kind, horse_name, odds, price_text, "
                                   "source_id, source_line FROM prices "
                                   "ORDER BY race_id, horse_no, kind");
        // Starting at -1 makes the first row look up its race and its source.
        int64_t race_id = -1;
        int64_t source_id = -1;
        PriceView view;
        while (prices.step()) {
            // A race is looked up once for all its prices.
            if (const int64_t id = prices.int64(0); id != race_id) {
                race_id = id;
                // Points at BookNames' single cached race, which changes only when race() is
                // called again for the next id.
                view.race = &names.race(id);
            }
            if (const int64_t id = prices.int64(6); id != source_id) {
                source_id = id;
                view.source_file = names.source(id);
            }
            const std::optional<PriceKind> kind = price_kind_named(prices.text(2));
            if (!kind)
                throw SQLite::Exception("a price of an unknown kind", SQLITE_CORRUPT);
            // horse_no is narrowed to int16_t, the type of RunnerKey's horse number.
            view.horseno = static_cast<int16_t>(prices.integer(1));
            view.kind = *kind;
            view.horse_name = prices.text(3);
            view.odds = prices.real(4);
            view.text = prices.text(5);
            view.source_line = prices.integer(7);
            visit(view);
        }
        // Committing the read ends the snapshot.
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        return impl_->failure(exception);
    }
    return std::nullopt;
}

std::optional<BookError> Book::read_prices(std::vector<PriceRecord>& prices) {
    prices.clear();
    // Each view is copied out as a PriceRecord while it is still valid.
    return for_each_price([&](const PriceView& view) { prices.push_back(view.record()); });
}

// Reads every outcome in race and horse order, in one snapshot and with races matched by BookNames
// as for_each_price does, but builds the records directly. An unknown code throws as corruption
// and empties the list.
std::optional<BookError> Book::read_outcomes(std::vector<OutcomeRecord>& outcomes) {
    outcomes.clear();
    try {
        SQLite::Transaction transaction(impl_->db, SQLite::TransactionBehavior::DEFERRED);
        BookNames names(impl_->db);
        BookRows rows(impl_->db, "SELECT race_id, horse_no, horse_name, code, source_id, "
                                 "source_line FROM outcomes ORDER BY race_id, horse_no");
        while (rows.step()) {
            const std::optional<OutcomeCode> code = outcome_code_named(rows.text(3));
            if (!code)
                throw SQLite::Exception("an outcome of an unknown code", SQLITE_CORRUPT);
            // A row whose race the book lacks gets an empty race key and meeting name.
            const BookRace& race = names.race(rows.int64(0));
            OutcomeRecord outcome;
            outcome.key = key_of(race, static_cast<int16_t>(rows.integer(1)));
            outcome.meeting_name = race.meeting_name;
            outcome.horse_name = rows.text(2);
            outcome.code = *code;
            outcome.source = SourceLine{names.source(rows.int64(4)), rows.integer(5)};
            outcomes.push_back(std::move(outcome));
        }
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        outcomes.clear();
        return impl_->failure(exception);
    }
    return std::nullopt;
}

} // namespace gallopex
