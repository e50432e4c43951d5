#include "analysis/money_figures.h"

#include "analysis/prediction.h"
#include "analysis/season_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <span>
#include <unordered_map>
#include <utility>

namespace gallopex {

const std::array<const char*, 6> SP_BAND_LABELS = {"Odds-on",    "Evens to 2/1", "9/4 to 4/1",
                                                   "9/2 to 8/1", "17/2 to 16/1", "Longer"};

int sp_band(double sp) {
    // The top of each band in decimal odds: evens is 2.0, 2/1 3.0, 4/1 5.0, 8/1 9.0 and
    // 16/1 17.0.
    constexpr std::array<double, 5> TOPS = {2.0, 3.0, 5.0, 9.0, 17.0};
    if (sp < TOPS[0])
        return 0;
    for (std::size_t band = 1; band < TOPS.size(); ++band)
        if (sp <= TOPS[band])
            return static_cast<int>(band);
    return static_cast<int>(TOPS.size());
}

namespace {

// What became of a bet on one runner.
enum class Fate { Void, Unpriced, Settled };

Fate fate_of(const MoneyRunner& runner) {
    if (runner.outcome && voids_bets(*runner.outcome))
        return Fate::Void;
    return runner.sp > 0 ? Fate::Settled : Fate::Unpriced;
}

const MoneyRunner& runner_of(const MoneyRace& race, int16_t horse) {
    static const MoneyRunner none;
    return horse >= 1 && horse <= MAX_RUNNERS ? race.runners[horse] : none;
}

MoneyLeg leg_on(const MoneyRace& race, int16_t horse, double stake) {
    const MoneyRunner& runner = runner_of(race, horse);
    return MoneyLeg{stake, runner.sp,
                    runner.exchange > 0 ? std::optional<double>(runner.exchange) : std::nullopt,
                    horse == race.winner};
}

} // namespace

void RaceBank::add(const MoneyLeg& leg) {
    settled_ = true;
    at_sp_.change += profit_at_sp(leg);
    if (leg.exchange) {
        on_exchange_ = true;
        at_exchange_.change += profit_at_exchange(leg, commission_);
    }
}

void RaceBank::close(std::vector<BankEntry>& bank_sp, std::vector<BankEntry>& bank_exchange) const {
    if (settled_)
        bank_sp.push_back(at_sp_);
    if (on_exchange_)
        bank_exchange.push_back(at_exchange_);
}

void RaceBank::close(std::vector<BankPoint>& bank_sp, std::vector<BankPoint>& bank_exchange) const {
    if (settled_)
        add_to_bank(bank_sp, at_sp_);
    if (on_exchange_)
        add_to_bank(bank_exchange, at_exchange_);
}

std::array<SuggestedLeg, 2> suggested_legs(const PredictionList& ranking) {
    const SuggestedBet bet = suggested_bet(ranking);
    if (bet.kind == BetKind::FourPoint)
        return {{{bet.first, 4}, {0, 0}}};
    return {{{bet.first, 2}, {bet.second, 2}}};
}

std::optional<MoneyLeg> count_bet(MoneyCounter& counter, const MoneyRace& race, int16_t horse,
                                  double stake) {
    switch (fate_of(runner_of(race, horse))) {
    case Fate::Void:
        counter.add_void();
        return std::nullopt;
    case Fate::Unpriced:
        counter.add_unpriced();
        return std::nullopt;
    case Fate::Settled:
        break;
    }
    const MoneyLeg leg = leg_on(race, horse, stake);
    counter.add(leg);
    return leg;
}

namespace {

// The runners with the lowest SP, each staked an equal share of one point. None when no
// runner that ran has an SP.
struct Favourites {
    std::array<MoneyLeg, MAX_RUNNERS> legs;
    std::size_t count = 0;

    std::span<const MoneyLeg> all() const { return {legs.data(), count}; }
};

Favourites favourites_of(const MoneyRace& race) {
    std::array<int16_t, MAX_RUNNERS> horses{};
    std::size_t count = 0;
    double lowest = 0;
    for (int16_t horse = 1; horse <= MAX_RUNNERS; ++horse) {
        const MoneyRunner& runner = race.runners[horse];
        if (fate_of(runner) != Fate::Settled)
            continue;
        const double sp = runner.sp;
        // The same price written two ways (6/4 and 3/2) may differ in the last bit.
        const bool same = count > 0 && std::abs(sp - lowest) <= 1e-9 * lowest;
        if (count == 0 || (sp < lowest && !same)) {
            count = 0;
            lowest = sp;
        } else if (!same) {
            continue;
        }
        horses[count++] = horse;
    }
    Favourites favourites;
    favourites.count = count;
    for (std::size_t i = 0; i < count; ++i)
        favourites.legs[i] = leg_on(race, horses[i], 1.0 / static_cast<double>(count));
    return favourites;
}

// A breakdown's rows, grouped by a key and named as most of their races spell it, in the
// order of their keys.
class Breakdown {
public:
    explicit Breakdown(double commission) : commission_(commission) {}

    // The row of a course, found by its spelling: a season's races name a few courses many
    // thousand times.
    MoneyCounter& course_row(const std::string& course) {
        auto known = by_spelling_.find(course);
        if (known == by_spelling_.end())
            known = by_spelling_.emplace(course, &row(course_group_key(course))).first;
        known->second->spellings.add(course);
        return known->second->counter;
    }

    // The row of the month of `day` (yyyymmdd; 0 when unknown). Races come in running
    // order, so the races of a month come together.
    MoneyCounter& month_row(int day) {
        const int month = day > 0 ? day / 100 : 0;
        if (month_row_ == nullptr || month != month_) {
            month_ = month;
            month_label_ = day > 0 ? month_label(day / 10000, day / 100 % 100) : "Unknown";
            // Keys that sort the months in date order, the unknown month after them.
            char key[16];
            std::snprintf(key, sizeof key, "%06d", day > 0 ? month : 999999);
            month_row_ = &row(key);
        }
        month_row_->spellings.add(month_label_);
        return month_row_->counter;
    }

    std::vector<MoneyRow> rows() const {
        std::vector<MoneyRow> out;
        for (const auto& [key, row] : rows_)
            out.push_back(MoneyRow{row.spellings.most_used(), row.counter.tally()});
        return out;
    }

private:
    struct Row {
        explicit Row(double commission) : counter(commission) {}
        MoneyCounter counter;
        Spellings spellings;
    };

    Row& row(const std::string& key) { return rows_.try_emplace(key, commission_).first->second; }

    double commission_;
    std::map<std::string, Row> rows_;
    std::unordered_map<std::string, Row*> by_spelling_;
    Row* month_row_ = nullptr;
    int month_ = 0;
    std::string month_label_;
};

std::vector<MoneyRow> fixed_rows(const std::vector<MoneyCounter>& counters,
                                 const char* const* labels, std::size_t always) {
    std::vector<MoneyRow> rows;
    for (std::size_t i = 0; i < counters.size(); ++i) {
        const MoneyTally& tally = counters[i].tally();
        if (i < always || tally.selections + tally.unpriced + tally.void_selections > 0)
            rows.push_back(MoneyRow{labels[i], tally});
    }
    return rows;
}

} // namespace

MoneyFigures money_figures(const std::vector<MoneyRace>& races, const MoneyOptions& options) {
    // Sorted by date and time as numbers, looking at the races themselves only for the
    // course of races at the same minute.
    struct InOrder {
        int64_t minute;
        const MoneyRace* race;
    };
    std::vector<InOrder> running_order;
    running_order.reserve(races.size());
    for (const MoneyRace& race : races)
        running_order.push_back(InOrder{running_minute(race.when), &race});
    std::stable_sort(running_order.begin(), running_order.end(),
                     [](const InOrder& a, const InOrder& b) {
                         if (a.minute != b.minute)
                             return a.minute < b.minute;
                         return a.race->when.course < b.race->when.course;
                     });
    const double commission = options.commission;
    MoneyFigures figures;
    figures.commission = commission;
    std::vector<MoneyCounter> by_rank(MONEY_RANKS + 1, MoneyCounter(commission));
    MoneyCounter suggested(commission);
    MoneyCounter favourites(commission);
    std::vector<MoneyCounter> by_sp_band(SP_BAND_LABELS.size(), MoneyCounter(commission));
    std::vector<MoneyCounter> by_field_size(FIELD_SIZE_LABELS.size(), MoneyCounter(commission));
    std::vector<MoneyCounter> by_lead(LEAD_LABELS.size(), MoneyCounter(commission));
    Breakdown by_course(commission);
    Breakdown by_month(commission);
    // The races come in running order: their banks are built as they come.
    std::vector<BankPoint>& bank_sp = figures.suggested_bank_sp;
    std::vector<BankPoint>& bank_exchange = figures.suggested_bank_exchange;
    bank_sp.reserve(races.size());
    bank_exchange.reserve(races.size());

    for (const InOrder& counted : running_order) {
        const MoneyRace& race = *counted.race;
        if (race.winner == 0 || race.ranking[1].rating == 0)
            continue;
        ++figures.races;

        for (int rank = 1; rank <= MONEY_RANKS; ++rank)
            if (race.ranking[rank].rating != 0)
                count_bet(by_rank[rank], race, race.ranking[rank].horseno, 1);

        // The top-rated runner, broken down as the season figures break it down.
        const int16_t top = race.ranking[1].horseno;
        for (MoneyCounter* counter :
             {&by_field_size[field_size_band(race.field_size)],
              &by_lead[lead_band(rating_lead(race.ranking))],
              &by_course.course_row(race.when.course), &by_month.month_row(race.when.day)})
            count_bet(*counter, race, top, 1);
        if (fate_of(runner_of(race, top)) == Fate::Settled) {
            by_sp_band[sp_band(runner_of(race, top).sp)].add(leg_on(race, top, 1));
            favourites.add(favourites_of(race).all());
        }

        RaceBank bank(race.when, commission);
        for (const auto& [horse, stake] : suggested_legs(race.ranking)) {
            // A lone rated runner leaves no second horse to back.
            if (horse == 0)
                continue;
            if (const std::optional<MoneyLeg> leg = count_bet(suggested, race, horse, stake))
                bank.add(*leg);
        }
        bank.close(bank_sp, bank_exchange);
    }

    for (int rank = 1; rank <= MONEY_RANKS; ++rank)
        figures.by_rank[rank] = by_rank[rank].tally();
    figures.suggested_bets = suggested.tally();
    figures.favourites = favourites.tally();
    figures.by_sp_band = fixed_rows(by_sp_band, SP_BAND_LABELS.data(), SP_BAND_LABELS.size());
    figures.by_field_size = fixed_rows(by_field_size, FIELD_SIZE_LABELS.data(), 4);
    figures.by_lead = fixed_rows(by_lead, LEAD_LABELS.data(), LEAD_LABELS.size());
    figures.by_course = by_course.rows();
    figures.by_month = by_month.rows();
    return figures;
}

} // namespace gallopex
