/*
 * Holds the process-wide credential store behind a mutex, and implements the store that keeps
 * secrets in a map. shared hands out a shared_ptr of its own, so a store that install replaces
 * lives on while a caller still holds it.
 */
#include "platform/foundation/CredentialStore.h"

namespace tavix::platform {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<CredentialStore> store = std::make_shared<NoCredentialStore>();
};

Installed& installed() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Installed instance;
    return instance;
}

}  // namespace

std::shared_ptr<CredentialStore> CredentialStore::shared() {
    auto& i = installed();
    std::lock_guard lock(i.mutex);
    return i.store;
}

void CredentialStore::install(std::shared_ptr<CredentialStore> store) {
    auto& i = installed();
    std::lock_guard lock(i.mutex);
    i.store = store ? std::move(store) : std::make_shared<NoCredentialStore>();
}

std::optional<std::string> MemoryCredentialStore::get(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto found = secrets_.find(key);
    if (found == secrets_.end()) return std::nullopt;
    return found->second;
}

bool MemoryCredentialStore::set(std::string_view key, std::string_view secret) {
    std::lock_guard lock(mutex_);
    secrets_.insert_or_assign(std::string(key), std::string(secret));
    return true;
}

void MemoryCredentialStore::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Erased by iterator, since erasing by a string_view key needs C++23; an absent key changes
    // nothing.
    if (auto found = secrets_.find(key); found != secrets_.end()) secrets_.erase(found);
}

}  // namespace tavix::platform
