#include "standin/StandinResources.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StoreFile.h"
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

// The versions kept from earlier starts, by kind and id. A file that could not be read, or holds
// what is not such a list (an entry that does not read whole), is kept as it is: the run's
// versions serve from memory, the entries that read whole among them.
std::map<std::string, Kept> keptVersions(platform::StoreFile& file) {
    std::map<std::string, Kept> kept;
    const auto text = file.read();
    if (!text) return kept;
    const auto json = platform::Json::parse(*text);
    if (!json || !json->is_object()) {
        file.keep(json ? "not a table of versions" : "not JSON");
        return kept;
    }
    for (const auto& [key, entry] : json->items()) {
        const std::int64_t digest = platform::Json::intAt(entry, "digest", -1);
        const std::int64_t version = platform::Json::intAt(entry, "version");
        if (digest < 0 || digest > std::numeric_limits<std::uint32_t>::max() || version < kFirstVersion ||
            version >= std::numeric_limits<std::int32_t>::max()) {
            file.keep("the entry of " + key + " does not read whole");
            continue;
        }
        kept[key] = {std::uint32_t(digest), version};
    }
    return kept;
}

}  // namespace

void serveStandinResources(testing::ResourceHost& host) { serveStandinResources(host, testing::standinResourceFolder()); }

void serveStandinResources(testing::ResourceHost& host, const std::filesystem::path& folder) {
    platform::StoreFile file(World::dataFolder() / kVersionsFile, "tavix-standin: the resource versions",
                             platform::Json::kMaxFileBytes);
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
    if (changed && !file.kept()) {
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, kept] : versions) json[key] = {{"digest", kept.digest}, {"version", kept.version}};
        if (!file.save(platform::Json::dump(json)))
            platform::consoleWarning("tavix-standin: cannot keep its resource versions in " + file.path().string());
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
