/*
 * Tests write_database_file and read_database_file on real files in temporary folders. The file is
 * a run of text records: two header records, then twelve for each entry, then twelve for each
 * runner slot. The first two records end in CR LF and the rest in CR, and split_records cuts bytes
 * back into records so that single ones can be checked or changed. Writing must match the fixtures
 * byte for byte, blank control characters, refuse what the reader could not take back, and leave
 * no partial or temporary file. Reading must tell a foreign file from a damaged one and read
 * numbers exactly as value_of does. Saves that need another user or a file-size limit run in a
 * child process.
 */
#include "files.h"
#include "sample_models.h"

#include "model/text.h"
#include "storage/database_file.h"
#include "storage/record_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// One record's text and the bytes that ended it, so a file can be rebuilt exactly with any one
// record changed.
struct Record {
    std::string text;
    std::string end; // "\r\n" or "\r", or "" for an unterminated last record
};

// A CR ends a record, and an LF right after it belongs to that end; an LF anywhere else stays in
// the text. Trailing bytes with no CR make a last record with end "" only when they are not empty.
// So "a\r\nb\rc" gives a/"\r\n", b/"\r" and c/"", while "a\r" gives only a/"\r".
std::vector<Record> split_records(const std::string& bytes) {
    std::vector<Record> records;
    Record current;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            current.text.push_back(bytes[i]);
            continue;
        }
        current.end = "\r";
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            current.end = "\r\n";
            ++i;
        }
        records.push_back(current);
        current = Record{};
    }
    if (!current.text.empty())
        records.push_back(current);
    return records;
}

// Writes the model in a fresh folder and returns its bytes; a write error is reported as a failure
// of the calling test.
std::string written(const Model& model) {
    TempDir dir;
    EXPECT_EQ(write_database_file(dir / "db.gxd", model), std::nullopt);
    return read_bytes(dir / "db.gxd");
}

// The image is made on the heap and filled by the reader, whose outcome, error and more_data land
// in `read`. The temporary file is gone once this returns.
std::unique_ptr<DatabaseImage> read_bytes_as_database(const std::string& bytes,
                                                      DatabaseRead& read) {
    TempDir dir;
    write_bytes(dir / "db.gxd", bytes);
    auto image = std::make_unique<DatabaseImage>();
    read = read_database_file(dir / "db.gxd", *image);
    return image;
}

// Saves `model` over `path` in a child process (see run_in_child): the File Error's
// number, or 0 when it saved.
int save_in_child(const std::string& path, const Model& model, bool unprivileged,
                  uint64_t file_size_limit = 0) {
    // The lambda's number is what run_in_child returns; `unprivileged` and `file_size_limit` are
    // passed on unchanged.
    return run_in_child(
        [&] {
            auto result = write_database_file(path, model);
            return result ? result->number : 0;
        },
        unprivileged, file_size_limit);
}

} // namespace

// --- Writing -----------------------------------------------------------------------------

TEST(DatabaseWriter, MatchesTheFixturesByteForByte) {
    auto empty = std::make_unique<Model>();
    // The empty fixture must be exactly what a reset model writes.
    reset_model(*empty);
    EXPECT_EQ(first_difference(fixture("empty.gxd"), written(*empty)), "equal");
    EXPECT_EQ(first_difference(fixture("example.gxd"), written(*example_model())), "equal");
}

TEST(DatabaseWriter, ExampleRecordsAndTerminators) {
    const std::vector<Record> records = split_records(written(*example_model()));
    // 45362 = 2 header records + 180 entries × 12 + 3600 runner slots × 12, that is 2 + 2160 +
    // 43200, with 20 slots for each entry.
    ASSERT_EQ(records.size(), 45362u);
    const std::vector<std::string> expected_1_to_26 = {
        "GLPX_7592631v11", " 0 ",
        // the meeting
        "1", "Ascot", "5 Jan, 2003", "False", "Ascot", "", "0", "0", "0", "0", "0", "0",
        // its selected race
        "2", "2:30 (Runners: 12 - Top Weight: 10st 0lb)", "5 Jan, 2003", "True", "Ascot", "2:30",
        "140", "12", "0", "0", "0", "0"};
    // Records 1 to 26 are the two headers, then meeting 1 and race 2 with twelve records each.
    for (size_t i = 0; i < expected_1_to_26.size(); ++i)
        EXPECT_EQ(records[i].text, expected_1_to_26[i]) << "record " << i + 1;
    const std::vector<std::string> empty_entry = {"0", "",  "",  "False", "",  "",
                                                  "0", "0", "0", "0",     "0", "0"};
    // Indices 26 to 2161 are the 178 empty entries 3 to 180, each field repeating every 12
    // records.
    for (size_t i = 26; i < 2162; ++i)
        ASSERT_EQ(records[i].text, empty_entry[(i - 26) % 12]) << "record " << i + 1;
    const std::vector<std::string> empty_runner = {"0", "0", "0", "0", "0", "0",
                                                   "",  "0", "0", "0", "0", "0"};
    // Runner slots start at index 2162 in entry order, 20 to an entry. Indices 2162 to 2401 are
    // entry 1's slots, all empty for the meeting.
    for (size_t i = 2162; i < 2402; ++i)
        ASSERT_EQ(records[i].text, empty_runner[(i - 2162) % 12]) << "record " << i + 1;
    const std::vector<std::string> first_race_slot = {"0",         "0", "0", "0", "0", "0",
                                                      "<No Name>", "1", "0", "0", "0", "0"};
    // Index 2402 starts entry 2's first slot: its name is "<No Name>" and its horse number is 1.
    for (size_t i = 2402; i < 2414; ++i)
        EXPECT_EQ(records[i].text, first_race_slot[i - 2402]) << "record " << i + 1;

    // Only the two header records end in CR LF; every later one, the last included, ends in a lone
    // CR.
    for (size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(records[i].end, i < 2 ? "\r\n" : "\r") << "terminator of record " << i + 1;
}

TEST(DatabaseWriter, MetricSetAndNumbersAreWrittenPlainly) {
    auto model = example_model();
    model->settings.metricset = 1;
    at(*model, 2).details.top_weight = 139.92;
    at(*model, 2).runners[3].weight = 0.5;
    at(*model, 2).runners[3].rating = -1234;
    const std::vector<Record> records = split_records(written(*model));
    // The metric setting is written with a space on each side.
    EXPECT_EQ(records[1].text, " 1 ");
    // Index 20 is entry 2's seventh record (14 + 6), its top weight, written with no padding or
    // trailing zeros.
    EXPECT_EQ(records[20].text, "139.92");
    // Slot 3 of entry 2 starts at 2162 + (20 + 2) × 12 = 2426, which is 2402 + 2 × 12. Its field
    // 10 is the weight and field 11 the rating.
    const size_t slot_3 = 2402 + 2 * 12;
    EXPECT_EQ(records[slot_3 + 10].text, "0.5");
    EXPECT_EQ(records[slot_3 + 11].text, "-1234");
}

// Weights of every kind - whole, halves, kilograms times 2.2, sums that miss their
// decimal, the very large and the very small, and random bit patterns - are written
// exactly as num_text writes them, whichever way the writer takes to get there.
TEST(DatabaseWriter, WeightsAreWrittenAsNumTextWritesThem) {
    // The fixed values cover signed zero, exact halves, sums with rounding error, 15- and 16-digit
    // limits, tiny and huge magnitudes, the smallest subnormal, both infinities and NaN.
    std::vector<double> values{0.0,
                               -0.0,
                               140,
                               -140,
                               121.5,
                               60 * POUNDS_PER_KG,
                               63.5 * POUNDS_PER_KG,
                               0.1 + 0.2,
                               1.0 / 3,
                               2.675,
                               -7.25,
                               1e14,
                               1e15,
                               1e16,
                               123456789012345.0,
                               1234567890123456.0,
                               999999999999999.9,
                               0.000123,
                               1e-5,
                               1.5e-7,
                               1e21,
                               1e300,
                               5e-324,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    // A fixed seed makes the random values the same on every run, so a failure can be repeated.
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<int> kilograms(300, 1000);
    std::uniform_int_distribution<int> pounds(84, 200);
    // Four values are added on each pass, so the list can end a few past MAX_ENTRIES ×
    // MAX_RUNNERS; only that many are placed.
    while (values.size() < static_cast<size_t>(MAX_ENTRIES) * MAX_RUNNERS) {
        values.push_back(kilograms(random) / 10.0 * POUNDS_PER_KG);
        values.push_back(pounds(random) + 0.5);
        values.push_back(std::bit_cast<double>(random()));
        // Random bit patterns can be NaNs or infinities. The scaled fractions lie in [0, 1) times
        // a power of two from 2^-60 to 2^59.
        values.push_back(std::ldexp(std::generate_canonical<double, 53>(random),
                                    static_cast<int>(random() % 120) - 60));
    }
    Model model;
    for (size_t i = 0; i < static_cast<size_t>(MAX_ENTRIES) * MAX_RUNNERS; ++i)
        model.list[1 + i / MAX_RUNNERS].runners[1 + i % MAX_RUNNERS].weight = values[i];
    const std::vector<Record> records = split_records(written(model));
    ASSERT_EQ(records.size(), 45362u);
    for (size_t i = 0; i < static_cast<size_t>(MAX_ENTRIES) * MAX_RUNNERS; ++i)
        ASSERT_EQ(records[2162 + i * 12 + 10].text, num_text(values[i]))
            << "weight " << i << ": " << std::hexfloat << values[i];
}

// --- Reading -----------------------------------------------------------------------------

TEST(DatabaseReader, ReadsTheExampleWithNothingSelected) {
    DatabaseRead read;
    auto image = read_bytes_as_database(fixture("example.gxd"), read);
    ASSERT_EQ(read.outcome, ReadOutcome::Loaded);
    EXPECT_FALSE(read.more_data);
    EXPECT_EQ(image->metricset, 0);
    const Position& meeting = image->list[1];
    EXPECT_EQ(meeting.entry.kind, EntryKind::Meeting);
    EXPECT_EQ(meeting.entry.caption, "Ascot");
    EXPECT_EQ(meeting.entry.datecreate, "5 Jan, 2003");
    EXPECT_EQ(meeting.runners[20].name, "");
    const Position& race = image->list[2];
    EXPECT_EQ(race.entry.kind, EntryKind::Race);
    EXPECT_EQ(race.entry.caption, "2:30 (Runners: 12 - Top Weight: 10st 0lb)");
    EXPECT_EQ(race.entry.selected, 0) << "a selection saved as True is not restored";
    EXPECT_EQ(race.details.racetime, "2:30");
    EXPECT_EQ(race.details.tot_runners, 12);
    EXPECT_EQ(race.details.top_weight, 140);
    // All 20 of entry 2's slots come back numbered by their place and named "<No Name>", although
    // the race has 12 runners.
    for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot) {
        EXPECT_EQ(race.runners[slot].horseno, slot);
        EXPECT_EQ(race.runners[slot].name, "<No Name>");
    }
    EXPECT_EQ(image->list[3].entry.kind, EntryKind::Empty);
}

TEST(DatabaseReader, RoundTripKeepsEveryFieldAndByte) {
    auto model = varied_model(MAX_ENTRIES);
    const std::string first = written(*model);
    DatabaseRead read;
    auto image = read_bytes_as_database(first, read);
    ASSERT_EQ(read.outcome, ReadOutcome::Loaded);
    // varied_model's metric setting must read back as 1.
    EXPECT_EQ(image->metricset, 1);
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        const Position& expected = model->list[p];
        const Position& actual = image->list[p];
        ASSERT_EQ(actual.entry.kind, expected.entry.kind) << p;
        ASSERT_EQ(actual.entry.caption, expected.entry.caption) << p;
        ASSERT_EQ(actual.details.meetname, expected.details.meetname) << p;
        // Doubles are compared within a few units in the last place, not bit for bit.
        ASSERT_DOUBLE_EQ(actual.details.top_weight, expected.details.top_weight) << p;
        ASSERT_EQ(actual.actuals.place, expected.actuals.place) << p;
        for (int slot = 1; slot <= MAX_RUNNERS; ++slot) {
            const Runner& want = expected.runners[slot];
            const Runner& got = actual.runners[slot];
            ASSERT_EQ(got.name, want.name) << p << "/" << slot;
            ASSERT_EQ(got.form, want.form) << p << "/" << slot;
            // The file keeps 15 significant digits: 63.6 kg read back is 63.6 * 2.2 to that.
            ASSERT_DOUBLE_EQ(got.weight, want.weight) << p << "/" << slot;
            ASSERT_EQ(got.rating, want.rating) << p << "/" << slot;
            ASSERT_EQ(got.horseno, want.horseno) << p << "/" << slot;
            ASSERT_EQ(got.age, want.age) << p << "/" << slot;
            ASSERT_EQ(got.betting_pos, want.betting_pos) << p << "/" << slot;
        }
    }
    // And written again, byte for byte the same file.
    Model again;
    // Only the list and the metric setting come from the image. Writing them again must give the
    // first file's bytes, so reading loses nothing the writer puts out.
    again.list = image->list;
    again.settings.metricset = image->metricset;
    EXPECT_EQ(first_difference(first, written(again)), "equal");
}

// A control character in any text must not end a record: a line break pasted into a name
// used to shift every later record and scramble the whole file.
TEST(DatabaseWriter, ControlCharactersInTextsAreWrittenAsBlanks) {
    auto model = varied_model(12);
    Position& race = model->list[2];
    // Each text mixes CR, LF, tab, escape, DEL or NUL into ordinary characters.
    race.entry.caption = "2:30\r\n(Runners: 12)";
    race.entry.datecreate = "5 Jan,\t2003";
    race.details.meetname = "Asc\not";
    race.details.racetime = "2:30\x1b";
    race.runners[3].name = "Ab\r\nCd";
    // The explicit length of 4 keeps the NUL, which would otherwise end the literal there.
    race.runners[4].name = std::string("\r\x7f\0\x01", 4) + "\xE9t\xE9\x85";
    const std::string bytes = written(*model);
    // The record count is unchanged, so no control byte ended a record early.
    EXPECT_EQ(split_records(bytes).size(), size_t(DATABASE_RECORDS));

    // The same file as for the texts with blanks: nothing else changed or shifted.
    auto blanked = std::make_unique<Model>(*model);
    Position& expected = blanked->list[2];
    expected.entry.caption = "2:30  (Runners: 12)";
    expected.entry.datecreate = "5 Jan, 2003";
    expected.details.meetname = "Asc ot";
    expected.details.racetime = "2:30 ";
    expected.runners[3].name = "Ab  Cd";
    expected.runners[4].name = "    \xE9t\xE9\x85"; // bytes above 127 stay as they are
    EXPECT_EQ(first_difference(written(*blanked), bytes), "equal");

    DatabaseRead read;
    auto image = read_bytes_as_database(bytes, read);
    ASSERT_EQ(read.outcome, ReadOutcome::Loaded);
    EXPECT_FALSE(read.more_data);
    // The reader returns the blanked name.
    EXPECT_EQ(image->list[2].runners[3].name, "Ab  Cd");
}

TEST(DatabaseReader, AcceptsCrLfAfterEveryRecordAndAnUnendedLastRecord) {
    const std::string example = fixture("example.gxd");
    std::string crlf;
    // Every record is rewritten with CR LF, including the ones the writer ends with a lone CR.
    for (const Record& record : split_records(example))
        crlf += record.text + "\r\n";
    // The second file drops the final CR, leaving the last record unended.
    for (const std::string& bytes : {crlf, example.substr(0, example.size() - 1)}) {
        DatabaseRead read;
        auto image = read_bytes_as_database(bytes, read);
        EXPECT_EQ(read.outcome, ReadOutcome::Loaded);
        EXPECT_FALSE(read.more_data);
        // Entry 2's slot 20 comes after many records whose ends were changed, so its name shows
        // that the records still line up.
        EXPECT_EQ(image->list[2].runners[20].name, "<No Name>");
    }
}

// One refused file: the case's name, a maker of its bytes, the expected outcome and, for Failed,
// the File Error number.
struct BadFile {
    const char* name;
    std::function<std::string()> bytes;
    ReadOutcome outcome;
    int error; // for Failed
};

// Lets googletest show a case by its name rather than by its bytes.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

class DatabaseReaderRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(DatabaseReaderRefuses, WithTheRightOutcome) {
    DatabaseRead read;
    // The image is discarded; only the outcome and the error are checked.
    read_bytes_as_database(GetParam().bytes(), read);
    EXPECT_EQ(read.outcome, GetParam().outcome);
    // A failure must carry the expected number and some description; other outcomes have no error
    // to check.
    if (GetParam().outcome == ReadOutcome::Failed) {
        EXPECT_EQ(read.error.number, GetParam().error);
        EXPECT_FALSE(read.error.description.empty());
    }
}

// Replaces the text of the record numbered `number`, counting from 1, and keeps every record's own
// end. at() throws when the number is past the last record.
std::string example_with_record(size_t number, const std::string& text) {
    const std::string example = fixture("example.gxd");
    std::vector<Record> records = split_records(example);
    records.at(number - 1).text = text;
    std::string bytes;
    for (const Record& record : records)
        bytes += record.text + record.end;
    return bytes;
}

// The first `count` records with their ends, as if the file stopped there.
std::string example_cut_after_record(size_t count) {
    const std::vector<Record> records = split_records(fixture("example.gxd"));
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += records[i].text + records[i].end;
    return bytes;
}

// A file whose first record is not exactly the signature is NotRecognised, as is one with no CR at
// all. One that starts right but cannot be read through is Failed. Record 2409 is the name field
// of entry 2's first slot, record 3 is entry 1's kind, and record 4 is its caption.
INSTANTIATE_TEST_SUITE_P(
    Files, DatabaseReaderRefuses,
    ::testing::Values(
        BadFile{"any_text_file", [] { return std::string("Dear diary,\r\ntoday...\r\n"); },
                ReadOutcome::NotRecognised, 0},
        BadFile{"signature_one_character_off",
                [] { return "GLPX_7592631v12" + fixture("example.gxd").substr(15); },
                ReadOutcome::NotRecognised, 0},
        BadFile{"signature_with_more_after_it",
                [] { return "GLPX_7592631v11x" + fixture("example.gxd").substr(15); },
                ReadOutcome::NotRecognised, 0},
        BadFile{"binary_without_any_carriage_return", [] { return std::string(200000, '\x01'); },
                ReadOutcome::NotRecognised, 0},
        BadFile{"empty_file", [] { return std::string(); }, ReadOutcome::Failed, 62},
        BadFile{"options_file",
                [] { return std::string("GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n"); },
                ReadOutcome::Failed, 62},
        BadFile{"cut_at_a_record_boundary", [] { return example_cut_after_record(2414); },
                ReadOutcome::Failed, 62},
        BadFile{"cut_inside_a_record", [] { return example_cut_after_record(2408) + "<No Na"; },
                ReadOutcome::Failed, 62},
        BadFile{"kind_too_big_for_16_bits", [] { return example_with_record(3, "32768"); },
                ReadOutcome::Failed, 6},
        BadFile{"rating_too_small_for_16_bits", [] { return example_with_record(45362, "-40000"); },
                ReadOutcome::Failed, 6},
        BadFile{"weight_too_big_for_a_number", [] { return example_with_record(2413, "1e999"); },
                ReadOutcome::Failed, 6},
        BadFile{"record_longer_than_the_limit",
                [] { return example_with_record(4, std::string(MAX_RECORD_LENGTH + 1, 'A')); },
                ReadOutcome::Failed, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit itself is allowed: record 4, entry 1's caption, loads whole at MAX_RECORD_LENGTH
// bytes, while one byte more is refused with 6 in the cases above.
TEST(DatabaseReader, ARecordAtTheLengthLimitIsRead) {
    DatabaseRead read;
    auto image =
        read_bytes_as_database(example_with_record(4, std::string(MAX_RECORD_LENGTH, 'A')), read);
    ASSERT_EQ(read.outcome, ReadOutcome::Loaded);
    EXPECT_EQ(image->list[1].entry.caption.size(), MAX_RECORD_LENGTH);
}

TEST(DatabaseReader, NumbersReadLeniently) {
    // Halves go to the even neighbour; blanks are skipped; text after the number is ignored.
    struct Case {
        const char* text;
        int16_t value;
    };
    for (const Case c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{" 1 2 ", 12}, Case{"7abc", 7},
                         Case{"", 0}, Case{"-32768", -32768}, Case{"32767.4", 32767}}) {
        DatabaseRead read;
        // Record 45362 is the last, the rating of entry 180's slot 20: 2162 + 3599 × 12 + 11 =
        // 45361 as an index.
        auto image = read_bytes_as_database(example_with_record(45362, c.text), read);
        ASSERT_EQ(read.outcome, ReadOutcome::Loaded) << c.text;
        EXPECT_EQ(image->list[180].runners[20].rating, c.value) << c.text;
    }
}

// Numbers in the form the writer gives them are read by a shortcut; every text, in that
// form or near it, must come out exactly as value_of reads it (to the bit, sign of zero
// included), and out of range exactly where value_of's value is.
TEST(DatabaseReader, NumbersReadExactlyAsValueOfReadsThem) {
    for (const char* text :
         {"0",     "-0",     "7",     "-1",     "00000",  "000001", "32767", "-32768",
          "32768", "-32769", "99999", "-99999", "123456", "1.5",    "2.5",   "-2.5",
          "5.",    "-",      "--1",   "1-",     "+3",     " 3"}) {
        DatabaseRead read;
        auto image = read_bytes_as_database(example_with_record(45362, text), read);
        // value_of's reading, narrowed by to_int16, is the reference. Where it gives nothing, the
        // reader must fail with 6 instead of loading.
        const std::optional<int16_t> expected = to_int16(value_of(text));
        if (!expected) {
            EXPECT_EQ(read.outcome, ReadOutcome::Failed) << text;
            EXPECT_EQ(read.error.number, 6) << text;
            continue;
        }
        ASSERT_EQ(read.outcome, ReadOutcome::Loaded) << text;
        EXPECT_EQ(image->list[180].runners[20].rating, *expected) << text;
    }
    for (const char* text : {"0",
                             "-0",
                             "-0.0",
                             "140",
                             "121.5",
                             "-121.5",
                             "0.1",
                             "0.3",
                             "2.675",
                             "132.00000000000003",
                             "123456789012345",
                             "1234567890123456",
                             "1234567890.12345",
                             "0.00000000000001",
                             "0.000000000000001",
                             "99999999999999.9",
                             "9007199254740993",
                             "5.",
                             ".5",
                             "1.2.3",
                             "1e3",
                             "12.5kg",
                             " 12.5",
                             "-.5",
                             "00.10"}) {
        DatabaseRead read;
        // Every weight text here must load; each result is compared bit for bit with value_of, so
        // 0 and -0 must differ just as value_of makes them.
        auto image = read_bytes_as_database(example_with_record(2413, text), read);
        ASSERT_EQ(read.outcome, ReadOutcome::Loaded) << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(image->list[2].runners[1].weight),
                  std::bit_cast<uint64_t>(value_of(text)))
            << text << " read as " << image->list[2].runners[1].weight;
    }
}

TEST(DatabaseReader, NoticesAnythingAfterTheLastRecord) {
    // The example ends in CR, so an extra "\r" adds an empty record. Any extra byte sets more_data
    // while the load still succeeds.
    for (const std::string& extra : {std::string("x"), std::string("\r"), std::string(5000, ' ')}) {
        DatabaseRead read;
        auto image = read_bytes_as_database(fixture("example.gxd") + extra, read);
        EXPECT_EQ(read.outcome, ReadOutcome::Loaded);
        EXPECT_TRUE(read.more_data);
        EXPECT_EQ(image->list[1].entry.caption, "Ascot") << "what was read stays loaded";
    }
}

// A gigabyte file costs nothing on disk when it is sparse: its unwritten part reads as
// zero bytes. Only the first 16 bytes, or one byte after the last record, need reading.
TEST(DatabaseReader, HugeFilesAreJudgedWithoutReadingThemWhole) {
    constexpr off_t GIGABYTE = off_t{1} << 30;
    TempDir dir;
    const std::string junk = dir / "junk.gxd";
    write_bytes(junk, "");
    // truncate extends the empty file to 1 GiB of zero bytes.
    ASSERT_EQ(::truncate(junk.c_str(), GIGABYTE), 0);
    auto image = std::make_unique<DatabaseImage>();
    // The zero bytes do not match the signature, so the file is refused as not a database.
    EXPECT_EQ(read_database_file(junk, *image).outcome, ReadOutcome::NotRecognised);

    const std::string padded = dir / "padded.gxd";
    write_bytes(padded, fixture("example.gxd"));
    ASSERT_EQ(::truncate(padded.c_str(), GIGABYTE), 0);
    // The same image is reused: the example's records load, and the zero bytes after them set
    // more_data.
    const DatabaseRead read = read_database_file(padded, *image);
    EXPECT_EQ(read.outcome, ReadOutcome::Loaded);
    EXPECT_TRUE(read.more_data);
}

TEST(DatabaseReader, FilesThatCannotBeOpened) {
    TempDir dir;
    auto image = std::make_unique<DatabaseImage>();
    std::filesystem::create_directory(dir / "folder.gxd");
    struct Case {
        std::string path;
        int error;
    };
    // A missing file, a missing folder on the way and a folder in the file's place each get their
    // own number; 75 is also the number the writer gives for special files.
    for (const Case& c : {Case{dir / "missing.gxd", 53}, Case{dir / "no/such/folder.gxd", 76},
                          Case{dir / "folder.gxd", 75}}) {
        const DatabaseRead read = read_database_file(c.path, *image);
        EXPECT_EQ(read.outcome, ReadOutcome::Failed) << c.path;
        EXPECT_EQ(read.error.number, c.error) << c.path;
    }
}

TEST(DatabaseReader, UnreadableFileIsPermissionDenied) {
    TempDir dir;
    const std::string path = dir / "locked.gxd";
    write_bytes(path, fixture("example.gxd"));
    ::chmod(path.c_str(), 0);
    // The child runs without rights, because a privileged process could read the file whatever its
    // mode.
    const int error = run_in_child(
        [&] {
            auto image = std::make_unique<DatabaseImage>();
            return read_database_file(path, *image).error.number;
        },
        /*unprivileged=*/true);
    EXPECT_EQ(error, 70);
}

// --- Writing over an earlier file ----------------------------------------------------------

TEST(DatabaseWriter, ReplacesTheEarlierFileKeepingItsPermissions) {
    TempDir dir;
    const std::string path = dir / "db.gxd";
    write_bytes(path, "earlier");
    // The earlier file's mode must survive the save rather than be reset by it.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(write_database_file(path, *example_model()), std::nullopt);
    EXPECT_EQ(first_difference(fixture("example.gxd"), read_bytes(path)), "equal");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.listing(), "db.gxd\n") << "no temporary file left behind";
}

TEST(DatabaseWriter, AnAdministratorSavingKeepsTheFilesOwner) {
    // Keeping another user's ownership on a saved file needs rights only an administrator has.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only an administrator can save another user's file";
    TempDir dir;
    const std::string path = dir / "db.gxd";
    write_bytes(path, "earlier");
    // The file is given to another user and group, and the save must leave both as they were.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(write_database_file(path, *example_model()), std::nullopt);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

TEST(DatabaseWriter, WritesThroughASymbolicLink) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    write_bytes(dir / "real/db.gxd", "earlier");
    std::filesystem::create_symlink("real/db.gxd", dir / "link.gxd");
    ASSERT_EQ(write_database_file(dir / "link.gxd", *example_model()), std::nullopt);
    // The link itself stays a link, and the file it points to gets the new bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.gxd"));
    EXPECT_EQ(first_difference(fixture("example.gxd"), read_bytes(dir / "real/db.gxd")), "equal");
}

// The temporary file's name is made to fit: names up to the system's limit save (they
// used to fail with "Path not found" from 248 bytes on), replacing an earlier file too.
TEST(DatabaseWriter, NamesUpToTheSystemsLimitSave) {
    // Each length counts the whole name with ".gxd". Each name is saved twice, first creating the
    // file and then replacing it.
    for (const std::size_t length : {240u, 248u, 250u, 254u, 255u}) {
        TempDir dir;
        const std::string name = std::string(length - 4, 'n') + ".gxd";
        ASSERT_EQ(write_database_file(dir / name, *varied_model(3)), std::nullopt) << length;
        ASSERT_EQ(write_database_file(dir / name, *example_model()), std::nullopt) << length;
        EXPECT_EQ(first_difference(fixture("example.gxd"), read_bytes(dir / name)), "equal");
        EXPECT_EQ(dir.listing(), name + "\n") << length;
        auto image = std::make_unique<DatabaseImage>();
        EXPECT_EQ(read_database_file(dir / name, *image).outcome, ReadOutcome::Loaded) << length;
    }
}

// A name or a path longer than the system allows says so.
TEST(DatabaseWriter, NamesTooLongForTheSystemSaySo) {
    TempDir dir;
    std::string deep = dir.path();
    // Components of 200 characters are added until the path passes 4096 bytes; none of these
    // folders exists.
    while (deep.size() <= 4096)
        deep += "/" + std::string(200, 'd');
    // The first path's last part is 252 + 4 = 256 bytes, one byte longer than the longest name
    // saved above.
    for (const std::string& path : {dir / (std::string(252, 'n') + ".gxd"), deep + "/db.gxd"}) {
        EXPECT_EQ(write_database_file(path, *example_model()),
                  (FileError{52, "File name too long"}))
            << path.size();
        auto image = std::make_unique<DatabaseImage>();
        // Reading either path gives the same error as writing it.
        EXPECT_EQ(read_database_file(path, *image).error, (FileError{52, "File name too long"}));
    }
    EXPECT_EQ(dir.listing(), "");
}

// Nothing but a regular file is ever replaced: a pipe, a socket or a device stays as it
// is (as an administrator a save used to put a file in the place of a device node), and
// nothing waits on the pipe.
TEST(DatabaseWriter, SpecialFilesAreNeverReplaced) {
    TempDir dir;
    make_fifo(dir / "pipe.gxd");
    const int socket = make_socket(dir / "socket.gxd");
    std::filesystem::create_symlink("pipe.gxd", dir / "to-pipe.gxd");
    // A device node of our own (the null device's numbers), where the system allows one.
    const bool device = ::mknod((dir / "null.gxd").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const std::string listing = dir.listing();
    struct Case {
        std::string path;
        std::string kind;
        bool present;
    };
    for (const Case& c :
         {Case{dir / "pipe.gxd", "a named pipe", true},
          Case{dir / "to-pipe.gxd", "a named pipe", true},
          Case{dir / "socket.gxd", "a socket", true}, Case{dir / "null.gxd", "a device", device}}) {
        if (!c.present)
            continue;
        // The save runs under a deadline, because opening a pipe for writing can wait for a
        // reader.
        const int status = run_with_deadline([&] {
            const auto error = write_database_file(c.path, *example_model());
            // The link to the pipe is described as the pipe it leads to.
            return error == FileError{75, "Path/File access error (" + c.kind + ", not a file)"}
                       ? 0
                       : 1;
        });
        EXPECT_EQ(status, 0) << c.path << (status < 0 ? ": hung" : ": not refused");
    }
    // The listing taken before the saves must be unchanged.
    EXPECT_EQ(dir.listing(), listing) << "nothing replaced, no temporary file left";
    struct stat info {};
    // stat follows links, while lstat shows that to-pipe.gxd is still the link.
    EXPECT_TRUE(::stat((dir / "pipe.gxd").c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
    EXPECT_TRUE(::lstat((dir / "to-pipe.gxd").c_str(), &info) == 0 && S_ISLNK(info.st_mode));
    EXPECT_TRUE(::stat((dir / "socket.gxd").c_str(), &info) == 0 && S_ISSOCK(info.st_mode));
    if (device) {
        EXPECT_TRUE(::stat((dir / "null.gxd").c_str(), &info) == 0 && S_ISCHR(info.st_mode));
    }
    ::close(socket);
}

// A link to nothing, or links in a loop, is refused rather than replaced by a file.
TEST(DatabaseWriter, BrokenLinksAreRefused) {
    TempDir dir;
    // The target's folder does not exist, so this link leads nowhere.
    std::filesystem::create_symlink("nowhere/db.gxd", dir / "dangling.gxd");
    std::filesystem::create_symlink("loop-b.gxd", dir / "loop-a.gxd");
    std::filesystem::create_symlink("loop-a.gxd", dir / "loop-b.gxd");
    const std::string listing = dir.listing();
    // Each broken link gets its own description under 75, and both links stay in place.
    EXPECT_EQ(write_database_file(dir / "dangling.gxd", *example_model()),
              (FileError{75, "Path/File access error (a symbolic link to nothing)"}));
    EXPECT_EQ(write_database_file(dir / "loop-a.gxd", *example_model()),
              (FileError{75, "Path/File access error (symbolic links in a loop)"}));
    EXPECT_EQ(dir.listing(), listing);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.gxd"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop-a.gxd"));
}

TEST(DatabaseWriter, FailedWritesLeaveTheEarlierFileIntact) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.gxd");
    // A folder at the path is refused with 75 and stays a folder, and a missing folder gives 76;
    // in neither case does a file appear.
    EXPECT_EQ(write_database_file(dir / "folder.gxd", *example_model())->number, 75);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.gxd"));
    EXPECT_EQ(write_database_file(dir / "no/such/db.gxd", *example_model())->number, 76);
    EXPECT_EQ(dir.listing(), "folder.gxd\n");
}

TEST(DatabaseWriter, ReadOnlyFolderLeavesTheEarlierFileIntact) {
    TempDir dir;
    std::filesystem::create_directory(dir / "ro");
    const std::string path = dir / "ro/db.gxd";
    // The earlier file ends in a CR, so its exact bytes can be checked after the failed save.
    write_bytes(path, "earlier file\r");
    // Unlike the in-place tests below, the file is not opened to all with 0666, and the
    // unprivileged save ends with 70 without touching it.
    ASSERT_EQ(::chmod((dir / "ro").c_str(), 0555), 0);
    const int error = save_in_child(path, *example_model(), /*unprivileged=*/true);
    EXPECT_EQ(error, 70);
    EXPECT_EQ(read_bytes(path), "earlier file\r");
}

// A file the user may write, in a folder that refuses new files, is saved in place (it
// used to be File Error 70); nothing is added to the folder.
TEST(DatabaseWriter, AWritableFileInAReadOnlyFolderIsSavedInPlace) {
    struct Case {
        const char* name;
        std::unique_ptr<Model> earlier;
        std::unique_ptr<Model> saved;
    };
    // One case saves a larger database over a smaller one and the other a smaller over a larger,
    // so a save in place must also drop the old tail.
    Case cases[] = {{"growing", example_model(), varied_model(40)},
                    {"shrinking", varied_model(40), example_model()}};
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::create_directory(dir / "ro");
        const std::string path = dir / "ro/db.gxd";
        // The earlier file is written by this process, then opened to all writers while its folder
        // is closed to new files.
        ASSERT_EQ(write_database_file(path, *c.earlier), std::nullopt);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(::chmod((dir / "ro").c_str(), 0555), 0);
        const int error = save_in_child(path, *c.saved, /*unprivileged=*/true);
        EXPECT_EQ(error, 0) << c.name;
        // The file must hold exactly what a fresh write gives, with no bytes of the earlier file
        // left over.
        EXPECT_EQ(first_difference(written(*c.saved), read_bytes(path)), "equal") << c.name;
        // The folder is reopened so it can be listed and later removed.
        EXPECT_EQ(::chmod((dir / "ro").c_str(), 0755), 0);
        EXPECT_EQ(TempDir::listing_of(dir / "ro"), "db.gxd\n") << c.name;
    }
}

// In place, a full disk (here a file-size limit) shows before any old byte changes.
TEST(DatabaseWriter, InPlaceAFullDiskLeavesTheEarlierFileIntact) {
    TempDir dir;
    std::filesystem::create_directory(dir / "ro");
    const std::string path = dir / "ro/db.gxd";
    write_bytes(path, "earlier file\r");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod((dir / "ro").c_str(), 0555), 0);
    // The 10000-byte limit is far below the example's size, so the save fails with 61 partway
    // through the data.
    const int error = save_in_child(path, *example_model(), /*unprivileged=*/true, 10000);
    EXPECT_EQ(error, 61);
    EXPECT_EQ(read_bytes(path), "earlier file\r");
}

TEST(DatabaseWriter, AReadOnlyFileIsNotReplaced) {
    TempDir dir;
    std::filesystem::create_directory(dir / "open");
    ASSERT_EQ(::chmod((dir / "open").c_str(), 0777), 0); // anyone may add files here
    const std::string path = dir / "open/db.gxd";
    write_bytes(path, "earlier file\r");
    // The file is read-only for everyone; although the folder would allow a new file, the save
    // must not replace it.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const int error = save_in_child(path, *example_model(), /*unprivileged=*/true);
    EXPECT_EQ(error, 70);
    EXPECT_EQ(read_bytes(path), "earlier file\r");
}

TEST(DatabaseWriter, FullDiskLeavesTheEarlierFileIntact) {
    TempDir dir;
    const std::string path = dir / "db.gxd";
    write_bytes(path, "earlier file\r");
    // The child may write no more than 10000 bytes per file, as if the disk filled up.
    const int error = save_in_child(path, *example_model(), /*unprivileged=*/false, 10000);
    EXPECT_EQ(error, 61);
    EXPECT_EQ(read_bytes(path), "earlier file\r");
    // No temporary file is left after the failure.
    EXPECT_EQ(dir.listing(), "db.gxd\n");
}

// The reader refuses a record over MAX_RECORD_LENGTH, so a database holding a longer text
// would save into a file that never opens again. The
// writer refuses it before anything changes, naming the field; one byte less is saved and
// reads back.
TEST(DatabaseWriter, AModelTheReaderCouldNotTakeBackIsRefusedAndTheFileKept) {
    // The descriptions below show MAX_RECORD_LENGTH is 65536.
    const std::size_t longest = MAX_RECORD_LENGTH;
    struct Case {
        const char* what;
        // Sets one text field of the model to `length` characters.
        void (*change)(Model&, std::size_t length);
        const char* description;
    };
    const Case cases[] = {
        {"race time", [](Model& m, std::size_t n) { m.list[2].details.racetime.assign(n, '1'); },
         "Overflow: the race time of entry 2 is 65537 characters long; a database file holds "
         "at most 65536 in one text. The file has not been changed."},
        {"caption", [](Model& m, std::size_t n) { m.list[1].entry.caption.assign(n, 'A'); },
         "Overflow: the caption of entry 1 is 65537 characters long; a database file holds at "
         "most 65536 in one text. The file has not been changed."},
        {"horse name", [](Model& m, std::size_t n) { m.list[2].runners[7].name.assign(n, 'x'); },
         "Overflow: the name of horse 7 of entry 2 is 65537 characters long; a database file "
         "holds at most 65536 in one text. The file has not been changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / "db.gxd";
        write_bytes(path, fixture("example.gxd"));
        auto model = example_model();
        // One character over the limit is refused with 6 and a description naming the field and
        // its entry.
        c.change(*model, longest + 1);
        const std::optional<FileError> error = write_database_file(path, *model);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->number, 6);
        EXPECT_EQ(error->description, c.description);
        // The fixture written beforehand is still there byte for byte, with nothing added to the
        // folder.
        EXPECT_EQ(read_bytes(path), fixture("example.gxd"));
        EXPECT_EQ(dir.listing(), "db.gxd\n");

        // The same field at exactly the limit saves and reads back.
        c.change(*model, longest);
        ASSERT_EQ(write_database_file(path, *model), std::nullopt);
        auto image = std::make_unique<DatabaseImage>();
        ASSERT_EQ(read_database_file(path, *image).outcome, ReadOutcome::Loaded);
        // The race time and horse 7's name are compared whichever field the case changed.
        // Whichever of them the case did not set stays as the example has it in both the model and
        // the file.
        EXPECT_EQ(image->list[2].details.racetime, model->list[2].details.racetime);
        EXPECT_EQ(image->list[2].runners[7].name, model->list[2].runners[7].name);
    }
}
