#include "standin/StandinResources.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "standin/World.h"
#include "support/ResourceFolder.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

namespace tavix::standin {

namespace {

constexpr const char* kVersionsFile = "standin-resources.json";
constexpr std::int64_t kFirstVersion = 1'000'001;  // above every version made from a digest alone

struct Kept {
    std::uint32_t digest = 0;
    std::int64_t version = 0;
};

// The versions kept from earlier starts, by kind and id; an entry that does not read whole is
// left out (its id starts again from the first version).
std::map<std::string, Kept> keptVersions(const std::filesystem::path& file) {
    std::map<std::string, Kept> kept;
    if (!platform::Files::exists(file)) return kept;
    const auto json = platform::Json::readFile(file);
    if (!json || !json->is_object()) return kept;
    for (const auto& [key, entry] : json->items()) {
        if (!entry.is_object()) continue;
        const std::int64_t digest = platform::Json::intAt(entry, "digest", -1);
        const std::int64_t version = platform::Json::intAt(entry, "version");
        if (digest < 0 || digest > std::numeric_limits<std::uint32_t>::max()) continue;
        if (version < kFirstVersion || version >= std::numeric_limits<std::int32_t>::max()) continue;
        kept[key] = {std::uint32_t(digest), version};
    }
    return kept;
}

}  // namespace

void serveStandinResources(testing::ResourceHost& host) { serveStandinResources(host, testing::standinResourceFolder()); }

void serveStandinResources(testing::ResourceHost& host, const std::filesystem::path& folder) {
    const std::filesystem::path file = World::dataFolder() / kVersionsFile;
    std::map<std::string, Kept> versions = keptVersions(file);
    bool changed = false;
    testing::serveResourceFolder(host, folder, [&](const std::string& kindAndId, std::uint32_t digest) {
        const auto found = versions.find(kindAndId);
        if (found == versions.end()) {
            versions[kindAndId] = {digest, kFirstVersion};
            changed = true;
        } else if (found->second.digest != digest) {
            found->second = {digest, found->second.version + 1};
            changed = true;
        }
        return int(versions[kindAndId].version);
    });
    // Ids whose files are gone keep their entries: files that come back go on from there.
    if (changed) {
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, kept] : versions) json[key] = {{"digest", kept.digest}, {"version", kept.version}};
        if (!platform::Files::writeAtomically(file, platform::Json::dump(json)))
            platform::consoleWarning("tavix-standin: cannot keep its resource versions in " + file.string());
    }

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
