#include "platform/engine/RenderImpl.h"
#include "platform/foundation/Log.h"

#include <SDL_image.h>

#include <fstream>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix::platform::detail {
namespace {

using PixelSize = std::pair<std::int64_t, std::int64_t>;  // width, height

std::int64_t bigEndian(const std::vector<unsigned char>& bytes, std::size_t at, std::size_t count) {
    std::int64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
    return value;
}

// The size in a PNG's header chunk.
std::optional<PixelSize> pngSize(const std::vector<unsigned char>& bytes) {
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || !std::equal(std::begin(signature), std::end(signature), bytes.begin())) return std::nullopt;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
    return PixelSize{bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
}

// The size in a JPEG's first start-of-frame segment.
std::optional<PixelSize> jpegSize(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(bigEndian(bytes, at + 2, 2));
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > bytes.size()) return std::nullopt;
            return PixelSize{bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2)};
        }
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

// The size in a BMP's information header (a negative height: rows stored top down).
std::optional<PixelSize> bmpSize(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const auto littleEndian32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
                                         std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24);
    };
    const std::int64_t height = littleEndian32(22);
    return PixelSize{littleEndian32(18), height < 0 ? -height : height};
}

enum class Kind { Png, Jpeg, Bmp };

}  // namespace

SDL_Surface* loadPicture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    std::vector<unsigned char> head(64 * 1024);  // a JPEG's frame header comes early
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    std::optional<PixelSize> size;
    Kind kind = Kind::Png;
    if ((size = pngSize(head))) {
        kind = Kind::Png;
    } else if ((size = jpegSize(head))) {
        kind = Kind::Jpeg;
    } else if ((size = bmpSize(head))) {
        kind = Kind::Bmp;
    } else {
        consoleWarning("Picture refused, not a PNG, JPEG or BMP: " + path);
        return nullptr;
    }
    const auto [width, height] = *size;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels) {
        consoleWarning("Picture refused, " + std::to_string(width) + " x " + std::to_string(height) + " pixels: " + path);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (!stream) return nullptr;
    SDL_Surface* surface = kind == Kind::Png    ? IMG_LoadPNG_RW(stream)
                           : kind == Kind::Jpeg ? IMG_LoadJPG_RW(stream)
                                                : IMG_LoadBMP_RW(stream);
    SDL_RWclose(stream);
    return surface;
}

}  // namespace tavix::platform::detail
