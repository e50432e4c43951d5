// Prices and outcomes: written an import at a time, read a season at a time.
#include "book/book.h"

#include "book/book_connection.h"

#include <cmath>
#include <unordered_map>

namespace gallopex {

namespace {

// Long writes tell their progress about this often.
constexpr std::size_t PROGRESS_EVERY = 512;

struct Cancelled {};

std::string runner_text(const RunnerKey& key, const std::string& meeting_name) {
    std::string text;
    for (const std::string& part : {meeting_name, key.race.date, key.race.time})
        if (!part.empty())
            text += (text.empty() ? "" : " ") + part;
    return text + ", horse " + std::to_string(key.horseno);
}

std::optional<BookError> check_price(const PriceRecord& price) {
    if (!complete_key(price.key))
        return book_messages::bad_record("A price is not for a runner the book can keep (" +
                                             runner_text(price.key, price.meeting_name) + ").",
                                         price.source);
    if (price.kind == PriceKind::Taken)
        return book_messages::bad_record("A taken price is kept with its bet, not on its own.",
                                         price.source);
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
        const std::optional<int64_t> race = ids_.known_race(key.race);
        if (!race)
            return;
        remove_outcome_.reset();
        remove_outcome_.bind(1, *race);
        remove_outcome_.bind(2, key.horseno);
        counts_.outcomes_removed += remove_outcome_.exec();
    }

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
    if (auto refused = book.refuse_writing())
        return refused;
    try {
        SQLite::Transaction transaction(book.db, SQLite::TransactionBehavior::IMMEDIATE);
        BookIds ids(book.db);
        if (const std::optional<int64_t> race = ids.known_race(key.race)) {
            SQLite::Statement remove(book.db, sql);
            remove.bind(1, *race);
            remove.bind(2, key.horseno);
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

    const std::size_t total = batch.prices.size() + batch.finished.size() + batch.outcomes.size();
    std::size_t done = 0;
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
        if (progress && !progress(total, total))
            throw Cancelled{};
        transaction.commit();
    } catch (const Cancelled&) {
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

std::string_view text_of(const SQLite::Column& column) {
    const char* text = column.getText();
    return std::string_view(text, static_cast<std::size_t>(column.getBytes()));
}

// The races and source files of the book, by id.
struct BookNames {
    std::unordered_map<int64_t, BookRace> races;
    std::unordered_map<int64_t, std::string> sources;
};

BookNames read_names(SQLite::Database& db) {
    BookNames names;
    SQLite::Statement races(db, "SELECT id, meeting_key, race_date, race_time, meeting FROM "
                                "races");
    while (races.executeStep())
        names.races.emplace(
            races.getColumn(0).getInt64(),
            BookRace{RaceKey{races.getColumn(1).getString(), races.getColumn(2).getString(),
                             races.getColumn(3).getString()},
                     races.getColumn(4).getString()});
    SQLite::Statement sources(db, "SELECT id, file FROM sources");
    while (sources.executeStep())
        names.sources.emplace(sources.getColumn(0).getInt64(), sources.getColumn(1).getString());
    return names;
}

template <typename Value>
const Value& named(const std::unordered_map<int64_t, Value>& table, int64_t id) {
    static const Value none{};
    const auto found = table.find(id);
    return found == table.end() ? none : found->second;
}

} // namespace

std::optional<BookError> Book::for_each_price(const std::function<void(const PriceView&)>& visit) {
    try {
        // One snapshot: another program's write waits until the reading is done.
        SQLite::Transaction transaction(impl_->db, SQLite::TransactionBehavior::DEFERRED);
        const BookNames names = read_names(impl_->db);
        SQLite::Statement prices(impl_->db,
                                 "SELECT race_id, horse_no, kind, horse_name, odds, price_text, "
                                 "source_id, source_line FROM prices");
        int64_t race_id = -1;
        int64_t source_id = -1;
        PriceView view;
        while (prices.executeStep()) {
            // The table is in race order: a race is looked up once for all its prices.
            if (const int64_t id = prices.getColumn(0).getInt64(); id != race_id) {
                race_id = id;
                view.race = &named(names.races, id);
            }
            if (const int64_t id = prices.getColumn(6).getInt64(); id != source_id) {
                source_id = id;
                view.source_file = named(names.sources, id);
            }
            const std::optional<PriceKind> kind = price_kind_named(text_of(prices.getColumn(2)));
            if (!kind)
                throw SQLite::Exception("a price of an unknown kind", SQLITE_CORRUPT);
            view.horseno = static_cast<int16_t>(prices.getColumn(1).getInt());
            view.kind = *kind;
            view.horse_name = text_of(prices.getColumn(3));
            view.odds = prices.getColumn(4).getDouble();
            view.text = text_of(prices.getColumn(5));
            view.source_line = prices.getColumn(7).getInt();
            visit(view);
        }
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        return impl_->failure(exception);
    }
    return std::nullopt;
}

std::optional<BookError> Book::read_prices(std::vector<PriceRecord>& prices) {
    prices.clear();
    return for_each_price([&](const PriceView& view) { prices.push_back(view.record()); });
}

std::optional<BookError> Book::read_outcomes(std::vector<OutcomeRecord>& outcomes) {
    outcomes.clear();
    try {
        SQLite::Transaction transaction(impl_->db, SQLite::TransactionBehavior::DEFERRED);
        const BookNames names = read_names(impl_->db);
        SQLite::Statement rows(impl_->db, "SELECT race_id, horse_no, horse_name, code, "
                                          "source_id, source_line FROM outcomes");
        while (rows.executeStep()) {
            const std::optional<OutcomeCode> code = outcome_code_named(text_of(rows.getColumn(3)));
            if (!code)
                throw SQLite::Exception("an outcome of an unknown code", SQLITE_CORRUPT);
            const BookRace& race = named(names.races, rows.getColumn(0).getInt64());
            OutcomeRecord outcome;
            outcome.key = key_of(race, static_cast<int16_t>(rows.getColumn(1).getInt()));
            outcome.meeting_name = race.meeting_name;
            outcome.horse_name = rows.getColumn(2).getString();
            outcome.code = *code;
            outcome.source = SourceLine{named(names.sources, rows.getColumn(4).getInt64()),
                                        rows.getColumn(5).getInt()};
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
