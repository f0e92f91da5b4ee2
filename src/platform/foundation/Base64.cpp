/*
 * Turns bytes into padded Base64 text and back. Encoding packs three bytes into a 24-bit group and
 * cuts it into four six-bit indexes into the alphabet; decoding maps characters back through
 * sextet, gathers four into a group and takes three bytes from it. Nothing is kept between calls,
 * and malformed text gives nullopt, not the bytes decoded so far.
 */
#include "platform/foundation/Base64.h"

namespace tavix::platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        text.push_back(kAlphabet[group >> 18 & 63]);
        text.push_back(kAlphabet[group >> 12 & 63]);
        text.push_back(kAlphabet[group >> 6 & 63]);
        text.push_back(kAlphabet[group & 63]);
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        // The absent bytes count as zero bits: a lone 77 makes the group 0x4D0000, whose first two
        // indexes are 19 and 16, giving "TQ==".
        const std::uint32_t group = bytes[i] << 16 | (left == 2 ? bytes[i + 1] << 8 : 0);
        text.push_back(kAlphabet[group >> 18 & 63]);
        text.push_back(kAlphabet[group >> 12 & 63]);
        text.push_back(left == 2 ? kAlphabet[group >> 6 & 63] : '=');
        text.push_back('=');
    }
    return text;
}

// The part of this class's interface that only the tests use.

std::string Base64::encode(std::string_view bytes) {
    return encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The rest of this class's interface, which the game does not use.

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int filled = 0;    // sextets in the current group
    int padding = 0;   // '=' seen; only more padding and spaces may follow
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            // Padding can stand only for a group's third and fourth characters, so a '=' right
            // after a full group is refused, and so is the third one in "TQ===".
            if (filled < 2 || filled + padding >= 4) return std::nullopt;
            ++padding;
            continue;
        }
        const int value = sextet(c);
        if (value < 0 || padding > 0) return std::nullopt;
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++filled == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            filled = 0;
        }
    }
    if (filled == 1) return std::nullopt;                         // six bits make no byte
    // Padding may be left out altogether but not by half: "TQ" passes, "TQ=" does not (2 + 1 is
    // not 4).
    if (padding > 0 && filled + padding != 4) return std::nullopt;
    // Two sextets hold 12 bits, and the low four are filler: "TQ" gives 19 * 64 + 16 = 1232,
    // shifted to 77.
    if (filled == 2) bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    if (filled == 3) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return bytes;
}

}  // namespace tavix::platform
