#include "platform/foundation/StoreFile.h"

#include "platform/foundation/Log.h"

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

bool StoreFile::save(std::string_view bytes) const { return !kept_ && Files::writeAtomically(path_, bytes); }

}  // namespace tavix::platform
