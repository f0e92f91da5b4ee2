/*
 * Turns a folder of resource files into a JSON index of ids with versions, or into a filled
 * resource cache with its links. Both go through one table of kinds, which tells where a kind's
 * files lie, and take the ids from the file names found there. A version is derived from a digest
 * of the contents of an id's files unless the caller supplies its own rule.
 */
#include "support/ResourceFolder.h"

#include "core/GameController.h"
#include "core/resources/ResourceCache.h"
#include "platform/foundation/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tavix::testing {

namespace fs = std::filesystem;

namespace {

// The id a resource file is named by ("12.png", "-12.bin", "12.0.png"); nothing for other names.
std::optional<int> idOf(const std::string& name) {
    std::size_t at = 0;
    if (at < name.size() && name[at] == '-') ++at;
    const std::size_t digits = at;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    // At least one digit and a dot right after the digits are required: "12.0.png" gives 12, while
    // "-.png" and "12a.png" give nothing.
    if (at == digits || at >= name.size() || name[at] != '.') return std::nullopt;
    return std::stoi(name.substr(0, at));
}

struct Kind {
    const char* key;                           // the index's key
    const char* typeTag;                       // the resource link table's tag of its links
    // The first entry decides which ids the kind has; idsOf() adjusts that for two kinds.
    std::vector<std::pair<const char*, const char*>> files;  // folder and the suffix after the id
};

// The kinds of the index and the files an id of each kind names (as the resource lookup forms them).
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        {"map", "MAP", {{"map", ".png"}, {"thumb", ".png"}}},
        {"mapObject", "MAPOBJ", {{"object", ".png"}, {"object", ".bin"}}},
        {"mapicon", "MAPICON", {{"mapicon", ".0.png"}, {"mapicon", ".1.png"}}},
        {"item", "ITEM", {{"character1", ".png"}, {"text1", ".txt"}, {"shop", ".png"}, {"demo", ".png"}}},
        {"boost", "BOOST", {{"boost", ".png"}}},
        {"magic", "MAGIC", {{"demo", ".png"}}},
    };
    return table;
}

std::set<int> idsIn(const fs::path& folder, const char* suffix) {
    std::set<int> ids;
    if (!fs::is_directory(folder)) return ids;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const auto id = idOf(name);
        // Building the name again rejects another suffix or spelling: for ".png", both "12.0.png"
        // and "012.png" fail although idOf() reads 12 from them.
        if (id && name == std::to_string(*id) + suffix) ids.insert(*id);
    }
    return ids;
}

// A digest of the contents of an id's files: it changes whenever one of them does.
std::uint32_t digestOf(const fs::path& folder, const Kind& kind, int id) {
    std::uint32_t hash = 2166136261u;
    for (const auto& [sub, suffix] : kind.files) {
        const fs::path path = folder / sub / (std::to_string(id) + suffix);
        if (!fs::exists(path)) continue;
        // FNV-1a: each byte is xored in and the result multiplied, wrapping at 32 bits. A read
        // that gives nothing leaves the digest as it was.
        for (const char c : platform::Files::read(path, 64u << 20).value_or("")) hash = (hash ^ std::uint8_t(c)) * 16777619u;
    }
    return hash;
}

// The version of a digest alone: the same files, the same version on every run.
int digestVersion(std::uint32_t digest) { return int(digest % 1000000u) + 1; }

// The ids the index names for a kind.
std::set<int> idsOf(const fs::path& folder, const Kind& kind) {
    std::set<int> ids = idsIn(folder / kind.files.front().first, kind.files.front().second);
    // A map object counts when it has either of its files.
    if (std::string(kind.key) == "mapObject") ids.merge(idsIn(folder / "object", ".bin"));
    // Items have pictures in the demo folder too, so ids that are items are taken out and what is
    // left is magic.
    if (std::string(kind.key) == "magic") {
        const std::set<int> items = idsIn(folder / "character1", ".png");
        std::erase_if(ids, [&](int id) { return items.count(id) > 0; });
    }
    return ids;
}

}  // namespace

fs::path standinResourceFolder() { return TAVIX_STANDIN_RESOURCES; }

std::string resourceIndexFor(const fs::path& folder, const std::string& source, const ResourceVersions& versions) {
    nlohmann::json index = {{"source", source}, {"exchange", 1}};
    for (const Kind& kind : kinds()) {
        const std::set<int> ids = idsOf(folder, kind);
        // A kind with no ids gets no key in the index.
        if (ids.empty()) continue;
        std::string list;
        for (const int id : ids) {
            const std::uint32_t digest = digestOf(folder, kind, id);
            // By default a version lies between 1 and 1000000: a digest of 2166136261 gives 136261
            // + 1 = 136262.
            const int version =
                versions ? versions(std::string(kind.key) + "/" + std::to_string(id), digest) : digestVersion(digest);
            if (!list.empty()) list += ',';
            // The set is in ascending order, so ids 3 and 12 at versions 7 and 9 make "3.7,12.9".
            list += std::to_string(id) + "." + std::to_string(version);
        }
        index[kind.key] = {{"id", list}};
    }
    return index.dump();
}

void cacheResourceFolder(const fs::path& folder, const std::vector<std::string>& only, const std::string& source) {
    fs::create_directories(ResourceCache::getResourceFolder());
    for (const Kind& kind : kinds()) {
        if (!only.empty() && std::find(only.begin(), only.end(), kind.key) == only.end()) continue;
        const std::set<int> ids = idsOf(folder, kind);
        for (const auto& [sub, suffix] : kind.files) {
            std::vector<std::string> links;
            for (const int id : ids) {
                const std::string relative = std::string(sub) + "/" + std::to_string(id) + suffix;
                // An id need not have every file of its kind.
                if (!fs::exists(folder / relative)) continue;
                // Nothing is put between the two, so `source` has to bring its own closing slash.
                const std::string link = source + relative;
                fs::copy_file(folder / relative, ResourceCache::getResourceFolder() / ResourceCache::cacheName(link),
                              fs::copy_options::overwrite_existing);
                links.push_back(link);
            }
            // One call for each folder and suffix that had files, so a kind can add several lists.
            if (!links.empty()) ResourceCache::appendResourceLink(kind.typeTag, source, links);
        }
    }
    ResourceCache::setResourceFolderContents();
}

platform::TexturePtr pictureReadFor(const std::string& name, platform::Size pixels) {
    // A name with no path gives a null picture.
    const auto path = GameController::resourceImagePath(name);
    return path ? platform::TextureCache::cachedImage(path->string(), pixels) : nullptr;
}

}  // namespace tavix::testing
