// gallopex-cli backtest FOLDER|FILE... --book BOOK [filters] [--format text|csv|json]: how a
// way of betting would have done over the saved evenings, in money, with a hold-out of the
// latest quarter of the days beside the rest; filters saved by name in the book.
#include "book_arguments.h"
#include "cli_common.h"
#include "commands.h"
#include "season_output.h"

#include "analysis/backtest_output.h"
#include "commands/book_reading.h"
#include "commands/season_reading.h"
#include "import/season_backtest.h"
#include "model/runner_key.h"
#include "model/text.h"
#include "qt_text/latin1.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace gallopex::cli {

namespace {

// "N", "N-M" or "N-" (N and more), each from `lowest` to `highest`, N not above M.
std::optional<WholeRange> range_argument(const QString& text, int lowest, int highest) {
    // Splitting on '-' gives one end for "5", two for "3-7", and "4" plus an empty end for "4-".
    // "1-2-3" has three ends and is refused.
    const QStringList ends = text.trimmed().split('-');
    if (ends.size() > 2)
        return std::nullopt;
    WholeRange range;
    for (qsizetype i = 0; i < ends.size(); ++i) {
        // An empty second end leaves the upper bound unset, so "4-" means 4 and more. An empty
        // first end, as in "-3", fails toInt below and is refused.
        if (i == 1 && ends[1].trimmed().isEmpty())
            continue;
        bool number = false;
        const int value = ends[i].trimmed().toInt(&number);
        if (!number || value < lowest || value > highest)
            return std::nullopt;
        (i == 0 ? range.from : range.to) = value;
    }
    // A single number is both ends: "5" becomes 5-5.
    if (ends.size() == 1)
        range.to = range.from;
    // By here `from` is always set, since an empty or missing first end returned earlier. So only
    // a set `to` is compared, and "7-3" is refused.
    if (range.to && *range.from > *range.to)
        return std::nullopt;
    return range;
}

// yyyymmdd of "2026-12-16"; nothing for anything else.
std::optional<int> day_argument(const QString& text) {
    // The date must match yyyy-MM-dd and be a real day, so "2026-02-30" gives nothing.
    const QDate date = QDate::fromString(text.trimmed(), "yyyy-MM-dd");
    if (!date.isValid())
        return std::nullopt;
    // "2026-12-16" gives 2026 * 10000 + 12 * 100 + 16 = 20261216. Such numbers sort in date order,
    // which the --from / --to comparison relies on.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// Binds one range option to the BacktestFilters member it sets (through a pointer to member), the
// bounds passed to range_argument, and the message given when it does not read.
struct RangeOption {
    const char* name;
    WholeRange BacktestFilters::*field;
    int lowest;
    int highest;
    const char* problem;
};

// Each entry is parsed the same way in apply_filter_options. Only lead reaches 0, since it counts
// rating points rather than ranks or bands.
const RangeOption RANGE_OPTIONS[] = {
    {"runners", &BacktestFilters::field_size, 1, MAX_RUNNERS,
     "--runners must be N, N-M or N- with N and M from 1 to 20"},
    {"rank", &BacktestFilters::rank, 1, MAX_RUNNERS,
     "--rank must be N, N-M or N- with N and M from 1 to 20"},
    {"lead", &BacktestFilters::lead, 0, 99999,
     "--lead must be N, N-M or N- in rating points from 0"},
    {"sp-band", &BacktestFilters::sp_band, 1, SP_BANDS,
     "--sp-band must be N, N-M or N- with N and M from 1 (odds-on) to 6 (longer than 16/1)"},
};

// The filters the options set over `filters` (saved ones, or none); a usage problem when an
// option does not read.
std::optional<QString> apply_filter_options(const CommandLine& line, BacktestFilters& filters) {
    // Each option is applied only when given, so a filter it leaves out keeps the value `filters`
    // already held.
    if (line.is_set("course")) {
        const std::string course = line.value("course").toLatin1().toStdString();
        if (has_control_character(course))
            return "--course must not hold control characters";
        filters.course = course;
    }
    // --from and --to share one parse through pointers to the two day members.
    for (const auto& [option, field] : {std::pair{"from", &BacktestFilters::from_day},
                                        std::pair{"to", &BacktestFilters::to_day}}) {
        if (!line.is_set(option))
            continue;
        const std::optional<int> day = day_argument(line.value(option));
        if (!day)
            return QString("--%1 must be a date written YYYY-MM-DD").arg(option);
        filters.*field = *day;
    }
    // A day of 0 stands for no limit, so the order is checked only when both ends are set.
    if (filters.from_day != 0 && filters.to_day != 0 && filters.from_day > filters.to_day)
        return "--from must not be after --to";
    for (const RangeOption& option : RANGE_OPTIONS) {
        if (!line.is_set(option.name))
            continue;
        const std::optional<WholeRange> range =
            range_argument(line.value(option.name), option.lowest, option.highest);
        if (!range)
            return option.problem;
        filters.*option.field = *range;
    }
    if (line.is_set("value")) {
        bool number = false;
        // The percentage becomes a fraction: --value 10 stores 0.1. The isfinite test refuses
        // "inf" and "nan".
        const double percent = line.value("value").trimmed().toDouble(&number);
        if (!number || !std::isfinite(percent))
            return "--value must be a percentage";
        filters.value_at_least = percent / 100;
    }
    if (line.is_set("bets")) {
        // Anything other than the two origin names is refused.
        const std::optional<BetOrigin> origin =
            bet_origin_named(line.value("bets").toLatin1().toStdString());
        if (!origin)
            return "--bets must be suggested or own";
        filters.bets = origin;
    }
    return std::nullopt;
}

// Whether the arguments name a filter to read from the book or to save, and how.
std::optional<QString> name_problem(const CommandLine& line, const char* option) {
    // An option not given is no problem; the name itself is only checked here, not looked up.
    if (!line.is_set(option))
        return std::nullopt;
    const std::string name = line.value(option).toLatin1().toStdString();
    // The size counts Latin-1 bytes, one per character. A name of only blanks is refused, while
    // one with blanks around text is kept as typed, blanks included.
    if (name.empty() || name.size() > 100 || has_control_character(name) ||
        name.find_first_not_of(' ') == std::string::npos)
        return QString("--%1 needs a name of 1 to 100 characters").arg(option);
    return std::nullopt;
}

// An unset range is null. Otherwise it is a two-item array with null for an open end, so "4-"
// becomes [4, null].
QJsonValue range_json(const WholeRange& range) {
    if (!range.is_set())
        return QJsonValue();
    return QJsonArray{range.from ? QJsonValue(*range.from) : QJsonValue(),
                      range.to ? QJsonValue(*range.to) : QJsonValue()};
}

// A day of 0 (no limit) becomes null; any other day is written as text by backtest_day_text.
QJsonValue day_json(int day) {
    return day != 0 ? QJsonValue(QString::fromStdString(backtest_day_text(day))) : QJsonValue();
}

// Every key is present whether or not its filter is set; unset filters, including an empty course,
// come out as null.
QJsonObject filters_json(const BacktestFilters& f) {
    return QJsonObject{
        {"course", f.course.empty() ? QJsonValue() : QJsonValue(to_qt(f.course))},
        {"from", day_json(f.from_day)},
        {"to", day_json(f.to_day)},
        {"field_size", range_json(f.field_size)},
        {"rank", range_json(f.rank)},
        {"lead", range_json(f.lead)},
        {"sp_band", range_json(f.sp_band)},
        {"value_at_least", f.value_at_least ? QJsonValue(*f.value_at_least) : QJsonValue()},
        {"bets", f.bets ? QJsonValue(to_qt(std::string(bet_origin_name(*f.bets)))) : QJsonValue()},
    };
}

// One object per point of the bank's course; a negative minute count gives a null time.
QJsonArray bank_json(const std::vector<BankPoint>& bank) {
    QJsonArray points;
    for (const BankPoint& point : bank)
        points.append(QJsonObject{
            {"date", day_json(point.race.day)},
            {"time", point.race.minutes >= 0 ? QJsonValue(to_qt(clock_text(point.race.minutes)))
                                             : QJsonValue()},
            {"course", to_qt(point.race.course)},
            {"change", point.change},
            {"bank", point.bank},
        });
    return points;
}

QByteArray backtest_json(const BacktestResult& result, const BacktestFilters& filters,
                         const std::vector<SkippedFile>& skipped) {
    // The first three rows are taken as all days, the days before the hold-out, and the hold-out,
    // in that order.
    const std::vector<MoneyRow> rows = backtest_rows(result);
    QJsonArray warnings;
    for (const std::string& warning : backtest_warnings(result))
        warnings.append(to_qt(warning));
    const QJsonObject document{
        {"filters", filters_json(filters)},
        {"filters_combined", result.filters},
        {"commission", result.options.commission},
        {"races", result.races},
        {"dates", result.dates},
        {"hold_out_dates", result.hold_out_dates},
        {"hold_out_from", day_json(result.hold_out_from)},
        {"all", money_row_json(rows[0])},
        {"rest", money_row_json(rows[1])},
        {"hold_out", money_row_json(rows[2])},
        {"bank_sp", bank_json(result.bank_sp)},
        {"bank_exchange", bank_json(result.bank_exchange)},
        {"warnings", warnings},
        {"skipped", skipped_json(skipped)},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// The book is opened without the right to write, since listing changes nothing.
ExitStatus list_saved_filters(const CommandLine& line) {
    const OpenedBook opened = open_book_option(line, false);
    if (opened.status != ExitStatus::Done)
        return opened.status;
    std::vector<SavedFilters> saved;
    if (const std::optional<BookError> error = opened.book->read_saved_filters(saved)) {
        print_book_error(*error);
        return ExitStatus::FileError;
    }
    std::string out;
    for (const SavedFilters& entry : saved) {
        out += entry.name + "\n";
        for (const std::string& text : filters_text(entry.filters))
            out += "  " + text + "\n";
    }
    // With nothing saved, the message replaces the empty listing.
    if (saved.empty())
        out = "No filters are saved in the book.\n";
    write_out(stdout, to_qt(out).toUtf8());
    return ExitStatus::Done;
}

// The steps run in order so that usage problems stop the command before the book is opened, and
// the book is read before any season file.
ExitStatus run_backtest_command(const CommandLine& line) {
    if (!line.is_set("book"))
        return line.usage_error("--book BOOK is needed");
    // --list-filters is handled before files are required, so it works with only --book.
    if (line.is_set("list-filters"))
        return list_saved_filters(line);
    if (line.positional().isEmpty())
        return line.usage_error("a FILE or FOLDER is needed");
    const QString chosen = line.value("format");
    if (chosen != "text" && chosen != "json" && chosen != "csv")
        return line.usage_error("--format must be text, csv or json");
    // A commission given on the line overrides the book's setting. Without one,
    // contents.commission is used when settling.
    std::optional<double> commission;
    if (line.is_set("commission")) {
        commission = commission_fraction(line.value("commission"));
        if (!commission)
            return line.usage_error("--commission must be a percentage from 0 up to 100");
    }
    for (const char* option : {"filter", "save"})
        if (const std::optional<QString> problem = name_problem(line, option))
            return line.usage_error(*problem);
    // The options are read once over empty filters only to find usage problems before the book is
    // opened; these filters are not used afterwards.
    BacktestFilters checked;
    if (const std::optional<QString> problem = apply_filter_options(line, checked))
        return line.usage_error(*problem);

    // Saving needs a book that can be written: one that cannot stops the command first.
    const OpenedBook opened = open_book_option(line, line.is_set("save"));
    if (opened.status != ExitStatus::Done)
        return opened.status;
    // The book supplies the index and bets the season is built from, and the commission setting.
    BookContents contents;
    if (const std::optional<BookError> error = read_book_contents(*opened.book, contents)) {
        print_book_error(*error);
        return ExitStatus::FileError;
    }
    BacktestFilters filters;
    if (line.is_set("filter")) {
        const std::string name = line.value("filter").toLatin1().toStdString();
        std::vector<SavedFilters> saved;
        if (const std::optional<BookError> error = opened.book->read_saved_filters(saved)) {
            print_book_error(*error);
            return ExitStatus::FileError;
        }
        // The name must match a saved filter exactly.
        const auto found = std::find_if(saved.begin(), saved.end(), [&](const SavedFilters& entry) {
            return entry.name == name;
        });
        if (found == saved.end())
            return line.usage_error("no filters are saved in the book as \"" + to_qt(name) + "\"");
        filters = found->filters;
    }
    // The options are laid over the saved filters, so given options replace saved values and the
    // others keep theirs.
    apply_filter_options(line, filters);
    // The combined filters are saved before the season is read, so a later failure reading files
    // still leaves them in the book.
    if (line.is_set("save")) {
        const SavedFilters saved{line.value("save").toLatin1().toStdString(), filters};
        if (const std::optional<BookError> error = opened.book->save_filters(saved)) {
            print_book_error(*error);
            return ExitStatus::FileError;
        }
    }

    // The season starts from the book's prices and bets; read_named_season adds the positional
    // files and records the ones it skipped.
    SeasonChances season(contents.index, contents.bets);
    std::vector<SkippedFile> skipped;
    if (const ExitStatus read = read_named_season(line, "backtest", season, skipped);
        read != ExitStatus::Done)
        return read;

    const BacktestResult result =
        backtest_season(season, filters, MoneyOptions{commission.value_or(contents.commission)});
    // The format was checked earlier, so anything other than json or csv is text.
    if (chosen == "json")
        write_out(stdout, backtest_json(result, filters, skipped));
    else if (chosen == "csv")
        write_out(stdout, to_qt(backtest_csv(result)).toUtf8());
    else
        write_out(stdout, to_qt(backtest_text(result, filters)).toUtf8());
    return ExitStatus::Done;
}

} // namespace

// Ties the command's name, help text, options and possible exit statuses to run_backtest_command.
// The option defaults given here, such as format text, are what line.value returns when an option
// is not set.
Command backtest_command() {
    return {
        .name = "backtest",
        .synopsis = "backtest FILE|FOLDER... --book BOOK [filters] [--format text|csv|json]\n"
                    "                                  how a way of betting would have done, "
                    "with\n"
                    "                                  a hold-out of the latest days",
        .description =
            "Settles, over the databases named (and the .gxd files of the folders named) and "
            "the\nbook's prices, every bet the filters let through, at SP and at the exchange's "
            "price\nless its commission, in the money columns of the season's tables: every "
            "rated runner\nof the races with a winner entered at 1 point, or the suggested "
            "bets (--bets\nsuggested: 4 points on the top rated, or 2 on each of the top two), "
            "or your own\nbets in the book (--bets own). The same figures are given for the "
            "latest quarter\nof the days (the hold-out) beside the days before it: a filter "
            "tuned on the past\nshould hold on days it was not tuned on. Warns where more "
            "than 5 filters are\ncombined and where fewer than 5 winners were expected.\n\n"
            "Value (--value) is judged by each race's walk-forward chance: the ratings' fit "
            "on\nthe months before the race's own, never on the race itself. Ranges are N, "
            "N-M or N-\n(N and more). The filters given can be saved by name in the book "
            "(--save NAME) and\nused again (--filter NAME, the options given changing "
            "them).",
        .arguments = "FILE|FOLDER",
        .arguments_help = "Databases (.gxd) or folders of them.",
        .arguments_syntax = "FILE|FOLDER...",
        .options = {book_option("The book with the prices and your bets."),
                    {"format", "text (the default), csv or json.", "FORMAT", "text"},
                    {"course", "Races at this course (case ignored).", "NAME"},
                    {"from", "Races on or after this day.", "YYYY-MM-DD"},
                    {"to", "Races on or before this day.", "YYYY-MM-DD"},
                    {"runners", "Races of this many runners declared.", "N-M"},
                    {"rank", "Runners of these ranks (1 the top rated).", "N-M"},
                    {"lead", "Races whose top rated leads the second by these points.", "N-M"},
                    {"sp-band",
                     "Runners in these SP bands: 1 odds-on, 2 evens to 2/1, 3 9/4 to 4/1, 4 "
                     "9/2 to 8/1, 5 17/2 to 16/1, 6 longer.",
                     "N-M"},
                    {"value", "Runners whose value at SP is at least PCT percent.", "PCT"},
                    {"bets", "suggested or own: the suggested bets, or your own.", "WHICH"},
                    {"commission",
                     "The exchange's commission on winnings, in percent (the book's setting, 5 "
                     "unless set otherwise).",
                     "PCT"},
                    {"filter", "Starts from the filters saved in the book as NAME.", "NAME"},
                    {"save", "Saves the filters in the book as NAME.", "NAME"},
                    {"list-filters",
                     "Lists the filters saved in the book, and does nothing else."}},
        .statuses = {ExitStatus::Done, ExitStatus::FileError, ExitStatus::NothingDone,
                     ExitStatus::Usage},
        .run = run_backtest_command,
    };
}

} // namespace gallopex::cli
