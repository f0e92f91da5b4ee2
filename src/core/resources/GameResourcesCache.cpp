// GameResources' downloaded-file lookups, forwarded to ResourceCache.
#include "core/GameResources.h"
#include "core/resources/ResourceCache.h"

namespace tavix {

// Gives the path of the cached file, or ResourceCache's fallback while no folder listing has been
// taken or when the file is not in it.
std::string GameResources::getMap(std::int32_t mapId) { return ResourceCache::getMap(mapId); }
std::string GameResources::getThumbMap(std::int32_t mapId) { return ResourceCache::getThumbMap(mapId); }
std::string GameResources::getMapObj(std::int32_t objectId) { return ResourceCache::getMapObj(objectId); }
// Two paths in fixed order: for map 7 the icons named "7.0" and "7.1". Each falls back on its own,
// so one may be a real file and the other not.
std::vector<std::string> GameResources::getMapIcons(std::int32_t mapId) { return ResourceCache::getMapIcons(mapId); }
// An id without a cached ITEM picture is looked up among the MAGIC links before the fallback is
// given.
std::string GameResources::getItemObject(std::int32_t itemImageId) { return ResourceCache::getItemObject(itemImageId); }
std::string GameResources::getMagic(std::int32_t id) { return ResourceCache::getMagic(id); }
std::string GameResources::getBoot(std::int32_t boostId) { return ResourceCache::getBoot(boostId); }
// The tag and the suffix's case must match exactly for a hit; only the link's file name is
// compared without regard to case.
std::string GameResources::getCachedResource(std::string_view name, std::string_view typeTag, std::string_view suffix,
                                             int kind) {
    return ResourceCache::getCachedResource(name, typeTag, suffix, kind);
}

// The part of this class's interface that only the tests use.

std::string GameResources::getMapPlan(std::int32_t layerId) { return ResourceCache::getMapPlan(layerId); }

std::string GameResources::getGift(std::int32_t giftId) { return ResourceCache::getGift(giftId); }

// The rest of this class's interface, which the game does not use.

std::filesystem::path GameResources::getResourceFolder() { return ResourceCache::getResourceFolder(); }
std::vector<std::vector<std::string>> GameResources::getResourceLink() { return ResourceCache::getResourceLink(); }
// Holds nullopt until a listing has been taken, which differs from an empty list for an empty
// folder.
std::optional<std::vector<std::string>> GameResources::getResourceFolderContents() {
    return ResourceCache::getResourceFolderContents();
}
int GameResources::getFileKindFromLink(std::string_view link) { return ResourceCache::getFileKindFromLink(link); }
std::string GameResources::findFileInResourceFolderWithLink(std::string_view link, std::string_view suffix) {
    return ResourceCache::findFileInResourceFolderWithLink(link, suffix);
}
std::string GameResources::getMapIcon(std::string_view name) { return ResourceCache::getMapIcon(name); }

std::string GameResources::getExplosion(std::int32_t id) { return ResourceCache::getExplosion(id); }

// Gives nullopt when no link ties the plan to the map; a tie whose file is not cached still gives
// the fallback path.
std::optional<std::string> GameResources::getMapSource(std::int32_t mapId, std::int32_t planId) {
    return ResourceCache::getMapSource(mapId, planId);
}

std::string GameResources::MD5(std::string_view text) { return ResourceCache::MD5(text); }

// Needed again after files are added or deleted, since lookups consult the last listing and not
// the disk.
void GameResources::setResourceFolderContents() { ResourceCache::setResourceFolderContents(); }

}  // namespace tavix
