/*
 * Decides whether the servers count as reachable: the connection check is asked first, and the
 * resource host's link is examined only when that check fails.
 */
#include "entry/EntryNetwork.h"

#include "core/GameController.h"
#include "core/resources/ResourceServer.h"

namespace tavix::entry {

bool isLoopbackLink(std::string_view link) {
    const auto scheme = link.find("://");
    if (scheme != std::string_view::npos) link.remove_prefix(scheme + 3);
    link = link.substr(0, link.find_first_of(":/"));
    return link == "127.0.0.1" || link == "localhost" || link == "[::1]";
}

namespace {
bool resourceHostIsLocal() { return isLoopbackLink(ResourceServer::resourceHost(GameController::isServerVietNam())); }
}  // namespace

bool serversReachable() { return GameController::checkConnected() || resourceHostIsLocal(); }
bool localNetworkReachable() { return GameController::checkWifiNetwork() || resourceHostIsLocal(); }

}  // namespace tavix::entry
