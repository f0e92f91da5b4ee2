/*
 * Checks the TEA class from its key derivation up to whole messages. The expected layout is a
 * clear big-endian length word followed by enciphered pairs of words, with the last pair padded
 * with zeros. A second implementation in the test provides the expected cipher text, so a mistake
 * made alike in encrypt and decrypt would still show. Other tests cover refused input and the word
 * functions pack, brew, unbrew and unpack, which together must give the same bytes as encrypt.
 */
#include "net/TEA.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace tavix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A word-by-word rendering of the cipher text layout, written apart from the cipher's own code:
// pack big-endian into words, encipher pairs (1,2), (3,4)..., send every word big-endian.
Bytes referenceEncrypt(const std::array<std::uint32_t, 4>& k, const Bytes& plain) {
    // Rounds up to whole eight-byte blocks: 9 bytes give n = 2, so five words with the length, or
    // 20 bytes sent.
    const std::size_t n = (plain.size() + 7) / 8;
    std::vector<std::uint32_t> words(2 * n + 1, 0);
    words[0] = static_cast<std::uint32_t>(plain.size());
    // Byte 5, for example, lands in word 2 shifted by 16. Bytes that are not filled stay zero and
    // form the padding.
    for (std::size_t i = 0; i < plain.size(); ++i) words[1 + i / 4] |= std::uint32_t(plain[i]) << (24 - 8 * (i % 4));
    // Starting at 1 keeps the length word out of the cipher.
    for (std::size_t w = 1; w + 1 < words.size(); w += 2) {
        std::uint32_t y = words[w], z = words[w + 1], sum = 0;
        for (int r = 0; r < 32; ++r) {
            sum += 0x9E3779B9u;
            // The grouping is not that of textbook TEA, which XORs three sums; a stock
            // implementation would not match. The z line must use the y just updated, and the
            // arithmetic relies on unsigned wrap-around.
            y += ((((z << 4) + k[0]) ^ z) + (sum ^ (z >> 5))) + k[1];
            z += ((((y << 4) + k[2]) ^ y) + (sum ^ (y >> 5))) + k[3];
        }
        words[w] = y;
        words[w + 1] = z;
    }
    Bytes out;
    for (const auto word : words)
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(word >> shift));
    return out;
}

// Yields 1, 2, 3 and so on, wrapping to 0 at the 256th byte. Short inputs thus hold no zero that
// could be mistaken for padding.
Bytes counting(std::size_t size) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

TEST(TEATest, KeyWordsComeFromTheHandshakeValueTakenLittleEndian) {
    const TEA tea(0x0102030405060708);
    // The value's highest byte comes first and the eight bytes are repeated to fill sixteen.
    // Reading 1, 2, 3, 4 as a little-endian word then gives 0x04030201.
    EXPECT_EQ(TEA::generateKeyWithValue(0x0102030405060708),
              (std::array<std::uint8_t, 16>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(tea.key(), (std::array<std::uint32_t, 4>{0x04030201, 0x08070605, 0x04030201, 0x08070605}));
}

TEST(TEATest, CipherTextSizesAndClearLengthWord) {
    const TEA tea(1700000000123);
    // The size is 4 + 8 * ceil(n / 8): 8 bytes still fit one block and give 12, while 9 need a
    // second and give 20.
    const std::vector<std::pair<std::size_t, std::size_t>> sizes = {{1, 12}, {8, 12}, {9, 20}, {16, 20}, {17, 28}};
    for (const auto& [plain, cipher] : sizes) {
        const auto out = tea.encrypt(counting(plain));
        ASSERT_EQ(out.size(), cipher) << plain;
        EXPECT_EQ(out[3], plain);
        EXPECT_EQ(out[0] | out[1] | out[2], 0);
    }
}

TEST(TEATest, MatchesTheWordByWordLayoutForEveryLengthAndBothPaths) {
    const TEA tea(1700000000123);
    // A step of 7 passes through every remainder modulo 8, so each padding length occurs.
    for (std::size_t size = 1; size < 300; size += 7) {
        const auto plain = counting(size);
        const auto expected = referenceEncrypt(tea.key(), plain);
        EXPECT_EQ(tea.encrypt(plain), expected) << size;
        // Skips the clear length word. This path works in place and leaves the padding on, hence
        // the comparison over the plain length alone; decrypt trims by the length word.
        Bytes oneAtATime(expected.begin() + 4, expected.end());
        tea.decipherBlocksOneAtATime(oneAtATime);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), oneAtATime.begin())) << size;
        EXPECT_EQ(tea.decrypt(expected), plain) << size;
    }
}

TEST(TEATest, ARoundTripOfALargeRandomBodyIsExact) {
    std::mt19937 random(7);
    // 100003 is 12500 blocks and 3 bytes, so the last block is padded. The fixed seed repeats the
    // same body on each run.
    Bytes plain(100003);
    for (auto& b : plain) b = static_cast<std::uint8_t>(random());
    const TEA tea(-5);
    EXPECT_EQ(tea.decrypt(tea.encrypt(plain)), plain);
}

TEST(TEATest, MalformedCipherTextGivesNothing) {
    const TEA tea(42);
    EXPECT_EQ(tea.decrypt(Bytes(8, 0)), std::nullopt);   // even word count
    EXPECT_EQ(tea.decrypt(Bytes(10, 0)), std::nullopt);  // not whole words
    EXPECT_EQ(tea.decrypt(Bytes{}), std::nullopt);
    // Twelve bytes carrying one block of 8: a claimed length of 9 exceeds what is there.
    Bytes claimsTooMuch = tea.encrypt(counting(8));
    claimsTooMuch[3] = 9;
    EXPECT_EQ(tea.decrypt(claimsTooMuch), std::nullopt);
    Bytes negative = tea.encrypt(counting(8));
    // Sets the top bit of the length word, which is negative if read as signed and huge if read as
    // unsigned.
    negative[0] = 0x80;
    EXPECT_EQ(tea.decrypt(negative), std::nullopt);
    // A lone zero length word is valid and gives an empty body, which is distinct from nullopt.
    EXPECT_EQ(tea.decrypt(Bytes{0, 0, 0, 0}), Bytes{});
}

TEST(TEATest, KeysFromDifferentValuesGiveDifferentCipherText) {
    const auto plain = counting(24);
    EXPECT_EQ(TEA(1234).encrypt(plain), TEA(1234).encrypt(plain));
    // Bits 0, 9, 18 up to 63 fall in eight different bytes, so each byte of the value is shown to
    // affect the result.
    for (int bit = 0; bit < 64; bit += 9)
        EXPECT_NE(TEA(1234).encrypt(plain), TEA(1234 ^ (std::int64_t{1} << bit)).encrypt(plain)) << bit;
}

TEST(TEATest, TheWordLayerIsWhatEncryptSends) {
    const TEA tea(1700000000123);
    const auto plain = counting(13);
    // Thirteen bytes take four words after the length. Filling with ones shows that pack itself
    // clears the padding, as in 0x0D000000, and leaves word 0 alone.
    std::vector<std::uint32_t> words(5, 0xFFFFFFFFu);
    words[0] = 13;
    TEA::pack(plain, words, 1);
    EXPECT_EQ(words, (std::vector<std::uint32_t>{13, 0x01020304, 0x05060708, 0x090A0B0C, 0x0D000000}));
    EXPECT_EQ(TEA::unpack(words, 1, 13), plain);
    tea.brew(words);
    Bytes sent;
    for (const auto word : words)
        for (int shift = 24; shift >= 0; shift -= 8) sent.push_back(static_cast<std::uint8_t>(word >> shift));
    EXPECT_EQ(sent, tea.encrypt(plain));
    tea.unbrew(words);
    EXPECT_EQ(TEA::unpack(words, 1, 13), plain);

    std::vector<std::uint32_t> even{1, 2, 3, 4};  // an even count is left alone both ways
    tea.brew(even);
    tea.unbrew(even);
    EXPECT_EQ(even, (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

TEST(TEATest, PackAndUnpackNeverReachPastTheirWords) {
    // Five bytes need two words: from word 1 of two words they do not fit, and nothing is written.
    std::vector<std::uint32_t> words{7, 7};
    TEA::pack(counting(5), words, 1);
    EXPECT_EQ(words, (std::vector<std::uint32_t>{7, 7}));
    TEA::pack(counting(4), words, 1);
    EXPECT_EQ(words, (std::vector<std::uint32_t>{7, 0x01020304}));
    TEA::pack(counting(1), words, 3);  // an offset beyond the words
    EXPECT_EQ(words, (std::vector<std::uint32_t>{7, 0x01020304}));
    TEA::pack({}, words, 2);           // nothing to pack at the end: nothing changes
    EXPECT_EQ(words, (std::vector<std::uint32_t>{7, 0x01020304}));

    EXPECT_EQ(TEA::unpack(words, 1, 4), counting(4));
    EXPECT_EQ(TEA::unpack(words, 1, 5), std::nullopt);
    // An offset equal to the word count is a valid empty range; one past it is refused even for
    // zero bytes.
    EXPECT_EQ(TEA::unpack(words, 2, 0), Bytes{});
    EXPECT_EQ(TEA::unpack(words, 3, 0), std::nullopt);
}

}  // namespace
}  // namespace tavix
