#include "analysis/prediction.h"

#include <algorithm>
#include <string>
#include <utility>

namespace gallopex {

namespace {

const PredictionItem& item_at(const PredictionList& list, int p) {
    static const PredictionItem empty{};
    return p >= 1 && p <= MAX_RUNNERS ? list[p] : empty;
}

// Appends to the list at `next`; the list has room for every slot of a race, so only a
// caller that appends more than 20 items finds it full, and then nothing is written.
void append(PredictionList& list, int16_t& next, int16_t horseno, int16_t rating) {
    if (next < 1 || next > MAX_RUNNERS)
        return;
    list[next] = PredictionItem{horseno, rating};
    ++next;
}

void mark(RankingRow& row, const std::string& tooltip) {
    row.shade = RowShade::SuggestedBet;
    row.tooltip = tooltip;
}

} // namespace

int rating_lead(const PredictionList& list) {
    // In 32 bits: ratings read from a file may be any 16-bit values, whose difference
    // does not fit 16 bits.
    return int{list[1].rating} - int{list[2].rating};
}

SuggestedBet suggested_bet(const PredictionList& list) {
    SuggestedBet bet;
    bet.kind = rating_lead(list) > FOUR_POINT_LEAD ? BetKind::FourPoint : BetKind::TwoPoint;
    bet.first = list[1].horseno;
    bet.second = list[2].horseno;
    return bet;
}

std::string suggested_bet_text(const SuggestedBet& bet) {
    if (bet.kind == BetKind::FourPoint)
        return "Suggested Bet: 4 point win on horse " + std::to_string(bet.first);
    std::string text = "Suggested Bet: 2 point win on horse " + std::to_string(bet.first);
    // A lone ranked runner rated 100 or less: there is no second horse to name.
    if (bet.second != 0)
        text += " and a 2 point win on horse " + std::to_string(bet.second);
    return text;
}

void exchange_sort(PredictionList& list) {
    // Items rated 0 after the last rated one never move while no rating above them is
    // negative: nothing is rated below them, so no exchange reaches them. Leaving them out
    // gives the same order, and the ranking that sorts after every append (and the season
    // figures over thousands of races) much less to do.
    int end = MAX_RUNNERS;
    while (end > 1 && list[end].rating == 0)
        --end;
    if (std::any_of(list.begin() + 1, list.begin() + end + 1,
                    [](const PredictionItem& item) { return item.rating < 0; }))
        end = MAX_RUNNERS;
    for (int i = 1; i <= end - 1; ++i) {
        for (int j = i + 1; j <= end; ++j) {
            if (list[i].rating < list[j].rating)
                std::swap(list[i], list[j]);
        }
    }
}

PredictionList ranking_of(const Model& model, int16_t position) {
    PredictionList list{};
    if (position < 1 || position > MAX_ENTRIES)
        return list;
    int16_t next = 1;
    const Position& race = model.list[position];
    // Without a negative rating, one sort after the last append orders the runners as
    // sorting after every append does (the accuracy graph relies on it too); a negative
    // rating, which only a file can hold, takes the race editor's way step by step.
    const bool negative = std::any_of(race.runners.begin() + 1, race.runners.end(),
                                      [](const Runner& runner) { return runner.rating < 0; });
    for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot) {
        if (race.runners[slot].rating != 0) {
            append(list, next, slot, race.runners[slot].rating);
            if (negative)
                exchange_sort(list);
        }
    }
    if (!negative)
        exchange_sort(list);
    return list;
}

void pmenu_additem(Model& model, RankingPanel& panel, int16_t horseno, int16_t result) {
    int16_t& next = model.state.prediction_next;
    append(model.prediction, next, horseno, result);
    if (next > RANKING_ROWS) {
        panel.scroller1.enabled = true;
        panel.scroller1.minimum = 1;
        panel.scroller1.maximum = static_cast<int16_t>(next - RANKING_ROWS);
    } else {
        panel.scroller1.enabled = false;
    }
    pmenu_show(model, panel);
}

void pmenu_sort(Model& model, RankingPanel& panel) {
    exchange_sort(model.prediction);
    pmenu_show(model, panel);
}

void pmenu_show(const Model& model, RankingPanel& panel) {
    const int top = model.state.prediction_top;
    for (int r = 1; r <= RANKING_ROWS; ++r) {
        const int p = top + r - 1;
        const PredictionItem& item = item_at(model.prediction, p);
        RankingRow& row = panel.rows[r];
        if (item.horseno != 0) {
            row.rank = std::to_string(p);
            row.entry =
                "Horse " + std::to_string(item.horseno) + " (" + std::to_string(item.rating) + ")";
        } else {
            row.rank.clear();
            row.entry.clear();
        }
    }
    for (int r = 1; r <= 2; ++r) {
        panel.rows[r].shade = RowShade::Plain;
        panel.rows[r].tooltip.clear();
    }

    const SuggestedBet bet = suggested_bet(model.prediction);
    const std::string tooltip = suggested_bet_text(bet);
    const bool row1_shown = !panel.rows[1].entry.empty();
    if (row1_shown && top == 1)
        mark(panel.rows[1], tooltip);
    if (bet.kind == BetKind::TwoPoint && !panel.rows[2].entry.empty() && (top == 1 || top == 2))
        mark(panel.rows[top == 1 ? 2 : 1], tooltip);
}

void pmenu_rebuild(Model& model, RankingPanel& panel, int16_t insertpos) {
    model.state.prediction_next = 1;
    model.state.prediction_top = 1;
    panel.scroller1.value = 1;
    // Until a runner is appended nothing can be scrolled: with no rated runner left the
    // scroll bar must not keep the range of an earlier, longer ranking.
    panel.scroller1.enabled = false;
    model.prediction = PredictionList{};
    for (int r = 1; r <= RANKING_ROWS; ++r) {
        RankingRow& row = panel.rows[r];
        row.rank.clear();
        row.entry.clear();
        row.shade = RowShade::Plain;
        // A suggested bet left on an emptied row would name a runner no longer ranked.
        row.tooltip.clear();
    }
    if (insertpos < 1 || insertpos > MAX_ENTRIES)
        return;
    const Position& race = model.list[insertpos];
    for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot) {
        const int16_t rating = race.runners[slot].rating;
        if (rating != 0) {
            pmenu_additem(model, panel, slot, rating);
            pmenu_sort(model, panel);
        }
    }
}

void scroll_ranking(Model& model, RankingPanel& panel, int16_t value) {
    // The scroll bar only moves within its range; a value from elsewhere is held to it.
    if (value < panel.scroller1.minimum)
        value = panel.scroller1.minimum;
    if (value > panel.scroller1.maximum)
        value = panel.scroller1.maximum;
    panel.scroller1.value = value;
    model.state.prediction_top = value;
    pmenu_show(model, panel);
}

} // namespace gallopex
