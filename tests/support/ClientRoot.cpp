/*
 * Makes the folder and settings file before a client starts, and deletes the whole tree on
 * destruction, so the object must outlive the client using it.
 */
#include "support/ClientRoot.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

namespace tavix::testing {

// The process id keeps test processes running at once apart; leftovers under the same name are
// cleared first.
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

void ClientRoot::noteInClientLog(const std::string& line) const {
    std::error_code ignored;
    std::filesystem::create_directories(path_ / "Documents", ignored);
    // The leading newline starts a fresh line even if the log's last one is unfinished.
    const std::string entry = "\n" + line;
    const int file = ::open((path_ / "Documents" / "CLog.txt").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(file, entry.data(), entry.size());
    ::close(file);
}

}  // namespace tavix::testing
