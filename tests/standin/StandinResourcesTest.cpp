// The stand-in's resource versions against the client's own resource update: every change of
// the stand-in's files is fetched at the client's next start, and nothing unchanged is.

#include "standin/StandinResources.h"
#include "standin/World.h"

#include "core/CoreTestSupport.h"
#include "core/resources/Database.h"
#include "core/resources/ResourceCache.h"
#include "core/resources/ResourceUpdate.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/MainQueue.h"
#include "support/Pump.h"
#include "support/ResourceHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

namespace fs = std::filesystem;

class StandinResourcesTest : public tavix::testing::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        folder_ = root_ / "served";  // the root is the fixture's once it has set up
        platform::MainQueue::reset();
        ResourceCache::reset();
        World::setDataFolder(root_ / "standin");
        fs::create_directories(root_ / "standin");
        host_.setAddressFile("standin|127.0.0.1:7777|");
    }
    void TearDown() override {
        for (const auto& update : updates_) update->waitUntilFinished(std::chrono::seconds(10));
        World::setDataFolder({});
        platform::MainQueue::reset();
        ResourceCache::reset();
        CoreFixture::TearDown();
    }

    void draw(const std::string& relative, const std::string& bytes) {
        fs::create_directories((folder_ / relative).parent_path());
        ASSERT_TRUE(platform::Files::writeAtomically(folder_ / relative, bytes));
    }
    // A start of the stand-in: its index made anew from the folder, on the port it keeps.
    void startStandin() { serveStandinResources(host_, folder_); }
    // A start of the client: one resource update, to its end.
    void startClient() {
        host_.clearRequests();
        ResourceUpdate::Options options;
        options.indexLink = host_.indexLink();
        options.archive = "/nonexistent/Caches.zip";
        bool finished = false;
        ResourceUpdate::Listener listener;
        listener.onFinished = [&finished](const ResourceUpdateResult& result) {
            EXPECT_TRUE(result.succeeded());
            finished = true;
        };
        updates_.push_back(ResourceUpdate::start(std::move(listener), std::move(options)));
        ASSERT_TRUE(tavix::testing::pumpUntil([&] { return finished; }, std::chrono::seconds(20)));
    }
    std::string cached(const std::string& relative) const {
        return platform::Files::read(ResourceCache::getResourceFolder() / ResourceCache::cacheName(host_.source() + relative))
            .value_or("<none>");
    }

    fs::path folder_;  // the stand-in's resources folder, in the test's root
    tavix::testing::ResourceHost host_;
    std::vector<std::shared_ptr<ResourceUpdate>> updates_;
};

TEST_F(StandinResourcesTest, EveryChangeIsFetchedAtTheNextStartAndNothingElse) {
    draw("boost/4.png", "spell 0");
    draw("map/12.png", "map 12");
    draw("thumb/12.png", "thumb 12");
    startStandin();
    startClient();
    EXPECT_EQ(cached("boost/4.png"), "spell 0");
    EXPECT_EQ(cached("thumb/12.png"), "thumb 12");

    // The spell redrawn between every two starts: each drawing arrives, and the map, unchanged,
    // is not fetched again.
    for (int drawing = 1; drawing <= 12; ++drawing) {
        const std::string bytes = "spell " + std::to_string(drawing);
        draw("boost/4.png", bytes);
        startStandin();
        startClient();
        EXPECT_EQ(cached("boost/4.png"), bytes) << "drawing " << drawing;
        EXPECT_EQ(host_.requestCount("map/12.png") + host_.requestCount("thumb/12.png"), 0) << "drawing " << drawing;
    }

    // One file of an id changed: the id's files are fetched. Then a start with nothing changed
    // fetches nothing.
    draw("thumb/12.png", "thumb 12, redrawn");
    startStandin();
    startClient();
    EXPECT_EQ(cached("thumb/12.png"), "thumb 12, redrawn");
    EXPECT_EQ(host_.requestCount("thumb/12.png"), 1);
    startStandin();
    startClient();
    EXPECT_EQ(host_.requests().size(), 2u) << "the index and the address file alone";
}

TEST_F(StandinResourcesTest, AClientThatHeldADigestsVersionFetchesOnceMore) {
    // Stand-ins gave versions made from their files' digests, up to 1,000,000; a data root of
    // theirs holds such a version of a file that has changed since.
    draw("boost/4.png", "spell, redrawn");
    fs::create_directories(ResourceCache::getResourceFolder());
    ASSERT_TRUE(platform::Files::writeAtomically(
        ResourceCache::getResourceFolder() / ResourceCache::cacheName(host_.source() + "boost/4.png"), "spell"));
    {
        Database versions;
        ASSERT_TRUE(versions.open());
        ASSERT_TRUE(versions.insertTable("BOOST", 4, 1'000'000));
    }
    startStandin();
    startClient();
    EXPECT_EQ(cached("boost/4.png"), "spell, redrawn");
    startStandin();
    startClient();
    EXPECT_EQ(host_.requestCount("boost/4.png"), 0) << "once";
}

// The versions' file is kept as the stores are: one that cannot be read, or holds what is not a
// list of versions, is told once, naming it, and not written over, whatever this start changed.
TEST_F(StandinResourcesTest, AVersionsFileThatCannotBeReadIsToldAndNotWrittenOver) {
    draw("boost/4.png", "spell 0");
    draw("map/12.png", "map 12");
    startStandin();
    const fs::path file = World::dataFolder() / "standin-resources.json";
    const std::string written = platform::Files::read(file).value_or("");
    const auto whole = nlohmann::json::parse(written);
    ASSERT_FALSE(whole.empty());
    const std::string firstKey = whole.begin().key();
    nlohmann::json textVersion = whole;
    textVersion[firstKey]["version"] = "new";
    const struct {
        const char* name;
        std::string bytes;  // empty: a folder
        std::string reason;
    } cases[] = {
        {"cut in half", written.substr(0, written.size() / 2), "not JSON"},
        {"a list", "[" + written + "]", "not a table of versions"},
        {"a version in words", textVersion.dump(), "the entry of " + firstKey + " does not read whole"},
        {"a folder", "", "a folder, not a file"},
    };
    int drawing = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        if (c.bytes.empty())
            fs::create_directory(file);
        else
            ASSERT_TRUE(platform::Files::writeAtomically(file, c.bytes));
        draw("boost/4.png", "spell " + std::to_string(++drawing));  // a change this start would keep
        ::testing::internal::CaptureStderr();
        startStandin();
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string told = file.string() + " could not be read: " + c.reason + "; nothing is saved over it";
        EXPECT_NE(said.find(told), std::string::npos) << said;
        EXPECT_EQ(said.find("could not be read"), said.rfind("could not be read")) << "once: " << said;
        if (c.bytes.empty()) {
            EXPECT_TRUE(fs::is_directory(file));
        } else {
            EXPECT_EQ(platform::Files::read(file), c.bytes) << "unchanged";
        }
    }
}

}  // namespace
}  // namespace tavix::standin
