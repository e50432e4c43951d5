// The pool that keeps a season's names and price texts: every text comes back as it was
// kept, however long, and texts kept later never move those kept before.
#include "import/text_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace gallopex;

TEST(TextPool, EveryTextComesBackAsItWasKept) {
    TextPool pool;
    // Lengths on either side of one and two bytes of length, a text longer than a block
    // (a megabyte), bytes of every value, and enough texts to fill several blocks.
    std::vector<std::string> texts = {"",
                                      "11/4F",
                                      std::string(127, 'a'),
                                      std::string(128, 'b'),
                                      std::string(16383, 'c'),
                                      std::string(16384, 'd'),
                                      std::string(3u << 20, 'e'),
                                      std::string("\0\x80\xFF", 3)};
    for (int n = 0; n < 200000; ++n)
        texts.push_back("Runner " + std::to_string(n));
    texts.push_back(std::string((1u << 20) - 1, 'f'));
    std::vector<uint32_t> numbers;
    std::vector<std::string_view> first;
    for (const std::string& text : texts) {
        numbers.push_back(pool.add(text));
        first.push_back(pool.at(numbers.back()));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(pool.at(numbers[i]), texts[i]) << i;
        // Where it was when it was kept.
        EXPECT_EQ(pool.at(numbers[i]).data(), first[i].data()) << i;
    }
}
