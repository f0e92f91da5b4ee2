#include "platform/engine/RenderImpl.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tavix::platform::detail {
namespace {

using PixelSize = std::pair<std::int64_t, std::int64_t>;  // width, height
using Bytes = std::span<const unsigned char>;             // a whole picture file

std::int64_t bigEndian(Bytes bytes, std::size_t at, std::size_t count) {
    std::int64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
    return value;
}

std::uint32_t littleEndian32(Bytes bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

// The size in a PNG's header chunk.
std::optional<PixelSize> pngSize(Bytes bytes) {
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || !std::equal(std::begin(signature), std::end(signature), bytes.begin())) return std::nullopt;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
    return PixelSize{bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
}

// The size in a JPEG's first start-of-frame segment.
std::optional<PixelSize> jpegSize(Bytes bytes) {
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
std::optional<PixelSize> bmpSize(Bytes bytes) {
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::int64_t width = static_cast<std::int32_t>(littleEndian32(bytes, 18));
    const std::int64_t height = static_cast<std::int32_t>(littleEndian32(bytes, 22));
    return PixelSize{width, height < 0 ? -height : height};
}

// The file's structure as the decoder will walk it, whole within the file: a decoder handed a
// structure that runs past the end reads on through short reads (the PNG reader skips a data
// chunk's claimed length a kilobyte at a time, seconds for a few hundred bytes of file). The
// fault found, or none.

// Every chunk of a PNG, from the header to its end chunk, lies inside the file.
std::optional<std::string> pngFault(Bytes bytes) {
    std::size_t at = 8;  // past the signature
    while (true) {
        if (bytes.size() - at < 12) return "it ends before its end chunk";
        const auto length = static_cast<std::uint64_t>(bigEndian(bytes, at, 4));
        if (length > 0x7FFFFFFFu || length > bytes.size() - at - 12)
            return "a chunk of " + std::to_string(length) + " bytes runs past the end of the file";
        const bool end = bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D';
        at += 12 + static_cast<std::size_t>(length);
        if (end) return std::nullopt;
    }
}

// Every segment of a JPEG lies inside the file, and it has at most kMaxJpegScans scans: each
// scan of a progressive picture passes over all of its blocks again, so a small file of many
// scans of a large picture keeps the decoder busy for minutes.
constexpr int kMaxJpegScans = 100;

std::optional<std::string> jpegFault(Bytes bytes) {
    std::size_t at = 2;  // past the start of image
    int scans = 0;
    while (at + 2 <= bytes.size()) {
        if (bytes[at] != 0xFF) return "a segment does not start with a marker";
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) return std::nullopt;  // end of image
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        if (at + 4 > bytes.size()) return "it ends inside a segment's header";
        const std::size_t length = static_cast<std::size_t>(bigEndian(bytes, at + 2, 2));
        if (length < 2 || length > bytes.size() - at - 2) return "a segment runs past the end of the file";
        at += 2 + length;
        if (marker != 0xDA) continue;
        if (++scans > kMaxJpegScans) return "more than " + std::to_string(kMaxJpegScans) + " scans";
        // The scan's coded data runs to the next marker that is neither a stuffed byte nor a
        // restart marker.
        while (at + 1 < bytes.size() &&
               !(bytes[at] == 0xFF && bytes[at + 1] != 0 && bytes[at + 1] != 0xFF &&
                 !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)))
            ++at;
    }
    return std::nullopt;  // cut short inside coded data: the decoder ends the picture there at once
}

// A BMP's pixels start inside the file.
std::optional<std::string> bmpFault(Bytes bytes) {
    const std::uint32_t pixels = littleEndian32(bytes, 10);
    if (pixels >= bytes.size()) return "its pixels start past the end of the file";
    return std::nullopt;
}

// The largest picture file read: four times a download's bound.
constexpr std::size_t kMaxPictureFileBytes = 128u << 20;

// The source pixels one pixel of a scaled picture covers: from `first` on, each with the share
// of it that lies under the scaled pixel (the shares add up to 1). Scaled up, a pixel covers part
// of one source pixel, or of two at the edge between them.
struct Span {
    int first = 0;
    std::vector<float> weights;
};

// The spans of `to` pixels over `from`.
std::vector<Span> spans(int from, int to) {
    std::vector<Span> out(static_cast<std::size_t>(to));
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double start = i * step, end = (i + 1) * step;
        Span& span = out[static_cast<std::size_t>(i)];
        span.first = std::min(from - 1, int(std::floor(start)));
        const int last = std::clamp(int(std::ceil(end)) - 1, span.first, from - 1);
        for (int s = span.first; s <= last; ++s)
            span.weights.push_back(float((std::min(end, s + 1.0) - std::max(start, double(s))) / step));
    }
    return out;
}

// The files decoded on the main thread while they are noted: main-thread state.
struct MainThreadDecodes {
    bool noting = false;
    std::vector<std::string> files;
};
MainThreadDecodes& mainThreadDecodeList() {
    static MainThreadDecodes decodes;
    return decodes;
}

}  // namespace

void noteMainThreadDecodes(bool on) { mainThreadDecodeList() = {on, {}}; }

std::vector<std::string> mainThreadDecodes() { return mainThreadDecodeList().files; }

SDL_Surface* loadPicture(const std::string& path, const PicturePlace& place) {
    // The whole file is read once, as every file of the data root is (no pipe waited on, no
    // device read without end): the checks and the decoder see the same bytes.
    const FileRead found = Files::readWhole(path, kMaxPictureFileBytes);
    if (found.unreadable()) consoleWarning("Picture refused, " + found.reason + ": " + path);
    if (found.kind != FileRead::Kind::read) return nullptr;
    const Bytes bytes(reinterpret_cast<const unsigned char*>(found.bytes.data()), found.bytes.size());
    std::optional<PixelSize> size;
    std::optional<std::string> fault;
    enum class Kind { Png, Jpeg, Bmp } kind = Kind::Png;
    if ((size = pngSize(bytes))) {
        kind = Kind::Png;
        fault = pngFault(bytes);
    } else if ((size = jpegSize(bytes))) {
        kind = Kind::Jpeg;
        fault = jpegFault(bytes);
    } else if ((size = bmpSize(bytes))) {
        kind = Kind::Bmp;
        fault = bmpFault(bytes);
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
    const Size fit = place.pixels;
    const bool fitted = !place.whole();
    if (fitted && (double(width) > kFarLarger * double(fit.width) || double(height) > kFarLarger * double(fit.height))) {
        consoleWarning("Picture refused, " + std::to_string(width) + " x " + std::to_string(height) + " pixels for " +
                       std::to_string(std::lround(fit.width)) + " x " + std::to_string(std::lround(fit.height)) + ": " + path);
        return nullptr;
    }
    if (fault) {
        consoleWarning("Picture refused, " + *fault + ": " + path);
        return nullptr;
    }
    if (MainQueue::isMainThread() && mainThreadDecodeList().noting) mainThreadDecodeList().files.push_back(path);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return nullptr;
    SDL_Surface* surface = kind == Kind::Png    ? IMG_LoadPNG_RW(stream)
                           : kind == Kind::Jpeg ? IMG_LoadJPG_RW(stream)
                                                : IMG_LoadBMP_RW(stream);
    SDL_RWclose(stream);
    if (!surface || !fitted) return surface;
    const auto [fittedWidth, fittedHeight] = fittedSize(surface->w, surface->h, place);
    if (fittedWidth == surface->w && fittedHeight == surface->h) return surface;
    SDL_Surface* scaled = resizedPicture(surface, fittedWidth, fittedHeight);
    SDL_FreeSurface(surface);
    return scaled;
}

std::shared_ptr<SDL_Surface> loadPictureOffMain(const std::string& path, const PicturePlace& place) {
    std::shared_ptr<SDL_Surface> surface(path.empty() ? nullptr : loadPicture(path, place),
                                         [](SDL_Surface* s) { if (s) SDL_FreeSurface(s); });
    // A picture that cannot be opened or decoded leaves SDL's error text in this thread's
    // storage, which SDL frees by itself only for threads it started.
    SDL_TLSCleanup();
    return surface;
}

std::pair<int, int> fittedSize(int width, int height, const PicturePlace& place) {
    const Size fit = place.pixels;
    switch (place.whole() ? PicturePlace::Fit::Cut : place.fit) {
        case PicturePlace::Fit::Cut: return {width, height};
        case PicturePlace::Fit::Fill:
            return {std::max(1, int(std::lround(fit.width))), std::max(1, int(std::lround(fit.height)))};
        case PicturePlace::Fit::Inside: break;
    }
    const double scale = std::min({1.0, double(fit.width) / width, double(fit.height) / height});
    return {std::max(1, int(std::floor(width * scale + 0.5))), std::max(1, int(std::floor(height * scale + 0.5)))};
}

SDL_Surface* resizedPicture(SDL_Surface* picture, int width, int height) {
    if (!picture || picture->w < 1 || picture->h < 1 || width < 1 || height < 1) return nullptr;
    // A picture of palette indices, or with a colour key, is turned into colours whole, as the
    // renderer would; any other is read a row at a time below, so nothing of the picture's size
    // is made beside the decoded picture.
    SDL_Surface* converted = nullptr;
    if (SDL_ISPIXELFORMAT_INDEXED(picture->format->format) || SDL_HasColorKey(picture)) {
        converted = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
        if (!converted) return nullptr;
    }
    const SDL_Surface* source = converted ? converted : picture;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        if (converted) SDL_FreeSurface(converted);
        return nullptr;
    }
    // Across, then down: each output pixel takes the source pixels its span covers, weighted by
    // how much of each it covers; colours are weighted by alpha, so a transparent pixel's colour
    // bleeds into none of its neighbours. Scaled down, each source row is scaled across once: the
    // rows under one output row's span follow those of the row before, sharing at most its last.
    // Scaled up, a source row is scaled across again for each output row it lies under.
    const auto across = spans(source->w, width), down = spans(source->h, height);
    std::vector<Uint8> sourceRow(std::size_t(source->w) * 4);
    std::vector<float> scaledRow(std::size_t(width) * 4), lastRow(std::size_t(width) * 4);
    int lastRowIndex = -1;
    const auto rowScaledAcross = [&](int y) -> const std::vector<float>& {
        if (y == lastRowIndex) return lastRow;
        const auto* in = static_cast<const Uint8*>(source->pixels) + std::size_t(y) * std::size_t(source->pitch);
        if (SDL_ConvertPixels(source->w, 1, source->format->format, in, source->pitch, SDL_PIXELFORMAT_RGBA32,
                              sourceRow.data(), int(sourceRow.size())) != 0)
            std::fill(sourceRow.begin(), sourceRow.end(), Uint8{0});
        std::fill(lastRow.begin(), lastRow.end(), 0.0f);
        for (int x = 0; x < width; ++x) {
            const Span& span = across[std::size_t(x)];
            for (std::size_t i = 0; i < span.weights.size(); ++i) {
                const Uint8* p = sourceRow.data() + std::size_t(span.first + int(i)) * 4;
                const float alpha = float(p[3]) * span.weights[i];
                for (int c = 0; c < 3; ++c) lastRow[std::size_t(x) * 4 + std::size_t(c)] += float(p[c]) * alpha;
                lastRow[std::size_t(x) * 4 + 3] += alpha;
            }
        }
        lastRowIndex = y;
        return lastRow;
    };
    for (int y = 0; y < height; ++y) {
        const Span& span = down[std::size_t(y)];
        std::fill(scaledRow.begin(), scaledRow.end(), 0.0f);
        for (std::size_t i = 0; i < span.weights.size(); ++i) {
            const std::vector<float>& row = rowScaledAcross(span.first + int(i));
            for (std::size_t k = 0; k < scaledRow.size(); ++k) scaledRow[k] += row[k] * span.weights[i];
        }
        auto* target = static_cast<Uint8*>(out->pixels) + std::size_t(y) * std::size_t(out->pitch);
        for (int x = 0; x < width; ++x) {
            const float* sum = scaledRow.data() + std::size_t(x) * 4;
            for (int c = 0; c < 3; ++c)
                target[x * 4 + c] = sum[3] > 0 ? Uint8(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L)) : 0;
            target[x * 4 + 3] = Uint8(std::clamp(std::lround(sum[3]), 0L, 255L));
        }
    }
    if (converted) SDL_FreeSurface(converted);
    return out;
}

}  // namespace tavix::platform::detail
