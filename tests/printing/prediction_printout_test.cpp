/*
 * Checks the prediction results printout and the print_results command against a recording page. A
 * fixture builds a model with a meeting at position 1 and a race at position 2 and names its
 * runners; rate() stores both the ratings and the ranking that the page prints. The fields stand
 * for the editor's text boxes, so the tests cover typed text that is invalid as well as valid.
 * Helpers cut the page script into the runner block and the ranking, so the parameterised cases
 * compare just those lines. The closing tests drive print_results through a fake platform's
 * printer dialog and a page that fails at a chosen operation.
 */
#include "printing/prediction_printout.h"

#include "analysis/prediction.h"
#include "fake_platform.h"
#include "kept_page.h"
#include "model/text.h"
#include "page_script.h"
#include "recording_page_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

using Script = std::vector<std::string>;

// Index 0 is left empty so that names[k] belongs to slot k, since slots are numbered from 1.
const std::vector<std::string> names = {
    "",           "Arkle",         "Best Mate",   "Cue Card", "Dawn Run", "Eider",
    "Frodon",     "Golden Miller", "Hurricane",   "Imperial", "Jodami",   "Kauto Star",
    "L'Escargot", "Mill House",    "Night Nurse", "One Man",  "Pendil",   "Quevega",
    "Red Rum",    "Sea Pigeon",    "Tied Cottage"};

// A meeting at position 1 and the race open in the editor at position 2, with its 20 slots
// named and `ratings` given to slots 1, 2, ... The ranking is the race editor's.
class PredictionPrintout : public ::testing::Test {
protected:
    std::unique_ptr<Model> model = std::make_unique<Model>();
    // In order: meeting, race time, the typed runner count, the accepted runner count, stones,
    // pounds and kilograms, all as text.
    PredictionFields fields{"Ascot", "2:30", "7", "7", "10", "0", ""};
    // print() appends to this page, so a test that prints twice must reset it first, as the count
    // test does.
    RecordingPageOutput page;

    void SetUp() override {
        reset_model(*model);
        at(*model, 1).entry.kind = EntryKind::Meeting;
        Position& race = at(*model, 2);
        race.entry.kind = EntryKind::Race;
        make_fresh_race(race);
        for (int k = 1; k <= MAX_RUNNERS; ++k)
            race.runners[k].name = names[static_cast<size_t>(k)];
        model->state.next_free = 3;
    }

    // Sets only the first ratings.size() slots, so the others keep what the fresh race gave them.
    void rate(const std::vector<int16_t>& ratings) {
        for (size_t i = 0; i < ratings.size(); ++i)
            at(*model, 2).runners[i + 1].rating = ratings[i];
        // The ranking is stored in model->prediction at this point, so any later change of ratings
        // needs rate() again before print() ranks it.
        model->prediction = ranking_of(*model, 2);
    }

    // The typed text is what the page is asked to print; the accepted value is what it falls back
    // to when the typed one is not a count the race can have.
    void set_runners(const std::string& typed, const std::string& accepted) {
        fields.tot_runners = typed;
        fields.def_tot_runners = accepted;
    }

    Script print() {
        print_prediction_page(page, *model, 2, fields);
        return page_script(page);
    }

    // The lines between the ranking heading (and the empty line under it) and the closing
    // empty line, rule and end.
    Script ranking_lines() {
        const Script script = print();
        Script ranking;
        size_t i = 0;
        // The two bold headings share one line, so their texts run together here.
        while (i < script.size() && script[i] != "Ratings Analysis:Suggested Bet:")
            ++i;
        EXPECT_LT(i + 1, script.size());
        EXPECT_EQ(script[i + 1], "");
        // Stops at the first empty line after the heading's own empty line, so a ranking with no
        // entries comes back empty.
        for (i += 2; i < script.size() && script[i] != ""; ++i)
            ranking.push_back(script[i]);
        // The ranking must end the page: only the closing empty line, rule, empty line and end may
        // follow it.
        EXPECT_EQ(Script(script.begin() + static_cast<long>(i), script.end()),
                  (Script{"", "<rule>", "", "<end>"}));
        return ranking;
    }

    // The runner block: the lines after the third rule's line up to the next rule.
    Script runner_block() {
        const Script script = print();
        int rules = 0;
        Script block;
        for (size_t i = 0; i < script.size(); ++i) {
            if (script[i] == "<rule>") {
                if (++rules == 3)
                    break;
                // The second rule ends the race details; skipping its line makes the block start
                // at the first runner line.
                if (rules == 2)
                    ++i; // the empty line the rule sits on
                continue;
            }
            // Everything between the second and the third rule is kept, including the empty line
            // before the third, which the block cases expect last.
            if (rules == 2)
                block.push_back(script[i]);
        }
        return block;
    }
};

} // namespace

TEST_F(PredictionPrintout, WholePageInOrder) {
    set_runners("3", "3");
    // Slot 2 is rated 0 and so leaves the ranking; 245 − 130 = 115 is a lead of more than 100, so
    // only the leader gets the 4 point bet.
    rate({245, 0, 130});
    EXPECT_EQ(print(), (Script{
                           "Gallopex",
                           "Prediction Results",
                           "",
                           "<rule>",
                           "",
                           "Meeting:\tAscot",
                           "Race Time:\t2:30",
                           "Runners:\t3",
                           "Top Weight:\t10st 0lb",
                           "",
                           "<rule>",
                           "",
                           "Horse 1 (Arkle):\t 245 Horse 2 (Best Mate):\t 0 ",
                           "Horse 3 (Cue Card):\t 130 ",
                           "",
                           "<rule>",
                           "",
                           "Ratings Analysis:Suggested Bet:",
                           "",
                           "1\tHorse 1 (Arkle): 245<- 4 Point Win",
                           "2\tHorse 3 (Cue Card): 130",
                           "",
                           "<rule>",
                           "",
                           "<end>",
                       }));
    EXPECT_TRUE(page.ended);
}

TEST_F(PredictionPrintout, FontsAndColumns) {
    set_runners("4", "4");
    rate({300, 250, 100, 90});
    print();
    const double width = page.width;
    // Each text with the x it starts at, its size and boldness.
    struct Placed {
        std::string text;
        double x;
        double size;
        bool bold;
    };
    // Ascot starts 9 × 140 twips after 150, the width of the 9 characters of "Meeting:\t" at 14
    // points. Ratings sit at width / 2.46, the second runner and the bet at half the width, and
    // the second rating at width / 1.11. With four runners every rank is one digit, so the horse
    // text starts one 140-twip character after the rank.
    const std::vector<Placed> expected = {
        {"Gallopex", width / 2 - 8 * 240 / 2, 24, true},
        {"Prediction Results", width / 2 - 18 * 140 / 2, 14, false},
        {"Meeting:\t", 150, 14, true},
        {"Ascot", 150 + 9 * 140, 14, false},
        {"Horse 1 (Arkle):\t", 150, 14, true},
        {" 300 ", width / 2.46, 14, false},
        {"Horse 2 (Best Mate):\t", width / 2, 14, true},
        {" 250 ", width / 1.11, 14, false},
        {"Ratings Analysis:", 150, 14, true},
        {"Suggested Bet:", width / 2, 14, true},
        {"1", 150, 14, true},
        {"\tHorse 1 (Arkle):", 150 + 140, 14, false},
        {" 300", width / 2.46, 14, false},
        {"<- 2 Point Win", width / 2, 14, false},
        {" 90", width / 2.46, 14, false},
    };
    // Only the first text with each string is checked, so " 300 " is the runner block's rating and
    // " 300" the ranking's; the trailing space tells them apart.
    for (const Placed& want : expected) {
        bool found = false;
        for (const auto& op : page.operations) {
            if (op.kind != RecordingPageOutput::Kind::Text || op.text != want.text)
                continue;
            found = true;
            // A double comparison, since columns at width / 2.46 are not whole twips.
            EXPECT_DOUBLE_EQ(op.x, want.x) << want.text;
            EXPECT_EQ(op.font_name, "Arial") << want.text;
            EXPECT_EQ(op.font_size, want.size) << want.text;
            EXPECT_EQ(op.bold, want.bold) << want.text;
            break;
        }
        EXPECT_TRUE(found) << want.text;
    }
    // Rules run from 100 twips to 100 twips short of the right edge.
    int rules = 0;
    for (const auto& op : page.operations) {
        if (op.kind == RecordingPageOutput::Kind::Line) {
            ++rules;
            EXPECT_EQ(op.x, 100);
            EXPECT_EQ(op.x2, width - 100);
            EXPECT_EQ(op.y, op.y2);
        }
    }
    // Four rules: under the title, the race details, the runner block and the ranking.
    EXPECT_EQ(rules, 4);
}

TEST_F(PredictionPrintout, EveryRanksHorseStartsAtOneColumn) {
    // The tab after a rank leads to the next tab stop from where it starts. Started after
    // the rank's own digits, the tab of "10" would pass the stop that those of "1" to "9"
    // reach: every rank's tab starts where the widest rank (bold "12", 280 twips) ends.
    set_runners("12", "12");
    // With 12 runners the ranks reach two digits, so every horse text starts 2 × 140 twips past
    // the 150 margin instead of one.
    rate({101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112});
    const Script ranking = ranking_lines();
    ASSERT_EQ(ranking.size(), 12u);
    EXPECT_EQ(ranking[0], "1\tHorse 12 (L'Escargot): 112<- 2 Point Win");
    EXPECT_EQ(ranking[9], "10\tHorse 3 (Cue Card): 103");
    std::vector<double> starts;
    for (const auto& op : page.operations) {
        if (op.kind == RecordingPageOutput::Kind::Text && op.text.rfind("\tHorse", 0) == 0) {
            EXPECT_FALSE(op.bold) << op.text;
            starts.push_back(op.x);
        }
    }
    EXPECT_EQ(starts, std::vector<double>(12, 150 + 2 * 140));
}

TEST_F(PredictionPrintout, LongNamesShrinkTheirSectionToFitBesideTheRatings) {
    // Twenty characters, the most a name can have.
    at(*model, 2).runners[3].name = "Harbour Lights Again";
    at(*model, 2).runners[10].name = "Westminster Princess";
    set_runners("12", "12");
    // Ratings 303 and 210 put both long names first and second in the ranking, so each section
    // holds a twenty-character name.
    rate({101, 102, 303, 104, 105, 106, 107, 108, 109, 210, 111, 112});
    print();

    std::set<double> runner_sizes;
    std::set<double> ranking_sizes;
    // Each name text is checked against the text after it on the same line, so the last text of a
    // line is never taken as a name.
    for (const auto& line : page.lines()) {
        const auto& texts = line.texts;
        for (size_t i = 0; i + 1 < texts.size(); ++i) {
            const std::string& text = texts[i].text;
            const bool runner = text.rfind("Horse", 0) == 0;
            const bool ranked = text.rfind("\tHorse", 0) == 0;
            if (!runner && !ranked)
                continue;
            (runner ? runner_sizes : ranking_sizes).insert(texts[i].font_size);
            // The trailing tab of a runner leads to the rating and does not count.
            const size_t drawn = runner ? text.size() - 1 : text.size();
            // The end is estimated as characters × points × 10 twips; the name must end at least
            // 100 twips before the rating begins, and the rating must share its size.
            const double end = texts[i].x + drawn * texts[i].font_size * 10;
            EXPECT_LE(end + 100, texts[i + 1].x) << text;
            EXPECT_EQ(texts[i + 1].font_size, texts[i].font_size) << text;
        }
    }
    // One size for each section, smaller than the page's; the rest stays at 14 points.
    ASSERT_EQ(runner_sizes.size(), 1u);
    ASSERT_EQ(ranking_sizes.size(), 1u);
    // The runner section shrinks but not below 8 points, while the ranking's size is only bounded
    // above.
    EXPECT_LT(*runner_sizes.begin(), 14);
    EXPECT_GE(*runner_sizes.begin(), 8);
    EXPECT_LT(*ranking_sizes.begin(), 14);
    for (const char* plain : {"Prediction Results", "Ascot", "Ratings Analysis:"})
        for (const auto& op : page.operations)
            if (op.text == plain) {
                EXPECT_EQ(op.font_size, 14) << plain;
            }
}

struct BlockCase {
    const char* name;
    const char* runners;
    std::vector<std::string> lines; // the printed runner lines, then one empty line
    friend std::ostream& operator<<(std::ostream& out, const BlockCase& c) { return out << c.name; }
};

class RunnerBlock : public PredictionPrintout, public ::testing::WithParamInterface<BlockCase> {};

// Runners go two to a line in slot order, so an odd count leaves the last one alone on its line.
TEST_P(RunnerBlock, TwoRunnersALineAndOneEmptyLineAfter) {
    const BlockCase& c = GetParam();
    set_runners(c.runners, c.runners);
    rate({101, 102, 103, 104, 105, 106, 107, 108});
    Script expected(c.lines.begin(), c.lines.end());
    // The block always ends with exactly one empty line, however many runners it holds.
    expected.push_back("");
    EXPECT_EQ(runner_block(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, RunnerBlock,
    ::testing::Values(BlockCase{"two", "2", {"Horse 1 (Arkle):\t 101 Horse 2 (Best Mate):\t 102 "}},
                      BlockCase{"seven",
                                "7",
                                {"Horse 1 (Arkle):\t 101 Horse 2 (Best Mate):\t 102 ",
                                 "Horse 3 (Cue Card):\t 103 Horse 4 (Dawn Run):\t 104 ",
                                 "Horse 5 (Eider):\t 105 Horse 6 (Frodon):\t 106 ",
                                 "Horse 7 (Golden Miller):\t 107 "}},
                      BlockCase{"eight",
                                "8",
                                {"Horse 1 (Arkle):\t 101 Horse 2 (Best Mate):\t 102 ",
                                 "Horse 3 (Cue Card):\t 103 Horse 4 (Dawn Run):\t 104 ",
                                 "Horse 5 (Eider):\t 105 Horse 6 (Frodon):\t 106 ",
                                 "Horse 7 (Golden Miller):\t 107 Horse 8 (Hurricane):\t 108 "}},
                      // Unrated runners print 0; unnamed ones their stored "<No Name>".
                      BlockCase{"nine",
                                "9",
                                {"Horse 1 (Arkle):\t 101 Horse 2 (Best Mate):\t 102 ",
                                 "Horse 3 (Cue Card):\t 103 Horse 4 (Dawn Run):\t 104 ",
                                 "Horse 5 (Eider):\t 105 Horse 6 (Frodon):\t 106 ",
                                 "Horse 7 (Golden Miller):\t 107 Horse 8 (Hurricane):\t 108 ",
                                 "Horse 9 (Imperial):\t 0 "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PredictionPrintout, UnnamedRunnerPrintsItsStoredName) {
    set_runners("2", "2");
    // Slot 2 becomes a fresh runner whose stored name is "<No Name>"; rate() is not called, so
    // both slots print a rating of 0.
    make_fresh_runner(at(*model, 2).runners[2], 2);
    EXPECT_EQ(runner_block(), (Script{"Horse 1 (Arkle):\t 0 Horse 2 (<No Name>):\t 0 ", ""}));
}

struct RankingCase {
    const char* name;
    const char* runners;
    std::vector<int16_t> ratings;
    std::vector<std::string> lines;
    friend std::ostream& operator<<(std::ostream& out, const RankingCase& c) {
        return out << c.name;
    }
};

class Ranking : public PredictionPrintout, public ::testing::WithParamInterface<RankingCase> {};

TEST_P(Ranking, MarksTheSuggestedBet) {
    const RankingCase& c = GetParam();
    set_runners(c.runners, c.runners);
    rate(c.ratings);
    EXPECT_EQ(ranking_lines(), Script(c.lines.begin(), c.lines.end()));
}

// A lead of more than 100 over the second puts 4 points on the leader alone (150 and 101 both do);
// a lead of 100 or less, or a single rated runner, puts 2 points on each of the top two. Runners
// rated 0 are not listed.
INSTANTIATE_TEST_SUITE_P(
    Bets, Ranking,
    ::testing::Values(
        RankingCase{"margin_150_four_points_on_rank_1_only",
                    "3",
                    {300, 150, 20},
                    {"1\tHorse 1 (Arkle): 300<- 4 Point Win", "2\tHorse 2 (Best Mate): 150",
                     "3\tHorse 3 (Cue Card): 20"}},
        RankingCase{"margin_100_two_points_on_each",
                    "3",
                    {200, 300, 20},
                    {"1\tHorse 2 (Best Mate): 300<- 2 Point Win",
                     "2\tHorse 1 (Arkle): 200<- 2 Point Win", "3\tHorse 3 (Cue Card): 20"}},
        RankingCase{"margin_101_four_points",
                    "2",
                    {245, 144},
                    {"1\tHorse 1 (Arkle): 245<- 4 Point Win", "2\tHorse 2 (Best Mate): 144"}},
        RankingCase{"one_rated_runner_at_80",
                    "6",
                    {0, 0, 0, 80},
                    {"1\tHorse 4 (Dawn Run): 80<- 2 Point Win"}},
        RankingCase{"no_rated_runner", "6", {}, {}},
        // Equal ratings keep the race editor's order.
        RankingCase{"equal_ratings",
                    "3",
                    {50, 50, 60},
                    {"1\tHorse 3 (Cue Card): 60<- 2 Point Win",
                     "2\tHorse 2 (Best Mate): 50<- 2 Point Win", "3\tHorse 1 (Arkle): 50"}},
        // A negative rating (only from a file) sorts below the empty items and is left out
        // unless the race has 20 runners.
        RankingCase{
            "negative_rating_left_out",
            "3",
            {70, -40, 50},
            {"1\tHorse 1 (Arkle): 70<- 2 Point Win", "2\tHorse 3 (Cue Card): 50<- 2 Point Win"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PredictionPrintout, NegativeRatingShownWithTwentyRunners) {
    set_runners("20", "20");
    // Slots 4 to 20 stay at 0, so the race fills all 20 ranks: the zeros are not printed but take
    // ranks 3 to 19, leaving -40 at rank 20.
    rate({70, -40, 50});
    const Script ranking = ranking_lines();
    ASSERT_EQ(ranking.size(), 3u);
    // A negative rating prints as "-40" with no space, where the others have a space in the sign's
    // place.
    EXPECT_EQ(ranking[2], "20\tHorse 2 (Best Mate):-40");
}

struct WeightCase {
    const char* name;
    int16_t metricset;
    int16_t poundsonly;
    PredictionFields fields;
    const char* line;
    friend std::ostream& operator<<(std::ostream& out, const WeightCase& c) {
        return out << c.name;
    }
};

class TopWeight : public PredictionPrintout, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(TopWeight, ShownInTheUnitOfTheSettings) {
    const WeightCase& c = GetParam();
    model->settings.metricset = c.metricset;
    model->settings.poundsonly = c.poundsonly;
    fields = c.fields;
    const Script script = print();
    // script[8] is the Top Weight line, after title, subtitle, empty line, rule, empty line,
    // meeting, race time and runners.
    EXPECT_EQ(script[8], c.line);
}

// metricset picks the kilograms field and poundsonly the pounds field alone; with both 0 the
// stones and pounds fields are joined.
INSTANTIATE_TEST_SUITE_P(
    Units, TopWeight,
    ::testing::Values(
        WeightCase{"stones_and_pounds",
                   0,
                   0,
                   {"Ascot", "2:30", "7", "7", "10", "5", ""},
                   "Top Weight:\t10st 5lb"},
        WeightCase{
            "pounds_only", 0, 1, {"Ascot", "2:30", "7", "7", "", "140", ""}, "Top Weight:\t140lb"},
        WeightCase{
            "kilograms", 1, 0, {"Ascot", "2:30", "7", "7", "", "", "63.6"}, "Top Weight:\t63.6kg"},
        // The fields as they stand, edits not yet stored included.
        WeightCase{"edited_text",
                   0,
                   0,
                   {"Ascot", "2:30", "7", "7", "9", "x", ""},
                   "Top Weight:\t9st xlb"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
    const char* typed;
    const char* accepted;
    const char* shown;
    size_t listed; // runners in the block and ranks in the ranking
};

TEST_F(PredictionPrintout, RunnersTextTheRaceCannotHaveFallsBackToTheAcceptedNumber) {
    // The typed count is printed when it is from 2 to 20; otherwise, or when it is not a number or
    // is empty, the accepted count is printed unchecked, while the listed slots stay within 0 to
    // 20.
    const std::vector<CountCase> cases = {
        {"12", "8", "12", 12}, // a count the race can have is printed as typed
        {"2", "8", "2", 2},
        {"20", "8", "20", 20},
        {"25", "8", "8", 8},
        {"1", "8", "8", 8},
        {"0", "12", "12", 12},
        {"ab", "12", "12", 12},
        {"", "5", "5", 5},
        // A stored count from a file that no race can have: never past slot 20.
        {"99", "99", "99", 20},
        {"-3", "-3", "-3", 0},
    };
    // Every slot gets a positive rating, so the ranking holds exactly as many lines as runners
    // listed.
    rate({20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    for (const CountCase& c : cases) {
        SCOPED_TRACE(std::string("typed ") + c.typed + ", accepted " + c.accepted);
        set_runners(c.typed, c.accepted);
        // Each print starts from a fresh page, since print() appends and the helpers read the
        // whole script.
        page = RecordingPageOutput{};
        const Script script = print();
        EXPECT_EQ(script[7], std::string("Runners:\t") + c.shown);
        page = RecordingPageOutput{};
        const Script block = runner_block();
        // Two runners a line plus the closing empty line: 12 listed give 6 + 1 = 7 lines, and 0
        // gives just the empty line.
        EXPECT_EQ(block.size(), (c.listed + 1) / 2 + 1);
        if (c.listed > 0) {
            // The last runner line must name the last slot listed, for twelve "Horse 12 (".
            EXPECT_NE(block[block.size() - 2].find("Horse" + signed_num_text(c.listed) + " ("),
                      std::string::npos);
        }
        page = RecordingPageOutput{};
        EXPECT_EQ(ranking_lines().size(), c.listed);
    }
}

// --- The command -------------------------------------------------------------------------

class PrintResults : public PredictionPrintout {
protected:
    FakePlatform platform;
    RecordingPageOutput printed;

    void SetUp() override {
        // The base SetUp runs first so the race exists before rate() ranks it.
        PredictionPrintout::SetUp();
        platform.make_page = [this] { return std::make_unique<KeptPage>(printed); };
        rate({245, 130});
        set_runners("2", "2");
    }
    // Printing follows an accepted dialog at once; unlike the graph command, there is no timer to
    // fire.
    void run() { print_results(platform, *model, 2, fields); }
};

TEST_F(PrintResults, PrintsThePageOnTheChosenPrinter) {
    platform.printer_outcomes = {DialogOutcome::Accepted};
    run();
    EXPECT_EQ(platform.printer_dialogs, 1);
    EXPECT_TRUE(platform.messages.empty());
    // print() draws the same page straight into the fixture's own recorder for comparison.
    EXPECT_EQ(page_script(printed), print());
    EXPECT_TRUE(printed.ended);
}

TEST_F(PrintResults, CancelPrintsAndShowsNothing) {
    platform.printer_outcomes = {DialogOutcome::Cancelled};
    run();
    EXPECT_EQ(platform.printer_dialogs, 1);
    EXPECT_TRUE(printed.operations.empty());
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PrintResults, FailingDialogShowsThePrintError) {
    platform.printer_outcomes = {DialogOutcome::Failed};
    run();
    EXPECT_EQ(platform.messages,
              std::vector<Message>{expected_printer_error("The printer is not responding.")});
    EXPECT_TRUE(printed.operations.empty());
}

TEST_F(PrintResults, PrinterFailureStopsThePageAndShowsThePrintError) {
    RecordingPageOutput whole;
    print_prediction_page(whole, *model, 2, fields);
    const int operations = static_cast<int>(whole.operations.size());
    // At the first text, in the middle, and when the page is sent.
    for (int fail_at : {0, operations / 2, operations - 1}) {
        SCOPED_TRACE(fail_at);
        platform.messages.clear();
        printed = RecordingPageOutput{};
        printed.fail_at = fail_at;
        platform.printer_outcomes = {DialogOutcome::Accepted};
        run();
        EXPECT_EQ(platform.messages,
                  std::vector<Message>{expected_printer_error("The printer is out of paper.")});
        // fail_at is also the number of operations kept before the failing one.
        EXPECT_EQ(printed.operations.size(), static_cast<size_t>(fail_at));
        EXPECT_FALSE(printed.ended);
    }
}
