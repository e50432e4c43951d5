// gallopex-cli import: race cards and results from CSV files into a database file.
#include "cli_run.h"
#include "files.h"
#include "sample_models.h"

#include "storage/database_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// The import tests' card files sit two folders above GALLOPEX_TEST_DATA, under import/data; tests
// append a file name such as "/evening.csv" to this path.
const std::string IMPORT_DATA = GALLOPEX_TEST_DATA "/../../import/data";

// Builds the exact bytes the evening card's database should hold. It reads the template file and
// puts the given date text in place of every "@DATE@" marker, so a test can compare the import's
// output with it byte for byte.
std::string evening_database(const std::string& date) {
    std::string bytes = read_bytes(GALLOPEX_TEST_DATA "/../../e2e/evening.gxd.in");
    // Each pass replaces the first marker left, 6 characters being the length of "@DATE@". The
    // loop stops once find returns npos, so no marker remains.
    for (std::size_t at; (at = bytes.find("@DATE@")) != std::string::npos;)
        bytes.replace(at, 6, date);
    return bytes;
}

// The header shared by the hand-built cards. The rows after it give meeting, time, number, horse,
// form, age, weight and betting, in that order; for example "Ascot,2.30,1,A,1,5,9-0,1" is horse A,
// aged 5, carrying 9-0.
const std::string HEADER = "Meeting,Time,No,Horse,Form,Age,Weight,Betting\n";

// The example database with every free position taken by a copy of its meeting.
void write_full_database(const std::string& path) {
    // Starts from a copy of the example fixture at path and reads it back into an image, so its
    // list can be filled before it is written again.
    write_bytes(path, fixture("example.gxd"));
    DatabaseImage image;
    // An ASSERT in a void helper returns only from the helper, so a failed read stops the filling
    // here and is reported as this helper's failure.
    ASSERT_EQ(read_database_file(path, image).outcome, ReadOutcome::Loaded);
    // Every position from 3 up to MAX_ENTRIES gets a copy of entry 1, which leaves no free entry.
    // The tests then expect a card to find "room for only 0 more".
    for (int p = 3; p <= MAX_ENTRIES; ++p)
        image.list[p] = image.list[1];
    // Only the list goes into a fresh Model before it is written. write_database_file returns an
    // empty optional on success, which is what ASSERT_FALSE checks.
    Model model;
    model.list = image.list;
    ASSERT_FALSE(write_database_file(path, model));
}

} // namespace

// The evening card goes into a new file with no other options. The run must print nothing and exit
// 0, and the file must match the template dated 16 Dec, 2026.
TEST(CliImport, TheEveningCardGivesTheDatabaseTheWizardsGive) {
    TempDir dir;
    const CliRun run =
        cli({"import", q(IMPORT_DATA + "/evening.csv"), "-o", q(dir / "evening.gxd")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    // The expected bytes are the template with its date filled in; when the two match,
    // first_difference gives the text "equal".
    EXPECT_EQ(first_difference(evening_database("16 Dec, 2026"), read_bytes(dir / "evening.gxd")),
              "equal");
}

// The card has no date column, so the date comes from --date, given as 2027-01-05 and stored as "5
// Jan, 2027".
TEST(CliImport, ACardWithoutDatesTakesTheDateGiven) {
    TempDir dir;
    write_bytes(dir / "card.csv", HEADER + "Ascot,2.30,1,A,1,5,9-0,1\nAscot,2.30,2,B,1,5,9-0,2\n");
    const CliRun run =
        cli({"import", q(dir / "card.csv"), "--date", "2027-01-05", "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The stored date sits between carriage returns. Searching with both "\r" around it matches
    // the whole field, not part of a longer one.
    EXPECT_NE(read_bytes(dir / "out.gxd").find("\r5 Jan, 2027\r"), std::string::npos);
}

TEST(CliImport, RowsLeftOutAreListedAndExitThree) {
    TempDir dir;
    write_bytes(dir / "card.csv", HEADER + "Ascot,2.30,1,A,1,5,9-0,1\nAscot,2.30,2,B,1,1,9-0,2\n"
                                           "Ascot,2.30,3,C,,5,9-0,3\n");
    const CliRun run = cli({"import", q(dir / "card.csv"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, (dir / "card.csv") + ": line 3: The minimum Horse Age is 2 years old.\n" +
                           (dir / "card.csv") +
                           ": line 4: Imported without a rating: the card gives no form.\n");
    // The file still loads. Entry 2 holds the race: runner 1 is A, runner 2's slot stays "<No
    // Name>" because B was refused, and runner 3 (C) has rating 0.
    DatabaseImage image;
    ASSERT_EQ(read_database_file(dir / "out.gxd", image).outcome, ReadOutcome::Loaded);
    EXPECT_EQ(image.list[2].runners[1].name, "A");
    EXPECT_EQ(image.list[2].runners[2].name, "<No Name>");
    EXPECT_EQ(image.list[2].runners[3].rating, 0);
}

// Status 4 means nothing came in. No output file is made, so the folder still lists only the card.
TEST(CliImport, NothingImportedExitsFourAndWritesNothing) {
    TempDir dir;
    // The only runner is aged 1, so it is refused and the card has no runner left.
    write_bytes(dir / "card.csv", HEADER + "Ascot,2.30,1,A,1,1,9-0,1\n");
    CliRun run = cli({"import", q(dir / "card.csv"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(dir.listing(), "card.csv\n");
    // A card with no meeting column is refused as a whole, also with status 4.
    write_bytes(dir / "card.csv", "Horse\nA\n");
    run = cli({"import", q(dir / "card.csv"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find(": The card has no meeting column"), std::string::npos) << run.err;
}

// Every entry of full.gxd is taken. The card needs 2 entries, one for the Ascot meeting and one
// for its 2:30 race, so it is refused as a whole with status 4.
TEST(CliImport, AFullDatabaseRefusesTheCard) {
    TempDir dir;
    write_full_database(dir / "full.gxd");
    write_bytes(dir / "card.csv", HEADER + "Ascot,2.30,1,A,1,5,9-0,1\nAscot,2.30,2,B,1,5,9-0,2\n");
    const CliRun run = cli(
        {"import", q(dir / "card.csv"), "--into", q(dir / "full.gxd"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find("The card needs 2 entries in the list, one for each meeting and each "
                           "race, but the database has room for only 0 more"),
              std::string::npos)
        << run.err;
}

// The evening card goes into a copy of the example database, and then a results sheet is applied.
// The --into file must stay as it was, while the merged database goes to out.gxd.
TEST(CliImport, IntoACopyOfADatabaseWithResults) {
    TempDir dir;
    write_bytes(dir / "example.gxd", fixture("example.gxd"));
    // Two rows are for Ascot 2:30, which both the example and the card hold, so they cannot be
    // matched. One row is for a Newbury race the database lacks. Two rows reorder Ascot 3:05's
    // first places.
    write_bytes(dir / "results.csv", "Course,Time,No,Place\nAscot,2.30,2,1\nAscot,2.30,9,2\n"
                                     "Newbury,2.30,1,1\nAscot,3.05,1,1\nAscot,3.05,5,2\n");
    const CliRun run =
        cli({"import", q(IMPORT_DATA + "/evening.csv"), "--into", q(dir / "example.gxd"),
             "--results", q(dir / "results.csv"), "-o", q(dir / "out.gxd")});
    // The example's Ascot 2:30 and the card's make two races Ascot 2:30.
    EXPECT_EQ(run.status, 3);
    // The --into database is only read: after the run its bytes must still equal the fixture's.
    EXPECT_EQ(read_bytes(dir / "example.gxd"), fixture("example.gxd"));
    DatabaseImage image;
    ASSERT_EQ(read_database_file(dir / "out.gxd", image).outcome, ReadOutcome::Loaded);
    // The example's meeting stays at entry 1. The card's Ascot meeting is added at entry 3, with
    // its 2:30 race at entry 4 and its 3:05 at entry 5.
    EXPECT_EQ(image.list[1].entry.caption, "Ascot");
    EXPECT_EQ(image.list[3].entry.caption, "Ascot");
    EXPECT_EQ(image.list[4].details.racetime, "2:30");
    // The 3:05's first two change places.
    EXPECT_EQ(image.list[5].actuals.place[1], 1);
    // Horse 1 now holds 1st and horse 5 holds 2nd. Each of these rows is still reported, as
    // replacing the previous holder, so the run ends with 3 rather than 0.
    EXPECT_EQ(image.list[5].actuals.place[2], 5);
    const std::string results = dir / "results.csv";
    EXPECT_EQ(run.err, results +
                           ": line 2: The database has 2 races Ascot 2:30, on 5 Jan, 2003 and 16 "
                           "Dec, 2026; give the date to tell them apart.\n" +
                           results +
                           ": line 3: The database has 2 races Ascot 2:30, on 5 Jan, 2003 and 16 "
                           "Dec, 2026; give the date to tell them apart.\n" +
                           results + ": line 4: The database has no race Newbury 2:30.\n" +
                           results + ": line 5: Replaces horse 5 as 1st.\n" + results +
                           ": line 6: Replaces horse 1 as 2nd.\n");
}

// --dry-run with no -o prints the card's rows and a summary on stdout and exits 0.
TEST(CliImport, ADryRunPrintsThePreviewAndWritesNothing) {
    TempDir dir;
    const CliRun run = cli({"import", q(IMPORT_DATA + "/evening.csv"), "--dry-run"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Line  Meeting  Date          Time  No.  Horse          Form    Age  "
                           "Weight    Betting  Rating  Place\n"),
              std::string::npos)
        << run.out;
    // Desert Orchid's row: form 111111, age 5, and weight shown as 9st 4lb in the default stones
    // units.
    EXPECT_NE(run.out.find("Desert Orchid  111111  5    9st 4lb"), std::string::npos) << run.out;
    // The summary counts the evening card: 1 meeting, 2 races and 5 runners, with no row left out.
    EXPECT_NE(run.out.find("1 meeting, 2 races, 5 runners, 0 rows left out\n"), std::string::npos);
    EXPECT_EQ(dir.listing(), "");
}

// The header has 400,000 columns the import does not know. Only the first 10 are named on stderr,
// and one line counts the rest. Ignored columns are not row problems, so the status stays 0.
TEST(CliImport, ManyIgnoredColumnsAreNamedTenAndCounted) {
    TempDir dir;
    std::string header = "Meeting,Time,No,Horse,Form,Age,Weight,Betting";
    for (int i = 1; i <= 400000; ++i)
        header += ",c" + std::to_string(i);
    write_bytes(dir / "card.csv",
                header + "\nAscot,2.30,1,A,1,5,9-0,1\nAscot,2.30,2,B,1,5,9-0,2\n");
    const CliRun run = cli({"import", q(dir / "card.csv"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 0);
    std::string expected;
    // The expected stderr: one line for each of c1 to c10, then 400000 - 10 = 399,990, written
    // with a thousands separator.
    for (int i = 1; i <= 10; ++i)
        expected += (dir / "card.csv") + ": the column \"c" + std::to_string(i) + "\" is ignored\n";
    expected += (dir / "card.csv") + ": ... and 399,990 more columns are ignored\n";
    EXPECT_EQ(run.err, expected);
}

// Status 2 is a file error. A missing file, a named pipe and a folder, each given as the card,
// must all fail with the same File Error text.
TEST(CliImport, FileErrorsExitTwo) {
    TempDir dir;
    make_fifo(dir / "pipe.csv");
    for (const std::string& card : {dir / "missing.csv", dir / "pipe.csv", dir.path()}) {
        const CliRun run = cli({"import", q(card), "-o", q(dir / "out.gxd")});
        EXPECT_EQ(run.status, 2) << card;
        EXPECT_NE(run.err.find("Gallopex incurred a File Error ("), std::string::npos) << run.err;
    }
    // A card of 5 * 1024 * 1024 = 5,242,880 bytes is refused with "File too large" and status 2.
    write_bytes(dir / "big.csv", std::string(5 * 1024 * 1024, 'x'));
    const CliRun big = cli({"import", q(dir / "big.csv"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(big.status, 2);
    EXPECT_NE(big.err.find("File too large"), std::string::npos) << big.err;
    // -o names a file in a folder that does not exist, so the failure comes at write time, also
    // with status 2.
    const CliRun unwritable =
        cli({"import", q(IMPORT_DATA + "/evening.csv"), "-o", q(dir / "no-such-folder/out.gxd")});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("while writing the file"), std::string::npos);
    // No failed run left an out.gxd behind: only the two files this test made remain.
    EXPECT_EQ(dir.listing(), "big.csv\npipe.csv\n");
}

// Status 64 marks a usage error, and each case prints the import usage. The cases are: no card; a
// card with no -o; a --date in the form 16/12/2026 rather than 2027-01-05; and two cards.
TEST(CliImport, UsageErrors) {
    for (const QStringList& arguments :
         {QStringList{"import"}, QStringList{"import", "card.csv"},
          QStringList{"import", "card.csv", "-o", "x.gxd", "--date", "16/12/2026"},
          QStringList{"import", "a.csv", "b.csv", "-o", "x.gxd"}}) {
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.status, 64) << arguments.join(' ').toStdString();
        EXPECT_NE(run.err.find("Usage: gallopex-cli import"), std::string::npos);
    }
    // --help exits 0 and describes the options on stdout, --dry-run among them.
    const CliRun help = cli({"import", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--dry-run"), std::string::npos);
}

TEST(CliImport, AProblemShowsTheCharacterItRefuses) {
    TempDir dir;
    write_bytes(dir / "card.csv", HEADER + "Ascot,2.30,1,Zo\u00eb\u2019s Fancy,1,5,9-0,1\n"
                                           "Ascot,2.30,2,Zo\u00eb's Fancy,1,5,9-0,2\n");
    const CliRun run = cli({"import", q(dir / "card.csv"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, (dir / "card.csv") +
                           ": line 2: The horse name \"Zo\u00eb\u2019s Fancy\" holds \u2019 "
                           "(U+2019), a character the database cannot store.\n");
}

// Headings as a racing site prints them: the first number column is read, the second
// listed as ignored.
TEST(CliImport, ACardWithTheHeadingsCardsPrint) {
    // The racing-site headings Racecourse, Time Off, Cloth/No, Wt. and Fcast are read as meeting,
    // time, number, weight and betting. The later "No." column is named on stderr as ignored.
    TempDir dir;
    write_bytes(dir / "card.csv", "Racecourse,Time Off,Cloth/No,Horse,Form,Age,Wt.,Fcast,No.\n"
                                  "Ascot,2.30,1,A,1,5,9-0,5/2,7\nAscot,2.30,2,B,1,5,9-0,evs,8\n");
    CliRun run = cli({"import", q(dir / "card.csv"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, (dir / "card.csv") + ": the column \"No.\" is ignored\n");
    DatabaseImage image;
    ASSERT_EQ(read_database_file(dir / "out.gxd", image).outcome, ReadOutcome::Loaded);
    // B's forecast "evs" (evens) is shorter than A's 5/2, so B takes betting position 1 even
    // though it is runner 2.
    EXPECT_EQ(image.list[2].runners[2].name, "B");
    EXPECT_EQ(image.list[2].runners[2].betting_pos, 1);

    // The import does not read "Clth No" as a number heading, so the card has no number column. It
    // is refused with status 4, and the message suggests the near match.
    write_bytes(dir / "card.csv", "Racecourse,Time Off,Clth No,Horse,Form,Age,Wt.,Fcast\n"
                                  "Ascot,2.30,1,A,1,5,9-0,5/2\n");
    run = cli({"import", q(dir / "card.csv"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find("or racecardno). Did you mean \"Clth No\"?\n"), std::string::npos)
        << run.err;
}

// Four named runners of a race of 11, no results yet.
const std::string NAMED_CARD = "Meeting,Time,Runners,No,Horse,Form,Age,Weight,Betting\n"
                               "Ascot,2.30,11,1,Desert Orchid,1,5,9-0,1\n"
                               "Ascot,2.30,11,2,Red Rum,1,5,9-0,2\n"
                               "Ascot,2.30,11,3,Arkle,1,5,9-0,3\n"
                               "Ascot,2.30,11,4,Golden Miller,1,5,9-0,4\n";

// Results as a racing site gives them: names and starting prices, no numbers, and every
// finisher, the 4th of a race that takes three places included. A wrong number with the
// right name used to store the wrong winner.
TEST(CliImport, ResultsByName) {
    // Each case holds a results sheet, the expected exit status, the stderr text that follows the
    // sheet's path, and the race's stored place array.
    struct Case {
        std::string sheet;
        int status;
        std::string problems; // on stderr, after the results file's name
        std::array<int16_t, 5> places;
    };
    for (const Case& c : {
             Case{"Course,Time,Pos,Horse,SP\n"
                  "Ascot,2.30,1,RED RUM (IRE),9/4\nAscot,2.30,2,desert orchid,evs\n"
                  "Ascot,2.30,3,Arkle,8/1\nAscot,2.30,4,Golden-Miller,20/1\n"
                  "Ascot,2.30,5,Mandarin,33/1\n",
                  0,
                  ": the column \"SP\" is ignored\n@: line 5: The place 4th is not stored: a "
                  "race of 11 runners takes places up to 3rd.\n",
                  {0, 2, 1, 3, 0}},
             Case{"Course,Time,No,Horse,Pos\nAscot,2.30,1,Red Rum,1\n"
                  "Ascot,2.30,1,Desert Orchid,2\n",
                  3,
                  ": line 2: The sheet names horse 1 of Ascot 2:30 \"Red Rum\", but the "
                  "database's horse 1 is \"Desert Orchid\".\n",
                  {0, 0, 1, 0, 0}},
         }) {
        TempDir dir;
        write_bytes(dir / "card.csv", NAMED_CARD);
        const std::string results = dir / "results.csv";
        write_bytes(results, c.sheet);
        const CliRun run =
            cli({"import", q(dir / "card.csv"), "--results", q(results), "-o", q(dir / "out.gxd")});
        EXPECT_EQ(run.status, c.status) << run.err;
        std::string problems = results + c.problems;
        // The first problem already starts with the path added on the line above. Each '@' marks
        // where a later problem starts with the path, and each is replaced in turn until none is
        // left.
        for (std::size_t at; (at = problems.find('@')) != std::string::npos;)
            problems.replace(at, 1, results);
        EXPECT_EQ(run.err, problems);
        DatabaseImage image;
        ASSERT_EQ(read_database_file(dir / "out.gxd", image).outcome, ReadOutcome::Loaded);
        // Entry 2 is the card's only race, since entry 1 is its meeting.
        EXPECT_EQ(image.list[2].actuals.place, c.places);
    }
}

// The same card imported twice: two meetings named Ascot on one day. The date, meeting and
// time cannot tell their races apart; the horse's name can.
TEST(CliImport, ResultsForAMeetingHeldTwiceOnOneDay) {
    // Importing the evening card twice, the second time into the first output, gives two Ascot
    // meetings on 16 Dec, 2026.
    TempDir dir;
    const std::string card = IMPORT_DATA + "/evening.csv";
    ASSERT_EQ(cli({"import", q(card), "-o", q(dir / "once.gxd")}).status, 0);
    ASSERT_EQ(
        cli({"import", q(card), "--into", q(dir / "once.gxd"), "-o", q(dir / "twice.gxd")}).status,
        0);
    // This row gives course, date, time and number but no horse name, so it cannot pick one Ascot
    // 3:05. With no card and the results row refused, nothing is imported and the run exits 4.
    write_bytes(dir / "results.csv", "Course,Date,Time,No,Pos\nAscot,16/12/2026,3.05,1,1\n");
    // With no card given, --into and --results alone apply a sheet to an existing database.
    CliRun run = cli({"import", "--into", q(dir / "twice.gxd"), "--results", q(dir / "results.csv"),
                      "-o", q(dir / "out.gxd")});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, (dir / "results.csv") +
                           ": line 2: The database has 2 meetings named Ascot on 16 Dec, 2026, "
                           "each with a race at 3:05: give the horse's name, or rename one of "
                           "the meetings (in the database and on the sheet), to tell them "
                           "apart.\n");
}

TEST(CliImport, UnitsAreTheUsersChoice) {
    // Each case gives the --units arguments, the metricset value expected in the file, Ascot
    // 2:30's caption, and Desert Orchid's weight in the preview.
    struct Case {
        QStringList units;
        int16_t metricset;
        const char* caption; // of Ascot 2:30, 12 runners under 10st 0lb
        const char* weight;  // Desert Orchid's in the preview
    };
    for (const Case& c : {
             // With no --units the result is the same as stones. The figures check in pounds: 10st
             // 0lb is 10 × 14 = 140lb and 9st 4lb is 9 × 14 + 4 = 130lb. Only kg sets metricset to
             // 1.
             Case{{}, 0, "2:30 (Runners: 12 - Top Weight: 10st 0lb)", "9st 4lb"},
             Case{{"--units", "stones"}, 0, "2:30 (Runners: 12 - Top Weight: 10st 0lb)", "9st 4lb"},
             Case{{"--units", "pounds"}, 0, "2:30 (Runners: 12 - Top Weight: 140lb)", "130lb"},
             Case{{"--units", "kg"}, 1, "2:30 (Runners: 12 - Top Weight: 63.6kg)", "59.1kg"},
         }) {
        TempDir dir;
        const QStringList import{"import", q(IMPORT_DATA + "/evening.csv")};
        // Being static, this keeps its value across the loop's passes. The first case sets it from
        // runner 2's rating, and every later case must store the same rating.
        static int16_t stones_rating = 0;
        CliRun run = cli(import + c.units + QStringList{"-o", q(dir / "out.gxd")});
        EXPECT_EQ(run.status, 0) << run.err;
        DatabaseImage image;
        ASSERT_EQ(read_database_file(dir / "out.gxd", image).outcome, ReadOutcome::Loaded);
        EXPECT_EQ(image.metricset, c.metricset);
        EXPECT_EQ(image.list[2].entry.caption, c.caption);
        // The ratings are those of the card's own units, whatever the user works in.
        if (stones_rating == 0)
            stones_rating = image.list[2].runners[2].rating;
        EXPECT_EQ(image.list[2].runners[2].rating, stones_rating);
        // The dry run with the same units must show Desert Orchid's weight in those units in the
        // preview.
        run = cli(import + c.units + QStringList{"--dry-run"});
        EXPECT_NE(run.out.find(std::string("Desert Orchid  111111  5    ") + c.weight),
                  std::string::npos)
            << run.out;
    }
    // "lbs" is not one of the three accepted names, so the run is a usage error with status 64.
    const CliRun wrong =
        cli({"import", q(IMPORT_DATA + "/evening.csv"), "--units", "lbs", "--dry-run"});
    EXPECT_EQ(wrong.status, 64);
    EXPECT_NE(wrong.err.find("--units must be stones, pounds or kg"), std::string::npos);
    // The help's lines are wrapped to the terminal.
    std::string help = cli({"import", "--help"}).out;
    // Each newline and the indent after it lose all but the last space, so "\n   or" becomes "
    // or". That joins the wrapped lines back into one sentence to search for.
    for (std::size_t at; (at = help.find("\n ")) != std::string::npos;)
        help.erase(at, help.find_first_not_of(' ', at + 1) - at - 1);
    EXPECT_NE(help.find("stones (stones and pounds, the default), pounds (pounds only) or kg"),
              std::string::npos)
        << help;
}

// Into a database in kilograms: its units, unless others are asked for.
TEST(CliImport, IntoADatabaseKeepsItsUnitsUnlessAskedOtherwise) {
    // A database made in kg is the target. With no --units it keeps metricset 1; --units pounds
    // changes it to 0.
    TempDir dir;
    const std::string card = IMPORT_DATA + "/evening.csv";
    ASSERT_EQ(cli({"import", q(card), "--units", "kg", "-o", q(dir / "kg.gxd")}).status, 0);
    for (const auto& [units, metricset] :
         {std::pair{QStringList{}, int16_t(1)},
          std::pair{QStringList{"--units", "pounds"}, int16_t(0)}}) {
        const CliRun run = cli(
            QStringList{"import", q(card), "--into", q(dir / "kg.gxd"), "-o", q(dir / "out.gxd")} +
            units);
        EXPECT_EQ(run.status, 0) << run.err;
        DatabaseImage image;
        ASSERT_EQ(read_database_file(dir / "out.gxd", image).outcome, ReadOutcome::Loaded);
        EXPECT_EQ(image.metricset, metricset);
    }
}

// A card whose race time is longer than a database file can hold in a record used to come
// in, and the file saved afterwards never opened again. Every text and weight is held to
// what the wizards' boxes take: such a race is left out with its rows, the file opens, and
// a database saved over itself stays a database.
TEST(CliImport, NothingTheFileCannotHoldComesIn) {
    TempDir dir;
    // The 66000-character race time is longer than the 32767 the race-time box takes, so that race
    // and both its rows are left out.
    const std::string endless(66000, '1');
    write_bytes(dir / "card.csv", HEADER + "Ascot,2.30,1,A,1,5,9-0,1\nAscot,2.30,2,B,1,5,9-0,2\n" +
                                      "Ascot," + endless + ",1,C,1,5,9-0,1\nAscot," + endless +
                                      ",2,D,1,5,9-0,2\nAscot,3.05,1,E,1,5,999999lb,1\n" +
                                      "Ascot,3.05,2,F,1,5,4000kg,2\nAscot,3.05,3,G,1,5,9-0,3\n");
    CliRun run = cli({"import", q(dir / "card.csv"), "-o", q(dir / "db.gxd")});
    EXPECT_EQ(run.status, 3);
    const std::string card = dir / "card.csv";
    EXPECT_EQ(run.err, card +
                           ": line 4: The race Ascot 111111111111111111111111... is left out "
                           "with its 2 rows: the race time is 66000 characters long; the "
                           "race-time box takes 32767.\n" +
                           card +
                           ": line 6: The weight \"999999lb\" is heavier than the weight boxes "
                           "show: at most 99st 13lb, as the stones box takes two figures.\n" +
                           card +
                           ": line 7: The weight \"4000kg\" is heavier than the weight boxes "
                           "show: at most 99st 13lb, as the stones box takes two figures.\n");
    // The written file must pass the check command.
    EXPECT_EQ(cli({"check", q(dir / "db.gxd")}).status, 0);

    // Into the database itself: nothing to add, the file as it was.
    write_bytes(dir / "more.csv", HEADER + "York," + endless + ",1,A,1,5,9-0,1\nYork," + endless +
                                      ",2,B,1,5,9-0,2\n");
    const std::string before = read_bytes(dir / "db.gxd");
    run =
        cli({"import", q(dir / "more.csv"), "--into", q(dir / "db.gxd"), "-o", q(dir / "db.gxd")});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(read_bytes(dir / "db.gxd"), before);
    EXPECT_EQ(cli({"check", q(dir / "db.gxd")}).status, 0);
}

// With a card and a results sheet the exit status counts both: a sheet refused as a whole
// is never success, whatever the other sheet did.
TEST(CliImport, TheExitStatusCountsEverySheet) {
    TempDir dir;
    write_bytes(dir / "card.csv", HEADER + "Ascot,2.30,1,A,1,5,9-0,1\nAscot,2.30,2,B,1,5,9-0,2\n");
    write_bytes(dir / "results.csv", "Course,Time,No,Place\nAscot,2.30,2,1\n");
    // db.gxd holds the card's Ascot 2:30, so the good results sheet has a race to match.
    ASSERT_EQ(cli({"import", q(dir / "card.csv"), "-o", q(dir / "db.gxd")}).status, 0);
    write_bytes(dir / "header-only.csv", HEADER);
    // An explicit length keeps the embedded zero bytes that a plain C string would stop at.
    write_bytes(dir / "utf16.csv", std::string("\xFF\xFEM\0e\0", 6));
    write_bytes(dir / "utf32.csv", std::string("\xFF\xFE\0\0M\0\0\0", 8));
    // A sheet with only course and time has no horse number column, so it is refused as a whole.
    write_bytes(dir / "no-columns.csv", "Course,Time\nAscot,2.30\n");
    write_full_database(dir / "full.gxd");
    struct Case {
        const char* what;
        QStringList arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"a card of a header only",
         {q(dir / "header-only.csv"), "--into", q(dir / "db.gxd")},
         3,
         "The card has its header row but no runners."},
        {"a card in UTF-16",
         {q(dir / "utf16.csv"), "--into", q(dir / "db.gxd")},
         3,
         "The card is saved as UTF-16 text."},
        {"a card in UTF-32",
         {q(dir / "utf32.csv"), "--into", q(dir / "db.gxd")},
         3,
         "The card is saved as UTF-32 text."},
        {"a card too big for the list",
         {q(dir / "card.csv"), "--into", q(dir / "full.gxd")},
         3,
         "The card needs 2 entries in the list"},
        {"a results sheet without its columns",
         {q(dir / "card.csv"), "--results", q(dir / "no-columns.csv")},
         3,
         "The results sheet has no horse number column"},
        {"both refused",
         {q(dir / "utf16.csv"), "--into", q(dir / "db.gxd"), "--results",
          q(dir / "no-columns.csv")},
         4,
         "The results sheet has no horse number column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList arguments = QStringList{"import"} + c.arguments;
        // A case without its own --results gets the good sheet, so every run has both a card and a
        // sheet. One sheet refused gives 3, and both refused gives 4.
        if (!arguments.contains("--results"))
            arguments << "--results" << q(dir / "results.csv");
        const CliRun run = cli(arguments + QStringList{"-o", q(dir / "out.gxd")});
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// Problems that reach no one are a failure, and a full disk under the preview says so.
TEST(CliImport, OutputThatCannotBeWrittenIsAFailure) {
    TempDir dir;
    std::string rows = HEADER;
    // 80 courses of 20 runners each make 1,600 rows, giving the preview plenty of output to write.
    for (int m = 0; m < 80; ++m)
        for (int n = 1; n <= 20; ++n)
            rows += "Course " + std::to_string(m) + ",2.30," + std::to_string(n) + ",Horse " +
                    std::to_string(n) + ",1,5,9-0," + std::to_string(n) + "\n";
    write_bytes(dir / "big.csv", rows);
    write_bytes(dir / "card.csv", HEADER + "Ascot,2.30,1,A,1,5,9-0,1\nAscot,2.30,2,B,1,1,9-0,2\n");
    // "exec "$0" "$@"" makes the shell replace itself with the program, which is $0
    // (GALLOPEX_CLI), passing on the arguments as $@. The status seen is therefore the program's
    // own, with the redirect set up by the shell before exec.
    const auto in_shell = [](const QString& redirect, const QStringList& arguments) {
        return run_process("/bin/sh",
                           QStringList{"-c", "exec \"$0\" \"$@\" " + redirect, GALLOPEX_CLI} +
                               arguments);
    };
    // /dev/full fails every write as a full disk. A preview that cannot reach stdout is reported
    // on stderr with status 2.
    const CliRun preview = in_shell("> /dev/full", {"import", q(dir / "big.csv"), "--dry-run"});
    EXPECT_EQ(preview.status, 2);
    EXPECT_EQ(preview.err, "Gallopex incurred a File Error (61)\nwhile writing the standard "
                           "output.\n\nDisk full\n");
    // A row left out, its problem lost on a full stderr: not the 3 of a problem reported.
    const CliRun problems =
        in_shell("2> /dev/full", {"import", q(dir / "card.csv"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(problems.status, 2);
    // big.csv has no problem to report, so the full stderr is never written to and the run exits
    // 0.
    const CliRun clean =
        in_shell("2> /dev/full", {"import", q(dir / "big.csv"), "-o", q(dir / "out.gxd")});
    EXPECT_EQ(clean.status, 0);
}
