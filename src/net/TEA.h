#pragma once
// The connection cipher: a TEA variant (64-bit blocks, 128-bit key, 32 rounds, TEA's delta and
// key schedule, its own mixing expression) with a clear length word in front, big-endian
// packing and zero padding to whole blocks. Keyed from the handshake time value, which the
// client sends in the clear: this scrambles the stream, it does not protect it.
//
// Cipher text: word 0 = plaintext length L (clear), then 2n words (n = ceil(L / 8)) holding the
// plaintext packed big-endian and zero-padded, enciphered as n blocks; every word is sent
// big-endian, so the cipher text is 4 + 8n bytes.
//
// Immutable after construction: the writer enciphers and the reader deciphers at the same time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavix {

class TEA {
public:
    explicit TEA(const std::array<std::uint32_t, 4>& keyWords) : S(keyWords) {}
    // Keyed from the handshake time value: its 8 big-endian bytes twice, read by initWithCharKey.
    static TEA initWithLongkey(std::int64_t value);
    // The key words from 16 bytes, each word little-endian. Nothing in the connection keys so.
    static TEA initWithCharKey(const std::array<std::uint8_t, 16>& key);

    static std::array<std::uint8_t, 16> generateKeyWithValue(std::int64_t value);  // 8 big-endian bytes, twice

    std::vector<std::uint8_t> encrypt(std::span<const std::uint8_t> plaintext) const;  // 4 + 8n bytes
    std::optional<std::vector<std::uint8_t>> decrypt(std::span<const std::uint8_t> cipherText) const;  // nullopt: malformed

    // The cipher text's words, as encrypt and decrypt use them.
    // brew enciphers the pairs (1, 2), (3, 4)... in place, leaving word 0; unbrew deciphers them.
    // Both do nothing unless the word count is odd.
    void brew(std::span<std::uint32_t> words) const;
    void unbrew(std::span<std::uint32_t> words) const;
    // The bytes packed big-endian into dest from word destOffset on, every word after them zero;
    // nothing when they do not fit.
    static void pack(std::span<const std::uint8_t> bytes, std::span<std::uint32_t> dest, std::size_t destOffset);
    // The first destLength bytes of the words from srcOffset on, each word big-endian; nullopt
    // when the words hold fewer.
    static std::optional<std::vector<std::uint8_t>> unpack(std::span<const std::uint32_t> words, std::size_t srcOffset,
                                                           std::size_t destLength);

private:
    std::array<std::uint32_t, 4> S;  // key words k0..k3

public:
    // The part of this class's interface that only the tests use.
    const std::array<std::uint32_t, 4>& key() const { return S; }
    // The block layer on big-endian byte blocks in place (size a multiple of 8). The fast path
    // works on many blocks at once; the one-block path is the plain reference.
    void encipherBlocks(std::span<std::uint8_t> blocks) const;
    void decipherBlocks(std::span<std::uint8_t> blocks) const;
    void encipherBlocksOneAtATime(std::span<std::uint8_t> blocks) const;
    void decipherBlocksOneAtATime(std::span<std::uint8_t> blocks) const;

    // The rest of this class's interface, which the game does not use.
    explicit TEA(std::int64_t longKey);                       // the handshake time value (initWithLongkey)
};

}  // namespace tavix
