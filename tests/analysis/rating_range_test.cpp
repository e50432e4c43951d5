// Every runner the horse wizard accepts scores between 41 and 381, both reached.
//
// The sweep covers the whole input space of the wizard, reduced per factor to what can
// change the score: the score depends on each factor only through the grade it awards
// (and, for the form, the bonus; for the betting, the penalty), so each factor's inputs
// are swept on their own and one representative is kept per distinct outcome. The
// product of the representatives then runs through rate_runner itself.
#include "analysis/rating.h"
#include "model/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace gallopex;

namespace {

struct FormInput {
    FormBoxes boxes; // after the completion
    int16_t entries = 0;
};

// The texts a form box can hold (at most two characters), one per class that grades,
// counts for the bonus or orders in the completion's best and worst differently: wins and
// seconds as numbers and as two-character texts that grade E but read 1, 2, 3 or 5; third
// and fourth; 5 to 9; two-digit finishes; everything that reads 0 (0, letters, dashes);
// negative numbers; fractions below 1.
const std::vector<std::string> form_texts = {"1",  "2",  "3",  "5",  "10", "0",
                                             "01", "02", "03", "05", "-1", ".5"};

using FormKey = std::tuple<std::array<Grade, 6>, int16_t>;

// Fills `positions` from `next` on with every choice of texts, in every order or, when
// `any_order`, once per combination; then completes and scores the form.
void fill(FormBoxes& typed, const std::vector<int>& positions, size_t next, size_t first_text,
          bool any_order, std::map<FormKey, FormInput>& outcomes) {
    if (next == positions.size()) {
        FormInput input;
        input.boxes = typed;
        input.entries = complete_form(input.boxes);
        std::array<Grade, 6> grades{};
        for (int k = 1; k <= FORM_FIGURES; ++k)
            grades[static_cast<size_t>(k - 1)] = form_grade(input.boxes[k]);
        std::sort(grades.begin(), grades.end());
        outcomes.try_emplace({grades, form_bonus(input.boxes, input.entries)}, input);
        return;
    }
    for (size_t t = any_order ? first_text : 0; t < form_texts.size(); ++t) {
        typed[positions[next]] = form_texts[t];
        fill(typed, positions, next + 1, t, any_order, outcomes);
    }
    typed[positions[next]].clear();
}

// Every form the user can type: box 1 filled, any of boxes 2..6 filled or empty. The
// completion copies by position and its best value depends on the order of boxes 1..4, so
// up to four results are tried in every order. With five, box 6 takes the worst of boxes
// 1..5, which is 0 once any of them reads 0 and otherwise the largest, in any order; with
// six nothing is copied; and grades and bonus never depend on the order: boxes 1..5 are
// tried once per combination there.
std::vector<FormInput> form_outcomes() {
    std::map<FormKey, FormInput> outcomes;
    for (unsigned others = 0; others < (1u << 5); ++others) {
        std::vector<int> filled = {1};
        for (int k = 2; k <= FORM_FIGURES; ++k) {
            if (others & (1u << (k - 2)))
                filled.push_back(k);
        }
        FormBoxes typed;
        if (filled.size() <= 4) {
            fill(typed, filled, 0, 0, false, outcomes);
            continue;
        }
        std::vector<int> head(filled.begin(), filled.end());
        std::vector<int> tail;
        if (filled.size() == 5 && head.back() == 6) {
            head.pop_back();
            tail.push_back(6);
        }
        // Box 6 of five results in every text, then boxes 1..5 by combination.
        for (const std::string& last : tail.empty() ? std::vector<std::string>{""} : form_texts) {
            if (!tail.empty())
                typed[6] = last;
            fill(typed, head, 0, 0, true, outcomes);
        }
    }
    std::vector<FormInput> result;
    for (const auto& [key, input] : outcomes)
        result.push_back(input);
    return result;
}

struct FieldInput {
    double runners, betting, number;
};

} // namespace

TEST(RatingRange, EveryRunnerTheWizardAcceptsScores41To381) {
    const std::vector<FormInput> forms = form_outcomes();

    // Ages 2..99 (the box holds two characters and refuses less than 2).
    std::map<Grade, double> ages;
    for (int age = 2; age <= 99; ++age)
        ages.try_emplace(age_grade(age), age);

    // Weight carried up to the top weight: whole, half and metric differences (a kilogram
    // figure may pass the wizard's one-decimal check and end up 0.11 lb over).
    std::map<Grade, double> weights;
    const double top_weight = 150;
    for (int hundredths = -11; hundredths <= 6000; ++hundredths) {
        const double weight = top_weight - hundredths / 100.0;
        weights.try_emplace(weight_grade(top_weight, weight), weight);
    }
    for (double kilograms = 40; kilograms <= 68.2; kilograms += 0.1) {
        const double weight = value_of(one_decimal_text(kilograms)) * POUNDS_PER_KG;
        weights.try_emplace(weight_grade(top_weight, weight), weight);
    }

    // Runners 2..20, position in betting and horse number 1..runners.
    std::map<std::tuple<Grade, int16_t, Grade>, FieldInput> fields;
    for (int runners = 2; runners <= MAX_RUNNERS; ++runners) {
        for (int betting = 1; betting <= runners; ++betting) {
            for (int number = 1; number <= runners; ++number)
                fields.try_emplace({betting_grade(betting), betting_penalty(betting),
                                    number_grade(number, runners)},
                                   FieldInput{double(runners), double(betting), double(number)});
        }
    }

    int lowest = 1000;
    int highest = -1000;
    for (const FormInput& form : forms) {
        for (const auto& [age_key, age] : ages) {
            for (const auto& [weight_key, weight] : weights) {
                for (const auto& [field_key, field] : fields) {
                    const int16_t score =
                        rate_runner(age, form.boxes, form.entries, top_weight, weight,
                                    field.betting, field.runners, field.number);
                    lowest = std::min<int>(lowest, score);
                    highest = std::max<int>(highest, score);
                }
            }
        }
    }
    EXPECT_EQ(lowest, 41);
    EXPECT_EQ(highest, 381);
}
