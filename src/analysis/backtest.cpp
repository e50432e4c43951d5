/*
 * Runs a back-test over a season's races and words its filters and warnings. run_backtest keeps
 * the counted races in running order and fixes the hold-out from their distinct days within the
 * dates filter. Each race the race filters pass then has its selections picked and filtered by
 * runner. Every bet is counted twice: into `all`, and into `rest` or `hold_out` by its day. The
 * legs counted into `all` make the race's bank, which is closed into the SP and exchange series.
 * Own bets are matched to their races by the (day, minutes, course) key.
 */
#include "analysis/backtest.h"

#include "analysis/backtest_output.h"
#include "analysis/chance_model.h"
#include "analysis/chance_season.h"
#include "analysis/fair_price.h"
#include "analysis/outcome.h"
#include "analysis/prediction.h"
#include "analysis/season_bands.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace gallopex {

namespace {

struct Selection {
    int16_t horse = 0;
    int rank = 0; // 0 for an unrated runner of an own bet
    double stake = 1;
};

// A race counts only with a winner entered and a nonzero rating at the top of its ranking.
bool race_counted(const MoneyRace& race) {
    return race.winner != 0 && race.ranking[1].rating != 0;
}

// Trims spaces only; "  Kempton " gives "Kempton", and a text of nothing but spaces gives "",
// which the course filter reads as unset.
std::string without_outer_blanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool within_dates(const MoneyRace& race, const BacktestFilters& f) {
    // With neither bound set there is no date filter, so undated races pass too.
    if (f.from_day == 0 && f.to_day == 0)
        return true;
    const int day = race.when.day;
    // A race without a date is on no day that was asked for.
    return day != 0 && (f.from_day == 0 || day >= f.from_day) && (f.to_day == 0 || day <= f.to_day);
}

bool race_passes(const MoneyRace& race, const BacktestFilters& f) {
    // Both sides go through course_group_key, so the filter matches the race's course by its group
    // key, not by its exact text.
    if (!without_outer_blanks(f.course).empty() &&
        course_group_key(race.when.course) != course_group_key(without_outer_blanks(f.course)))
        return false;
    return within_dates(race, f) && f.field_size.holds(race.field_size) &&
           f.lead.holds(rating_lead(race.ranking));
}

using RaceOrder = std::tuple<int, int, std::string>;

// Day, then minutes, then course: two races at the same day and time at different courses stay
// apart.
RaceOrder order_of(const RaceTime& when) {
    return {when.day, when.minutes, when.course};
}

// What is backed in a race before the runners' filters.
std::vector<Selection> selections_of(const MoneyRace& race, const BacktestFilters& f,
                                     const std::vector<const OwnBet*>* own) {
    std::vector<Selection> selections;
    if (f.bets == BetOrigin::Suggested) {
        int rank = 1;
        // The rank counts every leg position, empty ones included, so legs {5, 0, 3} back horse 5
        // at rank 1 and horse 3 at rank 3.
        for (const auto& [horse, stake] : suggested_legs(race.ranking)) {
            if (horse != 0)
                selections.push_back({horse, rank, stake});
            ++rank;
        }
    } else if (f.bets == BetOrigin::Own) {
        // Own bets are looked up per race; a race with none backs nothing.
        if (own != nullptr)
            for (const OwnBet* bet : *own)
                selections.push_back(
                    {bet->horseno, rank_of(race.ranking, bet->horseno), bet->stake});
    } else {
        // Without a bets filter, every ranked runner with a horse and a nonzero rating is backed
        // at 1 point, its rank being its item in the ranking.
        for (int item = 1; item <= MAX_RUNNERS; ++item)
            if (race.ranking[item].horseno != 0 && race.ranking[item].rating != 0)
                selections.push_back({race.ranking[item].horseno, item, 1});
    }
    return selections;
}

// The race's walk-forward chance of `horse`; nothing for a race not predicted or a runner
// that took no part.
std::optional<double> walk_forward_chance(const MoneyRace& race, const std::optional<double>* beta,
                                          int16_t horse) {
    // A null `beta` comes from a race past the end of `betas`; an empty one from a race not
    // predicted.
    if (beta == nullptr || !beta->has_value())
        return std::nullopt;
    const std::vector<int16_t> horses = chance_horses_of(race);
    const auto at = std::find(horses.begin(), horses.end(), horse);
    if (at == horses.end())
        return std::nullopt;
    // The chance is taken at the horse's position in chance_horses_of, read against the runners of
    // chance_race_of in the same order.
    const std::vector<double> chances = rating_chances(**beta, chance_race_of(race).runners);
    return chances[static_cast<std::size_t>(at - horses.begin())];
}

bool runner_passes(const MoneyRace& race, const std::optional<double>* beta,
                   const Selection& selection, const BacktestFilters& f) {
    // A rank of 0, an unrated runner of an own bet, fails any rank filter that is set.
    if (f.rank.is_set() && (selection.rank == 0 || !f.rank.holds(selection.rank)))
        return false;
    const double sp = selection.horse >= 1 && selection.horse <= MAX_RUNNERS
                          ? race.runners[selection.horse].sp
                          : 0;
    // sp_band counts from 0 and the filter from 1, hence the +1; a missing SP (0) fails a set band
    // filter.
    if (f.sp_band.is_set() && (sp <= 0 || !f.sp_band.holds(sp_band(sp) + 1)))
        return false;
    if (f.value_at_least) {
        const std::optional<double> chance = walk_forward_chance(race, beta, selection.horse);
        // The value filter needs a walk-forward chance, a positive SP and is_value to hold;
        // failing any one drops the runner.
        if (!chance || sp <= 0 || !is_value(*chance, sp, *f.value_at_least))
            return false;
    }
    return true;
}

// The days of the hold-out: the latest quarter, rounded half up, of those given (sorted,
// each once).
int hold_out_count(int days) {
    // Worked: 1 day gives 0, 2 to 5 give 1, 6 to 9 give 2, 10 gives 3 (a quarter of 10 is 2.5,
    // rounded up).
    return (days + 2) / 4;
}

// Called only for a set range, so at least one bound is present; equal bounds give "8 runners", a
// lone lower bound "at least 8 runners".
std::string range_text(const WholeRange& range, const std::string& unit) {
    const std::string suffix = unit.empty() ? "" : " " + unit;
    if (range.from && range.to)
        return *range.from == *range.to
                   ? std::to_string(*range.from) + suffix
                   : std::to_string(*range.from) + " to " + std::to_string(*range.to) + suffix;
    if (range.from)
        return "at least " + std::to_string(*range.from) + suffix;
    return "at most " + std::to_string(*range.to) + suffix;
}

std::string number_text(double value) {
    char text[32];
    // Four significant digits: 2.5 gives "2.5", 12.3456 gives "12.35".
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

} // namespace

int filters_combined(const BacktestFilters& f) {
    // The dates count once whether one or both bounds are set; a bets filter counts even when it
    // asks for the suggested bets.
    return (without_outer_blanks(f.course).empty() ? 0 : 1) +
           (f.from_day != 0 || f.to_day != 0 ? 1 : 0) + (f.field_size.is_set() ? 1 : 0) +
           (f.rank.is_set() ? 1 : 0) + (f.lead.is_set() ? 1 : 0) + (f.sp_band.is_set() ? 1 : 0) +
           (f.value_at_least ? 1 : 0) + (f.bets ? 1 : 0);
}

std::vector<OwnBet> own_bets(const std::vector<LedgerBet>& ledger) {
    std::vector<OwnBet> bets;
    // Only own bets with a race matched and no problem recorded are kept.
    for (const LedgerBet& entry : ledger)
        if (entry.bet.origin == BetOrigin::Own && entry.race && entry.problem.empty())
            bets.push_back(OwnBet{*entry.race, entry.bet.key.horseno, entry.bet.terms.stake});
    return bets;
}

BacktestResult run_backtest(const BacktestSeason& season, const BacktestFilters& filters,
                            const MoneyOptions& options) {
    BacktestResult result;
    result.options = options;
    result.filters = filters_combined(filters);

    std::vector<std::size_t> running_order;
    std::vector<int> days;
    for (std::size_t i = 0; i < season.races.size(); ++i) {
        const MoneyRace& race = season.races[i];
        if (!race_counted(race))
            continue;
        // Every counted race is kept for the run, but only a dated one inside the dates filter
        // adds a day, so the other filters never move the hold-out.
        running_order.push_back(i);
        if (race.when.day != 0 && within_dates(race, filters))
            days.push_back(race.when.day);
    }
    // A stable sort leaves races that runs_before cannot order in the season's order.
    std::stable_sort(running_order.begin(), running_order.end(), [&](std::size_t a, std::size_t b) {
        return runs_before(season.races[a].when, season.races[b].when);
    });
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    result.dates = static_cast<int>(days.size());
    result.hold_out_dates = hold_out_count(result.dates);
    if (result.hold_out_dates > 0)
        result.hold_out_from = days[days.size() - static_cast<std::size_t>(result.hold_out_dates)];

    std::map<RaceOrder, std::vector<const OwnBet*>> own_bets;
    for (const OwnBet& bet : season.own_bets)
        own_bets[order_of(bet.race)].push_back(&bet);

    const double commission = options.commission;
    MoneyCounter all(commission);
    MoneyCounter rest(commission);
    MoneyCounter hold_out(commission);
    std::vector<BankEntry> bank_sp;
    std::vector<BankEntry> bank_exchange;
    for (const std::size_t i : running_order) {
        const MoneyRace& race = season.races[i];
        if (!race_passes(race, filters))
            continue;
        ++result.races;
        const std::optional<double>* beta = i < season.betas.size() ? &season.betas[i] : nullptr;
        const auto own = own_bets.find(order_of(race.when));
        // An undated race has day 0, below any hold-out start, so it is counted with the rest.
        const bool late = result.hold_out_from != 0 && race.when.day >= result.hold_out_from;
        RaceBank bank(race.when, commission);
        for (const Selection& selection :
             selections_of(race, filters, own == own_bets.end() ? nullptr : &own->second)) {
            if (!runner_passes(race, beta, selection, filters))
                continue;
            count_bet(late ? hold_out : rest, race, selection.horse, selection.stake);
            // Each bet is counted a second time into `all`, and only a leg that this call returns
            // goes into the race's bank.
            if (const std::optional<MoneyLeg> leg =
                    count_bet(all, race, selection.horse, selection.stake))
                bank.add(*leg);
        }
        // Closed for every race the race filters pass, whether or not any selection was counted.
        bank.close(bank_sp, bank_exchange);
    }
    result.all = all.tally();
    result.rest = rest.tally();
    result.hold_out = hold_out.tally();
    result.bank_sp = bank_series(std::move(bank_sp));
    result.bank_exchange = bank_series(std::move(bank_exchange));
    return result;
}

std::vector<std::string> backtest_warnings(const BacktestResult& result) {
    std::vector<std::string> warnings;
    if (result.filters > FILTERS_WARNING)
        warnings.push_back("More than " + std::to_string(FILTERS_WARNING) +
                           " filters are combined (" + std::to_string(result.filters) +
                           "): picked so finely, a back-test fits the past by chance. Judge it by "
                           "the hold-out.");
    if (result.hold_out_dates == 0)
        warnings.push_back("There is no hold-out: the races cover fewer than 2 days.");
    const std::pair<const char*, const MoneyTally*> parts[] = {
        {"over all the bets", &result.all},
        {"before the hold-out", &result.rest},
        {"in the hold-out", &result.hold_out},
    };
    // The hold-out's tally is checked only when there is a hold-out, because an empty one would
    // always raise the warning.
    for (const auto& [where, tally] : parts)
        if (tally->few_winners_expected() &&
            (tally != &result.hold_out || result.hold_out_dates > 0))
            warnings.push_back("Fewer than 5 winners were expected " + std::string(where) + " (" +
                               number_text(tally->expected_wins) +
                               "): too few bets to judge the money by.");
    return warnings;
}

std::vector<std::string> filters_text(const BacktestFilters& f) {
    std::vector<std::string> lines;
    if (!without_outer_blanks(f.course).empty())
        lines.push_back("Course: " + without_outer_blanks(f.course));
    if (f.from_day != 0 && f.to_day != 0)
        lines.push_back("Dates: " + backtest_day_text(f.from_day) + " to " +
                        backtest_day_text(f.to_day));
    else if (f.from_day != 0)
        lines.push_back("Dates: from " + backtest_day_text(f.from_day));
    else if (f.to_day != 0)
        lines.push_back("Dates: up to " + backtest_day_text(f.to_day));
    if (f.field_size.is_set())
        lines.push_back("Field size: " + range_text(f.field_size, "runners"));
    if (f.rank.is_set())
        lines.push_back("Rank: " + range_text(f.rank, ""));
    if (f.lead.is_set())
        lines.push_back("Lead of the top rated: " + range_text(f.lead, "points"));
    if (f.sp_band.is_set()) {
        std::string bands;
        // A missing lower bound starts at band 1 and a missing upper one ends at SP_BANDS; bands
        // outside 1..6 are skipped, so a range lying wholly outside them reads "no band".
        for (int band = f.sp_band.from.value_or(1); band <= f.sp_band.to.value_or(SP_BANDS); ++band)
            if (band >= 1 && band <= SP_BANDS)
                bands += (bands.empty() ? "" : ", ") + std::string(SP_BAND_LABELS[band - 1]);
        lines.push_back("SP: " + (bands.empty() ? std::string("no band") : bands));
    }
    if (f.value_at_least)
        lines.push_back("Value at SP: at least " + number_text(*f.value_at_least * 100) +
                        " % by the walk-forward chances");
    if (f.bets)
        lines.push_back(*f.bets == BetOrigin::Suggested ? "Bets: the suggested bets"
                                                        : "Bets: your own bets in the book");
    if (lines.empty())
        lines.push_back("No filter: every rated runner at 1 point.");
    return lines;
}

std::vector<MoneyRow> backtest_rows(const BacktestResult& result) {
    // The three parts always in this order, so the text and CSV rows line up.
    return {
        {"All", result.all}, {"Before the hold-out", result.rest}, {"Hold-out", result.hold_out}};
}

} // namespace gallopex
