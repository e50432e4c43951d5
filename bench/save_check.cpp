// Saves a full database over FILE as Save Database does and prints the outcome, for the
// save-failure checks of tests/robustness/robustness.sh:
//   save_check FILE
// Prints "saved" and exits 0, or prints the message the user would see and exits 1.
#include "full_database.h"

#include "commands/file_commands.h"

#include <cstdio>

using namespace gallopex;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_check FILE\n");
        return 64;
    }
    auto model = bench::full_model();
    model->state.db_file_name = argv[1];
    const SaveResult result = save_database_file(*model);
    if (!result.message) {
        std::puts("saved");
        return 0;
    }
    std::fwrite(result.message->text.data(), 1, result.message->text.size(), stdout);
    std::fputc('\n', stdout);
    return 1;
}
