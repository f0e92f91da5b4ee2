#include "standin/StandinResources.h"

#include "support/ResourceFolder.h"

#include <filesystem>

namespace tavix::standin {

void serveStandinResources(testing::ResourceHost& host) {
    testing::serveResourceFolder(host, testing::standinResourceFolder());
    // The top-up's price file and the card networks' pictures, beside the resources (the index
    // does not name them: the top-up view fetches them itself).
    const std::filesystem::path payments = TAVIX_STANDIN_PAYMENTS;
    if (!std::filesystem::is_directory(payments)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(payments)) {
        if (!entry.is_regular_file()) continue;
        host.setDiskFile(std::filesystem::relative(entry.path(), payments).generic_string(), entry.path());
    }
}

}  // namespace tavix::standin
