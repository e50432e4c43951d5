// Bets, one at a time as the user records them.
#include "book/book.h"

#include "book/book_connection.h"

#include <cmath>

namespace gallopex {

namespace {

// Checks a bet before the book is touched; each message carries an empty SourceLine.
std::optional<BookError> check_bet(const BetRecord& bet) {
    const SourceLine typed;
    if (!complete_key(bet.key))
        return book_messages::bad_record("The bet is not on a runner the book can keep.", typed);
    // The negated tests reject NaN and infinity as well as 0 and negative stakes.
    if (!std::isfinite(bet.terms.stake) || bet.terms.stake <= 0)
        return book_messages::bad_record("A bet's stake must be above 0 points.", typed);
    if (bet.terms.at == BetPrice::Taken &&
        (!bet.terms.taken_odds || !std::isfinite(*bet.terms.taken_odds) ||
         *bet.terms.taken_odds <= 1.0))
        return book_messages::bad_record("A bet at a taken price needs that price, above 1.",
                                         typed);
    // Holds whatever `at` is: any taken price given must exceed 1, and the negated comparison
    // makes NaN fail.
    if (bet.terms.taken_odds && !(*bet.terms.taken_odds > 1.0))
        return book_messages::bad_record("A taken price must be above 1.", typed);
    if (!valid_commission(bet.terms.commission))
        return book_messages::bad_record("A commission must be from 0 up to 100 %.", typed);
    return std::nullopt;
}

// Binds the columns every bet statement shares, from ?2 on; ?1 is the bet's id.
void bind_bet(SQLite::Statement& statement, int64_t race, const BetRecord& bet) {
    // ?2 is the row id of the race from BookIds, not its key.
    statement.bind(2, race);
    statement.bind(3, bet.key.horseno);
    statement.bind(4, bet.horse_name);
    statement.bind(5, bet.terms.stake);
    // Price and origin are kept by name; read_bets maps the names back.
    statement.bind(6, std::string(bet_price_name(bet.terms.at)));
    // Without a taken price ?7 is NULL, which read_bets reads back as no taken odds.
    if (bet.terms.taken_odds)
        statement.bind(7, *bet.terms.taken_odds);
    else
        statement.bind(7);
    statement.bind(8, bet.taken_text);
    statement.bind(9, bet.terms.commission);
    statement.bind(10, std::string(bet_origin_name(bet.origin)));
    statement.bind(11, bet.note);
}

// Adds the bet (setting its id) or changes the one with its id, in one transaction.
std::optional<BookError> keep_bet(Book::Impl& book, BetRecord& bet, bool adding) {
    // A damaged or read-only book refuses before the bet itself is checked.
    if (auto refused = book.refuse_writing())
        return refused;
    if (auto refused = check_bet(bet))
        return refused;
    try {
        // IMMEDIATE takes the write lock at the start, so another program's write cannot come
        // between finding the race and writing the bet.
        SQLite::Transaction transaction(book.db, SQLite::TransactionBehavior::IMMEDIATE);
        BookIds ids(book.db);
        // The race row may be made here; if the bet then fails, the uncommitted transaction takes
        // it away again.
        const int64_t race = ids.race(bet.key.race, bet.meeting_name);
        // Numbered parameters let bind_bet fill ?2 to ?11 for either statement; the INSERT's NULL
        // id lets SQLite choose the next row id.
        SQLite::Statement statement(
            book.db, adding ? "INSERT INTO bets (id, race_id, horse_no, horse_name, stake, price, "
                              "taken_odds, taken_text, commission, origin, note) "
                              "VALUES (NULL, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"
                            : "UPDATE bets SET race_id = ?2, horse_no = ?3, horse_name = ?4, "
                              "stake = ?5, price = ?6, taken_odds = ?7, taken_text = ?8, "
                              "commission = ?9, origin = ?10, note = ?11 WHERE id = ?1");
        // Only the UPDATE has ?1.
        if (!adding)
            statement.bind(1, bet.id);
        bind_bet(statement, race, bet);
        // No row changed means an UPDATE found no bet of that id; returning without a commit rolls
        // back any race row made above.
        if (statement.exec() == 0)
            return BookError{"There is no bet " + std::to_string(bet.id) +
                             " in the book: nothing was changed."};
        // Read before the commit, from this connection's last insert.
        const int64_t id = adding ? book.db.getLastInsertRowid() : bet.id;
        transaction.commit();
        // The id is set only once committed, so a failed add leaves the caller's bet as it was.
        bet.id = id;
    } catch (const SQLite::Exception& exception) {
        return book.failure(exception);
    }
    return std::nullopt;
}

} // namespace

std::optional<BookError> Book::add_bet(BetRecord& bet) {
    return keep_bet(*impl_, bet, true);
}

// keep_bet writes the id back, so it works on a copy and the caller's bet stays const.
std::optional<BookError> Book::update_bet(const BetRecord& bet) {
    BetRecord changed = bet;
    return keep_bet(*impl_, changed, false);
}

std::optional<BookError> Book::delete_bet(int64_t id) {
    if (auto refused = impl_->refuse_writing())
        return refused;
    try {
        SQLite::Transaction transaction(impl_->db, SQLite::TransactionBehavior::IMMEDIATE);
        SQLite::Statement remove(impl_->db, "DELETE FROM bets WHERE id = ?");
        remove.bind(1, id);
        // Deleting an id that is not there is an error, and the transaction is rolled back.
        if (remove.exec() == 0)
            return BookError{"There is no bet " + std::to_string(id) +
                             " in the book: nothing was deleted."};
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        return impl_->failure(exception);
    }
    return std::nullopt;
}

std::optional<BookError> Book::read_bets(std::vector<BetRecord>& bets) {
    bets.clear();
    try {
        SQLite::Statement rows(
            impl_->db,
            "SELECT bets.id, races.meeting_key, races.race_date, races.race_time, races.meeting, "
            "bets.horse_no, bets.horse_name, bets.stake, bets.price, bets.taken_odds, "
            "bets.taken_text, bets.commission, bets.origin, bets.note "
            "FROM bets JOIN races ON races.id = bets.race_id ORDER BY bets.id");
        while (rows.executeStep()) {
            const std::optional<BetPrice> at = bet_price_named(rows.getColumn(8).getString());
            const std::optional<BetOrigin> origin =
                bet_origin_named(rows.getColumn(12).getString());
            // An unknown price or origin name is raised as SQLITE_CORRUPT, so failure() marks the
            // book damaged and refuses later writes.
            if (!at || !origin)
                throw SQLite::Exception("a bet of an unknown kind", SQLITE_CORRUPT);
            BetRecord bet;
            bet.id = rows.getColumn(0).getInt64();
            bet.key =
                RunnerKey{RaceKey{rows.getColumn(1).getString(), rows.getColumn(2).getString(),
                                  rows.getColumn(3).getString()},
                          static_cast<int16_t>(rows.getColumn(5).getInt())};
            bet.meeting_name = rows.getColumn(4).getString();
            bet.horse_name = rows.getColumn(6).getString();
            bet.terms.stake = rows.getColumn(7).getDouble();
            bet.terms.at = *at;
            // A NULL taken_odds leaves the bet without a taken price.
            if (!rows.getColumn(9).isNull())
                bet.terms.taken_odds = rows.getColumn(9).getDouble();
            bet.taken_text = rows.getColumn(10).getString();
            bet.terms.commission = rows.getColumn(11).getDouble();
            bet.origin = *origin;
            bet.note = rows.getColumn(13).getString();
            bets.push_back(std::move(bet));
        }
    } catch (const SQLite::Exception& exception) {
        // Cleared on failure, so the caller never holds a part of the bets.
        bets.clear();
        return impl_->failure(exception);
    }
    return std::nullopt;
}

} // namespace gallopex
