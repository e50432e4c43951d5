#include "printing/prediction_printout.h"

#include "analysis/prediction.h"
#include "model/text.h"
#include "printing/page_parts.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <vector>

namespace gallopex {

namespace {

// Where things start on the line, in twips or as a share of the printable width.
constexpr double LEFT = 150;
constexpr double RATING_DIVISOR = 2.46; // ratings of the left column and of the ranking
constexpr double RIGHT_RATING_DIVISOR = 1.11;
// The page's text size, and the smallest a section of long names may shrink to.
constexpr double PAGE_SIZE = 14;
constexpr double MIN_SIZE = 8;
// The least room between a name and the rating after it.
constexpr double GAP = 100;

bool accepted_count(double runners) {
    return runners >= 2 && runners <= MAX_RUNNERS;
}

std::string runner_name(const Position& race, int slot) {
    return slot >= 1 && slot <= MAX_RUNNERS ? race.runners[slot].name : std::string();
}

// "Horse 7 (Name):"
std::string horse_text(const Position& race, int slot) {
    return "Horse" + signed_num_text(slot) + " (" + runner_name(race, slot) + "):";
}

std::string top_weight_text(const Settings& settings, const PredictionFields& fields) {
    if (settings.metricset == 1)
        return fields.tw_kgs + "kg";
    if (settings.poundsonly == 1)
        return fields.tw_pounds + "lb";
    return fields.tw_stones + "st " + fields.tw_pounds + "lb";
}

// A bold label, a tab, then the plain value.
void print_detail(PageOutput& page, const std::string& label, const std::string& value) {
    page.set_x(LEFT);
    page.set_bold(true);
    page.print(label + "\t", false);
    page.set_bold(false);
    page.print(value, true);
}

// Whether `text`, printed from `x` in the given weight at the current size, ends before
// `limit`.
bool ends_before(PageOutput& page, double x, bool bold, const std::string& text, double limit) {
    page.set_x(x);
    page.set_bold(bold);
    return x + page.text_width(text) <= limit;
}

// The size for a section of the page: the page's size when `fits` holds at it, otherwise
// the largest half-point size down to MIN_SIZE at which it does. Names of up to 20
// characters then never run into the ratings beside them.
double fitting_size(PageOutput& page, const std::function<bool()>& fits) {
    double size = PAGE_SIZE;
    for (;; size -= 0.5) {
        page.set_font_size(size);
        if (size <= MIN_SIZE || fits())
            break;
    }
    page.set_x(0);
    return size;
}

double left_of(bool left_column, double width) {
    return left_column ? LEFT : width / 2;
}

double rating_of(bool left_column, double width) {
    return width / (left_column ? RATING_DIVISOR : RIGHT_RATING_DIVISOR);
}

void print_runner_block(PageOutput& page, const Position& race, int count, double width) {
    // The tab after a name leads to the rating, whose place is set anyway: only the name
    // has to fit before it.
    page.set_font_size(fitting_size(page, [&] {
        for (int i = 1; i <= count; ++i) {
            const bool left = i % 2 == 1;
            if (!ends_before(page, left_of(left, width), true, horse_text(race, i),
                             rating_of(left, width) - GAP))
                return false;
        }
        return true;
    }));

    for (int i = 1; i <= count; ++i) {
        const bool left = i % 2 == 1;
        page.set_x(left_of(left, width));
        page.set_bold(true);
        page.print(horse_text(race, i) + "\t", false);
        page.set_x(rating_of(left, width));
        page.set_bold(false);
        page.print(signed_num_text(race.runners[i].rating) + " ", !left);
    }
    page.end_line();
    if (count % 2 == 1)
        page.end_line();
    page.set_font_size(PAGE_SIZE);
}

// Where the widest printed rank ends, in bold at the current size. The tab after every
// rank starts there, so that all the horses start at one tab stop: from the end of "10"
// a tab would pass the stop that the tab after "9" reaches.
double ranks_end(PageOutput& page, const PredictionList& ranking, int count) {
    page.set_x(LEFT);
    page.set_bold(true);
    double widest = 0;
    for (int i = 1; i <= count; ++i) {
        if (ranking[i].horseno != 0)
            widest = std::max(widest, page.text_width(num_text(i)));
    }
    return LEFT + widest;
}

void print_ranking(PageOutput& page, const Position& race, const PredictionList& ranking, int count,
                   double width) {
    const double rating_x = width / RATING_DIVISOR;
    // Each entry: the bold rank, then the horse from wherever the tab after the ranks leads.
    page.set_font_size(fitting_size(page, [&] {
        const double horse_x = ranks_end(page, ranking, count);
        for (int i = 1; i <= count; ++i) {
            if (ranking[i].horseno == 0)
                continue;
            if (!ends_before(page, horse_x, false, "\t" + horse_text(race, ranking[i].horseno),
                             rating_x - GAP))
                return false;
        }
        return true;
    }));
    const double horse_x = ranks_end(page, ranking, count);

    const SuggestedBet bet = suggested_bet(ranking);
    for (int i = 1; i <= count; ++i) {
        const PredictionItem& item = ranking[i];
        if (item.horseno == 0)
            continue;
        page.set_x(LEFT);
        page.set_bold(true);
        page.print(num_text(i), false);
        page.set_bold(false);
        page.set_x(horse_x);
        page.print("\t" + horse_text(race, item.horseno), false);
        page.set_x(rating_x);
        const std::string rating = signed_num_text(item.rating);

        const char* marker = nullptr;
        if (bet.kind == BetKind::FourPoint && i == 1)
            marker = "<- 4 Point Win";
        else if (bet.kind == BetKind::TwoPoint && i <= 2)
            marker = "<- 2 Point Win";
        if (!marker) {
            page.print(rating, true);
            continue;
        }
        page.print(rating, false);
        page.set_x(width / 2);
        page.print(marker, true);
    }
    page.set_font_size(PAGE_SIZE);
}

// The runners text the page shows and the number of runner slots and ranks it lists.
// A runners box holding 2..20 is printed as it stands. Any other text (0, 1, 21 or more,
// letters: a number the box has not accepted yet) would give a race the editor will not
// keep, so the page shows the last accepted number instead, which is what the box returns
// to when it is left. The count never exceeds the 20 runner slots of a race.
struct PrintedRunners {
    std::string text;
    int count = 0;
};

PrintedRunners printed_runners(const PredictionFields& fields) {
    const double typed = value_of(fields.tot_runners);
    if (accepted_count(typed))
        return {fields.tot_runners, static_cast<int>(std::floor(typed))};
    const double accepted = value_of(fields.def_tot_runners);
    // The accepted number comes from the race as stored, which a database file can set to
    // anything: the slots listed stay within the race.
    const double count = std::clamp(std::floor(accepted), 0.0, double{MAX_RUNNERS});
    return {fields.def_tot_runners, std::isnan(count) ? 0 : static_cast<int>(count)};
}

} // namespace

void print_prediction_page(PageOutput& page, const Model& model, int16_t insertpos,
                           const PredictionFields& fields) {
    static const Position no_race{};
    const Position& race =
        insertpos >= 1 && insertpos <= MAX_ENTRIES ? model.list[insertpos] : no_race;
    const PrintedRunners runners = printed_runners(fields);
    const double width = page.printable_width();

    page.set_font("Arial", 24, true);
    print_centred(page, "Gallopex");
    page.set_font_size(PAGE_SIZE); // for the rest of the page
    page.set_bold(false);
    print_centred(page, "Prediction Results");
    print_section_break(page);

    print_detail(page, "Meeting:", fields.meetname);
    print_detail(page, "Race Time:", fields.racetime);
    print_detail(page, "Runners:", runners.text);
    print_detail(page, "Top Weight:", top_weight_text(model.settings, fields));
    print_section_break(page);

    print_runner_block(page, race, runners.count, width);
    print_rule(page);
    page.end_line();

    page.set_x(LEFT);
    page.set_bold(true);
    page.print("Ratings Analysis:", false);
    page.set_x(width / 2);
    page.print("Suggested Bet:", true);
    page.end_line();

    print_ranking(page, race, model.prediction, runners.count, width);
    print_section_break(page);
    page.end_document();
}

void print_results(Platform& platform, const Model& model, int16_t insertpos,
                   const PredictionFields& fields) {
    const std::unique_ptr<PageOutput> page = choose_printer_page(platform);
    if (!page)
        return;
    try {
        print_prediction_page(*page, model, insertpos, fields);
    } catch (const std::exception& error) {
        platform.show_message(printer_error_message(error.what()));
    }
}

} // namespace gallopex
