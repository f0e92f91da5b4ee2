// Serving a resource folder from the loopback resource host (ResourceFolder.h); apart from the
// rest of ResourceFolder.cpp, which the fuzz targets build without the host.
#include "support/ResourceFolder.h"

#include "support/ResourceHost.h"

namespace tavix::testing {

namespace fs = std::filesystem;

void serveResourceFolder(ResourceHost& host, const fs::path& folder, const ResourceVersions& versions) {
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            host.setDiskFile(fs::relative(entry.path(), folder).generic_string(), entry.path());
        }
    }
    host.setIndex(resourceIndexFor(folder, host.source(), versions));
}

void serveStandinFolders(ResourceHost& host, const fs::path& copy, const std::vector<std::string>& folders) {
    for (const auto& folder : folders) {
        fs::create_directories(copy / folder);
        for (const auto& entry : fs::directory_iterator(standinResourceFolder() / folder))
            fs::copy_file(entry.path(), copy / folder / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    serveResourceFolder(host, copy);
}

}  // namespace tavix::testing
