#include "platform/foundation/StoreFile.h"

#include "platform/foundation/Log.h"

#include <string>
#include <system_error>
#include <utility>

namespace tavix::platform {

StoreFile::StoreFile(std::filesystem::path path, std::string owner, std::size_t maxBytes)
    : path_(std::move(path)), owner_(std::move(owner)), maxBytes_(maxBytes) {}

std::optional<std::string> StoreFile::read() {
    FileRead found = Files::readWhole(path_, maxBytes_);
    if (found.unreadable()) keep(found.reason);
    if (found.kind != FileRead::Kind::read) return std::nullopt;
    return std::move(found.bytes);
}

void StoreFile::keep(std::string_view reason) {
    if (kept_) return;  // told once
    kept_ = true;
    consoleWarning(owner_ + ": " + path_.string() + " could not be read: " + std::string(reason) +
                   "; nothing is saved over it in this run");
}

bool StoreFile::setAside(std::string_view reason) {
    if (kept_) return false;
    // A hard link under the new name fails where that name is taken, so no other file is ever
    // replaced; the store's own name is then let go.
    for (int number = 1; number <= 100; ++number) {
        std::filesystem::path aside = path_;
        aside += number == 1 ? ".damaged" : ".damaged-" + std::to_string(number);
        std::error_code error;
        std::filesystem::create_hard_link(path_, aside, error);
        if (error == std::errc::file_exists) continue;
        if (error) break;
        std::filesystem::remove(path_, error);
        if (error) {
            std::filesystem::remove(aside, error);  // the store's own name could not be let go
            break;
        }
        consoleWarning(owner_ + ": " + path_.string() + " could not be read: " + std::string(reason) + "; it is kept as " +
                       aside.string() + " and the store starts anew");
        return true;
    }
    keep(reason);
    return false;
}

bool StoreFile::isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

bool StoreFile::save(std::string_view bytes) const { return !kept_ && Files::writeAtomically(path_, bytes); }

}  // namespace tavix::platform
