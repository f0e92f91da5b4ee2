#include "net/TEA.h"

#include <cstring>

namespace tavix {
namespace {

constexpr std::uint32_t delta = 0x9E3779B9u;
constexpr std::uint32_t decipherStart = 0xC6EF3720u;  // 32 * delta mod 2^32
constexpr int rounds = 32;

struct Key {
    std::uint32_t k0, k1, k2, k3;
};

inline std::uint32_t loadBigEndian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

inline void storeBigEndian(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

// One block, one round after another: the plain reference the wide path is measured against.
template <bool Encipher>
inline void oneBlock(std::uint8_t* p, const Key& k) {
    std::uint32_t y = loadBigEndian(p), z = loadBigEndian(p + 4);
    if constexpr (Encipher) {
        std::uint32_t sum = 0;
        for (int r = 0; r < rounds; ++r) {
            sum += delta;
            y += ((((z << 4) + k.k0) ^ z) + (sum ^ (z >> 5))) + k.k1;
            z += ((((y << 4) + k.k2) ^ y) + (sum ^ (y >> 5))) + k.k3;
        }
    } else {
        std::uint32_t sum = decipherStart;
        for (int r = 0; r < rounds; ++r) {
            z -= ((((y << 4) + k.k2) ^ y) + (sum ^ (y >> 5))) + k.k3;
            y -= ((((z << 4) + k.k0) ^ z) + (sum ^ (z >> 5))) + k.k1;
            sum -= delta;
        }
    }
    storeBigEndian(p, y);
    storeBigEndian(p + 4, z);
}

template <bool Encipher>
void blocksOneAtATime(std::uint8_t* bytes, std::size_t blockCount, const Key& k) {
    for (std::size_t b = 0; b < blockCount; ++b) oneBlock<Encipher>(bytes + 8 * b, k);
}

// Blocks are independent, so the wide path runs the rounds of 2 x Lanes blocks side by side in
// vector registers: the y words of the blocks in one pair of vectors, the z words in another.
// Returns how many blocks it did; the caller finishes the rest one at a time.
using Vector4 = std::uint32_t __attribute__((vector_size(16)));
using Vector8 = std::uint32_t __attribute__((vector_size(32)));

template <class V, int Lanes, bool Encipher>
[[gnu::always_inline]] inline std::size_t wideBlocks(std::uint8_t* bytes, std::size_t blockCount, const Key& k) {
    constexpr int step = 2 * Lanes;
    std::size_t done = 0;
    for (; done + step <= blockCount; done += step) {
        std::uint8_t* p = bytes + 8 * done;
        alignas(64) std::uint32_t ys[step];
        alignas(64) std::uint32_t zs[step];
        for (int j = 0; j < step; ++j) {
            ys[j] = loadBigEndian(p + 8 * j);
            zs[j] = loadBigEndian(p + 8 * j + 4);
        }
        V y0, y1, z0, z1;
        std::memcpy(&y0, ys, sizeof(V));
        std::memcpy(&y1, ys + Lanes, sizeof(V));
        std::memcpy(&z0, zs, sizeof(V));
        std::memcpy(&z1, zs + Lanes, sizeof(V));
        if constexpr (Encipher) {
            std::uint32_t sum = 0;
            for (int r = 0; r < rounds; ++r) {
                sum += delta;
                y0 += ((((z0 << 4) + k.k0) ^ z0) + (sum ^ (z0 >> 5))) + k.k1;
                y1 += ((((z1 << 4) + k.k0) ^ z1) + (sum ^ (z1 >> 5))) + k.k1;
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
        for (int j = 0; j < step; ++j) {
            storeBigEndian(p + 8 * j, ys[j]);
            storeBigEndian(p + 8 * j + 4, zs[j]);
        }
    }
    return done;
}

// Portable: 128-bit vectors, which every x86-64 has and other targets emulate.
std::size_t widePortable(std::uint8_t* bytes, std::size_t blockCount, const Key& k, bool encipher) {
    return encipher ? wideBlocks<Vector4, 4, true>(bytes, blockCount, k)
                    : wideBlocks<Vector4, 4, false>(bytes, blockCount, k);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) std::size_t wideAvx2(std::uint8_t* bytes, std::size_t blockCount, const Key& k,
                                                     bool encipher) {
    return encipher ? wideBlocks<Vector8, 8, true>(bytes, blockCount, k)
                    : wideBlocks<Vector8, 8, false>(bytes, blockCount, k);
}

bool hasAvx2() {
    static const bool present = __builtin_cpu_supports("avx2");
    return present;
}
#endif

void blocks(std::span<std::uint8_t> bytes, const std::array<std::uint32_t, 4>& S, bool encipher) {
    const Key k{S[0], S[1], S[2], S[3]};
    const std::size_t blockCount = bytes.size() / 8;
    std::size_t done = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (hasAvx2())
        done = wideAvx2(bytes.data(), blockCount, k, encipher);
    else
#endif
        done = widePortable(bytes.data(), blockCount, k, encipher);
    if (encipher)
        blocksOneAtATime<true>(bytes.data() + 8 * done, blockCount - done, k);
    else
        blocksOneAtATime<false>(bytes.data() + 8 * done, blockCount - done, k);
}

}  // namespace

TEA TEA::initWithCharKey(const std::array<std::uint8_t, 16>& key) {
    std::array<std::uint32_t, 4> words{};
    for (std::size_t i = 0; i < 4; ++i)  // each key word from four bytes taken little-endian
        words[i] = std::uint32_t(key[4 * i]) | (std::uint32_t(key[4 * i + 1]) << 8) |
                   (std::uint32_t(key[4 * i + 2]) << 16) | (std::uint32_t(key[4 * i + 3]) << 24);
    return TEA(words);
}

std::array<std::uint8_t, 16> TEA::generateKeyWithValue(std::int64_t value) {
    std::array<std::uint8_t, 16> buffer{};
    const auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        buffer[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
        buffer[i + 8] = buffer[i];
    }
    return buffer;
}

TEA::TEA(std::int64_t longKey) : TEA(initWithCharKey(generateKeyWithValue(longKey))) {}

void TEA::encipherBlocks(std::span<std::uint8_t> bytes) const { blocks(bytes, S, true); }
void TEA::decipherBlocks(std::span<std::uint8_t> bytes) const { blocks(bytes, S, false); }

void TEA::encipherBlocksOneAtATime(std::span<std::uint8_t> bytes) const {
    blocksOneAtATime<true>(bytes.data(), bytes.size() / 8, Key{S[0], S[1], S[2], S[3]});
}

void TEA::decipherBlocksOneAtATime(std::span<std::uint8_t> bytes) const {
    blocksOneAtATime<false>(bytes.data(), bytes.size() / 8, Key{S[0], S[1], S[2], S[3]});
}

std::vector<std::uint8_t> TEA::encrypt(std::span<const std::uint8_t> plaintext) const {
    const std::size_t blockCount = (plaintext.size() + 7) / 8;
    std::vector<std::uint8_t> out(4 + 8 * blockCount, 0);
    storeBigEndian(out.data(), static_cast<std::uint32_t>(plaintext.size()));
    if (!plaintext.empty()) std::memcpy(out.data() + 4, plaintext.data(), plaintext.size());
    encipherBlocks(std::span(out).subspan(4));
    return out;
}

std::optional<std::vector<std::uint8_t>> TEA::decrypt(std::span<const std::uint8_t> cipherText) const {
    if (cipherText.size() % 4 != 0 || (cipherText.size() / 4) % 2 == 0) return std::nullopt;
    const auto length = static_cast<std::int32_t>(loadBigEndian(cipherText.data()));
    if (length < 0 || static_cast<std::size_t>(length) > cipherText.size() - 4) return std::nullopt;
    std::vector<std::uint8_t> plain(cipherText.begin() + 4, cipherText.end());
    decipherBlocks(plain);
    plain.resize(static_cast<std::size_t>(length));
    return plain;
}

}  // namespace tavix
