#include "support/ClientRoot.h"

#include <unistd.h>

#include <fstream>

namespace tavix::testing {

ClientRoot::ClientRoot(const std::string& name, const ResourceHost& resources, const std::string& moreSettings)
    : path_(std::filesystem::temp_directory_path() / ("tavix-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "Settings");
    std::ofstream(path_ / "Settings" / "settings.json")
        << "{\"RESOURCE_HOST_EN\": \"" << resources.host() << "\", \"RESOURCE_HOST_VN\": \"" << resources.host() << "\""
        << (moreSettings.empty() ? "" : ", " + moreSettings) << "}";
}

ClientRoot::~ClientRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace tavix::testing
