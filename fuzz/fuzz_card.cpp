// Any bytes as a race card, and as a results sheet, all the way into a database and its
// file: whatever the card holds, the list keeps its limits, every text stays one record of
// the file, and the file written reads back into the same database.
#include "memory_file.h"

#include "import/card_import.h"
#include "import/import_preview.h"
#include "import/results_plan.h"
#include "model/entry_list.h"
#include "model/text.h"
#include "storage/database_file.h"

#include <memory>

#include <string_view>

using namespace gallopex;
using namespace gallopex::fuzz;

namespace {

bool one_record(const std::string& text) {
    return text.find('\r') == std::string::npos;
}

void check_model(const Model& model) {
    expect(model.state.next_free >= 1 && model.state.next_free <= MAX_ENTRIES + 1);
    for (int p = 1; p < model.state.next_free; ++p) {
        const Position& position = model.list[static_cast<std::size_t>(p)];
        expect(one_record(position.entry.caption) && one_record(position.details.meetname) &&
               one_record(position.entry.datecreate) && one_record(position.details.racetime));
        if (position.entry.kind != EntryKind::Race)
            continue;
        const int16_t runners = position.details.tot_runners;
        expect(runners >= 2 && runners <= MAX_RUNNERS);
        for (int slot = 1; slot <= MAX_RUNNERS; ++slot) {
            const Runner& runner = position.runners[static_cast<std::size_t>(slot)];
            expect(runner.horseno == slot);
            expect(one_record(runner.name) && runner.name.find('\n') == std::string::npos);
            expect(runner.name.size() <= 20);
            expect(runner.rating == 0 || (runner.rating >= 41 && runner.rating <= 381));
        }
        for (int k = 1; k <= PLACES; ++k)
            expect(position.actuals.place[static_cast<std::size_t>(k)] >= 0 &&
                   position.actuals.place[static_cast<std::size_t>(k)] <= runners);
    }
}

// The database as its file carries it: numbers in their written form, nothing selected.
EntryList as_written(EntryList list) {
    for (Position& position : list) {
        position.entry.selected = 0;
        position.details.top_weight = value_of(num_text(position.details.top_weight));
        for (Runner& runner : position.runners)
            runner.weight = value_of(num_text(runner.weight));
    }
    return list;
}

// Saved as Save Database saves it (which refuses a database it could not read back), the
// file must open into the same database.
void check_file(const Model& model) {
    expect(!unreadable_database_error(model.list));
    WriteStream out;
    write_database(out.file(), model.settings.metricset, model.list);
    const std::string bytes = out.bytes();
    Stream in = read_stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    auto image = std::make_unique<DatabaseImage>();
    const DatabaseRead read = read_database(in.get(), *image);
    expect(read.outcome == ReadOutcome::Loaded && !read.more_data);
    expect(image->metricset == model.settings.metricset);
    const auto expected = std::make_unique<EntryList>(as_written(model.list));
    image->list[0] = (*expected)[0]; // element 0 is never written
    expect(image->list == *expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CsvTable table = read_csv(std::string(bytes));
    expect(table.rows.size() <= CARD_MAX_ROWS);
    expect(!table.refusal || table.rows.empty());

    Model model;
    reset_model(model);
    // Some of the list already taken, so that a card may not fit.
    for (int i = 0; i < static_cast<int>(size % 7) * 25; ++i)
        menu_additem(model, no_entries_view(), EntryKind::Meeting, "M", "");
    const CardPlan plan = plan_card(table, {{2026, 12, 16}, free_entries(model)});
    expect(plan.rows.size() == table.rows.size() || plan.refusal);
    expect(plan.runners() + plan.rows_left_out() <= static_cast<int>(plan.rows.size()));
    card_preview(plan, model.settings);
    const int before = model.state.next_free;
    const int16_t first = import_card(model, plan);
    expect((first != 0) == plan.can_import());
    expect(first == 0 ? model.state.next_free == before
                      : model.state.next_free == before + plan.entries_needed);
    check_model(model);

    const ResultsPlan results = plan_results(table, model);
    results_preview(results);
    import_results(model, results);
    check_model(model);
    // The file of a database that took nothing in holds nothing of the card.
    if (first != 0 || results.can_import())
        check_file(model);
    return 0;
}
