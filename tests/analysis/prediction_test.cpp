/*
 * Tests how a race's ratings become a ranked prediction list and the ranking panel that shows it.
 * They cover the order exchange_sort produces, ranking_of against the panel's own rebuild, and the
 * rule in suggested_bet. A lead of more than 100 puts 4 points on the top-rated horse, and
 * otherwise 2 points each go on the top two. The panel tests check the rank, entry, shade and
 * tooltip of each row and the range of the scroll bar. The Ranking fixture holds one model and
 * panel, and rebuild is the usual way a test fills them.
 */
#include "analysis/prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace gallopex;

namespace {

constexpr int16_t RACE = 2;

// A meeting at position 1 with one race at position 2 whose slots 1.. carry `ratings`.
class Ranking : public ::testing::Test {
protected:
    // Each test starts from a freshly reset model; SetUp makes position 1 a meeting and position
    // RACE a race before any ratings are written.
    std::unique_ptr<Model> model = std::make_unique<Model>();
    RankingPanel panel;

    void SetUp() override {
        reset_model(*model);
        at(*model, 1).entry.kind = EntryKind::Meeting;
        at(*model, RACE).entry.kind = EntryKind::Race;
        make_fresh_race(at(*model, RACE));
        model->state.next_free = 3;
    }

    // ratings[i] goes to slot i + 1; slots past the vector keep whatever make_fresh_race left in
    // them.
    void rate(const std::vector<int16_t>& ratings) {
        for (size_t i = 0; i < ratings.size(); ++i)
            at(*model, RACE).runners[i + 1].rating = ratings[i];
    }

    // make_fresh_race runs first so that ratings from an earlier rebuild in the same test cannot
    // linger in slots the new vector does not reach.
    void rebuild(const std::vector<int16_t>& ratings) {
        make_fresh_race(at(*model, RACE));
        rate(ratings);
        pmenu_rebuild(*model, panel, RACE);
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> texts;
        for (int r = 1; r <= RANKING_ROWS; ++r)
            texts.push_back(panel.rows[r].entry);
        return texts;
    }
};

// Items are numbered from 1, so item 0 is never read; empty items give horse 0.
std::vector<int16_t> horses_of(const PredictionList& list) {
    std::vector<int16_t> horses;
    for (int p = 1; p <= MAX_RUNNERS; ++p)
        horses.push_back(list[p].horseno);
    return horses;
}

// Pads a case's expected horses with zeros to MAX_RUNNERS so the whole list, empty items included,
// is compared.
std::vector<int16_t> padded(std::vector<int16_t> horses) {
    horses.resize(MAX_RUNNERS, 0);
    return horses;
}

} // namespace

// --- The ranking order ----------------------------------------------------------------

struct OrderCase {
    const char* name;
    std::vector<int16_t> ratings; // slots 1..
    std::vector<int16_t> items;   // horse numbers of items 1..20 (missing ones empty)
    friend std::ostream& operator<<(std::ostream& out, const OrderCase& c) { return out << c.name; }
};

class RankingOrder : public Ranking, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RankingOrder, FollowsTheExchangeSort) {
    rebuild(GetParam().ratings);
    EXPECT_EQ(horses_of(model->prediction), padded(GetParam().items));
    EXPECT_EQ(horses_of(ranking_of(*model, RACE)), padded(GetParam().items));
    // prediction_next sits one past the last appended item, so it is one more than the number of
    // rated slots.
    EXPECT_EQ(
        model->state.prediction_next,
        1 + static_cast<int16_t>(std::count_if(GetParam().ratings.begin(), GetParam().ratings.end(),
                                               [](int16_t r) { return r != 0; })));
}

// Worked case {70, 50, 50, 80}: swapping 70 with 80 gives 4,2,3,1, then swapping 50 with 70 gives
// 4,1,3,2. The two 50s are never swapped with each other. Likewise {40, 40, 55} ends 3,2,1, with
// the tied horses reversed. A negative rating falls below the empty items, whose rating is 0, so
// it ends in item 20.
INSTANTIATE_TEST_SUITE_P(
    Ratings, RankingOrder,
    ::testing::Values(OrderCase{"HighestFirst", {50, 50, 60}, {3, 2, 1}},
                      OrderCase{
                          "EqualRatingsMovedByTheirNeighbours", {70, 50, 50, 80}, {4, 1, 3, 2}},
                      OrderCase{"LowFirstSlotGoesLast", {40, 50, 50, 50}, {2, 3, 4, 1}},
                      OrderCase{"AllEqualKeepSlotOrder", {50, 50, 50}, {1, 2, 3}},
                      OrderCase{"NotAStableSort", {40, 40, 55}, {3, 2, 1}},
                      OrderCase{"UnratedSlotsAreLeftOut", {0, 90, 0, 120}, {4, 2}},
                      OrderCase{"NegativeRatingEndsBelowTheEmptyItems",
                                {70, -40, 50},
                                {1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}}));

// The sort leaves out the unrated items after the last rated one: over many lists with
// ties, gaps, unrated runners and negative ratings it must order exactly as the exchange
// over all twenty items does.
TEST(ExchangeSort, SameOrderAsExchangingOverAllTwentyItems) {
    // A fixed seed makes every run see the same 20000 lists; the low eight bits are dropped before
    // the remainder is taken.
    uint32_t seed = 12345;
    const auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    for (int round = 0; round < 20000; ++round) {
        PredictionList list{};
        // Between 0 and MAX_RUNNERS items are filled, so empty and full lists both occur.
        const int used = next(MAX_RUNNERS + 1);
        for (int p = 1; p <= used; ++p) {
            // Mostly 0..4 (many ties and unrated runners), now and then negative.
            const int rating = next(10) == 0 ? -1 - next(2) : next(5);
            list[p] = PredictionItem{static_cast<int16_t>(p), static_cast<int16_t>(rating)};
        }
        // The reference is the plain exchange over all twenty items, swapping only on a strictly
        // lower rating, which exchange_sort must reproduce exactly.
        PredictionList expected = list;
        for (int i = 1; i <= MAX_RUNNERS - 1; ++i)
            for (int j = i + 1; j <= MAX_RUNNERS; ++j)
                if (expected[i].rating < expected[j].rating)
                    std::swap(expected[i], expected[j]);
        exchange_sort(list);
        ASSERT_EQ(horses_of(list), horses_of(expected)) << "round " << round;
    }
}

// ranking_of sorts once when no rating is negative: over many races it must rank as the
// race editor's rebuild, which sorts after every append, does.
TEST_F(Ranking, RankingOfAgreesWithTheRaceEditorsRebuild) {
    uint32_t seed = 777;
    const auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    for (int round = 0; round < 5000; ++round) {
        // Only every fourth round allows negative ratings (-1 to -3, about one slot in eight), so
        // most rounds use only ratings from 0 to 5.
        std::vector<int16_t> ratings(static_cast<size_t>(next(MAX_RUNNERS + 1)));
        const bool with_negative = round % 4 == 0;
        for (int16_t& rating : ratings)
            rating = static_cast<int16_t>(with_negative && next(8) == 0 ? -1 - next(3) : next(6));
        rebuild(ratings);
        ASSERT_EQ(horses_of(ranking_of(*model, RACE)), horses_of(model->prediction))
            << "round " << round;
    }
}

// --- Rows and the suggested bet -------------------------------------------------------

TEST_F(Ranking, MarginOf100BacksBothTopRunners) {
    // Horse 7 (245) leads horse 1 (145) by exactly 100, so both get 2 points; horse 8 is third and
    // unshaded.
    rebuild({145, 0, 0, 0, 0, 0, 245, 90});
    const std::string bet = "Suggested Bet: 2 point win on horse 7 and a 2 point win on horse 1";
    EXPECT_EQ(panel.rows[1].rank, "1");
    EXPECT_EQ(panel.rows[1].entry, "Horse 7 (245)");
    EXPECT_EQ(panel.rows[2].rank, "2");
    EXPECT_EQ(panel.rows[2].entry, "Horse 1 (145)");
    EXPECT_EQ(panel.rows[3].entry, "Horse 8 (90)");
    // Only three runners are rated, so row 4 shows no rank.
    EXPECT_EQ(panel.rows[4].rank, "");
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(panel.rows[r].shade, RowShade::SuggestedBet) << r;
        EXPECT_EQ(panel.rows[r].tooltip, bet) << r;
    }
    EXPECT_EQ(panel.rows[3].shade, RowShade::Plain);
    EXPECT_EQ(panel.rows[3].tooltip, "");
    const SuggestedBet suggestion = suggested_bet(model->prediction);
    EXPECT_EQ(suggestion.kind, BetKind::TwoPoint);
    EXPECT_EQ(suggestion.first, 7);
    EXPECT_EQ(suggestion.second, 1);
}

TEST_F(Ranking, MarginOf101BacksTheTopRunnerAlone) {
    rebuild({144, 0, 0, 0, 0, 0, 245});
    EXPECT_EQ(suggested_bet(model->prediction).kind, BetKind::FourPoint);
    EXPECT_EQ(panel.rows[1].shade, RowShade::SuggestedBet);
    EXPECT_EQ(panel.rows[1].tooltip, "Suggested Bet: 4 point win on horse 7");
    EXPECT_EQ(panel.rows[2].entry, "Horse 1 (144)");
    EXPECT_EQ(panel.rows[2].shade, RowShade::Plain);
    EXPECT_EQ(panel.rows[2].tooltip, "");
}

TEST_F(Ranking, OneRatedRunnerCountsTheSecondAsZero) {
    // With a single rated runner the second rating counts as 0: 101 gives a lead of 101 and a
    // 4-point bet, while 100 gives a 2-point bet on that one runner.
    rebuild({0, 0, 101});
    EXPECT_EQ(panel.rows[1].tooltip, "Suggested Bet: 4 point win on horse 3");
    EXPECT_EQ(panel.rows[2].entry, "");
    EXPECT_EQ(panel.rows[2].shade, RowShade::Plain);

    // At 100 or less it is a two-point bet on the one runner there is.
    rebuild({0, 0, 100});
    EXPECT_EQ(suggested_bet(model->prediction).kind, BetKind::TwoPoint);
    EXPECT_EQ(panel.rows[1].shade, RowShade::SuggestedBet);
    EXPECT_EQ(panel.rows[1].tooltip, "Suggested Bet: 2 point win on horse 3");
    EXPECT_EQ(panel.rows[2].shade, RowShade::Plain);
    EXPECT_EQ(panel.rows[2].tooltip, "");
}

TEST_F(Ranking, NoRatedRunnerLeavesEveryRowEmptyAndUnmarked) {
    rebuild(std::vector<int16_t>(14, 200));
    // Scrolling to 3 first shows that a rebuild with no rated runner puts prediction_top back to
    // 1.
    scroll_ranking(*model, panel, 3);
    // The runners lose their ratings (fewer runners declared, or deleted).
    rebuild({});
    EXPECT_EQ(entries(), std::vector<std::string>(RANKING_ROWS, ""));
    for (int r = 1; r <= RANKING_ROWS; ++r) {
        EXPECT_EQ(panel.rows[r].rank, "") << r;
        EXPECT_EQ(panel.rows[r].shade, RowShade::Plain) << r;
        EXPECT_EQ(panel.rows[r].tooltip, "") << r;
    }
    EXPECT_FALSE(panel.scroller1.enabled);
    EXPECT_EQ(model->state.prediction_top, 1);
    EXPECT_EQ(model->state.prediction_next, 1);
}

TEST_F(Ranking, ScrollBarOpensFromTheEleventhRankedRunner) {
    // The scroll range follows the count of ranked runners less ten: 11 gives a maximum of 1, 12
    // gives 2 and 14 gives 4; ten runners leave the bar disabled.
    rebuild(std::vector<int16_t>(10, 200));
    EXPECT_FALSE(panel.scroller1.enabled);

    rebuild(std::vector<int16_t>(11, 200));
    EXPECT_TRUE(panel.scroller1.enabled);
    EXPECT_EQ(panel.scroller1.minimum, 1);
    EXPECT_EQ(panel.scroller1.maximum, 1);
    EXPECT_EQ(panel.scroller1.value, 1);
}

TEST_F(Ranking, ScrollingFourteenRankedRunners) {
    // Ratings 300, 290, ... 170 for horses 1..14: a two-point bet on horses 1 and 2.
    std::vector<int16_t> ratings;
    for (int i = 0; i < 14; ++i)
        ratings.push_back(static_cast<int16_t>(300 - 10 * i));
    rebuild(ratings);
    EXPECT_TRUE(panel.scroller1.enabled);
    EXPECT_EQ(panel.scroller1.maximum, 4);

    // At top 4, row 1 shows rank 4 and row 11 shows rank 14. Horses 1 and 2 have scrolled off, so
    // no row is shaded.
    scroll_ranking(*model, panel, 4);
    EXPECT_EQ(model->state.prediction_top, 4);
    EXPECT_EQ(panel.rows[1].rank, "4");
    EXPECT_EQ(panel.rows[1].entry, "Horse 4 (270)");
    EXPECT_EQ(panel.rows[11].rank, "14");
    EXPECT_EQ(panel.rows[11].entry, "Horse 14 (170)");
    EXPECT_EQ(panel.rows[1].shade, RowShade::Plain);
    EXPECT_EQ(panel.rows[2].shade, RowShade::Plain);

    // The shade and tooltip follow the backed horse, not the row: horse 2 is now in row 1, and row
    // 2 holds the unbacked horse 3.
    scroll_ranking(*model, panel, 2);
    EXPECT_EQ(panel.rows[1].entry, "Horse 2 (290)");
    EXPECT_EQ(panel.rows[1].shade, RowShade::SuggestedBet);
    EXPECT_EQ(panel.rows[1].tooltip,
              "Suggested Bet: 2 point win on horse 1 and a 2 point win on horse 2");
    EXPECT_EQ(panel.rows[2].shade, RowShade::Plain);
    EXPECT_EQ(panel.rows[2].tooltip, "");

    scroll_ranking(*model, panel, 1);
    EXPECT_EQ(panel.rows[1].shade, RowShade::SuggestedBet);
    EXPECT_EQ(panel.rows[2].shade, RowShade::SuggestedBet);

    // The scroll bar never moves beyond its range.
    scroll_ranking(*model, panel, 9);
    EXPECT_EQ(model->state.prediction_top, 4);
    EXPECT_EQ(panel.rows[11].entry, "Horse 14 (170)");
}

TEST_F(Ranking, DisabledScrollBarKeepsItsRange) {
    // Two runners disable the bar, but its 1..4 range from the earlier 14 runners stays; only the
    // value returns to 1.
    rebuild(std::vector<int16_t>(14, 200));
    scroll_ranking(*model, panel, 3);
    rebuild({150, 160});
    EXPECT_FALSE(panel.scroller1.enabled);
    EXPECT_EQ(panel.scroller1.minimum, 1);
    EXPECT_EQ(panel.scroller1.maximum, 4);
    EXPECT_EQ(panel.scroller1.value, 1);
    EXPECT_EQ(panel.rows[1].entry, "Horse 2 (160)");
}

TEST_F(Ranking, NegativeRatingIsNotShownInTheRows) {
    // The negative rating is left out of the rows and the scroll count, though the sorted list
    // still holds horse 2 in item 20.
    rebuild({70, -40, 50});
    EXPECT_EQ(entries()[0], "Horse 1 (70)");
    EXPECT_EQ(entries()[1], "Horse 3 (50)");
    for (int r = 3; r <= RANKING_ROWS; ++r)
        EXPECT_EQ(panel.rows[r].entry, "") << r;
    EXPECT_FALSE(panel.scroller1.enabled);
    EXPECT_EQ(model->prediction[20].horseno, 2);
}

TEST_F(Ranking, AppendingAdvancesAndOpensTheScrollBar) {
    // Each append advances prediction_next and updates the scroll bar at once; 12 items give a
    // maximum of 2 before any sort.
    for (int16_t h = 1; h <= 12; ++h)
        pmenu_additem(*model, panel, h, static_cast<int16_t>(100 + h));
    EXPECT_EQ(model->state.prediction_next, 13);
    EXPECT_TRUE(panel.scroller1.enabled);
    EXPECT_EQ(panel.scroller1.maximum, 2);
    // Appended but not yet sorted: shown in the order appended.
    EXPECT_EQ(panel.rows[1].entry, "Horse 1 (101)");
    pmenu_sort(*model, panel);
    EXPECT_EQ(panel.rows[1].entry, "Horse 12 (112)");
}

TEST_F(Ranking, RowsThreeToElevenKeepTheirBackground) {
    rebuild({200, 190, 180});
    // Never shaded by the ranking itself: only a row that keeps its shade shows it.
    panel.rows[3].shade = RowShade::SuggestedBet;
    // pmenu_show leaves row 3's shade as it found it; only pmenu_rebuild resets rows 3 to 11 to
    // Plain.
    pmenu_show(*model, panel);
    EXPECT_EQ(panel.rows[3].shade, RowShade::SuggestedBet);
    pmenu_rebuild(*model, panel, RACE);
    EXPECT_EQ(panel.rows[3].shade, RowShade::Plain);
}

// Ratings read from a file may be any 16-bit values; their difference may not fit 16 bits.
TEST(SuggestedBet, MarginOfExtremeRatingsDoesNotOverflow) {
    // 32767 - (-5) = 32772 does not fit 16 bits, so the lead must be computed wider to exceed 100.
    // The list is unsorted: suggested_bet takes items 1 and 2 as they stand, so the second pair
    // gives a negative lead and a 2-point bet.
    PredictionList list{};
    list[1] = {4, 32767};
    list[2] = {9, -5};
    EXPECT_EQ(suggested_bet(list).kind, BetKind::FourPoint);
    list[1] = {4, -32768};
    list[2] = {9, 32767};
    EXPECT_EQ(suggested_bet(list).kind, BetKind::TwoPoint);
}

TEST_F(Ranking, TwentyRunnersFromAFileWithExtremeRatings) {
    // Horse 6 alone is rated 32767 against nineteen at -32768; its lead of 65535 over the second
    // gives the 4-point bet.
    std::vector<int16_t> ratings(20, -32768);
    ratings[5] = 32767;
    rebuild(ratings);
    EXPECT_EQ(panel.rows[1].entry, "Horse 6 (32767)");
    EXPECT_EQ(panel.rows[1].tooltip, "Suggested Bet: 4 point win on horse 6");
}
