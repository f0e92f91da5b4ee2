// A damaged "resources.db": the record of resource versions opened from arbitrary bytes. It
// must open (rebuilt when it cannot be read) and answer, and take new versions.
#include "FuzzRoot.h"
#include "core/resources/Database.h"
#include "core/resources/DownloadObject.h"
#include "platform/foundation/Paths.h"

#include <filesystem>
#include <fstream>

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRoot root("database");
    const auto file = platform::Paths::caches() / Database::kFileName;
    std::filesystem::create_directories(file.parent_path());
    for (const char* extra : {"-journal", "-wal", "-shm"}) std::filesystem::remove(file.string() + extra);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Database database;
    if (database.open()) {
        database.getVersionOfMap(1);
        database.getVersionOf("ITEM", -7);
        DownloadObject{"http://resources.invalid/res/map/1.png", "MAP", 1, 3, true}.insertToDatabase(database);
        database.close();
    }
    return 0;
}
