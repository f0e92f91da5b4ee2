/*
 * Turns the id entries of the resource index and the versions recorded in the database into
 * download lists and link table entries. `build` walks the kind table in order and hands each
 * kind's entries to `buildKind`, which makes the links folder by folder, sorts them into forced
 * and regular objects and passes both groups to `addLinkFromForceLink`. The download methods run
 * the same `buildKind` for one kind at a time and gather the results in `lists_`. `linkCount`
 * applies the same table and link rules, so the size of an index is known before its lists are
 * built.
 */
#include "core/resources/ResourceLists.h"

#include "core/resources/Database.h"
#include "core/resources/JSONReader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>

namespace tavix {
namespace {

// The kinds of resources, in the order the update builds them: each kind's type tag, the index's
// key of its entries and its folders in order. The gifts come last: the update never builds them.
struct DownloadKind {
    std::string_view typeTag;
    std::string_view indexKey;
    std::vector<std::string> folders;
};

// Row order decides the order of the table entries and downloads. GIFT must stay the last row,
// because the span below drops whichever row is last.
const DownloadKind kKinds[] = {
    {"MAP", "map", {"map", "thumb"}},
    {"MAPOBJ", "mapObject", {"object"}},
    {"MAPICON", "mapicon", {"mapicon"}},
    {"ITEM", "item", {"shop", "character1", "demo", "text1"}},
    {"BOOST", "boost", {"boost"}},
    {"MAGIC", "magic", {"demo"}},
    {"GIFT", "gift", {"gift"}},
};
const std::span<const DownloadKind> kUpdatedKinds(kKinds, std::size(kKinds) - 1);  // all but the gifts

// Gives a pointer into the static table, or nullptr for an unknown tag, which makes `buildKind`
// add nothing.
const DownloadKind* kindOf(std::string_view typeTag) {
    for (const DownloadKind& kind : kKinds)
        if (kind.typeTag == typeTag) return &kind;
    return nullptr;
}

// The links of one id in one folder of its kind.

std::vector<std::string> linksOf(std::string_view typeTag, std::string_view base, std::string_view folder,
                                 std::int32_t id) {
    const std::string stem = std::string(base) + std::string(folder) + "/" + std::to_string(id);
    if (typeTag == "MAPOBJ") return {stem + (id < 0 ? ".bin" : ".png")};
    if (typeTag == "MAPICON") return {stem + ".0.png", stem + ".1.png"};
    if (folder == "text1") return {stem + ".txt"};
    return {stem + ".png"};
}

// The parts are views into `text`, which must outlive them. The result holds at least one part,
// even for empty text, so `buildKind` can take `front()` unchecked.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

std::int32_t ResourceListBuilder::intValue(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::int64_t value = 0;
    // One above the largest int32, which is the magnitude of the smallest. Clamping after each
    // digit keeps the 64-bit value from overflowing however long the number is: "9999999999" ends
    // as 2147483647 and "-9999999999" as -2147483648.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = std::min(limit, value * 10 + (text[at] - '0'));
    value = negative ? -value : std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value);
}

void ResourceListBuilder::buildKind(std::string_view typeTag, const std::vector<std::string>& entries,
                                    const Database& database, std::string_view base, ResourceLists& lists) {
    const DownloadKind* kind = kindOf(typeTag);
    if (kind == nullptr) return;
    // Folders form the outer loop because each one gets its own table entry; within it, the ids
    // keep the order of the index.
    for (const std::string& folder : kind->folders) {
        std::vector<DownloadObject> forced;
        std::vector<DownloadObject> regular;
        for (const std::string& entry : entries) {
            const auto parts = split(entry, '.');
            const std::int32_t id = intValue(parts.front());
            // Only exactly two parts carry a version: "12.3" is id 12 at version 3, while "12" and
            // "12.3.4" are regular.
            const bool versioned = parts.size() == 2;
            const std::int32_t version = versioned ? intValue(parts[1]) : 0;
            // The comparison is strict: with 2 recorded, "12.3" is forced; with 3 recorded it is
            // regular and its object carries version 0.
            const bool newer = versioned && database.getVersionOf(typeTag, id) < version;
            for (auto& link : linksOf(typeTag, base, folder, id)) {
                DownloadObject object{std::move(link), std::string(typeTag), id, newer ? version : 0, newer};
                (newer ? forced : regular).push_back(std::move(object));
            }
        }
        // The call changes only the two download lists, not `entries`, so its result can be
        // appended here directly. A folder without ids still gets an entry holding just the tag.
        lists.entries.push_back(addLinkFromForceLink(forced, regular, typeTag, lists));
    }
}

ResourceLinkEntry ResourceListBuilder::addLinkFromForceLink(const std::vector<DownloadObject>& forced,
                                                            const std::vector<DownloadObject>& regular,
                                                            std::string_view typeTag, ResourceLists& lists) {
    ResourceLinkEntry tableEntry{std::string(typeTag), {}};
    for (const auto& object : forced) tableEntry.links.push_back(object.link());
    for (const auto& object : regular) tableEntry.links.push_back(object.link());
    lists.allDownloadLinkForce.insert(lists.allDownloadLinkForce.end(), forced.begin(), forced.end());
    lists.allDownloadLink.insert(lists.allDownloadLink.end(), regular.begin(), regular.end());
    return tableEntry;
}

std::size_t ResourceListBuilder::linkCount(const JSONReader& reader) {
    std::size_t count = 0;
    for (const DownloadKind& kind : kUpdatedKinds) {
        // Id 0 and an empty base serve for counting, since neither affects how many links an id
        // has. MAP has two folders with one link each, so 10 maps count 20; MAPICON has one folder
        // with two links, so 10 ids also count 20.
        std::size_t perId = 0;
        for (const std::string& folder : kind.folders) perId += linksOf(kind.typeTag, "", folder, 0).size();
        count += perId * reader.idCount(kind.indexKey);
    }
    return count;
}

ResourceLists ResourceListBuilder::build(const JSONReader& reader, const Database& database, std::string_view base) {
    ResourceLists lists;
    for (const DownloadKind& kind : kUpdatedKinds) buildKind(kind.typeTag, reader.idList(kind.indexKey), database, base, lists);
    return lists;
}

// The part of this class's interface that only the tests use.

ResourceListBuilder::ResourceListBuilder(const JSONReader& reader, const Database& database, std::string_view base)
    : reader_(reader), database_(database), base_(base) {}

// Each of these calls appends to `lists_`, so the entries follow the order of the calls, and
// repeating a call lists its kind again.
void ResourceListBuilder::downloadResourceMap() { buildKind("MAP", reader_.getMapIDList(), database_, base_, lists_); }
void ResourceListBuilder::downloadResourceMapObj() { buildKind("MAPOBJ", reader_.getMapObjectList(), database_, base_, lists_); }
void ResourceListBuilder::downloadResourceMapIcon() { buildKind("MAPICON", reader_.getMapIconList(), database_, base_, lists_); }
void ResourceListBuilder::downloadResourceItems() { buildKind("ITEM", reader_.getItemList(), database_, base_, lists_); }
void ResourceListBuilder::downloadResourceBoost() { buildKind("BOOST", reader_.getBoostList(), database_, base_, lists_); }
void ResourceListBuilder::downloadResourceMagic() { buildKind("MAGIC", reader_.getMagicList(), database_, base_, lists_); }
void ResourceListBuilder::downloadResourceGift() { buildKind("GIFT", reader_.getGiftList(), database_, base_, lists_); }

}  // namespace tavix
