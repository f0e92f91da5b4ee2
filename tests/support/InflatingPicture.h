#pragma once
// Picture files far smaller than their pictures, or lying about them: every pixel one colour, so
// their data compress to a few hundred times less than they decode to (a PNG of 8192 x 2048 pixels
// in about 65 KB). For the tests and benchmarks of pictures that lie about what they cost.

#include <cstdint>
#include <string>

namespace tavix::testing {

// The bytes of a valid PNG of width x height pixels of the colour (red, green, blue, alpha), 8
// or 16 bits a channel.
std::string inflatingPng(int width, int height, std::uint32_t rgba = 0x5a28aaff, int bitsPerChannel = 8);
// A PNG whose header claims width x height pixels while its data hold one pixel: under a hundred
// bytes whatever the size it claims.
std::string lyingPng(int width, int height);
// The bytes of a valid baseline JPEG of width x height grey pixels, two bits an 8 x 8 block
// (3000 x 2000 pixels in about 23 KB); cut it short for a JPEG whose data end early.
std::string inflatingJpeg(int width, int height);
// The bytes of a BMP of width x height pixels of one colour, a byte a pixel (palette indices).
std::string paletteBmp(int width, int height, std::uint32_t rgb = 0x5a28aa);

}  // namespace tavix::testing
