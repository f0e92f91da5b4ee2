#pragma once
// Whether the network can be reached. On this platform: the internet counts as reachable when
// a network interface other than loopback is up and has an address; the local network
// ("Wi-Fi") when such an interface, other than a mobile-broadband (cellular) one, has an IPv4
// address: a wired or wireless local link. The environment variable
// TAVIX_OFFLINE=1 (or setOverride) makes both report unreachable, for tests and offline play.

#include <optional>

namespace tavix::platform {

class Reachability {
public:
    static bool internetReachable();
    static bool localWifiReachable();

    // The part of this class's interface that only the tests use.
    static void setOverride(std::optional<bool> reachable);  // tests: force both answers; nullopt: ask the system
};

}  // namespace tavix::platform
