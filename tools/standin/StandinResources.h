#pragma once
// The stand-in's downloadable resources: the maps, items and spells of the stand-in world that
// the art tool draws into tools/standin/resources.
//
// A client fetches an id's files again only when the index gives it a version greater than the
// one it holds, so the stand-in's versions rise with every change: each id's version and the
// digest of its files are kept in "standin-resources.json" in the world's data folder, and a start
// that finds other files under the id gives it the next version. A versions file that cannot be
// read, or holds an entry that does not read whole, is told and not written over (the run's
// versions serve from memory). Versions start above every
// version made from a digest alone (at most 1,000,000, which stand-ins gave before), so a data
// root from then fetches each file once more and every change after.

#include <filesystem>

namespace tavix::testing {
class ResourceHost;
}

namespace tavix::standin {

// Serves every file of `folder` (tools/standin/resources by default) and names them all in the
// host's resource index, with versions that rise with every change; serves the top-up's price
// file and card pictures of tools/standin/payments beside them.
void serveStandinResources(testing::ResourceHost& host);
void serveStandinResources(testing::ResourceHost& host, const std::filesystem::path& folder);

}  // namespace tavix::standin
