/*
 * Checks the path from the index text to the lists an update works from. JSONReader turns the text
 * into id lists and versions. ResourceListBuilder turns each id into links, compares its version
 * with the one in the Database, and puts it in the plain or the forced download list; the same
 * pass fills the table entries, each a type tag with its links. Recorded versions pass through a
 * file on disk, so the tests write rows with one Database and read them with another.
 */
#include "core/resources/ResourceLists.h"

#include "core/CoreTestSupport.h"
#include "core/resources/Database.h"
#include "core/resources/JSONReader.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

const std::string kListsBase = "http://res.test/r/";

class ResourceListsTest : public testing::CoreFixture {
protected:
    // Records versions the way an earlier update would have, and gives a fresh database.
    static std::unique_ptr<Database> databaseWith(const std::vector<std::tuple<std::string, int, int>>& rows) {
        {
            // The inner block ends the writer's life before the second Database is made, so the
            // rows reach the builder through the file and not through a shared object.
            Database writer;
            writer.open();
            for (const auto& [table, id, version] : rows) writer.insertTable(table, id, version);
        }
        return std::make_unique<Database>();
    }
    static std::vector<std::string> linksOf(const std::vector<DownloadObject>& objects) {
        std::vector<std::string> links;
        // Cuts by length without comparing the prefix, so it is meant for links built from
        // kListsBase. A link shorter than the base makes substr throw.
        for (const auto& object : objects) links.push_back(object.link().substr(kListsBase.size()));
        return links;
    }
};

TEST_F(ResourceListsTest, TheIndexGivesTheKindsIdListsAndTheBaseLink) {
    // An id list is split at the commas with the version part left on, so 13.2 stays one entry. A
    // bare number such as the 7 of boost is read like a text.
    const auto reader = JSONReader::initWithData(R"({
        "source": "http://res.test/r/", "exchange": 3,
        "map": {"id": "12,13.2", "version": 4}, "mapObject": {"id": ""}, "item": {"version": 1},
        "boost": {"id": 7}})");
    EXPECT_EQ(reader.getSourceLink(), kListsBase);
    EXPECT_EQ(reader.getMapIDList(), (std::vector<std::string>{"12", "13.2"}));
    EXPECT_EQ(reader.getMapObjectList(), std::vector<std::string>{""});  // an empty text is one entry
    EXPECT_TRUE(reader.getItemList().empty());                           // no "id"
    EXPECT_TRUE(reader.getMagicList().empty());                          // no kind object
    EXPECT_EQ(reader.getBoostList(), std::vector<std::string>{"7"});
    EXPECT_TRUE(reader.getJsonValue().is_object());
    EXPECT_EQ(reader.getMapVersion(), 4);
    EXPECT_EQ(reader.getItemVersion(), 1);
    EXPECT_EQ(reader.getBoostVersion(), 0);  // no "version"
    EXPECT_EQ(reader.getGiftVersion(), 0);   // no kind object
    EXPECT_EQ(reader.getExchangeValue(), 3);
    EXPECT_EQ(JSONReader::initWithData(R"({"exchange": 9999999999})").getExchangeValue(), 2147483647)
        << "kept within the int range";

    // Text that does not parse leaves a null JSON value, and the getters checked here then give
    // zero, an empty string or an empty list.
    const auto broken = JSONReader::initWithData("{not json");
    EXPECT_TRUE(broken.getJsonValue().is_null());
    EXPECT_EQ(broken.getMapVersion(), 0);
    EXPECT_EQ(broken.getExchangeValue(), 0);
    EXPECT_EQ(broken.getSourceLink(), "");
    EXPECT_TRUE(broken.getMapIDList().empty());
}

TEST_F(ResourceListsTest, EachKindFormsItsLinksInFolderOrder) {
    // Map 12 gives 2 files, the three objects 3, the icon 2, the item 4, boost and magic 1 each:
    // 13 links. No id carries a version, so none can be forced.
    const auto reader = JSONReader::initWithData(R"({"map": {"id": "12"}, "mapObject": {"id": "-3,0,7"},
        "mapicon": {"id": "5"}, "item": {"id": "301"}, "boost": {"id": "4"}, "magic": {"id": "9"},
        "gift": {"id": "2"}})");
    const auto database = databaseWith({});
    const ResourceLists lists = ResourceListBuilder::build(reader, *database, kListsBase);
    EXPECT_EQ(linksOf(lists.allDownloadLink),
              (std::vector<std::string>{"map/12.png", "thumb/12.png", "object/-3.bin", "object/0.png", "object/7.png",
                                        "mapicon/5.0.png", "mapicon/5.1.png", "shop/301.png", "character1/301.png",
                                        "demo/301.png", "text1/301.txt", "boost/4.png", "demo/9.png"}));
    EXPECT_TRUE(lists.allDownloadLinkForce.empty());
    std::vector<std::string> tags;
    for (const auto& entry : lists.entries) tags.push_back(entry.typeTag);
    EXPECT_EQ(tags, (std::vector<std::string>{"MAP", "MAP", "MAPOBJ", "MAPICON", "ITEM", "ITEM", "ITEM", "ITEM", "BOOST",
                                              "MAGIC"}));  // no gift
    // Both icon names share one entry, whereas map and thumb get an entry each. That is why
    // MAPICON stands once among the tags and MAP twice.
    EXPECT_EQ(lists.entries[3].links, (std::vector<std::string>{kListsBase + "mapicon/5.0.png", kListsBase + "mapicon/5.1.png"}));
    EXPECT_EQ(lists.allDownloadLink[2].ID(), -3);
    EXPECT_EQ(lists.allDownloadLink[2].type(), "MAPOBJ");
}

TEST_F(ResourceListsTest, AKindTheIndexDoesNotNameStillGetsItsTableEntries) {
    const auto database = databaseWith({});
    const ResourceLists lists = ResourceListBuilder::build(JSONReader::initWithData("{}"), *database, kListsBase);
    EXPECT_TRUE(lists.allDownloadLink.empty());
    EXPECT_TRUE(lists.allDownloadLinkForce.empty());
    // The full index of the test above also gave ten entries, so the number of rows does not
    // depend on which kinds the index names.
    ASSERT_EQ(lists.entries.size(), 10u);
    for (const auto& entry : lists.entries) EXPECT_TRUE(entry.links.empty()) << entry.typeTag;
}

TEST_F(ResourceListsTest, AnEntryIsForcedOnlyWhenNewerThanItsRecordedVersion) {
    struct Case {
        std::string entry;
        std::vector<std::tuple<std::string, int, int>> recorded;
        bool forced;
        int id;
        int version;
    };
    // The part after the dot is the version, compared with the row of the same tag and id: 12.3
    // beats a recorded 2 but not a recorded 3. An entry that is not forced carries version 0 even
    // when its text named one, and a second dot voids the version. Text without a leading number
    // gives id 0.
    const std::vector<Case> cases{
        {"12", {}, false, 12, 0},
        {"12.3", {{"MAP", 12, 3}}, false, 12, 0},     // already recorded
        {"12.3", {{"MAP", 12, 2}}, true, 12, 3},      // older recorded
        {"12.3", {}, true, 12, 3},                    // none recorded
        {"12.3", {{"MAPOBJ", 12, 3}}, true, 12, 3},   // recorded for another kind
        {"12.3.1", {}, false, 12, 0},                 // version ignored
        {"", {}, false, 0, 0},
        {"x7", {}, false, 0, 0},
        {" 8abc", {}, false, 8, 0},
    };
    for (const auto& c : cases) {
        const auto database = databaseWith(c.recorded);
        ResourceLists lists;
        ResourceListBuilder::buildKind("MAP", {c.entry}, *database, kListsBase, lists);
        const auto& chosen = c.forced ? lists.allDownloadLinkForce : lists.allDownloadLink;
        const auto& other = c.forced ? lists.allDownloadLink : lists.allDownloadLinkForce;
        ASSERT_EQ(chosen.size(), 2u) << c.entry;  // map and thumb
        EXPECT_TRUE(other.empty()) << c.entry;
        for (const auto& object : chosen) {
            EXPECT_EQ(object.ID(), c.id) << c.entry;
            EXPECT_EQ(object.version(), c.version) << c.entry;
            EXPECT_EQ(object.isUpdate(), c.forced) << c.entry;
        }
        // The next case must not see these rows: a 3 left recorded for MAP 12 would keep 12.3 from
        // being forced where the case expects it.
        std::filesystem::remove(platform::Paths::caches() / "resources.db");
    }
}

TEST_F(ResourceListsTest, ATableEntryListsForcedLinksFirst) {
    // 2.5 beats the recorded 1 and is forced. 1 and 3 name no version and keep their order behind
    // it, which gives 2, 1, 3.
    const auto database = databaseWith({{"BOOST", 2, 1}});
    ResourceLists lists;
    ResourceListBuilder::buildKind("BOOST", {"1", "2.5", "3"}, *database, kListsBase, lists);
    ASSERT_EQ(lists.entries.size(), 1u);
    EXPECT_EQ(lists.entries[0].links,
              (std::vector<std::string>{kListsBase + "boost/2.png", kListsBase + "boost/1.png", kListsBase + "boost/3.png"}));
}

TEST_F(ResourceListsTest, IntValueReadsTheLeadingNumber) {
    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, and values beyond int are held at its ends instead of wrapping.
    const std::vector<std::pair<std::string, int>> cases{
        {"12", 12}, {"-3", -3}, {"+4", 4}, {"", 0}, {"abc", 0}, {"  9x", 9},
        {"99999999999", 2147483647}, {"-99999999999", -2147483648LL},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ResourceListBuilder::intValue(text), value) << text;
}

}  // namespace
}  // namespace tavix
