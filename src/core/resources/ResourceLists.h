#pragma once
// The download lists of a resource update, built from the resource index and the recorded
// versions: per kind and folder, the objects whose entry is newer than its recorded version
// (forced: fetched even when cached) and the others (regular: fetched only when missing), and
// the resource link table entry of the folder (its type tag, the forced links, then the
// regular ones).

#include "core/resources/DownloadObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class Database;
class JSONReader;

struct ResourceLinkEntry {
    std::string typeTag;
    std::vector<std::string> links;
};

struct ResourceLists {
    std::vector<DownloadObject> allDownloadLink;       // regular: fetched only when missing
    std::vector<DownloadObject> allDownloadLinkForce;  // forced: fetched even when cached
    std::vector<ResourceLinkEntry> entries;  // for the resource link table, in order
};

class ResourceListBuilder {
public:
    // The lists of MAP, MAPOBJ, MAPICON, ITEM, BOOST and MAGIC, in this order, under `base`.
    static ResourceLists build(const JSONReader& reader, const Database& database, std::string_view base);
    // One kind's lists, appended to `lists` ("MAP", "MAPOBJ", "MAPICON", "ITEM", "BOOST",
    // "MAGIC" or "GIFT"; the update never builds "GIFT").
    static void buildKind(std::string_view typeTag, const std::vector<std::string>& entries, const Database& database,
                          std::string_view base, ResourceLists& lists);
    // One folder's link table entry (the type tag, the forced links, then the regular ones);
    // appends the forced and the regular objects to `lists`' two download lists.
    static ResourceLinkEntry addLinkFromForceLink(const std::vector<DownloadObject>& forced,
                                                  const std::vector<DownloadObject>& regular, std::string_view typeTag,
                                                  ResourceLists& lists);
    static std::int32_t intValue(std::string_view text);  // leading decimal integer, clamped; 0 when none
    // The links `build` would list for the index, counted without building them.
    static std::size_t linkCount(const JSONReader& reader);

private:
    const JSONReader& reader_;
    const Database& database_;
    std::string base_;
    ResourceLists lists_;

public:
    // The part of this class's interface that only the tests use.
    // One update's lists built kind by kind, each from the index's entries of that kind (`build`
    // builds every kind but the gifts in one pass). The reader and the database outlive it.
    ResourceListBuilder(const JSONReader& reader, const Database& database, std::string_view base);
    void downloadResourceMap();
    void downloadResourceMapObj();
    void downloadResourceMapIcon();
    void downloadResourceItems();
    void downloadResourceBoost();
    void downloadResourceMagic();
    void downloadResourceGift();
    const ResourceLists& lists() const { return lists_; }  // what the kinds built so far
};

}  // namespace tavix
