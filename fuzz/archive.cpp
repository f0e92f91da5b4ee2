// The resource archive unpacked from arbitrary bytes: whatever it holds, nothing may land
// outside the folder it is unpacked into, and nothing but plain files inside it.
#include "MemoryFolder.h"
#include "core/resources/ResourceArchive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace tavix;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The folders stay from input to input; each input leaves the folder empty again.
    static const fuzz::MemoryFolder root("archive");
    static const fs::path archive = root.path() / "Caches.zip";
    static const fs::path folder = root.path() / "unpacked";
    static const bool made = fs::create_directories(folder);
    (void)made;
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ResourceArchive::entryCount(archive);
    ResourceArchive::extract(archive, folder);
    // The root holds the archive and the folder, and the folder only plain files (no folder, no
    // link), which are removed for the next input.
    for (const auto& entry : fs::directory_iterator(root.path()))
        if (entry.path() != archive && entry.path() != folder) std::abort();  // escaped the folder
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.symlink_status().type() != fs::file_type::regular) std::abort();
        written.push_back(entry.path());
    }
    for (const auto& path : written) fs::remove(path);
    return 0;
}
