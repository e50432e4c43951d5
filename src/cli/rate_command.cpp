// gallopex-cli rate --age A --form F1,F2,... --top-weight LB --weight LB --betting B
//                   --runners N --number H
// Rates one runner exactly as the horse wizard does: the form step completes the typed
// form and counts it, Finish stores and rates the runner. Prints
// {"entries": n, "form": [six texts after the completion], "rating": r}.
// Arguments the wizard would refuse get one line on stderr naming the argument.
#include "cli_common.h"
#include "commands.h"

#include "analysis/rating.h"
#include "model/text.h"
#include "qt_text/latin1.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>

namespace gallopex::cli {

namespace {

// The first argument refused: the option with its dashes, as the user would type it, and the
// message; report joins them as "--age: message" for the usage error.
struct ArgumentError {
    QString argument; // "--age"
    QString problem;
};

ExitStatus report(const CommandLine& line, const ArgumentError& error) {
    return line.usage_error(error.argument + ": " + error.problem);
}

// One to four ASCII digits and nothing else, so a sign, a blank, an empty text or "12345" fail,
// and toInt never sees more than 9999; "07" passes and reads as 7.
bool is_whole_number(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    return digits.match(text).hasMatch();
}

// Up to six digits with an optional point and any decimals, or a point with at least one digit:
// "140", "140.", "140.5" and ".5" pass, while "", ".", "-1" and "1e3" fail.
bool is_decimal_number(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^([0-9]{1,6}(\\.[0-9]*)?|\\.[0-9]+)$"));
    return decimal.match(text).hasMatch();
}

// What the wizard would be holding at Finish, or the first argument it would refuse.
struct RateArguments {
    // The seven option values exactly as typed, not yet parsed.
    QString age, form, top_weight, weight, betting, runners, number;
};

// Tests runners, number, form, age, top weight, weight and betting in that order and returns at
// the first refusal, so only one problem is reported. finish is written only after every test
// passes, so on an error it is left as the caller made it. Runners comes first because both the
// horse number and the betting position are bounded by it: --runners 8 --number 9 stops at the
// number's upper bound.
std::optional<ArgumentError> check(const RateArguments& a, HorseFinish& finish) {
    if (!is_whole_number(a.runners) || a.runners.toInt() < 2 || a.runners.toInt() > MAX_RUNNERS)
        return ArgumentError{"--runners", "the number of runners declared must be 2 to 20"};
    const int runners = a.runners.toInt();

    if (!is_whole_number(a.number))
        return ArgumentError{"--number", "the horse number must be a whole number"};
    if (a.number.toInt() < 1)
        return ArgumentError{"--number", "The Horse Number must be more than 0."};
    if (a.number.toInt() > runners)
        return ArgumentError{
            "--number", "The Horse Number must be no more than the Number of Runners Declared."};

    // Empty parts are kept, so "1,,2" gives three results with an empty middle one, and an empty
    // --form gives one empty result rather than none.
    const QStringList typed = a.form.split(',', Qt::KeepEmptyParts);
    if (typed.size() > FORM_FIGURES)
        return ArgumentError{"--form", "You can enter up to 6 results only."};
    for (const QString& result : typed) {
        if (result.size() > 2)
            return ArgumentError{"--form", QStringLiteral("the result \"%1\" is longer than 2 "
                                                          "characters")
                                               .arg(result)};
        // Each result must come back unchanged after from_qt and to_qt, so a character the
        // single-byte form cannot hold is refused rather than stored altered.
        if (to_qt(from_qt(result)) != result)
            return ArgumentError{"--form", QStringLiteral("the result \"%1\" has a character "
                                                          "outside Latin-1")
                                               .arg(result)};
    }
    // split never returns an empty list, so first() always has an element; only an empty first
    // result is refused: ",1" fails, while "1," passes with an empty second result.
    if (typed.first().isEmpty())
        return ArgumentError{"--form", "You must enter at least 1 Form Result."};

    // At most two digits and at least 2, so ages 2 to 99 pass.
    if (!is_whole_number(a.age) || a.age.size() > 2)
        return ArgumentError{"--age", "the age must be a whole number of at most 2 digits"};
    if (a.age.toInt() < 2)
        return ArgumentError{"--age", "The minimum Horse Age is 2 years old."};

    if (!is_decimal_number(a.top_weight) || a.top_weight.toDouble() <= 0)
        return ArgumentError{"--top-weight", "the top weight must be a number of pounds above 0"};
    // The race editor hands the top weight to the wizard as text.
    const std::string top_weight = num_text(a.top_weight.toDouble());

    // The pattern has no sign, so weight <= 0 below catches only zeros such as "0" or "0.0", which
    // get the wizard's own message.
    if (!is_decimal_number(a.weight))
        return ArgumentError{"--weight", "the weight carried must be a number of pounds"};
    const double weight = a.weight.toDouble();
    if (weight <= 0)
        return ArgumentError{"--weight",
                             "Please make sure that the Weight Carried value is more than 0."};
    // The weight is compared with the top weight as read back from its text form, not with the
    // typed double.
    if (weight > value_of(top_weight))
        return ArgumentError{
            "--weight",
            "Please make sure that the Weight Carried value is no more than the Top Weight."};

    // Two digits at most, then 1 up to the number of runners; "0" or "9" with 8 runners is
    // refused.
    if (!is_whole_number(a.betting) || a.betting.size() > 2)
        return ArgumentError{"--betting",
                             "the position in betting must be a whole number of at most 2 digits"};
    if (a.betting.toInt() < 1)
        return ArgumentError{"--betting", "The Position in Betting must be more than 0."};
    if (a.betting.toInt() > runners)
        return ArgumentError{"--betting", "The Position in Betting must be no more than the "
                                          "Number of Runners Declared."};

    // form is indexed from 1: typed result k goes to form[k]. complete_form then works on the
    // whole array, and its result is kept as entries.
    for (int k = 1; k <= typed.size(); ++k)
        finish.form[k] = from_qt(typed[k - 1]);
    finish.entries = complete_form(finish.form);
    finish.age = from_qt(a.age);
    finish.top_weight = top_weight;
    // The weight is kept as the parsed double; the other figures are kept as text.
    finish.weight = weight;
    finish.betting = from_qt(a.betting);
    finish.runners = from_qt(a.runners);
    finish.horse_number = from_qt(a.number);
    return std::nullopt;
}

// The arguments the wizard needs, each once.
const char* const NEEDED[] = {"age",     "form",    "top-weight", "weight",
                              "betting", "runners", "number"};

// Refuses any positional word, then the first option of NEEDED that is not given, before check
// reads any value.
ExitStatus run_rate(const CommandLine& line) {
    if (!line.positional().isEmpty())
        return report(line, {line.positional().first(), "is not an argument of rate"});
    for (const char* option : NEEDED) {
        if (!line.is_set(option))
            return report(line, {QStringLiteral("--") + option, "this argument is missing"});
    }

    const RateArguments given{line.value("age"),    line.value("form"),    line.value("top-weight"),
                              line.value("weight"), line.value("betting"), line.value("runners"),
                              line.value("number")};
    HorseFinish finish;
    if (const auto error = check(given, finish))
        return report(line, *error);
    Runner runner;
    // The Runner is built only to be rated; only the rating, and finish's form and entries, reach
    // the output.
    const int16_t rating = finish_runner(runner, finish);

    QJsonArray completed;
    // Slots 1 to FORM_FIGURES, the same 1-based range that check fills, read after complete_form
    // has run.
    for (int k = 1; k <= FORM_FIGURES; ++k)
        completed.append(to_qt(finish.form[k]));
    // QJsonObject keeps its keys sorted, so the line prints entries, form, rating in that order
    // whatever the order written here.
    const QJsonObject result{{"form", completed}, {"entries", finish.entries}, {"rating", rating}};
    const QByteArray json = QJsonDocument(result).toJson(QJsonDocument::Compact) + "\n";
    write_out(stdout, json);
    return ExitStatus::Done;
}

} // namespace

// run_rate insists on every option; the table here gives no defaults.
Command rate_command() {
    return {
        .name = "rate",
        .synopsis = "rate --age A --form F1,F2,... --top-weight LB --weight LB --betting B "
                    "--runners N --number H\n"
                    "                                  rate one runner as the horse wizard does",
        .description = "Rates one runner as the horse wizard does and prints the completed "
                       "form, the number\nof results typed and the rating as JSON. Weights are "
                       "in pounds.",
        .options = {{"age", "Age in years (2 or more).", "A"},
                    {"form", "Up to 6 form results as typed, e.g. 1,2,0,F.", "F"},
                    {"top-weight", "The race's top weight.", "LB"},
                    {"weight", "The weight carried.", "LB"},
                    {"betting", "Position in the betting.", "B"},
                    {"runners", "Number of runners declared (2 to 20).", "N"},
                    {"number", "Horse number.", "H"}},
        .statuses = {ExitStatus::Done, ExitStatus::FileError, ExitStatus::Usage},
        .usage_errors = UsageErrors::OneLine,
        .run = run_rate,
    };
}

} // namespace gallopex::cli
