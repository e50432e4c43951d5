// Opens a full database cut short at every record boundary and at random byte offsets, as
// Open Database does, and checks each answer: the message the user sees, word for word,
// and a model left exactly as it was.
//   truncation_check [--random N] [--seed S] [--folder DIR]
// Prints one summary line per kind of cut and exits 1 on any wrong answer.
//
// A cut inside the very last record (the last runner's rating) leaves a file whose every
// record is there, the last one merely shorter; the format cannot tell that from a file
// written without its final carriage return, so such a cut loads. Those cuts are counted
// apart and checked to load.
#include "full_database.h"

#include "commands/file_commands.h"
#include "storage/database_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace gallopex;

namespace {

bool same_model(const Model& a, const Model& b) {
    if (a.list != b.list)
        return false;
    const Settings& s = a.settings;
    const Settings& t = b.settings;
    const AppState& x = a.state;
    const AppState& y = b.state;
    return s.metricset == t.metricset && s.poundsonly == t.poundsonly && s.soundon == t.soundon &&
           s.meetdata == t.meetdata && s.datafilename == t.datafilename &&
           x.next_free == y.next_free && x.top_row == y.top_row &&
           x.window_level == y.window_level && x.db_file_name == y.db_file_name &&
           x.new_horse_mode == y.new_horse_mode && x.tutorial_mode == y.tutorial_mode;
}

// The database the user has open when trying the damaged file: unlike the damaged one in
// every field, so that any part of the file leaking into it shows.
std::unique_ptr<Model> open_model() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    model->list[1].entry = Entry{EntryKind::Meeting, "Kelso", "2 Feb, 2025", SELECTED};
    model->list[1].details.meetname = "Kelso";
    model->settings.metricset = 1;
    model->state.next_free = 2;
    model->state.top_row = 1;
    model->state.db_file_name = "/home/ann/kelso.gxd";
    return model;
}

enum class Expect { PastEnd, NotRecognised, Loads };

const char* NOT_RECOGNISED = "The file you are trying to open is not recognised as a valid\n"
                             "Gallopex Database, or it is not compatible with this\n"
                             "version of the software.";

struct Tally {
    const char* name;
    long cuts = 0;
    long wrong = 0;
    double seconds = 0;
};

class Checker {
public:
    Checker(std::string path, std::string full) : path_(std::move(path)), full_(std::move(full)) {
        model_ = open_model();
        before_ = open_model();
        past_end_ = "Gallopex incurred a File Error (62)\nwhile opening the file \"" + path_ +
                    "\".\n\nInput past end of file";
    }

    // Opens the file as it now stands, cut to `size` bytes, and checks the answer.
    bool check(std::size_t size, Expect expect) {
        const OpenResult result = open_database_file(*model_, path_);
        bool right = false;
        switch (expect) {
        case Expect::PastEnd:
        case Expect::NotRecognised: {
            const bool message_right =
                result.message && result.message->title == "File Error" &&
                result.message->icon == MessageIcon::Error &&
                result.message->text == (expect == Expect::PastEnd ? past_end_ : NOT_RECOGNISED);
            right = !result.loaded && message_right && same_model(*model_, *before_);
            break;
        }
        case Expect::Loads:
            right = result.loaded && !result.message;
            // Loading replaces the open database: bring it back for the next cut.
            model_ = open_model();
            break;
        }
        if (!right) {
            std::fprintf(stderr, "wrong answer for a cut at byte %zu of %zu: %s\n", size,
                         full_.size(),
                         result.message ? result.message->text.c_str() : "(no message)");
            model_ = open_model();
        }
        return right;
    }

private:
    std::string path_;
    std::string full_;
    std::unique_ptr<Model> model_;
    std::unique_ptr<Model> before_;
    std::string past_end_;
};

void write_file(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(2);
    }
}

void cut_to(const std::string& path, std::size_t size) {
    if (::truncate(path.c_str(), static_cast<off_t>(size)) != 0) {
        std::perror(path.c_str());
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv) {
    long random_cuts = 1000;
    unsigned long seed = 20261216;
    std::string folder = std::filesystem::temp_directory_path().string();
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: truncation_check [--random N] [--seed S] [--folder DIR]\n");
        return 64;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--random")
            random_cuts = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--seed")
            seed = std::strtoul(argv[i + 1], nullptr, 10);
        else if (option == "--folder")
            folder = argv[i + 1];
        else {
            std::fprintf(stderr,
                         "usage: truncation_check [--random N] [--seed S] [--folder DIR]\n");
            return 64;
        }
    }

    // The full database as Save Database writes it.
    const std::string path = folder + "/truncation-check-" + std::to_string(::getpid()) + ".gxd";
    if (auto error = write_database_file(path, *bench::full_model())) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error->description.c_str());
        return 2;
    }
    std::string full;
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        full.resize(std::filesystem::file_size(path));
        if (!file || std::fread(full.data(), 1, full.size(), file) != full.size())
            return 2;
        std::fclose(file);
    }

    // Record boundaries: the offset after each terminator (CR, or CR LF), and 0.
    std::vector<std::size_t> boundaries{0};
    for (std::size_t i = 0; i < full.size(); ++i)
        if (full[i] == '\r')
            boundaries.push_back(i + 1 < full.size() && full[i + 1] == '\n' ? ++i + 1 : i + 1);
    if (boundaries.size() != DATABASE_RECORDS + 1 || boundaries.back() != full.size()) {
        std::fprintf(stderr, "the database has %zu records, not %d\n", boundaries.size() - 1,
                     DATABASE_RECORDS);
        return 2;
    }
    boundaries.pop_back(); // the whole file is no cut
    const std::size_t last_record = boundaries.back();
    const std::size_t signature = DATABASE_SIGNATURE.size();

    auto expected = [&](std::size_t size) {
        if (size > last_record)
            return Expect::Loads; // inside the last record: see the note at the top
        if (size > 0 && size < signature)
            return Expect::NotRecognised; // a first record that is part of the signature
        return Expect::PastEnd;
    };

    Checker checker(path, full);
    using Clock = std::chrono::steady_clock;
    Tally at_boundaries{"every record boundary"};
    Tally at_random{"random byte offsets"};
    long random_not_recognised = 0;
    long random_in_last = 0;

    // Cutting the same file shorter and shorter: every cut is one truncate().
    auto start = Clock::now();
    for (auto it = boundaries.rbegin(); it != boundaries.rend(); ++it) {
        cut_to(path, *it);
        ++at_boundaries.cuts;
        if (!checker.check(*it, expected(*it)))
            ++at_boundaries.wrong;
    }
    at_boundaries.seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::mt19937_64 generator(seed);
    std::uniform_int_distribution<std::size_t> offset(0, full.size() - 1);
    std::vector<std::size_t> offsets(static_cast<std::size_t>(random_cuts));
    for (std::size_t& cut : offsets)
        cut = offset(generator);
    std::sort(offsets.rbegin(), offsets.rend());
    write_file(path, full);
    start = Clock::now();
    for (const std::size_t cut : offsets) {
        cut_to(path, cut);
        ++at_random.cuts;
        const Expect expect = expected(cut);
        random_not_recognised += expect == Expect::NotRecognised;
        random_in_last += expect == Expect::Loads;
        if (!checker.check(cut, expect))
            ++at_random.wrong;
    }
    at_random.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::filesystem::remove(path);

    std::printf("Database of %zu bytes, %d records; random offsets from seed %lu\n", full.size(),
                DATABASE_RECORDS, seed);
    std::printf("%-24s %8s %8s %9s\n", "cut at", "cuts", "wrong", "seconds");
    for (const Tally* tally : {&at_boundaries, &at_random})
        std::printf("%-24s %8ld %8ld %9.1f\n", tally->name, tally->cuts, tally->wrong,
                    tally->seconds);
    std::printf("Every boundary cut: File Error 62. Random cuts: %ld inside the signature (not\n"
                "recognised), %ld inside the last record (loaded), the rest File Error 62.\n",
                random_not_recognised, random_in_last);
    const bool all_right = at_boundaries.wrong == 0 && at_random.wrong == 0;
    std::printf("%s\n", all_right ? "PASS" : "FAIL");
    return all_right ? 0 : 1;
}
