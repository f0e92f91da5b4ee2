#include "platform/foundation/Reachability.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace tavix::platform {
namespace {

// -1: ask the system, 0: unreachable, 1: reachable
std::atomic<int> forced{-1};

std::optional<bool> overridden() {
    const int value = forced.load();
    if (value >= 0) return value == 1;
    const char* offline = std::getenv("TAVIX_OFFLINE");
    if (offline && std::strcmp(offline, "1") == 0) return false;
    return std::nullopt;
}

bool interfaceUp(bool ipv4Only) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        const unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        const int family = entry->ifa_addr->sa_family;
        found = family == AF_INET || (!ipv4Only && family == AF_INET6);
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace

bool Reachability::internetReachable() {
    if (auto forcedAnswer = overridden()) return *forcedAnswer;
    return interfaceUp(false);
}

bool Reachability::localWifiReachable() {
    if (auto forcedAnswer = overridden()) return *forcedAnswer;
    return interfaceUp(true);
}

void Reachability::setOverride(std::optional<bool> reachable) {
    forced = reachable ? (*reachable ? 1 : 0) : -1;
}

}  // namespace tavix::platform
