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

std::string lyingPng(int width, int height) {
    const std::string whole = inflatingPng(1, 1);
    // The one-row picture's header and data, with the header's size changed (and its check anew).
    std::string header;
    putBigEndian(header, std::uint32_t(width));
    putBigEndian(header, std::uint32_t(height));
    header += whole.substr(24, 5);  // bit depth, colour type, compression, filter, interlace
    std::string png = whole.substr(0, 8);
    putChunk(png, "IHDR", header);
    return png + whole.substr(33);  // the data and end chunks as they were
}

std::string inflatingJpeg(int width, int height) {
    std::string jpeg("\xFF\xD8", 2);  // start of image
    const auto segment = [&jpeg](unsigned char marker, const std::string& body) {
        jpeg += char(0xFF);
        jpeg += char(marker);
        jpeg += char((body.size() + 2) >> 8);
        jpeg += char((body.size() + 2) & 0xFF);
        jpeg += body;
    };
    segment(0xDB, std::string(1, '\0') + std::string(64, '\1'));  // every coefficient quantised by 1
    std::string frame("\x08", 1);  // 8 bits a sample
    frame += char(height >> 8);
    frame += char(height & 0xFF);
    frame += char(width >> 8);
    frame += char(width & 0xFF);
    frame += std::string("\x01\x01\x11\x00", 4);  // one component: id 1, one block a unit, table 0
    segment(0xC0, frame);
    // One code each, a single 0 bit: a DC difference of 0 and the end of the block's AC values.
    const std::string oneCode = std::string("\x01", 1) + std::string(15, '\0') + std::string(1, '\0');
    segment(0xC4, std::string(1, '\x00') + oneCode);
    segment(0xC4, std::string(1, '\x10') + oneCode);
    segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    const std::int64_t blocks = std::int64_t((width + 7) / 8) * ((height + 7) / 8);
    const std::int64_t bits = 2 * blocks;
    jpeg += std::string(std::size_t(bits / 8), '\0');
    if (bits % 8) jpeg += char(0xFF >> (bits % 8));  // the last byte padded with 1 bits
    jpeg += std::string("\xFF\xD9", 2);  // end of image
    return jpeg;
}

std::string paletteBmp(int width, int height, std::uint32_t rgb) {
    const std::uint32_t rowBytes = (std::uint32_t(width) + 3) & ~3u;
    const std::uint32_t pixelsAt = 14 + 40 + 256 * 4;
    const auto little = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
    };
    std::string bmp("BM", 2);
    little(bmp, pixelsAt + rowBytes * std::uint32_t(height), 4);
    little(bmp, 0, 4);
    little(bmp, pixelsAt, 4);
    little(bmp, 40, 4);  // the information header
    little(bmp, std::uint32_t(width), 4);
    little(bmp, std::uint32_t(height), 4);
    little(bmp, 1, 2);  // planes
    little(bmp, 8, 2);  // bits a pixel
    little(bmp, 0, 4);  // not compressed
    little(bmp, rowBytes * std::uint32_t(height), 4);
    little(bmp, 2835, 4);
    little(bmp, 2835, 4);
    little(bmp, 256, 4);
    little(bmp, 0, 4);
    for (int i = 0; i < 256; ++i) little(bmp, i == 0 ? rgb : 0, 4);  // blue, green, red, 0
    bmp += std::string(std::size_t(rowBytes) * std::size_t(height), '\0');  // every pixel colour 0
    return bmp;
}

}  // namespace tavix::testing
