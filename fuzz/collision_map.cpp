// The collision map file (terrain and explosion mask) read from arbitrary bytes, and picture
// bytes turned into collision bits at a size the input chooses.
#include "physics/BitVector.h"
#include "physics/BitmapProcessing.h"
#include "physics/CollisionMapFile.h"

#include <vector>

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    if (auto map = CollisionMapFile::parse(input, "fuzz")) {
        const auto bytes = CollisionMapFile::encode(map->width, map->height, map->bits.get());
        if (!CollisionMapFile::parse(bytes, "again")) __builtin_trap();  // what was read writes back readable
    }
    if (size >= 2) {
        const int width = data[0] % 64 + 1;
        const int height = data[1] % 64 + 1;
        std::vector<std::uint8_t> bits(BitVector::byteCount(std::int64_t{width} * height));
        BitmapProcessing::copyCollisionMapData(data + 2, size - 2, bits.data(), width, height);
    }
    return 0;
}
