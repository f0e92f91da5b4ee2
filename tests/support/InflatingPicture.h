#pragma once
// A PNG file far smaller than its picture: every pixel one colour, so its data deflate to a few
// hundred times less than they inflate to (8192 x 2048 pixels in about 65 KB). For the tests and
// benchmarks of pictures that lie about what they cost.

#include <cstdint>
#include <string>

namespace tavix::testing {

// The bytes of a valid PNG of width x height pixels of the colour (red, green, blue, alpha), 8
// or 16 bits a channel.
std::string inflatingPng(int width, int height, std::uint32_t rgba = 0x5a28aaff, int bitsPerChannel = 8);

}  // namespace tavix::testing
