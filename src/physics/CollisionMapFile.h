#pragma once
// The collision map file, used for every map's terrain and for the explosion mask
// "alphamap.bin": width and height as 32-bit big-endian integers, then ceil(w x h / 8) bytes
// of bits (bit index = column x height + row, row 0 at the bottom, most significant bit
// first). Bytes after the bits are ignored. A file that is not a regular one (a pipe, a device,
// a folder) or is longer than the largest map's file, a header that does not fit the data, a side
// of zero or a size beyond the limits below is refused with a console line that says why.

#include "physics/BitVector.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

struct CollisionMap {
    int width = 0;
    int height = 0;
    BitData bits;  // width x height bits
};

class CollisionMapFile {
public:
    static constexpr int kMaxSide = 16384;                  // columns or rows
    static constexpr std::int64_t kMaxBits = std::int64_t{1} << 27;  // 2^27 bits, in 16 MiB of file
    // The longest file read: the header and the bits of the largest map. A longer file is refused.
    static constexpr std::size_t kMaxFileBytes = 8 + static_cast<std::size_t>(kMaxBits / 8);

    static std::optional<CollisionMap> parse(std::span<const std::uint8_t> bytes, std::string_view name);
    static std::optional<CollisionMap> load(const std::filesystem::path& path);
    // A file of the application bundle, such as the explosion mask "alphamap.bin".
    static std::optional<CollisionMap> loadFromBundle(const std::string& name);

    // The part of this class's interface that only the tests use.
    static std::vector<std::uint8_t> encode(int width, int height, const std::uint8_t* bits);
};

}  // namespace tavix
