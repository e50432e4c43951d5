#include "import/season_chances.h"

#include "analysis/chance_season.h"
#include "model/entry_list.h"

namespace gallopex {

SeasonChances::SeasonChances(const BookIndex& index, std::vector<BetRecord> bets)
    : money_(index, std::move(bets)) {}

void SeasonChances::add_database(const Model& model) {
    money_.add_database(model);
    // In the order add_money_races takes the races.
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p) {
        if (model.list[p].entry.kind != EntryKind::Race)
            continue;
        std::optional<KeyedRace>& keyed = keys_.emplace_back();
        if (std::optional<RaceKey> key = race_key(model, p))
            keyed = KeyedRace{std::move(*key), meeting_name_of(model, p)};
    }
}

std::vector<ChanceRace> SeasonChances::chance_races() const {
    return chance_races_of(money_.races());
}

} // namespace gallopex
