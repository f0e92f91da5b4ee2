// A picture file from arbitrary bytes, read as every downloaded picture is read: refused unless
// its header shows a PNG, JPEG or BMP within the size limits, then decoded into pixels. Run with
// a memory bound (-malloc_limit_mb), so that a size the limits let through unbounded is a finding.
#include "MemoryFolder.h"
#include "platform/engine/MutableTexture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::MemoryFolder folder("pictures");
    static const auto file = (folder.path() / "picture").string();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (const auto picture = platform::MutableTexture::createFromImage(file)) {
        // Every pixel is there to read.
        picture->pixelAt(picture->pixelWidth() - 1, picture->pixelHeight() - 1);
    }
    return 0;
}
