/*
 * Enciphers and deciphers byte strings with the TEA block cipher, using blocks of two 32-bit
 * words, a key of four words and 32 rounds. A cipher text is a run of big-endian words: the plain
 * text's byte count, left unenciphered, then the blocks, zero-padded at the end. Encrypting packs
 * the bytes into words, enciphers all but the first and writes them out; decrypting runs the same
 * path backwards and cuts the padding off by the count. Underneath, one block layer works on
 * either storage form, doing as many blocks as it can in vectors and the rest singly, so both
 * paths must give identical results.
 */
#include "net/TEA.h"

#include <algorithm>
#include <cstring>

namespace tavix {
namespace {

constexpr std::uint32_t delta = 0x9E3779B9u;
constexpr std::uint32_t decipherStart = 0xC6EF3720u;  // 32 * delta mod 2^32
// Tied to decipherStart: with 16 rounds, for instance, deciphering would have to start at
// 0xE3779B90, or it would no longer undo enciphering.
constexpr int rounds = 32;

struct Key {
    std::uint32_t k0, k1, k2, k3;
};

// Built from single bytes, so neither the machine's byte order nor the pointer's alignment
// matters: 12 34 56 78 (hex) gives 0x12345678.
inline std::uint32_t loadBigEndian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

inline void storeBigEndian(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

// Where the blocks' words live: a word array (the cipher text's words), or bytes holding each
// word big-endian (the block layer on a frame body in place). Word i of block b is 2b + i.
struct Words {
    std::uint32_t* words;
    std::uint32_t load(std::size_t i) const { return words[i]; }
    void store(std::size_t i, std::uint32_t v) const { words[i] = v; }
};

struct BigEndianBytes {
    std::uint8_t* bytes;
    // Word 3, the second word of block 1, is bytes 12 to 15.
    std::uint32_t load(std::size_t i) const { return loadBigEndian(bytes + 4 * i); }
    void store(std::size_t i, std::uint32_t v) const { storeBigEndian(bytes + 4 * i, v); }
};

// One block, one round after another: the plain reference the wide path is measured against.
template <bool Encipher, class Access>
inline void oneBlock(const Access& at, std::size_t block, const Key& k) {
    std::uint32_t y = at.load(2 * block), z = at.load(2 * block + 1);
    if constexpr (Encipher) {
        std::uint32_t sum = 0;
        for (int r = 0; r < rounds; ++r) {
            // Raised before use, so the first round works with delta and the last with 32 * delta.
            // All sums here wrap modulo 2^32, which unsigned arithmetic guarantees and deciphering
            // relies on.
            sum += delta;
            y += ((((z << 4) + k.k0) ^ z) + (sum ^ (z >> 5))) + k.k1;
            // Uses the y just changed, which is why deciphering has to restore z before y.
            z += ((((y << 4) + k.k2) ^ y) + (sum ^ (y >> 5))) + k.k3;
        }
    } else {
        std::uint32_t sum = decipherStart;
        for (int r = 0; r < rounds; ++r) {
            z -= ((((y << 4) + k.k2) ^ y) + (sum ^ (y >> 5))) + k.k3;
            y -= ((((z << 4) + k.k0) ^ z) + (sum ^ (z >> 5))) + k.k1;
            // Lowered after use, the mirror of enciphering; it reaches 0 after the last round.
            sum -= delta;
        }
    }
    at.store(2 * block, y);
    at.store(2 * block + 1, z);
}

template <bool Encipher, class Access>
void blocksOneAtATime(const Access& at, std::size_t first, std::size_t blockCount, const Key& k) {
    for (std::size_t b = first; b < blockCount; ++b) oneBlock<Encipher>(at, b, k);
}

// Blocks are independent, so the wide path runs the rounds of 2 x Lanes blocks side by side in
// vector registers: the y words of the blocks in one pair of vectors, the z words in another.
// Returns how many blocks it did; the caller finishes the rest one at a time.
using Vector4 = std::uint32_t __attribute__((vector_size(16)));
using Vector8 = std::uint32_t __attribute__((vector_size(32)));

// Has to be inlined: its vector code is then built with the instruction set of the function
// calling it, which is how the 32-byte vectors get AVX2 instructions.
template <class V, int Lanes, bool Encipher, class Access>
[[gnu::always_inline]] inline std::size_t wideBlocks(const Access& at, std::size_t blockCount, const Key& k) {
    constexpr int step = 2 * Lanes;
    std::size_t done = 0;
    // Full groups only: with 8 lanes a group is 16 blocks, so 35 blocks give two passes, a return
    // value of 32 and three blocks for the caller.
    for (; done + step <= blockCount; done += step) {
        alignas(64) std::uint32_t ys[step];
        alignas(64) std::uint32_t zs[step];
        for (int j = 0; j < step; ++j) {
            // Memory holds y and z alternately; they are separated here so that one vector holds
            // the same word of several blocks.
            ys[j] = at.load(2 * (done + j));
            zs[j] = at.load(2 * (done + j) + 1);
        }
        V y0, y1, z0, z1;
        std::memcpy(&y0, ys, sizeof(V));
        std::memcpy(&y1, ys + Lanes, sizeof(V));
        std::memcpy(&z0, zs, sizeof(V));
        std::memcpy(&z1, zs + Lanes, sizeof(V));
        if constexpr (Encipher) {
            std::uint32_t sum = 0;
            for (int r = 0; r < rounds; ++r) {
                // One sum serves all lanes, since every block is in the same round; the scalar sum
                // and key words are spread across the vector.
                sum += delta;
                y0 += ((((z0 << 4) + k.k0) ^ z0) + (sum ^ (z0 >> 5))) + k.k1;
                y1 += ((((z1 << 4) + k.k0) ^ z1) + (sum ^ (z1 >> 5))) + k.k1;
                // Both z lines must follow both y lines, as they need this round's new y. The two
                // vectors of a pair do not depend on each other.
                z0 += ((((y0 << 4) + k.k2) ^ y0) + (sum ^ (y0 >> 5))) + k.k3;
                z1 += ((((y1 << 4) + k.k2) ^ y1) + (sum ^ (y1 >> 5))) + k.k3;
            }
        } else {
            std::uint32_t sum = decipherStart;
            for (int r = 0; r < rounds; ++r) {
                z0 -= ((((y0 << 4) + k.k2) ^ y0) + (sum ^ (y0 >> 5))) + k.k3;
                z1 -= ((((y1 << 4) + k.k2) ^ y1) + (sum ^ (y1 >> 5))) + k.k3;
                y0 -= ((((z0 << 4) + k.k0) ^ z0) + (sum ^ (z0 >> 5))) + k.k1;
                y1 -= ((((z1 << 4) + k.k0) ^ z1) + (sum ^ (z1 >> 5))) + k.k1;
                sum -= delta;
            }
        }
        std::memcpy(ys, &y0, sizeof(V));
        std::memcpy(ys + Lanes, &y1, sizeof(V));
        std::memcpy(zs, &z0, sizeof(V));
        std::memcpy(zs + Lanes, &z1, sizeof(V));
        // Each word returns to the place it came from; the whole group was loaded beforehand, so
        // working in place is fine.
        for (int j = 0; j < step; ++j) {
            at.store(2 * (done + j), ys[j]);
            at.store(2 * (done + j) + 1, zs[j]);
        }
    }
    return done;
}

// Portable: 128-bit vectors, which every x86-64 has and other targets emulate.
template <class Access>
std::size_t widePortable(const Access& at, std::size_t blockCount, const Key& k, bool encipher) {
    return encipher ? wideBlocks<Vector4, 4, true>(at, blockCount, k)
                    : wideBlocks<Vector4, 4, false>(at, blockCount, k);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The attribute allows AVX2 instructions in this function alone, so it may be called only after
// hasAvx2() said yes; another processor would stop on an illegal instruction.
template <class Access>
__attribute__((target("avx2"))) std::size_t wideAvx2(const Access& at, std::size_t blockCount, const Key& k,
                                                     bool encipher) {
    return encipher ? wideBlocks<Vector8, 8, true>(at, blockCount, k)
                    : wideBlocks<Vector8, 8, false>(at, blockCount, k);
}

bool hasAvx2() {
    // Asked once and remembered; the initialization of a local static is thread-safe.
    static const bool present = __builtin_cpu_supports("avx2");
    return present;
}
#endif

// Gives the same words whichever path runs. Of 29 blocks, AVX2 does 16 and leaves 13 to the single
// path, while the portable path does 24 and leaves 5.
template <class Access>
void blocks(const Access& at, std::size_t blockCount, const std::array<std::uint32_t, 4>& S, bool encipher) {
    const Key k{S[0], S[1], S[2], S[3]};
    std::size_t done = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (hasAvx2())
        done = wideAvx2(at, blockCount, k, encipher);
    else
#endif
        done = widePortable(at, blockCount, k, encipher);
    if (encipher)
        blocksOneAtATime<true>(at, done, blockCount, k);
    else
        blocksOneAtATime<false>(at, done, blockCount, k);
}

}  // namespace

// Key bytes are little-endian, unlike the data words: 01 02 03 04 gives 0x04030201. Using one
// order for both would change every cipher text.
TEA TEA::initWithCharKey(const std::array<std::uint8_t, 16>& key) {
    std::array<std::uint32_t, 4> words{};
    for (std::size_t i = 0; i < 4; ++i)  // each key word from four bytes taken little-endian
        words[i] = std::uint32_t(key[4 * i]) | (std::uint32_t(key[4 * i + 1]) << 8) |
                   (std::uint32_t(key[4 * i + 2]) << 16) | (std::uint32_t(key[4 * i + 3]) << 24);
    return TEA(words);
}

// Writes the value big-endian twice. For 1, bytes 7 and 15 are 1 and the others 0, which
// initWithCharKey() turns into the words 0, 0x01000000, 0, 0x01000000.
std::array<std::uint8_t, 16> TEA::generateKeyWithValue(std::int64_t value) {
    std::array<std::uint8_t, 16> buffer{};
    const auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        buffer[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
        buffer[i + 8] = buffer[i];
    }
    return buffer;
}

TEA TEA::initWithLongkey(std::int64_t value) { return initWithCharKey(generateKeyWithValue(value)); }

void TEA::brew(std::span<std::uint32_t> words) const {
    // Word 0 is the length and stays as it is, so a valid count is odd: 7 words hold 3 blocks. An
    // even count, zero included, is left unchanged without notice.
    if (words.size() % 2 == 0) return;
    blocks(Words{words.data() + 1}, words.size() / 2, S, true);
}

void TEA::unbrew(std::span<std::uint32_t> words) const {
    if (words.size() % 2 == 0) return;
    blocks(Words{words.data() + 1}, words.size() / 2, S, false);
}

void TEA::pack(std::span<const std::uint8_t> bytes, std::span<std::uint32_t> dest, std::size_t destOffset) {
    const std::size_t filled = (bytes.size() + 3) / 4;  // words the bytes touch
    // Compares by subtraction so that a huge offset cannot wrap around; when the bytes do not fit,
    // dest stays untouched.
    if (destOffset > dest.size() || filled > dest.size() - destOffset) return;
    std::uint32_t* word = dest.data() + destOffset;
    const std::size_t whole = bytes.size() / 4;
    for (std::size_t i = 0; i < whole; ++i) word[i] = loadBigEndian(bytes.data() + 4 * i);
    if (whole < filled) {  // the last bytes, then zeros
        std::uint32_t last = 0;
        // Fills from the high byte down: of six bytes 01 to 06, the last two make 0x05060000.
        for (std::size_t i = 4 * whole; i < bytes.size(); ++i) last |= std::uint32_t(bytes[i]) << (24 - 8 * (i % 4));
        word[whole] = last;
    }
    // Clears everything to the end of dest, not just the current block, so no old words remain
    // behind the data.
    std::fill(word + filled, dest.data() + dest.size(), 0u);
}

std::optional<std::vector<std::uint8_t>> TEA::unpack(std::span<const std::uint32_t> words, std::size_t srcOffset,
                                                     std::size_t destLength) {
    // Rounds up without adding to destLength first, which could overflow for a length near the
    // maximum.
    if (srcOffset > words.size() || destLength / 4 + (destLength % 4 != 0) > words.size() - srcOffset)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(destLength);
    for (std::size_t i = 0; i < destLength; ++i)
        bytes[i] = static_cast<std::uint8_t>(words[srcOffset + i / 4] >> (24 - 8 * (i % 4)));
    return bytes;
}

std::vector<std::uint8_t> TEA::encrypt(std::span<const std::uint8_t> plaintext) const {
    // The length word plus two words per started block: 10 bytes need 2 blocks, so 5 words or 20
    // bytes of output. Empty input gives just the 4-byte length.
    std::vector<std::uint32_t> words(1 + 2 * ((plaintext.size() + 7) / 8));
    words[0] = static_cast<std::uint32_t>(plaintext.size());
    pack(plaintext, words, 1);
    brew(words);
    std::vector<std::uint8_t> out(4 * words.size());
    for (std::size_t i = 0; i < words.size(); ++i) storeBigEndian(out.data() + 4 * i, words[i]);
    return out;
}

std::optional<std::vector<std::uint8_t>> TEA::decrypt(std::span<const std::uint8_t> cipherText) const {
    // Accepts 4, 12, 20 and so on bytes: one length word and whole blocks. Empty input fails too,
    // as zero words is an even count.
    if (cipherText.size() % 4 != 0 || (cipherText.size() / 4) % 2 == 0) return std::nullopt;
    std::vector<std::uint32_t> words(cipherText.size() / 4);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = loadBigEndian(cipherText.data() + 4 * i);
    unbrew(words);
    const auto length = static_cast<std::int32_t>(words[0]);
    // A length word with its top bit set reads as negative and is refused before the conversion to
    // size_t could make it huge.
    if (length < 0) return std::nullopt;
    return unpack(words, 1, static_cast<std::size_t>(length));  // nothing when it claims more than follows
}

// The part of this class's interface that only the tests use.

void TEA::encipherBlocks(std::span<std::uint8_t> bytes) const { blocks(BigEndianBytes{bytes.data()}, bytes.size() / 8, S, true); }
// Works in place on whole blocks of 8 bytes; up to 7 bytes left over at the end stay unchanged.
void TEA::decipherBlocks(std::span<std::uint8_t> bytes) const { blocks(BigEndianBytes{bytes.data()}, bytes.size() / 8, S, false); }

// Skips the vector path entirely, so its result can be compared with that of encipherBlocks(),
// which must be the same.
void TEA::encipherBlocksOneAtATime(std::span<std::uint8_t> bytes) const {
    blocksOneAtATime<true>(BigEndianBytes{bytes.data()}, 0, bytes.size() / 8, Key{S[0], S[1], S[2], S[3]});
}

void TEA::decipherBlocksOneAtATime(std::span<std::uint8_t> bytes) const {
    blocksOneAtATime<false>(BigEndianBytes{bytes.data()}, 0, bytes.size() / 8, Key{S[0], S[1], S[2], S[3]});
}

// The rest of this class's interface, which the game does not use.

TEA::TEA(std::int64_t longKey) : TEA(initWithLongkey(longKey)) {}

}  // namespace tavix
