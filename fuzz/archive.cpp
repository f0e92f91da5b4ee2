// The resource archive unpacked from arbitrary bytes: whatever it holds, nothing may land
// outside the folder it is unpacked into, and nothing but plain files inside it.
#include "MemoryFolder.h"
#include "core/resources/ResourceArchive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tavix;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::MemoryFolder root("archive");
    const fs::path work = root.path() / "work";
    const fs::path archive = work / "Caches.zip";
    const fs::path folder = work / "unpacked";
    fs::remove_all(work);
    fs::create_directories(folder);
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ResourceArchive::entryCount(archive);
    ResourceArchive::extract(archive, folder);
    // The work folder holds the archive and the folder, and the folder only plain files.
    for (const auto& entry : fs::directory_iterator(work))
        if (entry.path() != archive && entry.path() != folder) std::abort();  // escaped the folder
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_regular_file() || entry.path().parent_path() != folder) std::abort();
    fs::remove_all(work);
    return 0;
}
