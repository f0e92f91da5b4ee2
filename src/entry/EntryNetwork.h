#pragma once
// Whether the game's servers can be reached, as the entry screens decide it: they count as
// reachable when the internet is, and always when the resource host of the language in force
// is on this machine (a local stand-in needs no network). Main thread.

#include <string_view>

namespace tavix::entry {

bool serversReachable();
bool localNetworkReachable();  // the same for the local ("Wi-Fi") network
bool isLoopbackLink(std::string_view link);

}  // namespace tavix::entry
