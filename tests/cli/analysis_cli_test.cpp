// gallopex-cli rate, report, export --format csv (one database or several) and the analysis in
// export --format json.
#include "cli_run.h"
#include "files.h"

#include "analysis/accuracy.h"
#include "analysis/prediction.h"
#include "analysis/rating.h"
#include "model/entry_list.h"
#include "model/text.h"
#include "storage/database_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// Fills one runner slot of a race with fixed test values: slot 2 gets weight 138 and betting
// position 2. The form array starts at index 0; the CSV expectations below show only the figures
// from index 1 on (1,2,0,3,1,1), with the -1 appearing as 0.
void add_runner(Position& race, int16_t slot, const std::string& name, int16_t rating) {
    Runner& runner = race.runners[slot];
    runner.name = name;
    runner.form = {0, 1, 2, -1, 3, 1, 1};
    runner.weight = 140 - slot;
    runner.betting_pos = slot;
    runner.age = 5;
    runner.rating = rating;
}

// Ascot with two races and York with none:
//   2:30, 8 runners: horse 2 rated 300 leads horse 1 (200) by 100; horse 2 won, 1 second.
//   3:05, 5 runners: horse 1 alone rated, 90; horse 3 won.
std::unique_ptr<Model> meeting_model() {
    // Lays out positions 1 to 4 in order: the Ascot meeting, its 2:30 and 3:05 races, then York.
    // Each race belongs to the meeting entered above it.
    auto model = std::make_unique<Model>();
    reset_model(*model);
    Position& ascot = at(*model, 1);
    ascot.entry = Entry{EntryKind::Meeting, "Ascot", "5 Jan, 2003", 0};
    ascot.details.meetname = "Ascot";
    const std::vector<std::pair<std::string, int16_t>> races = {{"2:30", 8}, {"3:05", 5}};
    for (size_t i = 0; i < races.size(); ++i) {
        Position& race = at(*model, static_cast<int>(2 + i));
        const auto& [time, runners] = races[i];
        // The race caption comes from race_caption using the model's settings, so the expected
        // exports never depend on its exact text. The CSV takes the race time and counts from
        // details instead.
        race.entry = Entry{EntryKind::Race, race_caption(model->settings, time, runners, 150),
                           "5 Jan, 2003", 0};
        race.details = RaceDetails{"Ascot", time, runners, 150};
        make_fresh_race(race);
    }
    Position& first = at(*model, 2);
    add_runner(first, 1, "Red Rum", 200);
    // The name is stored as a single non-ASCII byte. Every output below expects it back as the
    // UTF-8 é, so this runner tests the text conversion as well as the ranking.
    add_runner(first, 2, "Caf\xE9 Noir", 300);
    // A comma and double quotes in one name force CSV quoting with doubled quotes.
    add_runner(first, 3, "Arkle, the \"Great\"", 150);
    // place is indexed by finishing position: index 1 holds the winner's horse number (2) and
    // index 2 the second's (1). That is why the CSV place column shows 1 for horse 2 and 2 for
    // horse 1.
    first.actuals.place = {0, 2, 1, 0, 0};
    Position& second = at(*model, 3);
    add_runner(second, 1, "Kauto Star", 90);
    // A rating of 0 counts as unrated. Its CSV row has an empty rank and 0 bet points, and it is
    // left out of the bet.
    add_runner(second, 4, "Unrated", 0);
    // Horse 3 won the 3:05, but nobody is entered in slot 3. The report therefore names it "<No
    // Name>", and the accuracy column for this race has no win caption.
    second.actuals.place = {0, 3, 0, 0, 0};
    Position& york = at(*model, 4);
    york.entry = Entry{EntryKind::Meeting, "York", "6 Jan, 2003", 0};
    york.details.meetname = "York";
    // Marks position 5 as the next unused slot, after the four entries filled above.
    model->state.next_free = 5;
    return model;
}

// Another evening, 12 Jan 2003: a race entered before any meeting, then York with two.
//   Kempton 5:30, 6 runners, top weight 140: horse 1 alone rated, 120, a lead over 100:
//         a four-point bet on it; no result.
//   York 1:15, 9 runners, 147: horse 2 entered, not rated.
//   York 1:50, 12 runners, 152.5: horse 1 alone rated, 80 (a two-point bet); it won.
std::unique_ptr<Model> second_evening() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    // Sets up a race at the given position with caption, details and a fresh race state, and
    // returns it so a runner can be added to it at once.
    const auto add_race = [&](int position, const std::string& course, const std::string& time,
                              int16_t runners, double top_weight) -> Position& {
        Position& race = at(*model, position);
        race.entry =
            Entry{EntryKind::Race, race_caption(model->settings, time, runners, top_weight),
                  "12 Jan, 2003", 0};
        race.details = RaceDetails{course, time, runners, top_weight};
        make_fresh_race(race);
        return race;
    };
    // Entered before any meeting, this race has no created date in the season CSV. It still gets
    // its course name in the meeting column and race number 1.
    add_runner(add_race(1, "Kempton", "5:30", 6, 140), 1, "Kempton Park", 120);
    Position& york = at(*model, 2);
    york.entry = Entry{EntryKind::Meeting, "York", "12 Jan, 2003", 0};
    york.details.meetname = "York";
    add_runner(add_race(3, "York", "1:15", 9, 147), 2, "Sea Bird", 0);
    // A fractional top weight of 152.5 is exported as written, while whole weights such as 150
    // appear without a decimal point.
    Position& last = add_race(4, "York", "1:50", 12, 152.5);
    add_runner(last, 1, "Ebor", 80);
    last.actuals.place = {0, 1, 0, 0, 0};
    model->state.next_free = 5;
    return model;
}

// Writes the Ascot/York model to races.gxd in a fresh temporary directory and expects no write
// error. Each test that builds one gets its own copy of the file.
struct Database {
    TempDir dir;
    // This initialiser relies on dir being declared first, so the directory already exists when
    // path is built from it.
    std::string path = dir / "races.gxd";
    Database() { EXPECT_EQ(write_database_file(path, *meeting_model()), std::nullopt); }
};

} // namespace

// --- rate --------------------------------------------------------------------------------

struct RateCase {
    // arguments are the command-line words for "rate". typed holds the same form figures as the
    // wizard's boxes receive them, one string per box in order.
    QStringList arguments; // after "rate"
    std::vector<std::string> typed;
    std::string age, top_weight;
    // weight is the only numeric field because HorseFinish takes the carried weight as a number,
    // while the other fields are passed as typed text.
    double weight;
    std::string betting, runners, number;
};

// The command and the horse wizard's own steps (complete the form, finish) agree.
TEST(CliRate, PrintsWhatTheWizardStoresAndRates) {
    // The cases cover one figure, letters such as F, a two-character figure "01", empty and
    // lower-case figures, decimal weights, and a horse number equal to the field size (20 of 20).
    const std::vector<RateCase> cases = {
        {{"--age", "5", "--form", "1", "--top-weight", "150", "--weight", "140", "--betting", "1",
          "--runners", "10", "--number", "2"},
         {"1"},
         "5",
         "150",
         140,
         "1",
         "10",
         "2"},
        {{"--age", "10", "--form", "3,0,F,5,2", "--top-weight", "140", "--weight", "140",
          "--betting", "7", "--runners", "16", "--number", "13"},
         {"3", "0", "F", "5", "2"},
         "10",
         "140",
         140,
         "7",
         "16",
         "13"},
        {{"--age", "5", "--form", "1,1,1,1,1,01", "--top-weight", "150", "--weight", "140",
          "--betting", "3", "--runners", "8", "--number", "3"},
         {"1", "1", "1", "1", "1", "01"},
         "5",
         "150",
         140,
         "3",
         "8",
         "3"},
        {{"--age", "7", "--form", "d,,f", "--top-weight", "63.6", "--weight", "50.6", "--betting",
          "2", "--runners", "8", "--number", "1"},
         {"d", "", "f"},
         "7",
         "63.6",
         50.6,
         "2",
         "8",
         "1"},
        {{"--form=-1,4,2,7", "--age", "9", "--top-weight", "139.92", "--weight", "127.4",
          "--betting", "6", "--runners", "20", "--number", "20"},
         {"-1", "4", "2", "7"},
         "9",
         "139.92",
         127.4,
         "6",
         "20",
         "20"},
    };
    // Builds the wizard's result by hand from each case, then checks that the CLI reports the same
    // form, entry count and rating for the equivalent arguments.
    for (const RateCase& c : cases) {
        HorseFinish finish;
        // The form boxes are numbered from 1, so typed[0] goes into form[1].
        for (size_t k = 0; k < c.typed.size(); ++k)
            finish.form[k + 1] = c.typed[k];
        // complete_form returns the number of entered figures, which the CLI must report as
        // "entries".
        finish.entries = complete_form(finish.form);
        finish.age = c.age;
        finish.top_weight = c.top_weight;
        finish.weight = c.weight;
        finish.betting = c.betting;
        finish.runners = c.runners;
        finish.horse_number = c.number;
        Runner runner;
        const int16_t rating = finish_runner(runner, finish);

        const CliRun run = cli(QStringList{"rate"} + c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        ASSERT_EQ(run.status, 0) << label << "\n" << run.err;
        EXPECT_EQ(run.err, "");
        const QJsonObject result = json_of(run.out);
        QJsonArray form;
        // The CLI's form array must hold every one of the FORM_FIGURES boxes in order, including
        // empty ones, not just the typed figures.
        for (int k = 1; k <= FORM_FIGURES; ++k)
            form.append(QString::fromStdString(finish.form[k]));
        EXPECT_EQ(result["form"].toArray(), form) << label;
        EXPECT_EQ(result["entries"].toInt(), finish.entries) << label;
        EXPECT_EQ(result["rating"].toInt(), rating) << label;
    }
    // The figures of the worked examples.
    EXPECT_EQ(json_of(cli(QStringList{"rate"} + cases[0].arguments).out)["rating"].toInt(), 262);
    EXPECT_EQ(json_of(cli(QStringList{"rate"} + cases[1].arguments).out)["rating"].toInt(), 175);
    EXPECT_EQ(json_of(cli(QStringList{"rate"} + cases[2].arguments).out)["rating"].toInt(), 381);
}

TEST(CliRate, ArgumentsTheWizardRefusesAreNamed) {
    // A complete, valid argument set. Each failure case below changes or drops exactly one option,
    // so the reported error names that option.
    const QStringList good = {"--age",     "5",        "--form",   "1",         "--top-weight",
                              "150",       "--weight", "140",      "--betting", "1",
                              "--runners", "10",       "--number", "2"};
    // Replaces the value that follows option. It is only called with options present in good.
    auto with = [&](const QString& option, const QString& value) {
        QStringList arguments = good;
        arguments[arguments.indexOf(option) + 1] = value;
        return arguments;
    };
    // Drops an option together with its value, the two list items starting at its index.
    auto without = [&](const QString& option) {
        QStringList arguments = good;
        const qsizetype at_option = arguments.indexOf(option);
        arguments.remove(at_option, 2);
        return arguments;
    };
    struct Case {
        QStringList arguments;
        std::string line;
    };
    // The messages mix the wizard's own sentences with CLI-only ones, such as the digit-count and
    // 2-to-20 runner limits. "--form ,1" fails because the first figure is empty, whereas an empty
    // middle figure ("d,,f") is accepted above. A weight of 0 and a weight of -3 get different
    // messages.
    const std::vector<Case> cases = {
        {with("--age", "1"), "--age: The minimum Horse Age is 2 years old."},
        {with("--age", "7a"), "--age: the age must be a whole number of at most 2 digits"},
        {with("--age", "100"), "--age: the age must be a whole number of at most 2 digits"},
        {with("--form", ""), "--form: You must enter at least 1 Form Result."},
        {with("--form", ",1"), "--form: You must enter at least 1 Form Result."},
        {with("--form", "1,2,3,4,5,6,7"), "--form: You can enter up to 6 results only."},
        {with("--form", "1,123"), "--form: the result \"123\" is longer than 2 characters"},
        {with("--top-weight", "0"),
         "--top-weight: the top weight must be a number of pounds above 0"},
        {with("--top-weight", "ten"),
         "--top-weight: the top weight must be a number of pounds above 0"},
        {with("--weight", "0"),
         "--weight: Please make sure that the Weight Carried value is more than 0."},
        {with("--weight", "150.01"),
         "--weight: Please make sure that the Weight Carried value is no more than the Top "
         "Weight."},
        {with("--weight", "-3"), "--weight: the weight carried must be a number of pounds"},
        {with("--betting", "0"), "--betting: The Position in Betting must be more than 0."},
        {with("--betting", "11"),
         "--betting: The Position in Betting must be no more than the Number of Runners "
         "Declared."},
        {with("--runners", "21"), "--runners: the number of runners declared must be 2 to 20"},
        {with("--runners", "1"), "--runners: the number of runners declared must be 2 to 20"},
        {with("--number", "0"), "--number: The Horse Number must be more than 0."},
        {with("--number", "11"),
         "--number: The Horse Number must be no more than the Number of Runners Declared."},
        {without("--weight"), "--weight: this argument is missing"},
        {good + QStringList{"--colour", "red"}, "--colour: Unknown option 'colour'."},
    };
    // Every refusal must exit with status 64, print nothing to stdout, and print exactly one line
    // on stderr prefixed "gallopex-cli rate: ".
    for (const Case& c : cases) {
        const CliRun run = cli(QStringList{"rate"} + c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, 64) << label;
        EXPECT_EQ(run.out, "") << label;
        EXPECT_EQ(run.err, "gallopex-cli rate: " + c.line + "\n") << label;
    }
}

// --- export --format json -----------------------------------------------------------------

TEST(CliExportAnalysis, JsonHoldsRankingSuggestedBetAndAccuracy) {
    Database db;
    const CliRun run = cli({"export", QString::fromStdString(db.path), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonArray entries = json_of(run.out)["entries"].toArray();
    // The four entries appear in position order: Ascot, its 2:30 and 3:05 races, and York.
    ASSERT_EQ(entries.size(), 4);

    const QJsonObject race = entries[1].toObject();
    const QJsonArray ranking = race["ranking"].toArray();
    // The ranking always lists all 20 runner slots. Empty or unrated slots follow the rated ones,
    // as horse number 0 with rating 0.
    ASSERT_EQ(ranking.size(), 20);
    EXPECT_EQ(ranking[0].toObject(), (QJsonObject{{"horseno", 2}, {"rating", 300}}));
    EXPECT_EQ(ranking[1].toObject(), (QJsonObject{{"horseno", 1}, {"rating", 200}}));
    EXPECT_EQ(ranking[2].toObject(), (QJsonObject{{"horseno", 3}, {"rating", 150}}));
    EXPECT_EQ(ranking[3].toObject(), (QJsonObject{{"horseno", 0}, {"rating", 0}}));
    // Horse 2 leads horse 1 by 100 points, and the bet names both: horse 2 first and horse 1
    // second.
    EXPECT_EQ(race["suggested_bet"].toObject(),
              (QJsonObject{{"kind", "two_point"}, {"first", 2}, {"second", 1}}));
    EXPECT_FALSE(race.contains("accuracy"));

    // In the 3:05 only horse 1 is rated, so the bet's second horse is 0.
    const QJsonObject lone = entries[2].toObject();
    EXPECT_EQ(lone["suggested_bet"].toObject(),
              (QJsonObject{{"kind", "two_point"}, {"first", 1}, {"second", 0}}));

    const QJsonObject ascot = entries[0].toObject();
    EXPECT_FALSE(ascot.contains("ranking"));
    // Accuracy belongs only to meeting entries: one column per race time, with 10 columns whatever
    // the number of races.
    const QJsonArray columns = ascot["accuracy"].toArray();
    ASSERT_EQ(columns.size(), 10);
    EXPECT_EQ(columns[0].toObject(),
              (QJsonObject{
                  {"racetime", "2:30"},
                  {"win", QJsonObject{{"colour", QJsonArray{255, 192, 128}},
                                      {"caption", "TR"},
                                      {"tooltip", QString::fromUtf8("Horse 2 - Caf\u00e9 Noir")}}},
                  {"lose", QJsonObject{{"colour", QJsonArray{255, 255, 128}},
                                       {"caption", "2R"},
                                       {"tooltip", "Horse 1 - Red Rum"}}}}));
    // In the 3:05 the top-rated horse 1 lost and the winner was unrated, so the losing cell says
    // TR and the winning cell is empty.
    EXPECT_EQ(columns[1].toObject()["lose"].toObject()["caption"].toString(), "TR");
    EXPECT_EQ(columns[1].toObject()["win"].toObject()["caption"].toString(), "");
    // Columns beyond the meeting's races are grey "N/A" placeholders with "-" captions and no
    // tooltip.
    EXPECT_EQ(columns[2].toObject(),
              (QJsonObject{{"racetime", "N/A"},
                           {"win", QJsonObject{{"colour", QJsonArray{224, 224, 224}},
                                               {"caption", "-"},
                                               {"tooltip", ""}}},
                           {"lose", QJsonObject{{"colour", QJsonArray{224, 224, 224}},
                                                {"caption", "-"},
                                                {"tooltip", ""}}}}));
    // York has no races: nothing to mark.
    EXPECT_EQ(entries[3].toObject()["accuracy"].toArray()[0].toObject()["racetime"].toString(),
              "N/A");
}

// --- export --format csv ------------------------------------------------------------------

TEST(CliExportCsv, OneQuotedRowPerEnteredRunner) {
    // A single file without --season-columns gives the short header: no file, date, race number,
    // field size or top weight.
    Database db;
    const CliRun run = cli({"export", QString::fromStdString(db.path), "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Rows use CRLF endings, and only fields with a comma or quote are quoted. Rank is empty for
    // an unrated runner. Place is empty unless the horse finished first or second. The meeting
    // with no races (York) yields no rows.
    EXPECT_EQ(run.out,
              "meeting,race_time,horse_number,name,form_1,form_2,form_3,form_4,form_5,form_6,"
              "age,weight_lb,betting_pos,rating,rank,bet_points,place\r\n"
              "Ascot,2:30,1,Red Rum,1,2,0,3,1,1,5,139,1,200,2,2,2\r\n"
              "Ascot,2:30,2,Caf\u00e9 Noir,1,2,0,3,1,1,5,138,2,300,1,2,1\r\n"
              "Ascot,2:30,3,\"Arkle, the \"\"Great\"\"\",1,2,0,3,1,1,5,137,3,150,3,0,\r\n"
              "Ascot,3:05,1,Kauto Star,1,2,0,3,1,1,5,139,1,90,1,2,\r\n"
              "Ascot,3:05,4,Unrated,1,2,0,3,1,1,5,136,4,0,,0,\r\n");
}

// Names that a spreadsheet would take for formulas stay text: a leading apostrophe.
TEST(CliExportCsv, FormulaLikeTextsStayText) {
    auto model = meeting_model();
    // Changing the meeting's caption changes the CSV meeting column, so that column follows the
    // meeting entry's caption.
    at(*model, 1).entry.caption = "=cmd|' /C calc'!A0";
    Position& race = at(*model, 2);
    race.runners[1].name = "+44 lengths";
    race.runners[2].name = "-5";
    race.runners[3].name = "@SUM(A1:A9)";
    // An "=" that is not the first character leaves the text unchanged, as the last check shows.
    add_runner(race, 4, "Red=Rum", 100);
    TempDir dir;
    ASSERT_EQ(write_database_file(dir / "db.gxd", *model), std::nullopt);
    const CliRun run = cli({"export", QString::fromStdString(dir / "db.gxd"), "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Each text starting with =, +, - or @ is prefixed with an apostrophe. The caption has no
    // comma or quote, so the field is not quoted.
    EXPECT_NE(run.out.find("\r\n'=cmd|' /C calc'!A0,2:30,1,'+44 lengths,1,2,0,3,1,1,5,139,"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(",2:30,2,'-5,"), std::string::npos);
    EXPECT_NE(run.out.find(",2:30,3,'@SUM(A1:A9),"), std::string::npos);
    EXPECT_NE(run.out.find(",2:30,4,Red=Rum,"), std::string::npos);
}

// Several files make one table whose rows say which file, day and race they come from: a
// file that does not load is named and left out, the rest still come, and the run ends
// with its status.
TEST(CliExportCsv, SeveralFilesTellTheirRacesApart) {
    TempDir dir;
    // The second file name contains a comma, so its file column must be quoted. The middle path is
    // never written.
    const std::string first = dir / "5 Jan.gxd", second = dir / "12 Jan, York.gxd",
                      missing = dir / "missing.gxd";
    ASSERT_EQ(write_database_file(first, *meeting_model()), std::nullopt);
    ASSERT_EQ(write_database_file(second, *second_evening()), std::nullopt);
    // The missing file sits between two good ones, which shows that a failure does not stop the
    // files after it.
    const CliRun run = cli({"export", "--format", "csv", QString::fromStdString(first),
                            QString::fromStdString(missing), QString::fromStdString(second)});
    // Status 2 reports the skipped file even though rows were written for the other two.
    EXPECT_EQ(run.status, 2);
    // The file error text is printed as for opening the database, then a line naming the skipped
    // path.
    EXPECT_EQ(run.err, "Gallopex incurred a File Error (53)\nwhile opening the file \"" + missing +
                           "\".\n\nFile not found\ngallopex-cli export: skipped " + missing + "\n");
    // race_number counts races within their meeting: Ascot 1 and 2, Kempton 1, then York starts
    // again at 1.
    const std::string quoted_second = "\"" + second + "\"";
    EXPECT_EQ(run.out,
              "file,meeting,meeting_created,race_time,race_number,runners_declared,"
              "top_weight_lb,horse_number,name,form_1,form_2,form_3,form_4,form_5,form_6,age,"
              "weight_lb,betting_pos,rating,rank,bet_points,place\r\n" +
                  first +
                  ",Ascot,\"5 Jan, 2003\",2:30,1,8,150,1,Red Rum,1,2,0,3,1,1,5,139,1,"
                  "200,2,2,2\r\n" +
                  first +
                  ",Ascot,\"5 Jan, 2003\",2:30,1,8,150,2,Caf\u00e9 Noir,1,2,0,3,1,1,5,"
                  "138,2,300,1,2,1\r\n" +
                  first +
                  ",Ascot,\"5 Jan, 2003\",2:30,1,8,150,3,\"Arkle, the \"\"Great\"\"\","
                  "1,2,0,3,1,1,5,137,3,150,3,0,\r\n" +
                  first +
                  ",Ascot,\"5 Jan, 2003\",3:05,2,5,150,1,Kauto Star,1,2,0,3,1,1,5,139,1,"
                  "90,1,2,\r\n" +
                  first +
                  ",Ascot,\"5 Jan, 2003\",3:05,2,5,150,4,Unrated,1,2,0,3,1,1,5,136,4,0,,"
                  "0,\r\n" +
                  quoted_second +
                  ",Kempton,,5:30,1,6,140,1,Kempton Park,1,2,0,3,1,1,5,139,1,"
                  "120,1,4,\r\n" +
                  quoted_second +
                  ",York,\"12 Jan, 2003\",1:15,1,9,147,2,Sea Bird,1,2,0,3,1,1,5,"
                  "138,2,0,,0,\r\n" +
                  quoted_second +
                  ",York,\"12 Jan, 2003\",1:50,2,12,152.5,1,Ebor,1,2,0,3,1,1,5,"
                  "139,1,80,1,2,1\r\n");
}

// One file keeps the columns it always had (OneQuotedRowPerEnteredRunner) unless the
// season's are asked for, so that a script gets the same table for one day as for many.
TEST(CliExportCsv, TheSeasonsColumnsForOneFileWhenAsked) {
    Database db;
    const CliRun run =
        cli({"export", QString::fromStdString(db.path), "--format", "csv", "--season-columns"});
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with start 0 matches only at the beginning, so this checks that the output starts with
    // the season header.
    EXPECT_EQ(run.out.rfind("file,meeting,meeting_created,race_time,race_number,", 0), 0u);
    // The file column holds the path as it was given on the command line.
    EXPECT_NE(run.out.find("\r\n" + db.path + ",Ascot,\"5 Jan, 2003\",3:05,2,5,150,4,Unrated,"),
              std::string::npos)
        << run.out;
}

// Only the CSV takes several files or the season's columns; it writes no file.
TEST(CliUsage, ExportCsvOptionsStayWithCsv) {
    Database db;
    const QString path = QString::fromStdString(db.path);
    // Each list is refused: -o with CSV, two files with JSON or gxd, --season-columns with JSON,
    // and a CSV with no file at all.
    for (const QStringList& arguments :
         {QStringList{"export", path, "--format", "csv", "-o", "x.csv"},
          QStringList{"export", path, path, "--format", "json"},
          QStringList{"export", path, path, "--format", "gxd", "-o", "x.gxd"},
          QStringList{"export", path, "--format", "json", "--season-columns"},
          QStringList{"export", "--format", "csv"}}) {
        const CliRun run = cli(arguments);
        // Every refusal is a usage error (64) with a message and no output.
        EXPECT_EQ(run.status, 64) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(run.out, "");
    }
    // The gxd case named x.gxd as output; refusing it must happen before anything is written to
    // the working directory.
    EXPECT_FALSE(std::filesystem::exists("x.gxd"));
}

// --- report -------------------------------------------------------------------------------

TEST(CliReport, ShowsRacesRankingResultsAndTotals) {
    Database db;
    const CliRun run = cli({"report", QString::fromStdString(db.path)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string& report = run.out;
    // Each piece must occur somewhere in the report; their relative order is not checked. The top
    // weight of 150 lb shows as 10st 10lb (10×14+10), and a weight of 138 lb as 9st 12lb
    // (9×14+12).
    for (const std::string& expected : {
             std::string("Gallopex report: ") + db.path + "\nWeights in stones and pounds.\n",
             std::string("\nAscot (created 5 Jan, 2003)\n===========================\n"),
             std::string("\nRace 2:30 (Runners: 8 - Top Weight: 10st 10lb)\n"),
             std::string("   2  Caf\u00e9 Noir             1 2 0 3 1 1     5  9st 12lb"),
             std::string("     1  Horse 2 (Caf\u00e9 Noir)"),
             std::string("300  <- 2 Point Win\n"),
             std::string("     3  Horse 3 (Arkle, the \"Great\")"),
             std::string("  Suggested Bet: 2 point win on horse 2 and a 2 point win on horse 1\n"),
             std::string("  Result: 1st Horse 2 (Caf\u00e9 Noir), 2nd Horse 1 (Red Rum), 3rd -\n"),
             std::string("  Top rated horse 2 won; second top rated horse 1 lost. The suggested "
                         "bet put 2 points on the winner and 2 points on losers.\n"),
             std::string("  Result: 1st Horse 3 (<No Name>), 2nd -\n"),
             std::string("  Top rated horse 1 lost. The suggested bet put 0 points on the winner "
                         "and 2 points on losers.\n"),
             std::string("\n  Meeting totals\n"
                         "    Races with a winner entered and a rated runner: 2\n"
                         "    Top rated won: 1 of 2 (50%)\n"
                         "    Second top rated won: 0 of 2 (0%)\n"
                         "    Suggested bets: 2 points on winners, 4 points on losers\n"),
             std::string("\nYork (created 6 Jan, 2003)\n==========================\n\n"
                         "  Meeting totals\n"
                         "    Races with a winner entered and a rated runner: 0\n"),
             std::string("\nWhole database\n"
                         "  Races with a winner entered and a rated runner: 2\n"
                         "  Top rated won: 1 of 2 (50%)\n"),
         })
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\nin\n" << report;
}

// The report command must give the same exit codes as opening the database does.
TEST(CliReport, RefusesWhatOpenDatabaseRefuses) {
    TempDir dir;
    write_bytes(dir / "notes.txt", "Shopping list\r\n");
    // A file that exists but is not a database gives status 1.
    EXPECT_EQ(cli({"report", QString::fromStdString(dir / "notes.txt")}).status, 1);
    const CliRun missing = cli({"report", QString::fromStdString(dir / "missing.gxd")});
    // A missing file gives status 2, an empty stdout, and the file error text on stderr.
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("File not found"), std::string::npos);
    // With no path at all, the run is a usage error.
    EXPECT_EQ(cli({"report"}).status, 64);
}
