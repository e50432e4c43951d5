// What the book keeps for the chance model and the back-tester: each model's latest fit
// with the races it stood on, and the back-tester's filters saved by name. A book of
// version 1, read as it is, has neither.
#include "book/book.h"

#include "book/book_connection.h"
#include "model/text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace gallopex {

namespace {

// The version that added the fits and the saved filters.
constexpr int FITS_VERSION = 2;
// Names are limited to this many bytes, counted by std::string::size, so a name in multibyte
// characters reaches the limit sooner.
constexpr std::size_t FILTER_NAME_LIMIT = 100;

// The only statuses keep_fit accepts and read_fits takes back; a stored status outside these four
// makes read_fits fail as corrupt.
constexpr std::array<const char*, 4> FIT_STATUSES = {"fitted", "no_races", "no_information",
                                                     "unbounded"};

// A linear, exact and case-sensitive match against the four statuses.
bool known_status(const std::string& status) {
    for (const char* known : FIT_STATUSES)
        if (status == known)
            return true;
    return false;
}

// Returns the first reason a fit cannot be kept, or nothing. The status must be one of the four,
// races must not be negative, and fitted_at must be non-empty and free of control characters. Each
// race the fit stood on must pass complete_key when wrapped as a runner with horse number 1.
std::optional<BookError> check_fit(const KeptFit& fit) {
    const SourceLine none;
    if (!known_status(fit.status))
        return book_messages::bad_record(
            "A fit's status \"" + fit.status + "\" is none the book knows.", none);
    if (fit.races < 0 || fit.fitted_at.empty() || has_control_character(fit.fitted_at))
        return book_messages::bad_record("A fit needs its count of races and when it was made.",
                                         none);
    for (const KeyedRace& race : fit.keyed_races)
        if (!complete_key(RunnerKey{race.key, 1}))
            return book_messages::bad_record("A race a fit stood on has no complete key.", none);
    return std::nullopt;
}

// A number SQLite can hold: NaN is NULL.
void bind_number(SQLite::Statement& statement, int index, double value) {
    if (std::isnan(value))
        statement.bind(index);
    else
        statement.bind(index, value);
}

// A NULL column gives `none`; read_fits passes NaN, so a NaN that bind_number stored as NULL comes
// back as NaN.
double number_or(const SQLite::Column& column, double none) {
    return column.isNull() ? none : column.getDouble();
}

// yyyymmdd and the book's "2026-12-16".
std::string day_text(int day) {
    // Sixteen bytes hold "yyyy-mm-dd" and its terminator; check_filters has kept the year to four
    // digits before save_filters calls this.
    char text[16];
    // The year is day / 10000, the month day / 100 % 100 and the day of the month day % 100, each
    // zero-padded.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
    return text;
}

// The inverse of day_text, for dates read back from backtest_filters. A text that does not read
// throws as corruption, and read_saved_filters turns that into its failure.
int day_of_text(const std::string& text) {
    int year = 0;
    int month = 0;
    int day = 0;
    // `end` catches any character after the day: sscanf then returns 4 rather than 3 and the text
    // is refused, so trailing text is never ignored.
    char end = 0;
    // Only ranges are checked here: month 1 to 12 and day 1 to 31.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3 || year < 1 ||
        month < 1 || month > 12 || day < 1 || day > 31)
        throw SQLite::Exception("a saved filter's date that does not read", SQLITE_CORRUPT);
    return year * 10000 + month * 100 + day;
}

// Zero means no date and is stored as NULL. Any other value must split into a year of 1 to 9999, a
// month of 1 to 12 and a day of 1 to 31, the ranges day_of_text accepts, so a saved date can be
// read back.
bool valid_day(int day) {
    return day == 0 || (day / 10000 >= 1 && day / 10000 <= 9999 && day / 100 % 100 >= 1 &&
                        day / 100 % 100 <= 12 && day % 100 >= 1 && day % 100 <= 31);
}

// Returns the first problem with saved filters: the name, either date, an SP band end, the value
// threshold or the course. The field size, rank and lead ranges are taken as they are.
std::optional<BookError> check_filters(const SavedFilters& saved) {
    const SourceLine none;
    const BacktestFilters& f = saved.filters;
    // find_first_not_of(' ') giving npos means the name is only spaces; an empty name is caught
    // before that by empty().
    if (saved.name.empty() || saved.name.size() > FILTER_NAME_LIMIT ||
        has_control_character(saved.name) || saved.name.find_first_not_of(' ') == std::string::npos)
        return book_messages::bad_record(
            "Filters are saved under a name of 1 to 100 characters, not blank and without "
            "control characters.",
            none);
    if (!valid_day(f.from_day) || !valid_day(f.to_day))
        return book_messages::bad_record("A filter's date is no date.", none);
    // Either end may be open; only an end that is present must lie in 1 to 6.
    for (const std::optional<int>& band : {f.sp_band.from, f.sp_band.to})
        if (band && (*band < 1 || *band > 6))
            return book_messages::bad_record("An SP band runs from 1 (odds-on) to 6.", none);
    // NaN and infinities are refused before the value is bound as a double.
    if (f.value_at_least && !std::isfinite(*f.value_at_least))
        return book_messages::bad_record("A filter's value is no number.", none);
    if (has_control_character(f.course))
        return book_messages::bad_record("A filter's course holds control characters.", none);
    return std::nullopt;
}

void bind_end(SQLite::Statement& statement, int index, const std::optional<int>& end) {
    if (end)
        statement.bind(index, *end);
    else
        statement.bind(index);
}

std::optional<int> end_of(const SQLite::Column& column) {
    return column.isNull() ? std::nullopt : std::optional<int>(column.getInt());
}

} // namespace

// Checks that the book may be written and that the fit is valid. Then, in one immediate
// transaction, it forgets this model's earlier fit and its races and adds the new fit with its
// races, so the book holds at most one fit per model name. An SQLite exception rolls the whole
// change back and is returned as the book's failure.
std::optional<BookError> Book::keep_fit(const KeptFit& fit) {
    if (auto refused = impl_->refuse_writing())
        return refused;
    if (auto refused = check_fit(fit))
        return refused;
    // This text name is the key for both DELETEs and the INSERT; read_fits maps it back with
    // fit_model_named.
    const std::string model(fit_model_name(fit.model));
    try {
        // IMMEDIATE takes the write lock at the start; leaving the block without commit rolls
        // everything back.
        SQLite::Transaction transaction(impl_->db, SQLite::TransactionBehavior::IMMEDIATE);
        // Without foreign keys switched on the races of the old fit go by hand.
        for (const char* sql : {"DELETE FROM model_fit_races WHERE fit_id IN "
                                "(SELECT id FROM model_fits WHERE model = ?)",
                                "DELETE FROM model_fits WHERE model = ?"}) {
            // The race rows go first because their subquery finds the old fit through model_fits,
            // which the second statement then empties for this model.
            SQLite::Statement forget(impl_->db, sql);
            forget.bind(1, model);
            forget.exec();
        }
        SQLite::Statement add(impl_->db,
                              "INSERT INTO model_fits (model, status, beta_rating, beta_market, "
                              "races, log_loss, fitted_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        add.bind(1, model);
        add.bind(2, fit.status);
        bind_number(add, 3, fit.beta_rating);
        // A ratings fit stores NULL for beta_market whatever the record holds; read_fits hands
        // such a fit back with 0.
        if (fit.model == FitModel::Ratings)
            add.bind(4);
        else
            bind_number(add, 4, fit.beta_market);
        add.bind(5, fit.races);
        bind_number(add, 6, fit.log_loss);
        add.bind(7, fit.fitted_at);
        add.exec();
        // The new fit's rowid, taken straight after its INSERT, ties each race row to it.
        const int64_t id = impl_->db.getLastInsertRowid();
        BookIds ids(impl_->db);
        SQLite::Statement add_race(
            impl_->db, "INSERT OR IGNORE INTO model_fit_races (fit_id, race_id) VALUES (?, ?)");
        for (const KeyedRace& race : fit.keyed_races) {
            // reset is needed before the same prepared statement can be bound and run again.
            add_race.reset();
            add_race.bind(1, id);
            // BookIds gives the race's row id from its key and meeting name.
            add_race.bind(2, ids.race(race.key, race.meeting_name));
            add_race.exec();
        }
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        return impl_->failure(exception);
    }
    return std::nullopt;
}

// Reads every kept fit, with the market fit after all others. A book older than FITS_VERSION
// yields an empty list and no error. A row of an unknown model or status throws as corruption, and
// on any failure the list is emptied, so the caller never sees part of it.
std::optional<BookError> Book::read_fits(std::vector<KeptFit>& fits) {
    fits.clear();
    if (impl_->version < FITS_VERSION)
        return std::nullopt;
    // NULL numbers read back as NaN, matching bind_number's storing of NaN as NULL.
    constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
    try {
        SQLite::Statement rows(impl_->db,
                               "SELECT model, status, beta_rating, beta_market, races, log_loss, "
                               "fitted_at FROM model_fits ORDER BY model = 'market', id");
        while (rows.executeStep()) {
            KeptFit fit;
            const std::optional<FitModel> model = fit_model_named(rows.getColumn(0).getString());
            fit.status = rows.getColumn(1).getString();
            if (!model || !known_status(fit.status))
                throw SQLite::Exception("a fit of an unknown kind", SQLITE_CORRUPT);
            fit.model = *model;
            fit.beta_rating = number_or(rows.getColumn(2), NONE);
            // A NULL beta_market reads as 0 for the ratings model and as NaN for the others.
            fit.beta_market =
                number_or(rows.getColumn(3), fit.model == FitModel::Ratings ? 0 : NONE);
            fit.races = rows.getColumn(4).getInt();
            fit.log_loss = number_or(rows.getColumn(5), NONE);
            fit.fitted_at = rows.getColumn(6).getString();
            fits.push_back(std::move(fit));
        }
    } catch (const SQLite::Exception& exception) {
        fits.clear();
        return impl_->failure(exception);
    }
    return std::nullopt;
}

// Reads the races the kept fit of `model` stood on, joined to races for their keys and meeting
// names, in date, time and meeting-key order. An older book, or a model with no fit, gives an
// empty list; a failure empties the list too.
std::optional<BookError> Book::read_fit_races(FitModel model, std::vector<KeyedRace>& races) {
    races.clear();
    if (impl_->version < FITS_VERSION)
        return std::nullopt;
    try {
        SQLite::Statement rows(
            impl_->db,
            "SELECT races.meeting_key, races.race_date, races.race_time, races.meeting "
            "FROM model_fit_races JOIN model_fits ON model_fits.id = model_fit_races.fit_id "
            "JOIN races ON races.id = model_fit_races.race_id WHERE model_fits.model = ? "
            "ORDER BY races.race_date, races.race_time, races.meeting_key");
        rows.bind(1, std::string(fit_model_name(model)));
        while (rows.executeStep())
            races.push_back(
                KeyedRace{RaceKey{rows.getColumn(0).getString(), rows.getColumn(1).getString(),
                                  rows.getColumn(2).getString()},
                          rows.getColumn(3).getString()});
    } catch (const SQLite::Exception& exception) {
        races.clear();
        return impl_->failure(exception);
    }
    return std::nullopt;
}

// Saves filters under their name after the write check and the filter checks, in one immediate
// transaction. Bind positions follow the column list: 1 is the name, 2 the course, 3 and 4 the
// dates, 5 to 12 the from and to ends of field size, rank, lead and SP band, 13 the value and 14
// the bets.
std::optional<BookError> Book::save_filters(const SavedFilters& saved) {
    if (auto refused = impl_->refuse_writing())
        return refused;
    if (auto refused = check_filters(saved))
        return refused;
    const BacktestFilters& f = saved.filters;
    try {
        SQLite::Transaction transaction(impl_->db, SQLite::TransactionBehavior::IMMEDIATE);
        // OR REPLACE replaces a row that clashes on a unique column instead of failing.
        SQLite::Statement keep(
            impl_->db, "INSERT OR REPLACE INTO backtest_filters (name, course, from_date, to_date, "
                       "field_size_from, field_size_to, rank_from, rank_to, lead_from, lead_to, "
                       "sp_band_from, sp_band_to, value_at_least, bets) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        keep.bind(1, saved.name);
        keep.bind(2, f.course);
        int column = 3;
        for (const int day : {f.from_day, f.to_day}) {
            // A zero day is no date and goes in as NULL; any other day goes in as the text
            // day_text writes.
            if (day != 0)
                keep.bind(column, day_text(day));
            else
                keep.bind(column);
            ++column;
        }
        // The order of these ranges must match the order read_saved_filters reads them back in.
        for (const WholeRange* range : {&f.field_size, &f.rank, &f.lead, &f.sp_band}) {
            bind_end(keep, column++, range->from);
            bind_end(keep, column++, range->to);
        }
        if (f.value_at_least)
            keep.bind(column, *f.value_at_least);
        else
            keep.bind(column);
        ++column;
        // Bets are stored by their name; read_saved_filters maps the name back with
        // bet_origin_named.
        if (f.bets)
            keep.bind(column, std::string(bet_origin_name(*f.bets)));
        else
            keep.bind(column);
        keep.exec();
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        return impl_->failure(exception);
    }
    return std::nullopt;
}

// Reads all saved filters in name order. An older book gives an empty list without error. A date
// that does not read, or a bets name that is not known, throws as corruption, and on any failure
// the list is emptied.
std::optional<BookError> Book::read_saved_filters(std::vector<SavedFilters>& saved) {
    saved.clear();
    if (impl_->version < FITS_VERSION)
        return std::nullopt;
    try {
        SQLite::Statement rows(impl_->db,
                               "SELECT name, course, from_date, to_date, field_size_from, "
                               "field_size_to, rank_from, rank_to, lead_from, lead_to, "
                               "sp_band_from, sp_band_to, value_at_least, bets "
                               "FROM backtest_filters ORDER BY name");
        while (rows.executeStep()) {
            SavedFilters entry;
            entry.name = rows.getColumn(0).getString();
            BacktestFilters& f = entry.filters;
            f.course = rows.getColumn(1).getString();
            if (!rows.getColumn(2).isNull())
                f.from_day = day_of_text(rows.getColumn(2).getString());
            if (!rows.getColumn(3).isNull())
                f.to_day = day_of_text(rows.getColumn(3).getString());
            // Columns 4 to 11 are the from and to ends of field size, rank, lead and SP band, in
            // the order save_filters bound them.
            int column = 4;
            for (WholeRange* range : {&f.field_size, &f.rank, &f.lead, &f.sp_band}) {
                range->from = end_of(rows.getColumn(column++));
                range->to = end_of(rows.getColumn(column++));
            }
            if (!rows.getColumn(12).isNull())
                f.value_at_least = rows.getColumn(12).getDouble();
            if (!rows.getColumn(13).isNull()) {
                f.bets = bet_origin_named(rows.getColumn(13).getString());
                if (!f.bets)
                    throw SQLite::Exception("saved filters of an unknown kind of bet",
                                            SQLITE_CORRUPT);
            }
            saved.push_back(std::move(entry));
        }
    } catch (const SQLite::Exception& exception) {
        saved.clear();
        return impl_->failure(exception);
    }
    return std::nullopt;
}

// Deletes the filters saved as `name`. A missing name is an error, and returning it leaves the
// transaction uncommitted, so it rolls back.
std::optional<BookError> Book::delete_filters(const std::string& name) {
    if (auto refused = impl_->refuse_writing())
        return refused;
    try {
        SQLite::Transaction transaction(impl_->db, SQLite::TransactionBehavior::IMMEDIATE);
        SQLite::Statement remove(impl_->db, "DELETE FROM backtest_filters WHERE name = ?");
        remove.bind(1, name);
        // exec returns the number of rows deleted; zero means no filters were saved under that
        // name.
        if (remove.exec() == 0)
            return BookError{"There are no filters saved as \"" + name +
                             "\" in the book: nothing was deleted."};
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        return impl_->failure(exception);
    }
    return std::nullopt;
}

} // namespace gallopex
