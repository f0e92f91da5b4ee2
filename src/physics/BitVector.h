#pragma once
// Packed bit arrays: the terrain's collision maps and the explosion mask. n bits take n / 8
// bytes, plus one when n is not a multiple of 8; bit i lives in byte i / 8 under the mask
// 128 >> (i % 8), so the first bit of a byte is its most significant one. Index -1 always
// reads clear, so callers can pass it for a point outside the map.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tavix {

// Bits shared between a registered plan and the placed plans made from it.
using BitData = std::shared_ptr<std::uint8_t[]>;

class BitVector {
public:
    static std::size_t byteCount(std::int64_t bits);           // bytes that hold that many bits
    static BitData allocate(std::int64_t bits);                 // a new array, all bits clear

    static bool get(const std::uint8_t* bytes, std::int64_t index) {  // false for -1
        if (index == -1) {
            return false;
        }
        return (bytes[index >> 3] & (0x80u >> (index & 7))) != 0;
    }
    static void setFalse(std::uint8_t* bytes, std::int64_t index) {
        bytes[index >> 3] &= static_cast<std::uint8_t>(~(0x80u >> (index & 7)));
    }

    // Clears every bit of `destination` in [destinationBit, destinationBit + count) whose
    // partner in `mask` at [maskBit, maskBit + count) is set, a 64-bit word at a time. The
    // sizes are the arrays' byte counts: no byte outside them is touched, and bits outside
    // the two ranges keep their values.
    static void clearWhereSet(std::uint8_t* destination, std::size_t destinationSize,
                              std::int64_t destinationBit, const std::uint8_t* mask,
                              std::size_t maskSize, std::int64_t maskBit, std::int64_t count);

    // The part of this class's interface that only the tests use.
    static void setTrue(std::uint8_t* bytes, std::int64_t index) {
        bytes[index >> 3] |= static_cast<std::uint8_t>(0x80u >> (index & 7));
    }
};

}  // namespace tavix
