/*
 * Turns collision map files into bit arrays and back. Loading reads the file under a size limit
 * and passes its bytes to parse, which checks the header before it allocates and copies the bits.
 * A failure on this path logs a reason and returns an empty optional, so callers get either a
 * complete map or none.
 */
#include "physics/CollisionMapFile.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <cstring>
#include <string>

namespace tavix {

namespace {

// Each byte is widened before its shift, so a high top byte can't overflow a signed int. Bytes 0,
// 0, 1, 44 give 300.
std::uint32_t readBigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

void refuse(std::string_view name, const std::string& why) {
    platform::consoleWarning("Collision map " + std::string(name) + " refused: " + why);
}

}  // namespace

std::optional<CollisionMap> CollisionMapFile::parse(std::span<const std::uint8_t> bytes,
                                                    std::string_view name) {
    if (bytes.size() < 8) {
        refuse(name, "shorter than its 8-byte header");
        return std::nullopt;
    }
    const std::uint32_t width = readBigEndian32(bytes.data());
    const std::uint32_t height = readBigEndian32(bytes.data() + 4);
    // The product is taken in 64 bits. Sides within their own limit can still fail together: 16384
    // x 16384 is 2^28 bits, twice the maximum, while 16384 x 8192 just fits.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        std::int64_t{width} * height > kMaxBits) {
        refuse(name, "size " + std::to_string(width) + " x " + std::to_string(height) +
                         " is empty or too large");
        return std::nullopt;
    }
    const std::int64_t bitCount = std::int64_t{width} * height;
    const std::size_t needed = BitVector::byteCount(bitCount);
    // The subtraction can't wrap, since the header check has ensured at least 8 bytes. A 10 x 10
    // map needs 13 bytes after the header.
    if (bytes.size() - 8 < needed) {
        refuse(name, "holds " + std::to_string(bytes.size() - 8) + " bytes of bits, its size needs " +
                         std::to_string(needed));
        return std::nullopt;
    }
    CollisionMap map;
    map.width = static_cast<int>(width);
    map.height = static_cast<int>(height);
    map.bits = BitVector::allocate(bitCount);
    std::memcpy(map.bits.get(), bytes.data() + 8, needed);  // never more than the array holds
    return map;
}

std::optional<CollisionMap> CollisionMapFile::load(const std::filesystem::path& path) {
    // Through the gate of every file of the data root: no pipe waited on, no device read without
    // end, nothing longer than the largest map that can be accepted.
    const platform::FileRead found = platform::Files::readWhole(path, kMaxFileBytes);
    if (found.kind != platform::FileRead::Kind::read) {
        refuse(path.string(), "cannot be read: " + found.whyNotRead());
        return std::nullopt;
    }
    // parse copies the bits out of this view, so the map doesn't depend on the file's buffer once
    // this returns.
    return parse({reinterpret_cast<const std::uint8_t*>(found.bytes.data()), found.bytes.size()}, path.string());
}

std::optional<CollisionMap> CollisionMapFile::loadFromBundle(const std::string& name) {
    return load(platform::Paths::bundle() / name);
}

// The part of this class's interface that only the tests use.

std::vector<std::uint8_t> CollisionMapFile::encode(int width, int height, const std::uint8_t* bits) {
    const std::size_t count = BitVector::byteCount(std::int64_t{width} * height);
    // The vector starts zeroed, so null bits produce a valid header followed by an all-clear map.
    std::vector<std::uint8_t> bytes(8 + count);
    const auto put = [&](std::size_t at, std::uint32_t value) {
        bytes[at] = static_cast<std::uint8_t>(value >> 24);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 16);
        bytes[at + 2] = static_cast<std::uint8_t>(value >> 8);
        bytes[at + 3] = static_cast<std::uint8_t>(value);
    };
    put(0, static_cast<std::uint32_t>(width));
    put(4, static_cast<std::uint32_t>(height));
    if (count > 0 && bits != nullptr) {
        std::memcpy(bytes.data() + 8, bits, count);
    }
    return bytes;
}

}  // namespace tavix
