#include "platform/foundation/Reachability.h"

#include "platform/foundation/Files.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace tavix::platform {
namespace {

constexpr int kPppLinkType = 512;  // the kernel's link type of a point-to-point dial-up link

// -1: ask the system, 0: unreachable, 1: reachable
std::atomic<int> forced{-1};

std::optional<bool> overridden() {
    const int value = forced.load();
    if (value >= 0) return value == 1;
    const char* offline = std::getenv("TAVIX_OFFLINE");
    if (offline && std::strcmp(offline, "1") == 0) return false;
    return std::nullopt;
}

// A mobile-broadband (cellular) link: a modem's network device, or a point-to-point dial-up
// link. It reaches the internet, but is not the local network a phone's Wi-Fi stands for.
bool cellularLink(const char* name) {
    const std::filesystem::path folder = std::filesystem::path("/sys/class/net") / name;
    if (const auto uevent = Files::read(folder / "uevent"); uevent && uevent->find("DEVTYPE=wwan") != std::string::npos)
        return true;
    const auto type = Files::read(folder / "type");
    return type && std::atoi(type->c_str()) == kPppLinkType;
}

bool interfaceUp(bool ipv4Only, bool localOnly) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        const unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        const int family = entry->ifa_addr->sa_family;
        found = (family == AF_INET || (!ipv4Only && family == AF_INET6)) && !(localOnly && cellularLink(entry->ifa_name));
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace

bool Reachability::internetReachable() {
    if (auto forcedAnswer = overridden()) return *forcedAnswer;
    return interfaceUp(false, false);
}

bool Reachability::localWifiReachable() {
    if (auto forcedAnswer = overridden()) return *forcedAnswer;
    return interfaceUp(true, true);
}

// The part of this class's interface that only the tests use.

void Reachability::setOverride(std::optional<bool> reachable) {
    forced = reachable ? (*reachable ? 1 : 0) : -1;
}

}  // namespace tavix::platform
