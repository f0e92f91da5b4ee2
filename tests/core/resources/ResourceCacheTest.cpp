/*
 * Checks how a cached resource file is found again from a kind tag, an id and a folder word.
 * Lookups join two pieces of static state: the table of links, filled by appendResourceLink, and
 * the listing of the resource folder, taken by setResourceFolderContents. A file is found when its
 * link stands in the table and its cache name stands in the listing; otherwise lookups such as
 * getMap answer kFallback. The tests therefore append entries, write files and take the listing
 * before they look anything up.
 */
#include "core/resources/ResourceCache.h"

#include "core/CoreTestSupport.h"
#include "core/GameResources.h"
#include "platform/foundation/Files.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

const std::string kBase = "http://res.test/a/";

class ResourceCacheTest : public testing::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // Table and listing are static and outlive a test. A table left by an earlier test would
        // change the 8 and 16 entries counted further down, and an old listing would hide the
        // state in which none has been taken.
        ResourceCache::reset();
    }
    void TearDown() override {
        ResourceCache::reset();
        CoreFixture::TearDown();
    }
    // Puts the cache file of `link` into the caches folder, as a download would.
    static std::string cache(const std::string& link) {
        // Only the disk changes here: the file stays invisible to lookups until
        // setResourceFolderContents is called again. One byte of content is enough, because these
        // tests compare paths and not contents.
        const std::string name = ResourceCache::cacheName(link);
        platform::Files::writeAtomically(ResourceCache::getResourceFolder() / name, "x");
        return (ResourceCache::getResourceFolder() / name).string();
    }
    // The entries a resource update appends for the given ids, in its order.
    static void appendTable(const std::vector<int>& maps, const std::vector<int>& objects, const std::vector<int>& items,
                            const std::vector<int>& magics) {
        // The extension is a callable that takes the id because object files differ by it: -3
        // gives object/-3.bin, while 0 and 7 give object/0.png and object/7.png.
        auto links = [](const std::string& folder, const std::vector<int>& ids, auto extension) {
            std::vector<std::string> out;
            for (int id : ids) out.push_back(kBase + folder + "/" + std::to_string(id) + extension(id));
            return out;
        };
        auto png = [](int) { return std::string(".png"); };
        // One call adds eight entries whatever the ids are, since an empty id list still appends
        // an entry with just its tag. The checks on table rows rely on this order: row 0 is the
        // map folder, row 1 the thumb folder.
        ResourceCache::appendResourceLink("MAP", kBase, links("map", maps, png));
        ResourceCache::appendResourceLink("MAP", kBase, links("thumb", maps, png));
        ResourceCache::appendResourceLink("MAPOBJ", kBase, links("object", objects, [](int id) {
            return std::string(id < 0 ? ".bin" : ".png");
        }));
        ResourceCache::appendResourceLink("ITEM", kBase, links("shop", items, png));
        ResourceCache::appendResourceLink("ITEM", kBase, links("character1", items, png));
        ResourceCache::appendResourceLink("ITEM", kBase, links("demo", items, png));
        ResourceCache::appendResourceLink("ITEM", kBase, links("text1", items, [](int) { return std::string(".txt"); }));
        // Magic pictures share the demo folder with items, so the tag is what tells the demo/9.png
        // of a magic from that of an item.
        ResourceCache::appendResourceLink("MAGIC", kBase, links("demo", magics, png));
    }
};

TEST_F(ResourceCacheTest, CacheNameIsTheUpperCaseMd5OfTheLinkAndItsLastThreeCharacters) {
    // MD5("") and MD5("abc") are the standard digests.
    EXPECT_EQ(ResourceCache::MD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(ResourceCache::MD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    const std::string link = "http://res.test/a/map/12.png";
    // The digest is taken over the whole link, host included, so the same relative path under
    // another base gets another file name.
    EXPECT_EQ(ResourceCache::cacheName(link), ResourceCache::MD5(link) + ".png");
    // An MD5 in hex is 32 characters long, so the dot sits at index 32 and substr(33) leaves the
    // bare extension.
    EXPECT_EQ(ResourceCache::cacheName(kBase + "text1/301.txt").substr(33), "txt");
}

TEST_F(ResourceCacheTest, KindComesFromTheFirstFolderWordAfterTheBaseLink) {
    struct Case {
        std::string link;
        std::string base;
        int kind;
    };
    // The word mapicon also contains map, so the longer word has to win. In the last row the base
    // is empty and the host holds both words, map first, yet the answer is shop: the order in
    // which the words are tested decides, not their position in the link.
    const std::vector<Case> cases{
        {"http://h/r/shop/1.png", "", kResourceShop},
        {"http://h/r/demo/1.png", "", kResourceDemo},
        {"http://h/r/character1/1.png", "", kResourceCharacter},
        {"http://h/r/thumb/1.png", "", kResourceThumb},
        {"http://h/r/mapicon/1.0.png", "", kResourceMapIcon},
        {"http://h/r/map/1.png", "", kResourceMap},
        {"http://h/r/object/-3.bin", "", kResourceObject},
        {"http://h/r/text1/1.txt", "", kResourceText},
        {"http://h/r/boost/1.png", "", kResourceBoost},
        {"http://h/r/explosion/1.png", "", kResourceExplosion},
        {"http://h/r/gift/1.png", "", kResourceGift},
        {"http://h/r/other/1.png", "", kResourceNone},
        {"HTTP://H/R/THUMB/1.PNG", "", kResourceThumb},
        // A base link holding "map" or "shop" does not decide the kind of every link under it.
        {"http://maps.shop.test/object/7.png", "http://maps.shop.test/", kResourceObject},
        {"http://maps.shop.test/thumb/7.png", "http://maps.shop.test/", kResourceThumb},
        {"http://maps.shop.test/object/7.png", "", kResourceShop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceCache::getFileKindFromLink(c.link, c.base), c.kind) << c.link << " under " << c.base;
    // A missing string counts as containing the word, so a caller holding nullopt takes the
    // positive branch. The comparison also ignores case.
    EXPECT_TRUE(ResourceCache::stringContainsString(std::nullopt, "map"));
    EXPECT_TRUE(ResourceCache::stringContainsString(std::string_view("a/MAP/b"), "map"));
    EXPECT_FALSE(ResourceCache::stringContainsString(std::string_view("a/b"), "map"));
}

TEST_F(ResourceCacheTest, LookupsFindCachedFilesByIdFolderAndSuffix) {
    // Both 12 and 112 go into the table, but only 12 gets a file; item 301 gets its shop,
    // character1 and text1 files but no demo one. The fallback checks below rest on these gaps.
    appendTable({12, 112}, {-3, 0, 7}, {301}, {9});
    const std::string map12 = cache(kBase + "map/12.png");
    const std::string thumb12 = cache(kBase + "thumb/12.png");
    const std::string object3 = cache(kBase + "object/-3.bin");
    const std::string object0 = cache(kBase + "object/0.png");
    const std::string object7 = cache(kBase + "object/7.png");
    const std::string shop301 = cache(kBase + "shop/301.png");
    const std::string character301 = cache(kBase + "character1/301.png");
    const std::string text301 = cache(kBase + "text1/301.txt");
    const std::string magic9 = cache(kBase + "demo/9.png");
    ResourceCache::setResourceFolderContents();

    EXPECT_EQ(ResourceCache::getMap(12), map12);
    EXPECT_EQ(ResourceCache::getThumbMap(12), thumb12);      // same id, other folder
    EXPECT_EQ(ResourceCache::getMap(112), ResourceCache::kFallback);  // 12 is not 112
    EXPECT_EQ(ResourceCache::getMapPlan(-3), object3);       // "/-3.bin"
    EXPECT_EQ(ResourceCache::getMapPlan(7), object7);        // "/7.png"
    EXPECT_EQ(ResourceCache::getMapPlan(0), ResourceCache::kFallback);  // "/0.bin", but id 0 came as a png
    EXPECT_EQ(ResourceCache::getMapObj(0), object0);
    // Id, tag and suffix are the same for the shop and the character1 picture; only the kind
    // argument separates them.
    EXPECT_EQ(ResourceCache::getCachedResource("301", "ITEM", "png", kResourceShop), shop301);
    EXPECT_EQ(ResourceCache::getCachedResource("301", "ITEM", "png", kResourceCharacter), character301);
    EXPECT_EQ(ResourceCache::getCachedResource("301", "ITEM", "txt", kResourceText), text301);
    EXPECT_EQ(ResourceCache::getItemObject(301), ResourceCache::kFallback);  // demo/301.png not cached, no magic 301
    EXPECT_EQ(ResourceCache::getItemObject(9), magic9);      // only a magic picture: found through getMagic
    EXPECT_EQ(ResourceCache::getMagic(9), magic9);
    // Nothing under a boost folder was appended, and the magic picture with the same id must not
    // stand in for it.
    EXPECT_EQ(ResourceCache::getBoot(9), ResourceCache::kFallback);
    EXPECT_EQ(GameResources::getMap(12), map12);             // the same lookups under GameResources
    EXPECT_EQ(GameResources::getItemObject(9), magic9);
    EXPECT_EQ(GameResources::getMapPlan(-3), object3);
    EXPECT_EQ(ResourceCache::findFileInResourceFolderWithLink(kBase + "map/12.png", "png"), map12);
    // This search reports a miss with an empty string, not with kFallback. A suffix that disagrees
    // with the link is a miss even though the file itself is listed.
    EXPECT_EQ(ResourceCache::findFileInResourceFolderWithLink(kBase + "map/12.png", "bin"), "");
}

TEST_F(ResourceCacheTest, GiftsExplosionsAndAMapsObjectSource) {
    const std::string gift4 = cache(kBase + "gift/4.png");
    // appendTable adds no GIFT entry, so the test appends its own.
    ResourceCache::appendResourceLink("GIFT", kBase, {kBase + "gift/4.png"});
    appendTable({12}, {7}, {}, {});
    const std::string object7 = cache(kBase + "object/7.png");
    ResourceCache::setResourceFolderContents();
    EXPECT_EQ(ResourceCache::getGift(4), gift4);
    EXPECT_EQ(GameResources::getGift(4), gift4);
    EXPECT_EQ(ResourceCache::getExplosion(4), ResourceCache::kFallback) << "no entry is tagged explosions";
    EXPECT_EQ(ResourceCache::getMapSource(12, 7), std::nullopt) << "the update lists no object under MAP";
    // An entry of the map that lists its objects too.
    ResourceCache::appendResourceLink("MAP", kBase, {kBase + "map/12.png", kBase + "object/7.png", kBase + "object/8.png"});
    // The answer needs one MAP entry that holds both map/12.png and object/7.png. Object 7 was in
    // the table before, but under MAPOBJ, which is why the same call gave nullopt above. The
    // listing needs no refresh, because only the table changed.
    EXPECT_EQ(ResourceCache::getMapSource(12, 7), object7);
    // A miss is nullopt here and not kFallback: object 9 stands in no entry, and in the next check
    // no entry holds map 13.
    EXPECT_EQ(ResourceCache::getMapSource(12, 9), std::nullopt);
    EXPECT_EQ(ResourceCache::getMapSource(13, 7), std::nullopt);
}

TEST_F(ResourceCacheTest, ABaseLinkHoldingFolderWordsMisleadsNoLookup) {
    // The base itself contains shop, map and demo, so a kind read from the whole link would be
    // wrong. That is why the base is handed to appendResourceLink together with the links.
    const std::string base = "http://shop.maps.test/demo/";
    ResourceCache::appendResourceLink("MAP", base, {base + "map/3.png"});
    ResourceCache::appendResourceLink("MAP", base, {base + "thumb/3.png"});
    ResourceCache::appendResourceLink("MAPOBJ", base, {base + "object/4.png"});
    const std::string name = ResourceCache::cacheName(base + "thumb/3.png");
    platform::Files::writeAtomically(ResourceCache::getResourceFolder() / name, "x");
    platform::Files::writeAtomically(ResourceCache::getResourceFolder() / ResourceCache::cacheName(base + "object/4.png"), "x");
    ResourceCache::setResourceFolderContents();
    EXPECT_EQ(ResourceCache::getThumbMap(3), (ResourceCache::getResourceFolder() / name).string());
    // map/3.png is in the table but has no file, while thumb/3.png has one. If the word map in the
    // host name counted, the thumb picture could be returned for the map.
    EXPECT_EQ(ResourceCache::getMap(3), ResourceCache::kFallback);
    EXPECT_NE(ResourceCache::getMapObj(4), ResourceCache::kFallback);
}

TEST_F(ResourceCacheTest, MapIconsAreTheTwoNamesOfAMap) {
    ResourceCache::appendResourceLink("MAPICON", kBase, {kBase + "mapicon/5.0.png", kBase + "mapicon/5.1.png"});
    const std::string first = cache(kBase + "mapicon/5.0.png");
    ResourceCache::setResourceFolderContents();
    // The vector keeps a place for both names: 5.0 is cached and gives its path, 5.1 is not and
    // gives kFallback, so the index still tells which of the two is meant.
    EXPECT_EQ(ResourceCache::getMapIcons(5), (std::vector<std::string>{first, ResourceCache::kFallback}));
}

TEST_F(ResourceCacheTest, OnlyTheListingCountsNotTheDisk) {
    appendTable({12}, {}, {}, {});
    EXPECT_EQ(ResourceCache::getMap(12), ResourceCache::kFallback);  // no listing yet
    const std::string map12 = cache(kBase + "map/12.png");
    EXPECT_EQ(ResourceCache::getMap(12), ResourceCache::kFallback);
    // Writing a file takes no listing, so the contents are still nullopt, which is not the same as
    // a listing that is empty.
    EXPECT_FALSE(ResourceCache::getResourceFolderContents().has_value());
    ResourceCache::setResourceFolderContents();
    EXPECT_EQ(ResourceCache::getMap(12), map12);
    ASSERT_TRUE(ResourceCache::getResourceFolderContents().has_value());
    // The listing holds bare cache names, while lookups answer with the full path.
    EXPECT_EQ(*ResourceCache::getResourceFolderContents(), std::vector<std::string>{ResourceCache::cacheName(kBase + "map/12.png")});

    const std::string thumb12 = cache(kBase + "thumb/12.png");  // arrives after the listing
    EXPECT_EQ(ResourceCache::getThumbMap(12), ResourceCache::kFallback);
    ResourceCache::setResourceFolderContents();
    EXPECT_EQ(ResourceCache::getThumbMap(12), thumb12);
}

TEST_F(ResourceCacheTest, AnEmptyTableOrARemovedLinkFindsNothing) {
    // Here a listing exists but is empty, unlike the state after a reset, where there is none.
    // Both lead to kFallback.
    ResourceCache::setResourceFolderContents();
    EXPECT_EQ(ResourceCache::getMap(1), ResourceCache::kFallback);
    EXPECT_EQ(ResourceCache::getItemObject(1), ResourceCache::kFallback);

    appendTable({12}, {}, {}, {});
    cache(kBase + "map/12.png");
    ResourceCache::setResourceFolderContents();
    // The link goes but its entry stays, so the table keeps eight rows and row 0 shrinks to its
    // tag. The file is still on disk and in the listing, which shows that a lookup needs the table
    // as well.
    ResourceCache::removeResourceLink("MAP", kBase + "map/12.png");
    EXPECT_EQ(ResourceCache::getMap(12), ResourceCache::kFallback);
    const auto table = ResourceCache::getResourceLink();
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[0], std::vector<std::string>{"MAP"});
    EXPECT_EQ(table[1], (std::vector<std::string>{"MAP", kBase + "thumb/12.png"}));
}

TEST_F(ResourceCacheTest, ASecondCopyOfTheTableStillFindsTheFirstMatch) {
    appendTable({12}, {}, {}, {});
    appendTable({12}, {}, {}, {});
    const std::string map12 = cache(kBase + "map/12.png");
    ResourceCache::setResourceFolderContents();
    EXPECT_EQ(ResourceCache::getMap(12), map12);
    // Equal entries are not merged: the second pass turns 8 rows into 16, so lookups have to bear
    // doubles.
    EXPECT_EQ(ResourceCache::getResourceLink().size(), 16u);
}

}  // namespace
}  // namespace tavix
