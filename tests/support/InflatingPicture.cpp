#include "support/InflatingPicture.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace tavix::testing {
namespace {

void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xff);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, std::uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putBigEndian(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

}  // namespace

std::string inflatingPng(int width, int height, std::uint32_t rgba, int bitsPerChannel) {
    const int bytesPerChannel = bitsPerChannel / 8;
    std::string pixel;
    for (int shift = 24; shift >= 0; shift -= 8) {
        pixel += char((rgba >> shift) & 0xff);
        if (bytesPerChannel == 2) pixel += char((rgba >> shift) & 0xff);
    }
    std::string row(1, '\0');  // no filter
    for (int x = 0; x < width; ++x) row += pixel;

    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit");
    std::string data;
    std::vector<unsigned char> buffer(1 << 16);
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        int status = Z_OK;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (last && status != Z_STREAM_END));
    }
    deflateEnd(&stream);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, std::uint32_t(width));
    putBigEndian(header, std::uint32_t(height));
    header += char(bitsPerChannel);
    header += char(6);  // RGBA
    header += std::string(3, '\0');  // deflate, adaptive filtering, not interlaced
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", data);
    putChunk(png, "IEND", "");
    return png;
}

}  // namespace tavix::testing
