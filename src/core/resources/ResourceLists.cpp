#include "core/resources/ResourceLists.h"

#include "core/resources/Database.h"
#include "core/resources/JSONReader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace tavix {
namespace {

// How one kind forms its links: folders in order, and the links of one id in one folder.
std::vector<std::string> foldersOf(std::string_view typeTag) {
    if (typeTag == "MAP") return {"map", "thumb"};
    if (typeTag == "MAPOBJ") return {"object"};
    if (typeTag == "MAPICON") return {"mapicon"};
    if (typeTag == "ITEM") return {"shop", "character1", "demo", "text1"};
    if (typeTag == "BOOST") return {"boost"};
    if (typeTag == "MAGIC") return {"demo"};
    if (typeTag == "GIFT") return {"gift"};
    return {};
}

std::vector<std::string> linksOf(std::string_view typeTag, std::string_view base, std::string_view folder,
                                 std::int32_t id) {
    const std::string stem = std::string(base) + std::string(folder) + "/" + std::to_string(id);
    if (typeTag == "MAPOBJ") return {stem + (id < 0 ? ".bin" : ".png")};
    if (typeTag == "MAPICON") return {stem + ".0.png", stem + ".1.png"};
    if (folder == "text1") return {stem + ".txt"};
    return {stem + ".png"};
}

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
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = std::min(limit, value * 10 + (text[at] - '0'));
    value = negative ? -value : std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value);
}

void ResourceListBuilder::buildKind(std::string_view typeTag, const std::vector<std::string>& entries,
                                    const Database& database, std::string_view base, ResourceLists& lists) {
    for (const std::string& folder : foldersOf(typeTag)) {
        std::vector<DownloadObject> forced;
        std::vector<DownloadObject> regular;
        for (const std::string& entry : entries) {
            const auto parts = split(entry, '.');
            const std::int32_t id = intValue(parts.front());
            const bool versioned = parts.size() == 2;
            const std::int32_t version = versioned ? intValue(parts[1]) : 0;
            const bool newer = versioned && database.getVersionOf(typeTag, id) < version;
            for (auto& link : linksOf(typeTag, base, folder, id)) {
                DownloadObject object{std::move(link), std::string(typeTag), id, newer ? version : 0, newer};
                (newer ? forced : regular).push_back(std::move(object));
            }
        }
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
    const std::pair<const char*, const char*> kinds[] = {{"MAP", "map"},   {"MAPOBJ", "mapObject"}, {"MAPICON", "mapicon"},
                                                         {"ITEM", "item"}, {"BOOST", "boost"},      {"MAGIC", "magic"}};
    for (const auto& [typeTag, key] : kinds) {
        std::size_t perId = 0;
        for (const auto& folder : foldersOf(typeTag)) perId += linksOf(typeTag, "", folder, 0).size();
        count += perId * reader.idCount(key);
    }
    return count;
}

ResourceLists ResourceListBuilder::build(const JSONReader& reader, const Database& database, std::string_view base) {
    ResourceLists lists;
    downloadResourceMap(reader, database, base, lists);
    downloadResourceMapObj(reader, database, base, lists);
    downloadResourceMapIcon(reader, database, base, lists);
    downloadResourceItems(reader, database, base, lists);
    downloadResourceBoost(reader, database, base, lists);
    downloadResourceMagic(reader, database, base, lists);
    return lists;
}

using Builder = ResourceListBuilder;
void Builder::downloadResourceMap(const JSONReader& r, const Database& d, std::string_view b, ResourceLists& l) {
    buildKind("MAP", r.getMapIDList(), d, b, l);
}
void Builder::downloadResourceMapObj(const JSONReader& r, const Database& d, std::string_view b, ResourceLists& l) {
    buildKind("MAPOBJ", r.getMapObjectList(), d, b, l);
}
void Builder::downloadResourceMapIcon(const JSONReader& r, const Database& d, std::string_view b, ResourceLists& l) {
    buildKind("MAPICON", r.getMapIconList(), d, b, l);
}
void Builder::downloadResourceItems(const JSONReader& r, const Database& d, std::string_view b, ResourceLists& l) {
    buildKind("ITEM", r.getItemList(), d, b, l);
}
void Builder::downloadResourceBoost(const JSONReader& r, const Database& d, std::string_view b, ResourceLists& l) {
    buildKind("BOOST", r.getBoostList(), d, b, l);
}
void Builder::downloadResourceMagic(const JSONReader& r, const Database& d, std::string_view b, ResourceLists& l) {
    buildKind("MAGIC", r.getMagicList(), d, b, l);
}
void Builder::downloadResourceGift(const JSONReader& r, const Database& d, std::string_view b, ResourceLists& l) {
    buildKind("GIFT", r.getGiftList(), d, b, l);
}

}  // namespace tavix
