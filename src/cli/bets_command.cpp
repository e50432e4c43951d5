// gallopex-cli bets --book BOOK [FOLDER|FILE...] [--format text|csv|json]: the ledger, every
// bet of the book settled against the saved evenings (those named, else those of the
// book's folder), with the totals of all bets, of the user's own and of the suggested.
#include "book_arguments.h"
#include "cli_common.h"
#include "commands.h"
#include "season_output.h"

#include "analysis/bet_ledger.h"
#include "analysis/money_tables.h"
#include "commands/book_reading.h"
#include "commands/season_reading.h"
#include "import/season_money.h"
#include "qt_text/latin1.h"
#include "storage/file_path.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace gallopex::cli {

namespace {

// Turns an absent value into JSON null rather than leaving the key out, so every bet object
// carries the same keys.
QJsonValue optional_json(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

// Only Won and Lost bets show a profit: void and open ones print "-" in the text table and null in
// JSON.
bool decided(const Settlement& settlement) {
    return settlement.state == BetState::Won || settlement.state == BetState::Lost;
}

// Builds one JSON object per ledger entry. The bet's own terms come from entry.bet, and the
// outcome (state, odds, profit) comes from entry.settlement, with entry.problem alongside. The id
// is cast to qint64, the integer type QJsonValue takes.
QJsonObject bet_json(const LedgerBet& entry) {
    const BetRecord& bet = entry.bet;
    return QJsonObject{
        {"id", static_cast<qint64>(bet.id)},
        {"meeting", to_qt(bet.meeting_name)},
        {"date", to_qt(bet.key.race.date)},
        {"time", to_qt(bet.key.race.time)},
        {"horse_no", bet.key.horseno},
        {"horse", to_qt(bet.horse_name)},
        {"origin", to_qt(std::string(bet_origin_name(bet.origin)))},
        {"stake", bet.terms.stake},
        {"price", to_qt(std::string(bet_price_name(bet.terms.at)))},
        {"taken_odds", optional_json(bet.terms.taken_odds)},
        {"taken_text", to_qt(bet.taken_text)},
        {"commission", bet.terms.commission},
        {"note", to_qt(bet.note)},
        {"state", to_qt(std::string(bet_state_name(entry.settlement.state)))},
        {"odds", optional_json(entry.settlement.odds)},
        {"profit", decided(entry.settlement) ? QJsonValue(entry.settlement.profit) : QJsonValue()},
        {"problem", to_qt(entry.problem)},
    };
}

// roi() is optional and is written as null when absent; the counts and sums always go in as
// numbers.
QJsonObject totals_json(const LedgerTotals& totals) {
    return QJsonObject{
        {"bets", totals.bets},      {"open", totals.open},
        {"void", totals.void_bets}, {"won", totals.won},
        {"lost", totals.lost},      {"stakes", totals.stakes},
        {"profit", totals.profit},  {"roi", optional_json(totals.roi())},
    };
}

// Builds a filter with only the origin set; std::nullopt leaves it unset, which is what the first
// TOTALS row uses for all bets.
LedgerFilter of_origin(std::optional<BetOrigin> origin) {
    LedgerFilter filter;
    filter.origin = origin;
    return filter;
}

// The three totals, in the order the text output prints them. ledger_json picks them by index 0, 1
// and 2 for "totals", "own" and "suggested", so reordering this array changes which JSON key gets
// which sum.
const std::pair<const char*, LedgerFilter> TOTALS[] = {
    {"All bets", of_origin(std::nullopt)},
    {"Own bets", of_origin(BetOrigin::Own)},
    {"Suggested bets", of_origin(BetOrigin::Suggested)},
};

// Builds the whole document in memory and returns it as indented JSON bytes: the bets in ledger
// order, three totals objects and the skipped files.
QByteArray ledger_json(const std::vector<LedgerBet>& ledger,
                       const std::vector<SkippedFile>& skipped) {
    QJsonArray bets;
    for (const LedgerBet& entry : ledger)
        bets.append(bet_json(entry));
    const QJsonObject document{
        {"bets", bets},
        {"totals", totals_json(ledger_totals(ledger, TOTALS[0].second))},
        {"own", totals_json(ledger_totals(ledger, TOTALS[1].second))},
        {"suggested", totals_json(ledger_totals(ledger, TOTALS[2].second))},
        {"skipped", skipped_json(skipped)},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// Pads with spaces up to `width`, on the left when `right` is set (so numbers line up at their
// last digit), otherwise on the right. Text already that wide or wider comes back unchanged and is
// never cut; for example, "7" at width 3 with `right` set becomes "  7".
std::string padded(const std::string& text, std::size_t width, bool right) {
    const std::string padding(width > text.size() ? width - text.size() : 0, ' ');
    return right ? padding + text : text + padding;
}

// Formats one double with a printf format into a 48-byte buffer; snprintf cuts the text short
// rather than writing past the buffer.
std::string number(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A table of the bets for a terminal, then the totals and why some bets stay open.
std::string ledger_text(const std::vector<LedgerBet>& ledger) {
    // The headings are the first row, so the column widths cover them too. `right` holds one flag
    // per heading and right-aligns No, Stake, Odds and P/L.
    const std::vector<std::string> headings = {"Date",  "Time", "Meeting", "No",   "Horse", "Bet",
                                               "Stake", "At",   "State",   "Odds", "P/L"};
    const std::vector<bool> right = {false, false, false, true, false, false,
                                     true,  false, false, true, true};
    std::vector<std::vector<std::string>> rows = {headings};
    for (const LedgerBet& entry : ledger) {
        const BetRecord& bet = entry.bet;
        const Settlement& settled = entry.settlement;
        const std::string at = bet_price_text(bet);
        // Every row needs exactly as many cells as there are headings, because `widths` and
        // `right` are indexed by column number.
        rows.push_back({bet.key.race.date, bet.key.race.time, bet.meeting_name,
                        std::to_string(bet.key.horseno), bet.horse_name,
                        std::string(bet_origin_name(bet.origin)), number("%.2f", bet.terms.stake),
                        at, std::string(bet_state_name(settled.state)),
                        settled.odds ? number("%.2f", *settled.odds) : "-",
                        decided(settled) ? points_text(settled.profit) : "-"});
    }
    // Each column is as wide as its longest cell, heading included; for example, a Horse column
    // holding "Horse" and "Red Rum" is 7 wide.
    std::vector<std::size_t> widths(headings.size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    std::string out = "Gallopex bets\n\n";
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += (c == 0 ? "  " : "  ") + padded(row[c], widths[c], right[c]);
        // The padding of a left-aligned last column would leave trailing spaces, so they are cut
        // and each line ends at its last visible character.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    // The heading row is still printed for an empty ledger, followed by this line.
    if (ledger.empty())
        out += "  No bet.\n";
    out += "\n";
    // Prints one summary line per TOTALS row, all computed from the same ledger. ROI is a signed
    // percentage with one decimal: a roi() of 0.125 prints "+12.5%", and an absent roi() prints
    // "-".
    for (const auto& [title, filter] : TOTALS) {
        const LedgerTotals t = ledger_totals(ledger, filter);
        out += std::string(title) + ": " + std::to_string(t.bets) + " (" + std::to_string(t.won) +
               " won, " + std::to_string(t.lost) + " lost, " + std::to_string(t.void_bets) +
               " void, " + std::to_string(t.open) + " open); staked " + number("%.2f", t.stakes) +
               ", P/L " + points_text(t.profit) + ", ROI " +
               (t.roi() ? number("%+.1f%%", *t.roi() * 100) : "-") + "\n";
    }
    // The "Not settled" heading is written once, just before the first entry that has a problem,
    // and not at all when no entry has one.
    bool heading = false;
    for (const LedgerBet& entry : ledger) {
        if (entry.problem.empty())
            continue;
        if (!heading)
            out += "\nNot settled\n";
        heading = true;
        out += "  " + entry.bet.key.race.date + " " + entry.bet.key.race.time + " " +
               entry.bet.meeting_name + ", horse " + std::to_string(entry.bet.key.horseno) + ": " +
               entry.problem + "\n";
    }
    return out;
}

// Checks every option before touching a file, then reads the book, collects the evenings, settles
// the bets and writes one format to stdout. The format's default "text" comes from the option
// table in bets_command.
ExitStatus run_bets(const CommandLine& line) {
    if (!line.is_set("book"))
        return line.usage_error("--book BOOK is needed");
    const QString chosen = line.value("format");
    if (chosen != "text" && chosen != "json" && chosen != "csv")
        return line.usage_error("--format must be text, json or csv");

    // Any failure to open or read the book returns its status at once, with its message already
    // printed.
    BookContents contents;
    if (const ExitStatus read = read_book_option(line, contents); read != ExitStatus::Done)
        return read;
    // The evenings named, else those beside the book.
    SeasonFiles files;
    // With no positional arguments, the folder of the file book_file_named resolves from --book is
    // read. Paths named on the command line replace that folder rather than adding to it.
    if (line.positional().isEmpty())
        add_path(files, folder_of(book_file_named(path_argument(line.value("book")))));
    for (const QString& argument : line.positional())
        add_path(files, path_argument(argument));
    // SeasonMoney starts from the book's index and bets. It is told how many databases to expect
    // before the first add_database call.
    SeasonMoney money(contents.index, contents.bets);
    money.expect_databases(files.databases.size());
    const SeasonRead read =
        read_databases(files.databases,
                       [&](const Model& model, const std::string&) { money.add_database(model); });
    // The files skipped while collecting paths come first, then those that failed to read. Both
    // lists go to stderr and, for JSON, into the document.
    std::vector<SkippedFile> skipped = files.skipped;
    skipped.insert(skipped.end(), read.skipped.begin(), read.skipped.end());
    print_skipped("bets", skipped);

    // The run ends Done even when no database was read or every bet stays open; unlike
    // read_named_season, there is no NothingDone here.
    const std::vector<LedgerBet> ledger = money.ledger();
    if (chosen == "json")
        write_out(stdout, ledger_json(ledger, skipped));
    else if (chosen == "csv")
        write_out(stdout, to_qt(ledger_csv(ledger)).toUtf8());
    else
        write_out(stdout, to_qt(ledger_text(ledger)).toUtf8());
    return ExitStatus::Done;
}

} // namespace

// The statuses listed here are the ones bets --help prints. The format option's last field,
// "text", is the value line.value("format") returns when the option is not given.
Command bets_command() {
    return {
        .name = "bets",
        .synopsis = "bets --book BOOK [FOLDER|FILE...] [--format text|csv|json]\n"
                    "                                  the bets of the book, settled",
        .description =
            "Lists every bet of the book, settled against the results of the saved evenings\n"
            "named (else those in the book's folder) and the book's prices: won, lost, void (a\n"
            "non-runner or a void race: the stake comes back) or open (the result or the price\n"
            "is not in yet), with the profit or loss in points, then the totals of all bets, of\n"
            "your own and of the suggested ones.",
        .arguments = "FOLDER|FILE",
        .arguments_help = "Databases (.gxd) or folders of them; the book's folder when none.",
        .arguments_syntax = "[FOLDER|FILE...]",
        .options = {book_option("The book whose bets are listed."),
                    {"format", "text (the default), csv or json.", "FORMAT", "text"}},
        .statuses = {ExitStatus::Done, ExitStatus::FileError, ExitStatus::Usage},
        .run = run_bets,
    };
}

} // namespace gallopex::cli
