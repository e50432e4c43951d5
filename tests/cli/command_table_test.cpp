// What every command of gallopex-cli shares: the program's usage, each command's --help,
// wrong arguments, and exit statuses that mean one thing whatever the command.
#include "cli_run.h"
#include "files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace gallopex::testing;

namespace {

const std::vector<std::string> COMMANDS = {"backtest", "bets",   "check",  "export",
                                           "import",   "model",  "prices", "rate",
                                           "report",   "season", "sheet"};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The commands the usage lists: the first word of each line under "Commands:" that is
// not the continuation of the one above.
std::vector<std::string> listed_commands(const std::string& usage) {
    std::vector<std::string> names;
    bool in_commands = false;
    for (const std::string& line : lines_of(usage)) {
        if (line == "Commands:")
            in_commands = true;
        else if (line.empty())
            in_commands = false;
        else if (in_commands && line.size() > 2 && line[2] != ' ')
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
}

// The "Exit status:" section of a help text: status -> its meaning (continuation lines
// joined).
std::map<int, std::string> exit_statuses(const std::string& help) {
    std::map<int, std::string> statuses;
    bool in_section = false;
    int last = -1;
    for (const std::string& line : lines_of(help)) {
        if (line == "Exit status:") {
            in_section = true;
        } else if (!in_section || line.empty()) {
            in_section = false;
        } else if (line.rfind("      ", 0) == 0) {
            statuses[last] += " " + line.substr(6);
        } else {
            last = std::stoi(line.substr(2, 4));
            EXPECT_EQ(statuses.count(last), 0u) << "status " << last << " listed twice";
            statuses[last] = line.substr(6);
        }
    }
    return statuses;
}

} // namespace

TEST(CliCommands, TheUsageListsEveryCommandAndEveryExitStatus) {
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(listed_commands(help.out), COMMANDS);
    const std::map<int, std::string> statuses = exit_statuses(help.out);
    std::set<int> numbers;
    std::set<std::string> meanings;
    for (const auto& [status, meaning] : statuses) {
        numbers.insert(status);
        meanings.insert(meaning);
    }
    EXPECT_EQ(numbers, (std::set<int>{0, 1, 2, 3, 4, 64}));
    EXPECT_EQ(meanings.size(), numbers.size()) << "two statuses share a meaning";
    EXPECT_EQ(cli({"-h"}).out, help.out);

    // Without a command, the same usage on stderr.
    const CliRun none = cli({});
    EXPECT_EQ(none.status, 64);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, help.out);
}

// Every command's help names it as it is typed and lists the statuses it can end with,
// each with the meaning the program's usage gives it.
TEST(CliCommands, EveryCommandHasItsHelp) {
    const std::map<int, std::string> program = exit_statuses(cli({"--help"}).out);
    for (const std::string& command : COMMANDS) {
        SCOPED_TRACE(command);
        const CliRun help = cli({q(command), "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out.rfind("Usage: gallopex-cli " + command + " [options]", 0), 0u)
            << help.out;
        EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos) << help.out;
        const std::map<int, std::string> statuses = exit_statuses(help.out);
        for (const int always : {0, 2, 64})
            EXPECT_EQ(statuses.count(always), 1u) << always << " missing in\n" << help.out;
        for (const auto& [status, meaning] : statuses)
            EXPECT_EQ(meaning, program.at(status)) << status;
        EXPECT_EQ(cli({q(command), "-h"}).out, help.out);
        // Help comes before the arguments are checked.
        EXPECT_EQ(cli({q(command), "--help", "extra", "arguments"}).out, help.out);
    }
}

TEST(CliCommands, AnUnknownCommandIsAUsageError) {
    const std::string usage = cli({"--help"}).out;
    for (const std::string name : {"frobnicate", "--bogus", "help", "CHECK"}) {
        const CliRun run = cli({q(name), "example.gxd"});
        EXPECT_EQ(run.status, 64) << name;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "gallopex-cli: unknown command '" + name + "'\n\n" + usage);
    }
}

// An unknown option is named; the commands but rate follow it with their help, rate
// (called once a runner by scripts) keeps to one line.
TEST(CliCommands, AnUnknownOptionIsAUsageError) {
    for (const std::string& command : COMMANDS) {
        SCOPED_TRACE(command);
        const CliRun run = cli({q(command), "--bogus", "x"});
        EXPECT_EQ(run.status, 64);
        EXPECT_EQ(run.out, "");
        if (command == "rate") {
            EXPECT_EQ(run.err, "gallopex-cli rate: --bogus: Unknown option 'bogus'.\n");
            continue;
        }
        const std::string help = cli({q(command), "--help"}).out;
        EXPECT_EQ(run.err, "gallopex-cli " + command + ": Unknown option 'bogus'.\n\n" + help);
    }
}

// Each status once, each with the meaning the usage gives it, over the commands that
// end with it; the ones whose number changed among them.
TEST(CliExitStatus, EachStatusMeansOneThing) {
    TempDir dir;
    write_bytes(dir / "example.gxd", fixture("example.gxd"));
    write_bytes(dir / "notes.txt", "Shopping list\r\n");
    const std::string header = "Meeting,Time,No,Horse,Form,Age,Weight,Betting\n";
    write_bytes(dir / "card.csv", header + "Ascot,2.30,1,A,1,5,9-0,1\nAscot,2.30,2,B,1,5,9-0,2\n");
    write_bytes(dir / "one-left-out.csv",
                header + "Ascot,2.30,1,A,1,5,9-0,1\nAscot,2.30,2,B,1,1,9-0,2\n");
    write_bytes(dir / "none-left.csv", header + "Ascot,2.30,1,A,1,1,9-0,1\n");
    const QString out = q(dir / "out.gxd");
    struct Case {
        const char* what;
        QStringList arguments;
        int status;
    };
    const Case cases[] = {
        {"done", {"check", q(dir / "example.gxd")}, 0},
        {"done", {"import", q(dir / "card.csv"), "-o", out}, 0},
        {"not a database", {"check", q(dir / "notes.txt")}, 1},
        {"not a database to import into",
         {"import", q(dir / "card.csv"), "--into", q(dir / "notes.txt"), "-o", out},
         1},
        {"a file not found", {"report", q(dir / "missing.gxd")}, 2},
        {"a card not found", {"import", q(dir / "missing.csv"), "-o", out}, 2},
        {"a row left out", {"import", q(dir / "one-left-out.csv"), "-o", out}, 3},
        {"nothing to import", {"import", q(dir / "none-left.csv"), "-o", out}, 4},
        {"no database to read", {"season", q(dir / "notes.txt")}, 4},
        {"a missing argument", {"export", q(dir / "example.gxd")}, 64},
        {"a value the wizard refuses",
         {"rate", "--age", "1", "--form", "1", "--top-weight", "150", "--weight", "140",
          "--betting", "1", "--runners", "10", "--number", "2"},
         64},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        // Only a database that took what it could is written.
        if (c.status != 0 && c.status != 3) {
            EXPECT_FALSE(std::filesystem::exists(dir / "out.gxd")) << c.what;
        }
        std::filesystem::remove(dir / "out.gxd");
    }
    // Not recognised where a database to import into was named: its message, no file.
    const CliRun into = cli(cases[3].arguments);
    EXPECT_EQ(into.err, "The file you are trying to open is not recognised as a valid\n"
                        "Gallopex Database, or it is not compatible with this\n"
                        "version of the software.\n");
}
