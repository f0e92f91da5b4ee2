/*
 * Holds the one notice sink under a mutex; callers get shared ownership, so a replaced sink lives
 * while in use.
 */
#include "handlers/Notices.h"

#include <mutex>

namespace tavix {
namespace {

std::mutex mutex;
std::shared_ptr<Notices> current;

}  // namespace

std::shared_ptr<Notices> Notices::installed() {
    std::lock_guard guard(mutex);
    return current;
}

void Notices::install(std::shared_ptr<Notices> notices) {
    std::lock_guard guard(mutex);
    current = std::move(notices);
}

}  // namespace tavix
