// The settings file read back from arbitrary bytes, then used and written as the game does.
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace tavix::platform;

namespace {
struct Root {
    Root() : path(std::filesystem::temp_directory_path() / ("tavix-fuzz-settings-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path / "Settings");
        Paths::setRoot(path);
    }
    ~Root() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Root root;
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
