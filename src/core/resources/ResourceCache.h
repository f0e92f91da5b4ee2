#pragma once
// The downloaded resource files: each lives in the caches folder under the cache name of its
// link (the MD5 of the link, 32 upper-case hex digits, "." and an extension). The resource
// link table records which links the current resource index names, one entry per type tag and
// folder; the folder listing is the set of names lookups search, taken on request and never
// on its own. Lookups never touch the disk and never fail: a file that is not found gives
// "Icon.png" (a bundle image). Links keep their digest, kind and file name from the moment
// they enter the table, so a lookup is a few hash probes.
//
// Safe from any thread: the table and the listing sit behind one lock.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// Kind of a resource link, from the folder word in it.
enum ResourceKind : int {
    kResourceNone = -1,
    kResourceDemo = 0,
    kResourceCharacter = 1,
    kResourceShop = 2,
    kResourceThumb = 3,
    kResourceMap = 4,
    kResourceObject = 5,
    kResourceText = 6,
    kResourceBoost = 7,
    kResourceExplosion = 8,
    kResourceMapIcon = 9,
    kResourceGift = 10,
};

class ResourceCache {
public:
    static constexpr const char* kFallback = "Icon.png";

    // ---- names and kinds
    static std::filesystem::path getResourceFolder();      // the caches folder
    static std::string MD5(std::string_view text);         // 32 upper-case hex digits
    static std::string cacheName(std::string_view link);   // MD5(link) + "." + the link's last three characters
    // Kind of a link: the first word of the kind table found in it, ignoring case. Only the
    // part after `base` is examined when the link begins with it, so a base link that holds a
    // folder word cannot give every link that kind.
    static int getFileKindFromLink(std::string_view link, std::string_view base = {});

    // ---- the resource link table
    // Appends one entry: a type tag and the full links of one folder, each under `base`.
    static void appendResourceLink(std::string_view typeTag, std::string_view base, const std::vector<std::string>& links);
    static void removeResourceLink(std::string_view typeTag, std::string_view link);  // from every entry of the tag holding it

    // ---- the folder listing
    static void setResourceFolderContents();              // takes the caches folder's top level anew

    // ---- lookups
    static std::string getCachedResource(std::string_view name, std::string_view typeTag, std::string_view suffix, int kind);
    static std::string getMap(std::int32_t mapId);         // folder map
    static std::string getThumbMap(std::int32_t mapId);    // folder thumb
    static std::string getMapObj(std::int32_t objectId);
    static std::string getMapPlan(std::int32_t layerId);   // ".bin" for 0 and below, ".png" above
    static std::vector<std::string> getMapIcons(std::int32_t mapId);  // names "<id>.0" and "<id>.1"
    static std::string getMapIcon(std::string_view name);
    static std::string getItemObject(std::int32_t itemImageId);  // folder demo of ITEM, else the magic picture
    static std::string getMagic(std::int32_t id);
    static std::string getBoot(std::int32_t boostId);

    // The part of this class's interface that only the tests use.
    static std::vector<std::vector<std::string>> getResourceLink();  // copy: per entry the tag, then its links
    static std::optional<std::vector<std::string>> getResourceFolderContents();  // nullopt until first taken
    static std::string findFileInResourceFolderWithLink(std::string_view link, std::string_view suffix);  // path, or empty
    static std::string getGift(std::int32_t giftId);
    static std::string getExplosion(std::int32_t id);      // no entry carries "explosions": always the fallback
    // The map's object picture of the layer, when a "MAP" entry whose first link is the map's
    // "<id>.png" also lists that layer's picture in a folder "object"; nothing otherwise (the
    // update never lists such links).
    static std::optional<std::string> getMapSource(std::int32_t mapId, std::int32_t planId);
    static bool stringContainsString(const std::optional<std::string_view>& text, std::string_view word);  // ignoring case; true for no text

    // ---- lookups
    static void reset();                                   // tests: empty table, no listing
};

}  // namespace tavix
