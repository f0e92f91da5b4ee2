// The resource index as the resource host sends it: read, its files counted and, within the
// update's bound, listed against the recorded versions; its base link checked. The same text
// read as the server-address file.
#include "FuzzRoot.h"
#include "core/resources/Database.h"
#include "core/resources/JSONReader.h"
#include "core/resources/ResourceLists.h"
#include "core/resources/ResourceServer.h"
#include "core/resources/ResourceUpdate.h"

#include <cstdlib>
#include <string_view>

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRoot root("resource-index");
    static Database database;  // an empty record of versions
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const JSONReader reader = JSONReader::initWithData(text);
    ResourceServer::acceptSourceLink(reader.getSourceLink());
    const std::size_t listed = ResourceListBuilder::linkCount(reader);
    if (listed <= ResourceUpdate::Options{}.maxFiles) {
        const ResourceLists lists = ResourceListBuilder::build(reader, database, "http://resources.invalid/res/");
        // The count and the lists agree.
        if (lists.allDownloadLink.size() + lists.allDownloadLinkForce.size() != listed) std::abort();
    }
    if (const auto address = ResourceServer::parseServerAddress(text)) {
        if (address->port < 1 || address->port > 65535 || address->host.empty()) std::abort();
    }
    return 0;
}
