/*
 * Finds downloaded files from the links they came from. Links are appended in groups under a type
 * tag, each with its MD5 and kind worked out up front; separately, a snapshot of the caches
 * folder's file names is taken. A lookup matches tag, file name and kind, then tests whether the
 * digest plus suffix is in the snapshot, so it needs no disk access. Both the table and the
 * snapshot must be filled before a lookup can succeed, and a file arriving later stays unfound
 * until the next snapshot. One reader-writer mutex guards this shared state.
 */
#include "core/resources/ResourceCache.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/Paths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tavix {
namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 can have as plain char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One link of the table with what lookups need of it, worked out once.
struct Link {
    std::string link;
    std::string digest;  // MD5 of the link
    int kind = kResourceNone;
    bool removed = false;
};

// A group of links added together under one tag. byName holds positions in links, so links are
// flagged as removed and not erased; erasing one would shift the positions behind it.
struct Entry {
    std::string tag;
    std::vector<Link> links;
    // File name (last path part, lower case) -> positions of the links ending in it, in order.
    std::unordered_map<std::string, std::vector<std::size_t>> byName;
};

// Everything here is read and written under the mutex. names and nameSet come from the same
// listing and must be replaced together with listedFolder, or a lookup could join a name to the
// wrong folder.
struct CacheState {
    std::shared_mutex mutex;
    std::vector<Entry> table;
    bool listed = false;
    std::string listedFolder;                   // the folder the listing was taken of
    std::vector<std::string> names;             // the listing, as taken
    std::unordered_set<std::string> nameSet;    // the same names, for lookups
};

// Built on first use, which C++ makes safe when several threads arrive at once.
CacheState& cacheState() {
    static CacheState instance;
    return instance;
}

std::string_view fileNameOf(std::string_view link) {
    const auto slash = link.rfind('/');
    return slash == std::string_view::npos ? link : link.substr(slash + 1);
}

}  // namespace

std::filesystem::path ResourceCache::getResourceFolder() { return platform::Paths::caches(); }

std::string ResourceCache::MD5(std::string_view text) { return platform::Md5::hexUpper(text); }

// The extension is taken as the link's last three characters, so ".../12.png" becomes its digest
// plus ".png". Lookups build the same name from digest and suffix, so the two must stay in step,
// letter case included.
std::string ResourceCache::cacheName(std::string_view link) {
    const std::string_view extension = link.size() >= 3 ? link.substr(link.size() - 3) : link;
    return MD5(link) + "." + std::string(extension);
}

// The first word found anywhere in the link wins, so the order matters: "mapicon" must stand
// before "map", which it contains, and "thumb" before "map" makes "map/thumb/3.png" a thumbnail.
int ResourceCache::getFileKindFromLink(std::string_view link, std::string_view base) {
    static constexpr std::array<std::pair<std::string_view, int>, 11> kWords{{
        {"shop", kResourceShop},
        {"demo", kResourceDemo},
        {"character1", kResourceCharacter},
        {"thumb", kResourceThumb},
        {"mapicon", kResourceMapIcon},
        {"map", kResourceMap},
        {"object", kResourceObject},
        {"text1", kResourceText},
        {"boost", kResourceBoost},
        {"explosion", kResourceExplosion},
        {"gift", kResourceGift},
    }};
    // The base is cut off so that a word in the common address, such as "shop" in it, does not
    // decide the kind. The comparison is case-sensitive and comes before lowering.
    if (!base.empty() && link.size() >= base.size() && link.substr(0, base.size()) == base)
        link.remove_prefix(base.size());
    const std::string text = lowered(link);
    for (const auto& [word, kind] : kWords)
        if (text.find(word) != std::string::npos) return kind;
    return kResourceNone;
}

// Hashing and sorting out kinds happen before the lock is taken, so lookups wait only for the
// final push. A second call with the same tag adds another entry, searched after the earlier ones.
void ResourceCache::appendResourceLink(std::string_view typeTag, std::string_view base,
                                       const std::vector<std::string>& links) {
    Entry entry;
    entry.tag = std::string(typeTag);
    entry.links.reserve(links.size());
    for (const auto& link : links) {
        // The size before the push is the position the link is about to get.
        entry.byName[lowered(fileNameOf(link))].push_back(entry.links.size());
        entry.links.push_back(Link{link, MD5(link), getFileKindFromLink(link, base), false});
    }
    auto& s = cacheState();
    std::unique_lock lock(s.mutex);
    s.table.push_back(std::move(entry));
}

// The lower-case name only narrows the search; the full link must then match exactly. Each equal
// link is flagged, in all entries of the tag, so a duplicate does not keep it alive.
void ResourceCache::removeResourceLink(std::string_view typeTag, std::string_view link) {
    const std::string name = lowered(fileNameOf(link));
    auto& s = cacheState();
    std::unique_lock lock(s.mutex);
    for (auto& entry : s.table) {
        if (entry.tag != typeTag) continue;
        const auto found = entry.byName.find(name);
        if (found == entry.byName.end()) continue;
        for (const std::size_t index : found->second)
            if (entry.links[index].link == link) entry.links[index].removed = true;
    }
}

// The folder is read before the lock is taken, so lookups are not held up by the disk; the
// finished listing then replaces the old one in one step.
void ResourceCache::setResourceFolderContents() {
    const std::filesystem::path folder = getResourceFolder();
    std::vector<std::string> names = platform::Files::list(folder);
    std::unordered_set<std::string> nameSet(names.begin(), names.end());
    auto& s = cacheState();
    std::unique_lock lock(s.mutex);
    s.listed = true;
    s.listedFolder = folder.string();
    s.names = std::move(names);
    s.nameSet = std::move(nameSet);
}

// For name "12" and suffix "png", the links ending in "12.png" are taken from each entry of the
// tag, and the digest of the first one of the right kind, plus ".png", is sought in the listing.
std::string ResourceCache::getCachedResource(std::string_view name, std::string_view typeTag, std::string_view suffix,
                                             int kind) {
    const std::string wanted = lowered(name) + "." + lowered(suffix);
    std::string dotSuffix(1, '.');
    dotSuffix += suffix;
    auto& s = cacheState();
    std::shared_lock lock(s.mutex);
    if (!s.listed) return kFallback;
    for (const auto& entry : s.table) {
        if (entry.tag != typeTag) continue;
        const auto found = entry.byName.find(wanted);
        if (found == entry.byName.end()) continue;
        for (const std::size_t index : found->second) {
            const Link& link = entry.links[index];
            // Links can share a file name, as a map and its thumbnail both do under "MAP"; the
            // kind tells them apart.
            if (link.removed || link.kind != kind) continue;
            // The first matching link of an entry decides it: found, or on to the next entry.
            std::string fileName = link.digest + dotSuffix;
            if (s.nameSet.contains(fileName)) return s.listedFolder + "/" + fileName;
            break;
        }
    }
    return kFallback;
}

std::string ResourceCache::getMap(std::int32_t mapId) {
    return getCachedResource(std::to_string(mapId), "MAP", "png", kResourceMap);
}

std::string ResourceCache::getThumbMap(std::int32_t mapId) {
    return getCachedResource(std::to_string(mapId), "MAP", "png", kResourceThumb);
}

std::string ResourceCache::getMapObj(std::int32_t objectId) {
    return getCachedResource(std::to_string(objectId), "MAPOBJ", "png", kResourceObject);
}

// The sign of the id picks the file type: 4 looks for "4.png", while -4 looks for "-4.bin" and 0
// for "0.bin".
std::string ResourceCache::getMapPlan(std::int32_t layerId) {
    return getCachedResource(std::to_string(layerId), "MAPOBJ", layerId > 0 ? "png" : "bin", kResourceObject);
}

std::vector<std::string> ResourceCache::getMapIcons(std::int32_t mapId) {
    const std::string id = std::to_string(mapId);
    return {getMapIcon(id + ".0"), getMapIcon(id + ".1")};
}

std::string ResourceCache::getMapIcon(std::string_view name) {
    return getCachedResource(name, "MAPICON", "png", kResourceMapIcon);
}

std::string ResourceCache::getItemObject(std::int32_t itemImageId) {
    std::string path = getCachedResource(std::to_string(itemImageId), "ITEM", "png", kResourceDemo);
    // The fallback value doubles as the sign of a miss, so getCachedResource must go on returning
    // exactly kFallback when it finds nothing.
    if (path == kFallback) return getMagic(itemImageId);
    return path;
}

std::string ResourceCache::getMagic(std::int32_t id) {
    return getCachedResource(std::to_string(id), "MAGIC", "png", kResourceDemo);
}

std::string ResourceCache::getBoot(std::int32_t boostId) {
    return getCachedResource(std::to_string(boostId), "BOOST", "png", kResourceBoost);
}

// The part of this class's interface that only the tests use.

void ResourceCache::reset() {
    auto& s = cacheState();
    std::unique_lock lock(s.mutex);
    s.table.clear();
    s.listed = false;
    s.listedFolder.clear();
    s.names.clear();
    s.nameSet.clear();
}

// Returns a copy, so the caller can walk it without the lock. Each row starts with the tag; an
// entry whose links are all removed still gives a row with the tag alone.
std::vector<std::vector<std::string>> ResourceCache::getResourceLink() {
    auto& s = cacheState();
    std::shared_lock lock(s.mutex);
    std::vector<std::vector<std::string>> copy;
    copy.reserve(s.table.size());
    for (const auto& entry : s.table) {
        std::vector<std::string> row{entry.tag};
        for (const auto& link : entry.links)
            if (!link.removed) row.push_back(link.link);
        copy.push_back(std::move(row));
    }
    return copy;
}

std::optional<std::vector<std::string>> ResourceCache::getResourceFolderContents() {
    auto& s = cacheState();
    std::shared_lock lock(s.mutex);
    if (!s.listed) return std::nullopt;
    return s.names;
}

// Needs only the listing, not the link table, and answers a miss with an empty string instead of
// the fallback.
std::string ResourceCache::findFileInResourceFolderWithLink(std::string_view link, std::string_view suffix) {
    const std::string name = MD5(link) + "." + std::string(suffix);
    auto& s = cacheState();
    std::shared_lock lock(s.mutex);
    if (!s.listed || !s.nameSet.contains(name)) return {};
    return s.listedFolder + "/" + name;
}

std::string ResourceCache::getGift(std::int32_t giftId) {
    return getCachedResource(std::to_string(giftId), "GIFT", "png", kResourceGift);
}

std::string ResourceCache::getExplosion(std::int32_t id) {
    return getCachedResource(std::to_string(id), "explosions", "png", kResourceExplosion);
}

// Expects the map's own picture as the first link of its row. For map 12 and plan 5, a "MAP" row
// starting with ".../12.png" and holding ".../object/5.png" leads to getMapObj(5). Working on the
// copy matters: getMapObj locks the mutex itself, and a thread must not lock a shared_mutex it
// already holds.
std::optional<std::string> ResourceCache::getMapSource(std::int32_t mapId, std::int32_t planId) {
    const auto parts = [](std::string_view link) {
        const auto last = link.rfind('/');
        const std::string_view name = last == std::string_view::npos ? link : link.substr(last + 1);
        std::string_view folder;
        if (last != std::string_view::npos) {
            const std::string_view before = link.substr(0, last);
            const auto previous = before.rfind('/');
            folder = previous == std::string_view::npos ? before : before.substr(previous + 1);
        }
        return std::pair{name, folder};
    };
    const std::string mapName = std::to_string(mapId) + ".png";
    const std::string planName = std::to_string(planId);
    for (const auto& entry : getResourceLink()) {
        if (entry.size() < 2 || entry[0] != "MAP" || parts(entry[1]).first != mapName) continue;
        for (std::size_t i = 2; i < entry.size(); ++i) {
            const auto [name, folder] = parts(entry[i]);
            // The name is compared up to its first dot, so the extension does not matter here.
            if (folder == "object" && name.substr(0, name.find('.')) == planName) return getMapObj(planId);
        }
    }
    return std::nullopt;
}

bool ResourceCache::stringContainsString(const std::optional<std::string_view>& text, std::string_view word) {
    // Absent text counts as a match, unlike empty text, which contains only the empty word.
    if (!text) return true;
    return lowered(*text).find(lowered(word)) != std::string::npos;
}

}  // namespace tavix
