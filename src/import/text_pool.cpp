#include "import/text_pool.h"

#include <cstring>
#include <stdexcept>

namespace gallopex {

namespace {

// A number is a block's index and a place in it: 4096 blocks of a megabyte.
constexpr int PLACE_BITS = 20;
constexpr std::size_t BLOCK_SIZE = std::size_t{1} << PLACE_BITS;
constexpr std::size_t MOST_BLOCKS = std::size_t{1} << (32 - PLACE_BITS);

// Each text is kept after its length, seven bits a byte, the lowest first.
std::size_t length_bytes(std::size_t length) {
    std::size_t bytes = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++bytes;
    }
    return bytes;
}

} // namespace

uint32_t TextPool::add(std::string_view text) {
    const std::size_t needed = length_bytes(text.size()) + text.size();
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < needed) {
        if (blocks_.size() == MOST_BLOCKS)
            throw std::length_error("too many texts for one pool");
        // A text longer than a block has one of its own. The bytes are left as they come:
        // only what is written takes memory.
        const std::size_t size = needed > BLOCK_SIZE ? needed : BLOCK_SIZE;
        blocks_.push_back(Block{std::unique_ptr<char[]>(new char[size]), size, 0});
    }
    Block& block = blocks_.back();
    const auto number = static_cast<uint32_t>(((blocks_.size() - 1) << PLACE_BITS) | block.used);
    char* out = block.bytes.get() + block.used;
    std::size_t length = text.size();
    while (length >= 0x80) {
        *out++ = static_cast<char>(0x80 | (length & 0x7F));
        length >>= 7;
    }
    *out++ = static_cast<char>(length);
    std::memcpy(out, text.data(), text.size());
    block.used += needed;
    return number;
}

std::string_view TextPool::at(uint32_t number) const {
    const Block& block = blocks_[number >> PLACE_BITS];
    const char* in = block.bytes.get() + (number & (BLOCK_SIZE - 1));
    std::size_t length = 0;
    int shift = 0;
    unsigned char byte = 0;
    do {
        byte = static_cast<unsigned char>(*in++);
        length |= std::size_t{byte & 0x7Fu} << shift;
        shift += 7;
    } while (byte & 0x80);
    return {in, length};
}

} // namespace gallopex
