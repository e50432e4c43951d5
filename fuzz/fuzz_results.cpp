// Any bytes as a results sheet read for the book, against an evening of two meetings: the
// places the database gets are exactly those of the same sheet read without the book,
// every price and outcome is for a runner the book can keep, at odds above 1, and every
// problem has its line.
#include "memory_file.h"

#include "import/card_import.h"
#include "import/results_plan.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

using namespace gallopex;
using namespace gallopex::fuzz;

namespace {

// Kempton and Wolverhampton on 16 December 2026, two races each, named runners.
const Model& evening() {
    static const std::unique_ptr<Model> model = [] {
        auto made = std::make_unique<Model>();
        reset_model(*made);
        std::string card = "Course,Date,Time,Runners,No,Horse,Form,Age,Weight,Betting\n";
        const char* const races[] = {"Kempton,16/12/2026,4.10,8", "Kempton,16/12/2026,4.40,12",
                                     "Wolverhampton,16/12/2026,4.25,6",
                                     "Wolverhampton,16/12/2026,11.55,16"};
        const char* const names[] = {"Desert Orchid", "Red Rum (IRE)", "Arkle", "Mill House",
                                     "A Very Long Horse Name"};
        for (const char* race : races)
            for (int n = 1; n <= 5; ++n)
                card += std::string(race) + "," + std::to_string(n) + "," + names[n - 1] +
                        ",1,5,9-0," + std::to_string(n) + "\n";
        const CardPlan plan = plan_card(read_csv(card), {{2026, 12, 16}, MAX_ENTRIES});
        import_card(*made, plan);
        return made;
    }();
    return *model;
}

bool complete(const RunnerKey& key) {
    return !key.race.meeting.empty() && key.race.date.size() == 10 && key.race.time.size() == 5 &&
           key.horseno >= 1 && key.horseno <= MAX_RUNNERS;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CsvTable table = read_csv(std::string(bytes));
    const Model& model = evening();
    const ResultsPlan plain = plan_results(table, model);
    const ResultsPlan priced = plan_results(table, model, {true, "results.csv"});

    // The book changes nothing of what the database gets.
    expect(priced.changes == plain.changes);
    expect(priced.problems == plain.problems);
    expect(priced.rows_left_out() == plain.rows_left_out());
    expect(plain.prices.empty() && plain.outcomes.empty() && plain.finished.empty() &&
           plain.book_problems.empty());

    for (const PriceRecord& price : priced.prices) {
        expect(complete(price.key));
        expect(price.kind == PriceKind::Sp || price.kind == PriceKind::Exchange);
        expect(std::isfinite(price.odds) && price.odds > 1.0);
        expect(!price.text.empty() && price.source.line >= 1);
    }
    for (const OutcomeRecord& outcome : priced.outcomes)
        expect(complete(outcome.key) && outcome.source.line >= 1);
    for (const RunnerKey& key : priced.finished)
        expect(complete(key));
    for (const ImportProblem& problem : priced.book_problems)
        expect(problem.line >= 1 && !problem.message.empty());
    book_totals(priced);
    return 0;
}
