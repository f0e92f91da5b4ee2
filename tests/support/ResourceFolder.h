#pragma once
// Serves a folder of downloadable resources (the stand-in's tools/standin/resources, which the
// art tool draws) from a loopback resource host: every file under the host's base link, and a
// resource index naming them by kind. Each id carries a version made from its files' contents,
// so a client that cached an older picture fetches the new one.

#include "support/ResourceHost.h"

#include <filesystem>
#include <string>

namespace tavix::testing {

std::filesystem::path standinResourceFolder();  // the repository's tools/standin/resources

// The resource index ("res1.json") for the folder's files under the base link `source`.
std::string resourceIndexFor(const std::filesystem::path& folder, const std::string& source);

// Every file of the folder under the host's base link, and the index naming them.
void serveResourceFolder(ResourceHost& host, const std::filesystem::path& folder);

}  // namespace tavix::testing
