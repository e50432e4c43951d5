// gallopex-cli model FOLDER|FILE... --book BOOK [--format text|json]: the ratings turned into
// chances of winning, fitted on the saved evenings and the book's starting prices, checked
// month by month on races the fit had not seen, and the fits kept in the book.
#include "book_arguments.h"
#include "cli_common.h"
#include "commands.h"
#include "season_output.h"

#include "analysis/chance_figures.h"
#include "analysis/chance_text.h"
#include "commands/book_reading.h"
#include "commands/chance_fits.h"
#include "commands/season_reading.h"
#include "import/season_chances.h"
#include "qt_text/latin1.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>

namespace gallopex::cli {

namespace {

// JSON has no infinity or NaN: a number that is none is null (the status says why).
QJsonValue number_json(double value) {
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue();
}

// A missing value and a non-finite one both come out as null, so the JSON alone cannot tell them
// apart.
QJsonValue optional_number_json(const std::optional<double>& value) {
    return value ? number_json(*value) : QJsonValue();
}

// The interval stays as the pair of winning fractions (low, high). The text table instead
// multiplies them by the band's runners. A band with no runners has no interval and gives null.
QJsonObject calibration_json(const CalibrationBand& band) {
    return QJsonObject{
        {"from", band.from},
        {"to", band.to},
        {"runners", band.runners},
        {"expected", band.expected},
        {"wins", band.wins},
        {"interval", band.runners > 0
                         ? QJsonValue(QJsonArray{band.interval.low, band.interval.high})
                         : QJsonValue()},
    };
}

// The checks' figures; the means are null where no race was predicted.
QJsonObject walk_forward_json(const WalkForward& check, bool with_calibration) {
    const PredictionFigures& f = check.figures;
    // With no race predicted, the means would describe nothing, so each of them becomes null while
    // the counts stay numbers.
    const bool any = f.races > 0;
    QJsonObject object{
        {"races", f.races},
        {"log_loss", any ? QJsonValue(f.log_loss) : QJsonValue()},
        {"uniform_log_loss", any ? QJsonValue(f.uniform_log_loss) : QJsonValue()},
        {"market_log_loss", optional_number_json(f.market_log_loss)},
        {"brier", any ? QJsonValue(f.brier) : QJsonValue()},
        {"priced_races", f.priced_races},
        {"log_loss_when_priced", optional_number_json(f.log_loss_when_priced)},
        {"not_predicted", check.not_predicted},
        {"undated", check.undated},
    };
    // Only the ratings' walk-forward asks for this: model_json passes false for the market's, so
    // that object has neither "calibration" nor "beats_market".
    if (with_calibration) {
        QJsonArray calibration;
        for (const CalibrationBand& band : f.calibration)
            calibration.append(calibration_json(band));
        object.insert("calibration", calibration);
        const std::optional<bool> beats = beats_market(f);
        // beats_market may hold no answer; that case is written as null rather than false.
        object.insert("beats_market", beats ? QJsonValue(*beats) : QJsonValue());
    }
    return object;
}

QByteArray model_json(const ChanceFigures& figures, const std::string& fitted_at,
                      const std::vector<SkippedFile>& skipped) {
    const RatingFit& fit = figures.ratings.fit;
    const MarketFit& market = figures.market;
    // Both betas must be finite before the pair is written. An unfitted or runaway market fit
    // gives null for "beta_market" and "market_log_loss", while "market_status" still names its
    // status.
    const bool market_fitted =
        market.races > 0 && std::isfinite(market.beta_rating) && std::isfinite(market.beta_market);
    // The market walk-forward object appears only when it predicted at least one race; otherwise
    // the key holds null.
    const bool priced = figures.market_walk_forward.figures.races > 0;
    const QJsonObject document{
        {"beta", fit.races > 0 ? number_json(fit.beta) : QJsonValue()},
        {"status", fit_status_name(fit.status)},
        {"races", fit.races},
        {"log_loss", fit.races > 0 ? number_json(fit.log_loss) : QJsonValue()},
        {"beta_market", market_fitted
                            ? QJsonValue(QJsonArray{market.beta_rating, market.beta_market})
                            : QJsonValue()},
        {"market_status", fit_status_name(market.status)},
        {"market_races", market.races},
        {"market_log_loss", market_fitted ? number_json(market.log_loss) : QJsonValue()},
        {"walk_forward", walk_forward_json(figures.ratings.walk_forward, true)},
        {"walk_forward_market",
         priced ? QJsonValue(walk_forward_json(figures.market_walk_forward, false)) : QJsonValue()},
        {"fitted_at", QString::fromStdString(fitted_at)},
        {"skipped", skipped_json(skipped)},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

std::string formatted(const char* format, double value) {
    char text[64];
    // snprintf cuts anything past 63 characters and always ends the text. With "%.4f", 0.69314
    // gives "0.6931".
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void add_line(std::string& out, const std::string& label, const std::string& value) {
    // Pads every label shorter than 26 characters so that its value starts in the same column.
    // "Races" (5 characters) gets 21 spaces after its colon, so the value starts 29 characters in.
    // A label of 26 or more gets a single space.
    out += "  " + label + ":" + std::string(label.size() < 26 ? 26 - label.size() : 1, ' ') +
           value + "\n";
}

std::string model_text(const ChanceFigures& figures, const std::string& book) {
    const RatingFit& fit = figures.ratings.fit;
    const MarketFit& market = figures.market;
    // The report runs in a fixed order: the ratings' fit, the fit with the market, the
    // walk-forward check, then the calibration table. Each figure that has no races behind it is
    // shown as "-".
    std::string out = "Gallopex chance model\n\nThe ratings alone, fitted on every race they can "
                      "be (p proportional to exp(beta x rating / 100))\n";
    add_line(out, "Races", std::to_string(fit.races));
    add_line(out, "Beta", fit.races > 0 ? four_places(fit.beta) : "-");
    // A Note line appears only when fit_status_words has words for the status.
    if (!fit_status_words(fit.status).empty())
        add_line(out, "Note", fit_status_words(fit.status));
    add_line(out, "Log loss (in sample)", fit.races > 0 ? formatted("%.4f", fit.log_loss) : "-");

    out += "\nWith the market (p proportional to exp(beta1 x rating / 100 + beta2 x ln q), q "
           "the SP's chance)\n";
    add_line(out, "Races with every SP", std::to_string(market.races));
    // Here only beta_rating is tested for finiteness, so a market fit counts as fitted if it has
    // races and a finite rating coefficient.
    const bool market_fitted = market.races > 0 && std::isfinite(market.beta_rating);
    add_line(out, "Beta1 (ratings)", market_fitted ? four_places(market.beta_rating) : "-");
    add_line(out, "Beta2 (market)", market_fitted ? four_places(market.beta_market) : "-");
    if (!fit_status_words(market.status).empty())
        add_line(out, "Note", fit_status_words(market.status));
    add_line(out, "Log loss (in sample)", market_fitted ? formatted("%.4f", market.log_loss) : "-");

    const WalkForward& check = figures.ratings.walk_forward;
    const PredictionFigures& f = check.figures;
    const bool any = f.races > 0;
    out += "\nWalk-forward: each month predicted by the ratings' fit on the months before it\n";
    add_line(out, "Races predicted", std::to_string(f.races));
    add_line(out, "Not predicted",
             std::to_string(check.not_predicted) +
                 " (fewer than 50 races behind them, or a fit that runs away)");
    // The undated count appears only when some race had no date.
    if (check.undated > 0)
        add_line(out, "Without a date", std::to_string(check.undated));
    add_line(out, "Log loss", any ? formatted("%.4f", f.log_loss) : "-");
    add_line(out, "Log loss of 1 / runners", any ? formatted("%.4f", f.uniform_log_loss) : "-");
    add_line(out, "Brier score", any ? formatted("%.4f", f.brier) : "-");
    // This branch takes log_loss_when_priced and beats_market(f) to hold values whenever
    // market_log_loss does, since both are dereferenced unchecked.
    if (f.market_log_loss) {
        add_line(out, "Market's log loss",
                 formatted("%.4f", *f.market_log_loss) + " on the " +
                     std::to_string(f.priced_races) + " races with every SP; the model's there " +
                     formatted("%.4f", *f.log_loss_when_priced));
        add_line(out, "Against the market",
                 *beats_market(f) ? "the model beats the market (a lower log loss)"
                                  : "the market beats the model (a lower log loss)");
    } else {
        add_line(out, "Market's log loss", "- (no predicted race has every SP)");
    }
    const PredictionFigures& m = figures.market_walk_forward.figures;
    // A line for the market walk-forward appears only when it predicted at least one priced race.
    if (m.races > 0)
        add_line(out, "With the market",
                 formatted("%.4f", m.log_loss) + " log loss on " + std::to_string(m.races) +
                     " priced races predicted the same way");

    out += "\nCalibration of the walk-forward chances\n";
    out += "  Chance        Runners  Expected   Won  Winners' 95% interval\n";
    for (const CalibrationBand& band : f.calibration) {
        const std::string range = calibration_band_text(band);
        char line[160];
        // The winners' interval is turned from fractions into counts of winners. In a band of 40
        // runners with an interval of 0.05 to 0.20, it reads "2.00 to 8.00". The joined string is
        // a temporary that lasts until snprintf returns, so its c_str() stays valid for the call.
        std::snprintf(line, sizeof line, "  %-12s %7d  %8.2f  %4d  %s\n", range.c_str(),
                      band.runners, band.expected, band.wins,
                      band.runners > 0
                          ? (formatted("%.2f", band.interval.low * band.runners) + " to " +
                             formatted("%.2f", band.interval.high * band.runners))
                                .c_str()
                          : "-");
        out += line;
    }
    out += "\nThe fits are kept in the book " + book + ".\n";
    return out;
}

ExitStatus run_model(const CommandLine& line) {
    // The arguments are checked first, in this order: at least one FILE or FOLDER, then --book,
    // then the format. The first failure is the usage error reported.
    if (line.positional().isEmpty())
        return line.usage_error("a FILE or FOLDER is needed");
    if (!line.is_set("book"))
        return line.usage_error("--book BOOK is needed");
    const QString chosen = line.value("format");
    if (chosen != "text" && chosen != "json")
        return line.usage_error("--format must be text or json");

    // The fits are kept: a book that cannot be written stops the command first.
    const OpenedBook opened = open_book_option(line, true);
    if (opened.status != ExitStatus::Done)
        return opened.status;
    BookContents contents;
    // The book's contents are read once here; their index is the one SeasonChances is built on
    // next.
    if (const std::optional<BookError> error = read_book_contents(*opened.book, contents)) {
        print_book_error(*error);
        return ExitStatus::FileError;
    }

    SeasonChances season(contents.index);
    std::vector<SkippedFile> skipped;
    // Reading may stop the command with its own status. Files that are passed over are gathered in
    // skipped, and the JSON output lists them.
    if (const ExitStatus read = read_named_season(line, "model", season, skipped);
        read != ExitStatus::Done)
        return read;

    const std::vector<ChanceRace> races = season.chance_races();
    const ChanceFigures figures = chance_figures(races);
    // One timestamp is taken and used both for the fits kept in the book and for the JSON
    // "fitted_at", so the two agree.
    const std::string fitted_at =
        QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    // The fits are kept before anything is printed. If keeping them fails, stdout gets no report
    // and the status is FileError.
    if (const std::optional<BookError> error =
            keep_chance_fits(*opened.book, figures, races, season, fitted_at)) {
        print_book_error(*error);
        return ExitStatus::FileError;
    }

    // The text report is built from single-byte strings and turned into UTF-8 through to_qt on the
    // way out; the JSON document is written as Qt produced it.
    if (chosen == "json")
        write_out(stdout, model_json(figures, fitted_at, skipped));
    else
        write_out(stdout, to_qt(model_text(figures, opened.book->path())).toUtf8());
    return ExitStatus::Done;
}

} // namespace

// Describes the command to the command table: its name, help text, options, the statuses it may
// end with, and run_model as the function that does the work.
Command model_command() {
    return {
        .name = "model",
        .synopsis = "model FILE|FOLDER... --book BOOK [--format text|json]\n"
                    "                                  the ratings as chances of winning, "
                    "checked\n"
                    "                                  month by month, kept in the book",
        .description =
            "Turns the ratings into chances of winning: within a race each rated runner's "
            "chance\nis exp(beta x rating / 100) over the sum of the same for the race's rated "
            "runners,\nbeta fitted by maximum likelihood on every race of the databases named "
            "(and the .gxd\nfiles of the folders named) with its winner among the rated "
            "runners; non-runners and\nunrated runners take no part. With the book's starting "
            "prices the model is fitted with\nthe market too: exp(beta1 x rating / 100 + beta2 "
            "x ln q), q the SP's chance (1 / SP\nover the race), on the races where every "
            "rated runner has an SP.\n\n"
            "Then checks the chances honestly, walk-forward: each month's races are predicted "
            "by\nthe fit on the earlier months alone, once 50 races are behind them, and "
            "scored by log\nloss (-ln p of the winner), the Brier score and a calibration "
            "table, beside the plain\nchance 1 / runners and the market's own (q of the "
            "winner). The model beats the market\nonly where its log loss is lower. Both fits "
            "are kept in the book, with the races\nthey stood on and when they were made.",
        .arguments = "FILE|FOLDER",
        .arguments_help = "Databases (.gxd) or folders of them.",
        .arguments_syntax = "FILE|FOLDER...",
        .options = {book_option("The book with the starting prices, where the fits are kept "
                                "(made when there is none)."),
                    {"format", "text (the default) or json.", "FORMAT", "text"}},
        .statuses = {ExitStatus::Done, ExitStatus::FileError, ExitStatus::NothingDone,
                     ExitStatus::Usage},
        .run = run_model,
    };
}

} // namespace gallopex::cli
