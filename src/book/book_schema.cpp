/*
 * Holds the SQL scripts that build a book, one per version: UPGRADES[0] makes a file without
 * tables into version 1, and UPGRADES[1] takes version 1 to version 2. Version 1 creates the
 * sources, races, prices, outcomes, bets and settings tables and the runner_prices view. Its CHECK
 * constraints keep horse numbers within 1 to 20, odds above 1, and codes and kinds within their
 * lists. Version 2 adds one fit per model, the races of each fit (deleted with it by cascade), and
 * named back-test filters.
 */
#include "book/book_schema.h"

#include "book/book.h"

namespace gallopex::book_schema {

// The array's size is fixed at 2 by its declaration, so the build fails whenever BOOK_VERSION and
// the number of steps differ. Raising BOOK_VERSION to 3 needs a third script here and the array
// widened to 3 both here and in the header. Adding a script without raising the version fails too.
// The check can stand before the definition because the extern declaration already gives the
// array's type, and with it its size.
static_assert(UPGRADES.size() == BOOK_VERSION, "one upgrade step per version");

// Races are kept once and the prices point at them, so that a season's million prices
// carry little text. Every table a user may read in another tool says what its columns
// hold; the view runner_prices joins them for reading.
const std::array<const char*, 2> UPGRADES = {
    // Version 1: prices, outcomes, bets and settings.
    R"sql(
CREATE TABLE sources (
    id INTEGER PRIMARY KEY,
    file TEXT NOT NULL UNIQUE -- the file a price or outcome was read from; '' typed by hand
);
CREATE TABLE races (
    id INTEGER PRIMARY KEY,
    meeting_key TEXT NOT NULL, -- the meeting's name in lower case without blanks
    race_date TEXT NOT NULL,   -- the meeting's date: 2026-12-16
    race_time TEXT NOT NULL,   -- on the 24-hour clock: 16:10
    meeting TEXT NOT NULL,     -- the meeting's name as the database writes it
    UNIQUE (meeting_key, race_date, race_time)
);
CREATE TABLE prices (
    race_id INTEGER NOT NULL REFERENCES races (id),
    horse_no INTEGER NOT NULL CHECK (horse_no BETWEEN 1 AND 20),
    kind TEXT NOT NULL CHECK (kind IN ('forecast', 'sp', 'exchange')),
    horse_name TEXT NOT NULL, -- as the source named the horse: a check against the runner
    odds REAL NOT NULL CHECK (odds > 1.0), -- decimal, stake included: 11/4 is 3.75
    price_text TEXT NOT NULL, -- as the source wrote it
    source_id INTEGER NOT NULL REFERENCES sources (id),
    source_line INTEGER NOT NULL, -- 0 for a price typed by hand
    PRIMARY KEY (race_id, horse_no, kind)
) WITHOUT ROWID;
CREATE TABLE outcomes (
    race_id INTEGER NOT NULL REFERENCES races (id),
    horse_no INTEGER NOT NULL CHECK (horse_no BETWEEN 1 AND 20),
    horse_name TEXT NOT NULL,
    code TEXT NOT NULL
        CHECK (code IN ('NR', 'PU', 'F', 'UR', 'BD', 'RO', 'SU', 'CO', 'DSQ', 'VOID')),
    source_id INTEGER NOT NULL REFERENCES sources (id),
    source_line INTEGER NOT NULL,
    PRIMARY KEY (race_id, horse_no)
) WITHOUT ROWID;
CREATE TABLE bets (
    id INTEGER PRIMARY KEY,
    race_id INTEGER NOT NULL REFERENCES races (id),
    horse_no INTEGER NOT NULL CHECK (horse_no BETWEEN 1 AND 20),
    horse_name TEXT NOT NULL,
    stake REAL NOT NULL CHECK (stake > 0), -- points
    price TEXT NOT NULL CHECK (price IN ('taken', 'sp', 'exchange')), -- settled at
    taken_odds REAL CHECK (taken_odds > 1.0), -- decimal, for a bet at a taken price
    taken_text TEXT NOT NULL DEFAULT '',
    commission REAL NOT NULL DEFAULT 0 CHECK (commission >= 0 AND commission < 1),
    origin TEXT NOT NULL CHECK (origin IN ('suggested', 'own')),
    note TEXT NOT NULL DEFAULT '',
    CHECK (price <> 'taken' OR taken_odds IS NOT NULL)
);
CREATE INDEX bets_by_runner ON bets (race_id, horse_no);
CREATE TABLE settings (
    name TEXT PRIMARY KEY, -- commission: the exchange's, as a fraction (0.05)
    value
) WITHOUT ROWID;
CREATE VIEW runner_prices AS
    SELECT races.meeting, races.race_date, races.race_time, prices.horse_no,
           prices.horse_name, prices.kind, prices.odds, prices.price_text,
           sources.file AS source_file, prices.source_line
    FROM prices JOIN races ON races.id = prices.race_id
                JOIN sources ON sources.id = prices.source_id;
)sql",
    // Version 2: the chance model's fits with the races they stood on, and the
    // back-tester's filters saved by name.
    R"sql(
CREATE TABLE model_fits (
    id INTEGER PRIMARY KEY,
    model TEXT NOT NULL UNIQUE CHECK (model IN ('ratings', 'market')),
    status TEXT NOT NULL
        CHECK (status IN ('fitted', 'no_races', 'no_information', 'unbounded')),
    beta_rating REAL, -- on rating / 100; NULL where there is none (an unbounded market fit)
    beta_market REAL, -- on ln (1 / SP normalised over the race); NULL for the ratings alone
    races INTEGER NOT NULL CHECK (races >= 0), -- the races fitted on
    log_loss REAL,    -- their mean -ln p of the winner
    fitted_at TEXT NOT NULL -- when, in UTC: 2026-12-16T22:05:31Z
);
CREATE TABLE model_fit_races (
    fit_id INTEGER NOT NULL REFERENCES model_fits (id) ON DELETE CASCADE,
    race_id INTEGER NOT NULL REFERENCES races (id),
    PRIMARY KEY (fit_id, race_id)
) WITHOUT ROWID;
CREATE TABLE backtest_filters (
    name TEXT PRIMARY KEY,
    course TEXT NOT NULL DEFAULT '', -- '' for any
    from_date TEXT, -- 2026-12-16; NULL for no limit, as every column below
    to_date TEXT,
    field_size_from INTEGER,
    field_size_to INTEGER,
    rank_from INTEGER,
    rank_to INTEGER,
    lead_from INTEGER,
    lead_to INTEGER,
    sp_band_from INTEGER CHECK (sp_band_from BETWEEN 1 AND 6), -- 1 odds-on .. 6 over 16/1
    sp_band_to INTEGER CHECK (sp_band_to BETWEEN 1 AND 6),
    value_at_least REAL, -- the value at SP, as a fraction: 0.1 is 10 %
    bets TEXT CHECK (bets IN ('suggested', 'own'))
) WITHOUT ROWID;
)sql",
};

} // namespace gallopex::book_schema
