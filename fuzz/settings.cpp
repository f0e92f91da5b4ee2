// The settings file read back from arbitrary bytes, then used and written as the game does.
#include "MemoryFolder.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"

#include <filesystem>
#include <fstream>

using namespace tavix::platform;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const tavix::fuzz::MemoryFolder root("settings");  // removed when the process ends
    std::filesystem::create_directories(root.path() / "Settings");
    Paths::setRoot(root.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(Paths::settings() / "settings.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Settings::reset();
    Settings::getBool("IS_NOT_FIRST_TIME");
    Settings::getInt("SOUND", 1);
    Settings::getString("LANGUAGE");
    Settings::getString("RESOURCE_HOST_EN");
    Settings::setString("USERNAME", "player");
    Settings::synchronize();
    return 0;
}
