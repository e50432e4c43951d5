/*
 * Builds the sample records that the book tests write, and reaches the book's file through SQLite
 * directly. Every key shares one fixed meeting and day, so records differ only by race time and
 * horse number. Each price or outcome cites a line of card.csv or results.csv, which the book's
 * error messages quote back. The two SQLite helpers each open the file for that one call and close
 * it on every way out, throws included.
 */
#include "book_fixtures.h"

#include <sqlite3.h>

#include <stdexcept>

namespace gallopex::testing {

RunnerKey sample_key(const std::string& time, int16_t horseno) {
    // The key's meeting is lowercase, while the records built below carry the name as written.
    return RunnerKey{RaceKey{"kempton", "2026-12-16", time}, horseno};
}

PriceRecord sample_price(const std::string& time, int16_t horseno, PriceKind kind, double odds,
                         const std::string& text, const std::string& horse_name, int line) {
    return PriceRecord{sample_key(time, horseno),   "Kempton", horse_name, kind, odds, text,
                       SourceLine{"card.csv", line}};
}

OutcomeRecord sample_outcome(const std::string& time, int16_t horseno, OutcomeCode code,
                             const std::string& horse_name, int line) {
    return OutcomeRecord{sample_key(time, horseno), "Kempton", horse_name, code,
                         SourceLine{"results.csv", line}};
}

BetRecord sample_bet(const std::string& time, int16_t horseno, const BetTerms& terms,
                     BetOrigin origin) {
    BetRecord bet;
    bet.key = sample_key(time, horseno);
    bet.meeting_name = "Kempton";
    // The name follows the number: horse 3 is "Horse 3".
    bet.horse_name = "Horse " + std::to_string(horseno);
    bet.terms = terms;
    bet.origin = origin;
    return bet;
}

namespace {

struct Connection {
    explicit Connection(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
    }
    // Runs on every way out of the helpers once the open has succeeded, including their throws.
    ~Connection() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

} // namespace

void sqlite_exec(const std::string& path, const std::string& sql) {
    Connection connection(path);
    char* error = nullptr;
    // sqlite3_exec runs each statement of a semicolon-separated script in turn and stops at the
    // first one that fails.
    if (sqlite3_exec(connection.db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite may leave no message. The copy is taken before the buffer is freed.
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::string sqlite_value(const std::string& path, const std::string& sql) {
    Connection connection(path);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(connection.db));
    std::string value;
    // One step only: no row, or a NULL in the first column, leaves the value empty.
    if (sqlite3_step(statement) == SQLITE_ROW)
        if (const unsigned char* text = sqlite3_column_text(statement, 0))
            value = reinterpret_cast<const char*>(text);
    sqlite3_finalize(statement);
    return value;
}

} // namespace gallopex::testing
