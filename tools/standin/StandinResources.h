#pragma once
// The stand-in's downloadable resources: the maps, items and spells of the stand-in world that
// the art tool draws into tools/standin/resources.

namespace tavix::testing {
class ResourceHost;
}

namespace tavix::standin {

// Serves every file of tools/standin/resources and names them all in the host's resource index;
// serves the top-up's price file and card pictures of tools/standin/payments beside them.
void serveStandinResources(testing::ResourceHost& host);

}  // namespace tavix::standin
