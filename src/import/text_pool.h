// Many short texts kept together, each found again by a number: the names and price texts
// of a season's million prices. The texts fill blocks that never move, so that no text is
// copied again as more come (a season's fill tens of megabytes).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace gallopex {

class TextPool {
public:
    // Keeps `text`; its number for at().
    uint32_t add(std::string_view text);
    std::string_view at(uint32_t number) const;

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        std::size_t used = 0;
    };
    std::vector<Block> blocks_;
};

} // namespace gallopex
