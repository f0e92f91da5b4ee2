#pragma once
// Serves a folder of downloadable resources (the stand-in's tools/standin/resources, which the
// art tool draws) from a loopback resource host: every file under the host's base link, and a
// resource index naming them by kind. Each id carries a version: by default one made from its
// files' contents alone, the same for the same files on every run (the tests' scripted hosts);
// the stand-in gives versions of its own that rise with every change (StandinResources.h), as a
// client fetches an id's files again only for a version greater than the one it holds.

#include "platform/engine/Geometry.h"
#include "platform/engine/Texture.h"
#include "support/ResourceHost.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tavix::testing {

std::filesystem::path standinResourceFolder();  // the repository's tools/standin/resources

// The version the index gives an id, from its kind and id ("map/12", "item/301") and the digest
// of its files' bytes (which changes whenever one of them does).
using ResourceVersions = std::function<int(const std::string& kindAndId, std::uint32_t digest)>;
// The resource index ("res1.json") for the folder's files under the base link `source`, each id
// versioned by `versions`; without them, by the digest alone (1 to 1,000,000).
std::string resourceIndexFor(const std::filesystem::path& folder, const std::string& source,
                             const ResourceVersions& versions = {});

// Every file of the folder under the host's base link (read from disk when asked for), and the
// index naming them.
void serveResourceFolder(ResourceHost& host, const std::filesystem::path& folder, const ResourceVersions& versions = {});
// The stand-in's resources of the named folders ("map", "thumb", ...) alone, copied under `copy`
// and served from there.
void serveStandinFolders(ResourceHost& host, const std::filesystem::path& copy, const std::vector<std::string>& folders);

// The folder's files of the index's kinds named ("item", "boost", ...; all when none) laid in
// the caches folder as a finished resource update leaves them: each under its link's cache
// name below `source`, the links in the resource link table by type tag, the folder listing
// taken anew. For view tests that show downloaded pictures without a download.
void cacheResourceFolder(const std::filesystem::path& folder, const std::vector<std::string>& kinds = {},
                         const std::string& source = "http://127.0.0.1/res/");

// The picture of `name` (a bundle name or a downloaded file, as the game's image lookup finds
// it) that the texture cache holds read for a place of `pixels` (GameController::readResourceImage);
// null when it holds none.
platform::TexturePtr pictureReadFor(const std::string& name, platform::Size pixels);

}  // namespace tavix::testing
