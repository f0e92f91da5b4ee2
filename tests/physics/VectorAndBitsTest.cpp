/*
 * Pins down the arithmetic of Vector2 and the bit layout of BitVector, on which the terrain maps
 * rest. The vector tests chain calls on one object, since each operation changes its receiver and
 * the expected values depend on the order. The bit tests fix the layout with hand-computed bytes
 * first, then use the single-bit calls as the reference for the fast range clear.
 */
#include "physics/BitVector.h"
#include "physics/Vector2.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tavix {
namespace {

TEST(Vector2Test, DivisionByZeroAndNormalisingZeroLeaveTheVector) {
    Vector2 v(3, -4);
    v.divide(0);
    EXPECT_EQ(v, Vector2(3, -4));
    // normalize returns the length from before the scaling, here 5; for a zero vector it returns 0
    // and divides nothing.
    EXPECT_FLOAT_EQ(v.normalize(), 5);
    EXPECT_FLOAT_EQ(v.x(), 0.6f);
    EXPECT_FLOAT_EQ(v.y(), -0.8f);

    Vector2 zero;
    EXPECT_EQ(zero.normalize(), 0);
    EXPECT_EQ(zero, Vector2(0, 0));
}

TEST(Vector2Test, ArithmeticChangesTheReceiver) {
    Vector2 v(1, 2);
    v.add(Vector2(1, 1));
    v.addOtherY(0.5f, -1);
    v.multiplyWithVector(Vector2(2, 3));
    // Step by step: (1, 2) becomes (2, 3), then (2.5, 2), then (5, 6).
    EXPECT_EQ(v, Vector2(5, 6));
    EXPECT_FLOAT_EQ(v.dot(Vector2(1, 1)), 11);
    // The squared distance, 3 * 3 + 4 * 4, with no root taken.
    EXPECT_FLOAT_EQ(v.distance2(Vector2(2, 2)), 25);
    // Flipping subtracts the coordinate from the given size: 10 - 5 = 5 and 4 - 6 = -2.
    v.flipHorizontal(10);
    v.flipVertical(4);
    EXPECT_EQ(v, Vector2(5, -2));
}

TEST(BitVectorTest, BitsArePackedMostSignificantFirstAndMinusOneReadsClear) {
    EXPECT_EQ(BitVector::byteCount(16), 2u);
    EXPECT_EQ(BitVector::byteCount(17), 3u);
    BitData bits = BitVector::allocate(17);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bits[i], 0) << "a new bit map starts clear";
    }
    BitVector::setTrue(bits.get(), 0);
    BitVector::setTrue(bits.get(), 9);
    BitVector::setTrue(bits.get(), 16);
    EXPECT_EQ(bits[0], 0x80);
    // Bit 9 is the second bit of byte 1, counted from the top, hence 0x40.
    EXPECT_EQ(bits[1], 0x40);
    EXPECT_EQ(bits[2], 0x80);
    EXPECT_TRUE(BitVector::get(bits.get(), 9));
    EXPECT_FALSE(BitVector::get(bits.get(), 8));
    EXPECT_FALSE(BitVector::get(nullptr, -1)) << "index -1 never reads the array";
    BitVector::setFalse(bits.get(), 9);
    EXPECT_EQ(bits[1], 0);
}

// The word-at-a-time clear must agree with clearing bit by bit at every alignment.
TEST(BitVectorTest, ClearWhereSetMatchesBitByBitAtAnyOffset) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    constexpr int kBits = 400;
    std::vector<std::uint8_t> mask(BitVector::byteCount(kBits));
    std::vector<std::uint8_t> start(BitVector::byteCount(kBits));
    for (auto& byte : mask) byte = static_cast<std::uint8_t>(random());
    for (auto& byte : start) {
        const auto first = random();
        // Combining two draws leaves about three quarters of the bits set, so most clears have a
        // visible effect.
        byte = static_cast<std::uint8_t>(first | random());
    }
    // Offsets and counts lie on and beside byte and word edges, where partial bytes need masking.
    // The largest range ends at bit 271, within kBits.
    for (int destination : {0, 1, 7, 8, 13, 64, 71}) {
        for (int source : {0, 3, 8, 9, 63}) {
            for (int count : {1, 5, 8, 63, 64, 65, 130, 200}) {
                // Exact-size copies: reading or writing past the ranges trips the address sanitizer.
                const std::vector<std::uint8_t> exactMask(
                    mask.begin(), mask.begin() + static_cast<long>(BitVector::byteCount(source + count)));
                std::vector<std::uint8_t> fast(
                    start.begin(), start.begin() + static_cast<long>(BitVector::byteCount(destination + count)));
                std::vector<std::uint8_t> slow = fast;
                BitVector::clearWhereSet(fast.data(), fast.size(), destination, exactMask.data(),
                                         exactMask.size(), source, count);
                for (int i = 0; i < count; ++i) {
                    if (BitVector::get(mask.data(), source + i)) {
                        BitVector::setFalse(slow.data(), destination + i);
                    }
                }
                // Whole buffers are compared, so a bit changed before the range or after it in the
                // last byte fails as well.
                ASSERT_EQ(fast, slow) << destination << " " << source << " " << count;
            }
        }
    }
}

}  // namespace
}  // namespace tavix
