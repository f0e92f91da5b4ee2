#pragma once
// A compressed answer for download tests: `size` zero bytes in gzip form, a tiny body that would
// grow into the whole were it decompressed.

#include <cstddef>
#include <string>

namespace tavix::testing {

std::string gzipOfZeros(std::size_t size);

}  // namespace tavix::testing
