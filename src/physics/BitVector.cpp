#include "physics/BitVector.h"

#include <cassert>
#include <cstring>

namespace tavix {

namespace {

std::uint64_t loadBigEndian64(const std::uint8_t* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return __builtin_bswap64(value);
}

void storeBigEndian64(std::uint8_t* bytes, std::uint64_t value) {
    value = __builtin_bswap64(value);
    std::memcpy(bytes, &value, sizeof value);
}

// `count` (1..64) bits from bit `position` on, the first in the top bit of the result and
// the bits below the last one clear. Reads no byte at or beyond `size`, nor any byte before
// the one that holds the first bit.
std::uint64_t loadBits(const std::uint8_t* bytes, std::size_t size, std::int64_t position, int count) {
    const std::int64_t first = position >> 3;
    const std::int64_t last = (position + count - 1) >> 3;
    const int shift = static_cast<int>(position & 7);
    std::uint64_t value = 0;
    if (static_cast<std::size_t>(first) + 9 <= size) {
        // Nine bytes lie inside the array: read a whole word whatever the count.
        value = loadBigEndian64(bytes + first) << shift;
        if (shift != 0) {
            value |= static_cast<std::uint64_t>(bytes[first + 8]) >> (8 - shift);
        }
    } else if (last - first >= 7) {
        value = loadBigEndian64(bytes + first) << shift;
        if (shift != 0 && last - first == 8) {
            value |= static_cast<std::uint64_t>(bytes[first + 8]) >> (8 - shift);
        }
    } else {
        for (std::int64_t i = first; i <= last; ++i) {
            value |= static_cast<std::uint64_t>(bytes[i]) << (56 - 8 * (i - first));
        }
        value <<= shift;
    }
    if (count < 64) {
        value &= ~std::uint64_t{0} << (64 - count);
    }
    return value;
}

}  // namespace

std::size_t BitVector::byteCount(std::int64_t bits) {
    assert(bits >= 0);
    return static_cast<std::size_t>(bits / 8 + (bits % 8 != 0 ? 1 : 0));
}

BitData BitVector::allocate(std::int64_t bits) {
    // Value-initialised: a new map starts all clear, whatever is copied into it later.
    return BitData(new std::uint8_t[byteCount(bits) == 0 ? 1 : byteCount(bits)]());
}

void BitVector::clearWhereSet(std::uint8_t* destination, std::size_t destinationSize,
                              std::int64_t destinationBit, const std::uint8_t* mask,
                              std::size_t maskSize, std::int64_t maskBit, std::int64_t count) {
    // Each round clears up to 64 - offset bits through one unaligned 64-bit word of the
    // destination; near the array's end the same word is applied byte by byte.
    while (count > 0) {
        const std::size_t byte = static_cast<std::size_t>(destinationBit >> 3);
        const int offset = static_cast<int>(destinationBit & 7);
        const int take = static_cast<int>(count < 64 - offset ? count : 64 - offset);
        const std::uint64_t bits = loadBits(mask, maskSize, maskBit, take) >> offset;
        if (byte + 8 <= destinationSize) {
            storeBigEndian64(destination + byte, loadBigEndian64(destination + byte) & ~bits);
        } else {
            const int byteTotal = (offset + take + 7) >> 3;
            for (int k = 0; k < byteTotal; ++k) {
                destination[byte + static_cast<std::size_t>(k)] &=
                    static_cast<std::uint8_t>(~(bits >> (56 - 8 * k)));
            }
        }
        destinationBit += take;
        maskBit += take;
        count -= take;
    }
}

}  // namespace tavix
