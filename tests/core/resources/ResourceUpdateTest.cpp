/*
 * Runs whole resource updates against a test host and checks what they leave behind: cached files,
 * recorded versions, log lines, progress and the result. An update asks for the index, then the
 * server address file, then the files that are missing or newer, and lists the folder anew at the
 * end. Its results come in while a test pumps until isFinished. Two kinds of failure are kept
 * apart: a file the host refuses merely falls back, while one that breaks off or times out fails
 * the update.
 */
#include "core/resources/ResourceUpdate.h"

#include "core/CoreTestSupport.h"
#include "core/resources/Database.h"
#include "core/resources/ResourceArchive.h"
#include "core/resources/ResourceCache.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/OffMain.h"
#include "platform/foundation/Paths.h"
#include "support/Gzip.h"
#include "support/Pump.h"
#include "support/ResourceHost.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace tavix {
namespace {

// The vectors collect what the listener reports. The listener points back at the fixture, so an
// update must not outlive it; updates_ keeps each one started through start() so that TearDown can
// wait for it.
class ResourceUpdateTest : public testing::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        platform::MainQueue::reset();
        ResourceCache::reset();
        host_.setAddressFile("brenmo|127.0.0.1:7777|x");
    }
    void TearDown() override {
        // Held answers are let go first, or the wait below could last until a download times out.
        // The waits come before the resets because a running update still uses the cache and its
        // listener writes into this fixture.
        host_.releaseSlowAnswers();
        for (const auto& update : updates_) update->waitUntilFinished(std::chrono::seconds(10));
        platform::MainQueue::reset();
        ResourceCache::reset();
        CoreFixture::TearDown();
    }

    // An index naming the given kinds ("map": "12,13.2", ...) under the host's base link.
    void setIndex(const std::map<std::string, std::string>& kinds) {
        // The version of a kind is fixed at 1 here. What decides a fetch in these tests is the
        // version after the dot of each id, as in 13.2.
        nlohmann::json index{{"source", host_.source()}, {"exchange", 1}};
        for (const auto& [key, ids] : kinds) index[key] = {{"id", ids}, {"version", 1}};
        host_.setIndex(index.dump());
    }
    // Serves every file of the list with contents naming it.
    void serve(const std::vector<std::string>& relatives) {
        for (const auto& relative : relatives) host_.setFile(relative, "file " + relative);
    }
    std::shared_ptr<ResourceUpdate> start(double fileTimeout = 5) {
        ResourceUpdate::Options options;
        options.indexLink = host_.indexLink();
        options.indexTimeout = 5;
        options.fileTimeout = fileTimeout;
        options.archive = archive_;
        // The hook runs after the defaults above, so a test can override each of them.
        if (limits_) limits_(options);
        ResourceUpdate::Listener listener;
        listener.onServerAddress = [this](const std::optional<ServerAddress>& address) { addresses_.push_back(address); };
        listener.onFinished = [this](const ResourceUpdateResult& result) { results_.push_back(result); };
        auto update = ResourceUpdate::start(std::move(listener), std::move(options));
        updates_.push_back(update);
        return update;
    }
    // Runs one update to its end, main-thread part included.
    ResourceUpdateResult run(double fileTimeout = 5) {
        auto update = start(fileTimeout);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. results_ grows with each run, so back() is the latest result; if a run
        // reported nothing, an earlier result would be returned in its place.
        EXPECT_TRUE(testing::pumpUntil([&] { return update->isFinished(); }, std::chrono::seconds(20)));
        return results_.empty() ? ResourceUpdateResult{} : results_.back();
    }
    std::filesystem::path cached(const std::string& relative) const { return cached(host_, relative); }
    // The static form serves a test that has a host of its own. The name is a digest of the full
    // link, so it has to be built from the source of the host the file came from.
    static std::filesystem::path cached(const testing::ResourceHost& host, const std::string& relative) {
        return ResourceCache::getResourceFolder() / ResourceCache::cacheName(host.source() + relative);
    }
    std::string link(const std::string& relative) const { return host_.source() + relative; }

    testing::ResourceHost host_;
    // A path that leads to no archive, so nothing is unpacked unless a test points this at a real
    // one.
    std::filesystem::path archive_ = "/nonexistent/Caches.zip";
    std::function<void(ResourceUpdate::Options&)> limits_;
    std::vector<std::shared_ptr<ResourceUpdate>> updates_;
    std::vector<std::optional<ServerAddress>> addresses_;
    std::vector<ResourceUpdateResult> results_;
};

TEST_F(ResourceUpdateTest, AnUpdateLeavesFilesVersionsLogLinesAndTheServerAddress) {
    // The maps give 4 files, the objects 2, the icon 2, the item 4, boost and magic 1 each: 14
    // listed. Three are set to fail below, which leaves 11 in the expected count.
    setIndex({{"map", "12,13.2"}, {"mapObject", "-3,0"}, {"mapicon", "5"}, {"item", "301"}, {"boost", "4.1"},
              {"magic", "9"}});
    serve({"map/12.png", "thumb/12.png", "map/13.png", "thumb/13.png", "object/-3.bin", "object/0.png",
           "mapicon/5.0.png", "shop/301.png", "demo/301.png", "text1/301.txt", "demo/9.png"});
    host_.setStatus("mapicon/5.1.png", 500);
    host_.setStatus("character1/301.png", 404);
    host_.setSlow("boost/4.png");

    const ResourceUpdateResult result = run(2.0);  // the slow answer never comes: its download times out

    EXPECT_TRUE(result.indexFetched);
    EXPECT_EQ(result.server, (ServerAddress{"127.0.0.1", 7777}));
    EXPECT_EQ(addresses_, (std::vector<std::optional<ServerAddress>>{ServerAddress{"127.0.0.1", 7777}}));
    // The base link named by the index becomes the controller's server URL. It is a different
    // thing from the game server's host and port, which come from the address file.
    EXPECT_EQ(GameController::getServerUrl(), host_.source());
    EXPECT_EQ(result.expected, 14 - 3);
    EXPECT_EQ(result.failedLinks, (std::vector<std::string>{link("mapicon/5.1.png"), link("character1/301.png"),
                                                            link("boost/4.png")}));

    for (const std::string relative : {"map/12.png", "thumb/13.png", "object/-3.bin", "text1/301.txt", "demo/9.png"})
        EXPECT_EQ(platform::Files::read(cached(relative)), "file " + relative) << relative;
    for (const std::string relative : {"mapicon/5.1.png", "character1/301.png", "boost/4.png"})
        EXPECT_FALSE(platform::Files::exists(cached(relative))) << relative;  // an error page is never stored

    Database versions;
    // Named as 13.2 in the index, and both its map and its thumb file arrived, so 2 is recorded.
    EXPECT_EQ(versions.getVersionOfMap(13), 2);
    EXPECT_EQ(versions.getVersionOfMap(12), 0);    // no version in the index, none recorded
    EXPECT_EQ(versions.getVersionOfBoost(4), 0);   // its only file failed

    const std::string log = clientLogText();
    for (const std::string relative : {"mapicon/5.1.png", "character1/301.png", "boost/4.png"})
        EXPECT_NE(log.find("FILE NOT FOUND AT: " + link(relative)), std::string::npos) << relative;
    EXPECT_EQ(log.find("FILE NOT FOUND AT: " + link("map/12.png")), std::string::npos);

    // The listing was taken anew at the end: lookups find this run's files, not the failed ones.
    EXPECT_EQ(ResourceCache::getMap(12), cached("map/12.png").string());
    EXPECT_EQ(ResourceCache::getThumbMap(13), cached("thumb/13.png").string());
    EXPECT_EQ(ResourceCache::getMapPlan(-3), cached("object/-3.bin").string());
    EXPECT_EQ(ResourceCache::getItemObject(301), cached("demo/301.png").string());
    EXPECT_EQ(ResourceCache::getItemObject(9), cached("demo/9.png").string());
    EXPECT_EQ(ResourceCache::getMapIcons(5), (std::vector<std::string>{cached("mapicon/5.0.png").string(), ResourceCache::kFallback}));
    EXPECT_EQ(ResourceCache::getCachedResource("301", "ITEM", "png", kResourceCharacter), ResourceCache::kFallback);
    EXPECT_EQ(ResourceCache::getBoot(4), ResourceCache::kFallback);
    // Files the host does not have fall back; the one that never came fails the update. Nothing
    // is tried twice.
    EXPECT_EQ(result.brokenLinks, std::vector<std::string>{link("boost/4.png")});
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(updates_.back()->updatePercent().complete);
    for (const std::string relative : {"mapicon/5.1.png", "character1/301.png", "boost/4.png"})
        EXPECT_EQ(host_.requestCount(relative), 1) << relative;
}

TEST_F(ResourceUpdateTest, AFileCutShortIsNotUpdatedAndFailsTheUpdateTillTheRetryBringsItWhole) {
    // The host promises the whole picture and closes after half of it.
    setIndex({{"boost", "1,2.3"}});
    serve({"boost/1.png"});
    const std::string picture(4096, 'p');
    // The first answer stops after 2048 of 4096 bytes. The next request for the same file gets all
    // of it, so the retry below needs no change to the host.
    host_.setCutFile("boost/2.png", picture, 2048, 1);
    ResourceUpdateResult result = run();
    EXPECT_TRUE(result.indexFetched);
    EXPECT_EQ(result.failedLinks, std::vector<std::string>{link("boost/2.png")});
    EXPECT_EQ(result.brokenLinks, result.failedLinks);
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(updates_.back()->updatePercent().complete) << "never up to date without it";
    EXPECT_FALSE(platform::Files::exists(cached("boost/2.png"))) << "no part of it kept";
    EXPECT_EQ(Database().getVersionOfBoost(2), 0) << "its version is not counted";
    EXPECT_NE(clientLogText().find("FILE NOT FOUND AT: " + link("boost/2.png")), std::string::npos);

    // The retry: only the file that did not come is fetched, now whole.
    host_.clearRequests();
    // Boost 1 is on disk and names no version, so it is left alone. Boost 2 has no file, and its
    // recorded version is 0 against the 3 in the index.
    result = run();
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(host_.requestCount("boost/1.png"), 0);
    EXPECT_EQ(host_.requestCount("boost/2.png"), 1);
    EXPECT_EQ(platform::Files::read(cached("boost/2.png")), picture);
    EXPECT_EQ(Database().getVersionOfBoost(2), 3);
    EXPECT_TRUE(updates_.back()->updatePercent().complete);
}

TEST_F(ResourceUpdateTest, ALaterUpdateFetchesOnlyWhatIsMissingOrNewer) {
    setIndex({{"map", "12,13.3,14.2"}});
    serve({"map/12.png", "thumb/12.png", "map/13.png", "thumb/13.png", "map/14.png", "thumb/14.png"});
    run();
    EXPECT_EQ(Database().getVersionOfMap(14), 2);

    // Three cases in one index: 12 names no version and is fetched only where a file is missing,
    // 13.3 equals the recorded 3 and is skipped, and 14.3 beats the recorded 2, so both its files
    // are fetched again although they are on disk.
    setIndex({{"map", "12,13.3,14.3"}});
    host_.setFile("map/14.png", "new 14");
    std::filesystem::remove(cached("thumb/12.png"));
    host_.clearRequests();
    run();

    // The order is part of the check: the index, the address file, the file that is merely
    // missing, then the files with a newer version.
    EXPECT_EQ(host_.requests(), (std::vector<std::string>{"/resources/velkor/res1.json", "/res/brenmoserver.txt",
                                                          "/res/thumb/12.png", "/res/map/14.png", "/res/thumb/14.png"}));
    EXPECT_EQ(platform::Files::read(cached("map/14.png")), "new 14");
    Database versions;
    EXPECT_EQ(versions.getVersionOfMap(13), 3);
    EXPECT_EQ(versions.getVersionOfMap(14), 3);
}

TEST_F(ResourceUpdateTest, AVersionIsRecordedOnlyWhenEveryFileOfItsIdArrived) {
    setIndex({{"map", "20.2"}});
    serve({"map/20.png"});
    // A recorded version stands for all files of its id, so one refused file is enough to hold it
    // at 0.
    host_.setStatus("thumb/20.png", 503);
    run();
    EXPECT_TRUE(platform::Files::exists(cached("map/20.png")));
    EXPECT_EQ(Database().getVersionOfMap(20), 0);

    serve({"thumb/20.png"});
    host_.clearRequests();
    run();
    EXPECT_EQ(host_.requestCount("map/20.png"), 1);  // still newer than recorded: fetched again
    EXPECT_EQ(host_.requestCount("thumb/20.png"), 1);
    EXPECT_EQ(Database().getVersionOfMap(20), 2);
}

TEST_F(ResourceUpdateTest, ProgressShowsOnlyWhatTheUpdateHasDone) {
    // A first start: the bundle archive's one file is unpacked, so the folder already holds as
    // many entries as the archive, while the index is still on its way: that is no progress.
    archive_ = root_ / "bundle" / "Caches.zip";
    std::filesystem::create_directories(archive_.parent_path());
    zipFile zip = zipOpen64(archive_.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    // The zeroed info leaves date and attributes unset; the entry's name and its single byte are
    // all this test needs.
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, "Unpacked.txt", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
    zipWriteInFileInZip(zip, "u", 1);
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    setIndex({{"boost", "1"}});
    serve({"boost/1.png"});
    // Holding the index keeps the update short of its lists while the archive is unpacked, which
    // is the state the early checks look at.
    host_.setIndexSlow();

    auto update = start();
    // This 1 counts the entry of the archive. The 1 asserted after the end counts boost/1.png, so
    // the two equal numbers come from different totals.
    ASSERT_TRUE(testing::pumpUntil([&] { return update->allDownloadItem() == 1; }));
    ASSERT_TRUE(testing::pumpUntil([&] { return platform::Files::exists(ResourceCache::getResourceFolder() / "Unpacked.txt"); }));
    // One entry of one is in the folder, which a plain share would show as 100. Until the lists
    // exist the figure is held at 2 and started stays false.
    const auto early = update->updatePercent();
    EXPECT_FALSE(early.started);
    EXPECT_EQ(early.percent, 2.0f);
    EXPECT_FALSE(early.complete);

    host_.releaseSlowAnswers();
    ASSERT_TRUE(testing::pumpUntil([&] { return update->isFinished(); }, std::chrono::seconds(20)));
    EXPECT_EQ(update->allDownloadItem(), 1);
    EXPECT_TRUE(update->updatePercent().complete);
    EXPECT_EQ(update->updatePercent().percent, 100.0f);
    GameController::setLanguage("EnglistTexts.plist");
    // The number is padded to two places, so the line keeps its length between 2 and 50.
    EXPECT_EQ(ResourceUpdate::progressText("2.6.6", 2), "v2.6.6... Updating game resources ...  2 %");
    EXPECT_EQ(ResourceUpdate::progressText("2.6.6", 50), "v2.6.6... Updating game resources ... 50 %");
    // The line speaks the player's language.
    GameController::setLanguage("VNTexts.plist");
    EXPECT_EQ(ResourceUpdate::progressText("2.6.6", 50), "v2.6.6... Đang cập nhật tài nguyên trò chơi ... 50 %");
}

TEST_F(ResourceUpdateTest, ProgressIsTheShareOfListedFilesInPlace) {
    // Of three listed files one has come, one failed (it leaves the expected count) and one is on
    // its way: half.
    setIndex({{"boost", "1,2,3"}});
    serve({"boost/1.png"});
    host_.setStatus("boost/2.png", 404);
    host_.setSlow("boost/3.png");
    // The 30 seconds keep the held boost/3.png from timing out before the halfway state has been
    // seen.
    auto update = start(30);
    ASSERT_TRUE(testing::pumpUntil([&] { return update->updatePercent().percent == 50.0f; }, std::chrono::seconds(20)));
    EXPECT_TRUE(update->updatePercent().started);
    EXPECT_EQ(update->allDownloadItem(), 2);
    EXPECT_FALSE(update->updatePercent().complete);
    host_.releaseSlowAnswers();
    ASSERT_TRUE(testing::pumpUntil([&] { return update->isFinished(); }, std::chrono::seconds(20)));
    EXPECT_EQ(update->updatePercent().percent, 100.0f);
}

TEST_F(ResourceUpdateTest, AStalledIndexFailsTheUpdateLongBeforeItsCap) {
    // The index trickles a byte a second: no update can be had from it, and it never shows more
    // progress than none.
    platform::Http::setStallSeconds(1);
    limits_ = [](ResourceUpdate::Options& options) { options.indexTimeout = 600; };  // the cap is far off
    host_.setIndexTrickle();
    auto update = start();
    bool onlyTwo = true;
    ASSERT_TRUE(testing::pumpUntil([&] {
        // The flag can only go from true to false, so a single poll with another figure is
        // remembered to the end. The poll that finds the update finished is checked as well.
        onlyTwo = onlyTwo && update->updatePercent().percent == 2.0f;
        return update->isFinished();
    }, std::chrono::seconds(40)));
    platform::Http::setStallSeconds(platform::Http::kDefaultStallSeconds);
    ASSERT_FALSE(results_.empty());
    EXPECT_FALSE(results_.back().indexFetched);
    EXPECT_FALSE(results_.back().succeeded());
    EXPECT_FALSE(update->updatePercent().complete);
    EXPECT_TRUE(onlyTwo);
}

TEST_F(ResourceUpdateTest, AtTheQuitItGoesNoFurtherThanTheStepItIsAt) {
    // The game quits (every job told to stop, the downloads in flight cut) while the update waits
    // on the host: it asks for nothing more, records no version and leaves no file half-written;
    // stopped before its lists, it does not even make its database (writes to the disk, which a
    // busy disk holds for seconds).
    const struct Moment {
        const char* name;
        std::function<void(testing::ResourceHost&)> hold;
        std::string asked;  // the request held
    } moments[] = {
        {"the index", [](testing::ResourceHost& host) { host.setIndexSlow(); }, "/resources/velkor/res1.json"},
        {"the address file", [](testing::ResourceHost& host) { host.setSlow("brenmoserver.txt"); }, "/res/brenmoserver.txt"},
        {"a file", [](testing::ResourceHost& host) { host.setSlow("map/13.png"); }, "/res/map/13.png"},
    };
    const auto database = platform::Paths::caches() / Database::kFileName;
    for (const auto& m : moments) {
        SCOPED_TRACE(m.name);
        std::error_code ignored;
        // A database left from before would spoil the check further down on whether this update
        // made one.
        std::filesystem::remove(database, ignored);
        // Each moment has its own host, so the request list starts empty. The held answer is not
        // released while the update runs, so the update has to end through the stop.
        testing::ResourceHost host;  // holds its request until it goes
        host.setAddressFile("brenmo|127.0.0.1:7777|x");
        // Both ids name version 1 and none is recorded, so all four files are due, and a version
        // written too early for map 12 would show.
        host.setIndex(nlohmann::json{{"source", host.source()}, {"map", {{"id", "12.1,13.1"}}}}.dump());
        for (const std::string relative : {"map/12.png", "map/13.png", "thumb/12.png", "thumb/13.png"})
            host.setFile(relative, "file " + relative);
        m.hold(host);
        ResourceUpdate::Options options;
        options.indexLink = host.indexLink();
        options.archive = archive_;
        const auto update = ResourceUpdate::start({}, std::move(options));
        const auto asked = [&] {
            const auto requests = host.requests();
            return std::find(requests.begin(), requests.end(), m.asked) != requests.end();
        };
        // Waits until the held request has reached the host, so the quit falls exactly while the
        // update is blocked on that answer.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!asked() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        ASSERT_TRUE(asked());

        // Jobs are told to stop before the transfers are cut. The other way round, a job woken by
        // its cut download could go on and ask for the next file.
        platform::OffMain::stop();
        platform::Http::stopAll();
        EXPECT_TRUE(update->waitUntilFinished(std::chrono::seconds(60)));
        // Both stops are static and would hit the next moment's update too. They are lifted only
        // after the wait, so this update cannot take up its work again.
        platform::OffMain::reset();
        platform::Http::reset();
        EXPECT_EQ(host.requests().back(), m.asked) << "nothing asked after it";
        // True for the third moment alone, the one past the building of the lists; the first two
        // must leave no database.
        const bool listed = m.asked.starts_with("/res/map/");
        EXPECT_EQ(platform::Files::exists(database), listed);
        if (listed) {
            EXPECT_EQ(Database().getVersionOfMap(12), 0) << "no version recorded";
            // This file came whole before the held request, and the stop does not take it away.
            EXPECT_EQ(platform::Files::read(cached(host, "map/12.png")), "file map/12.png");
        }
        // With an error code passed in, a folder that cannot be opened gives an iterator already
        // at its end, so the loop runs zero times instead of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(ResourceCache::getResourceFolder(), ignored))
            EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
    }
}

TEST_F(ResourceUpdateTest, AnUnusableIndexOrAddressFetchesNothingFromIt) {
    struct Case {
        std::string what;
        std::function<void()> arrange;
        bool indexFetched;
    };
    // The flag splits the rows into two groups. An unusable index ends the update with nothing
    // expected, while an unusable address still lets the files be fetched, only without a server.
    const std::vector<Case> cases{
        {"index answers 500", [this] { host_.setIndexStatus(500); }, false},
        {"source is not http", [this] { host_.setIndex(R"({"source":"file:///etc/","boost":{"id":"1"}})"); }, false},
        {"no source", [this] { host_.setIndex(R"({"boost":{"id":"1"}})"); }, false},
        {"address port out of range", [this] { setIndex({{"boost", "1"}}); host_.setAddressFile("a|127.0.0.1:70000|b"); }, true},
        {"address file missing", [this] { setIndex({{"boost", "1"}}); host_.removeFile("brenmoserver.txt"); }, true},
    };
    serve({"boost/1.png"});
    for (const auto& c : cases) {
        c.arrange();
        // run() answers with the last stored result, so the result of the row before must not be
        // left to pass for this one.
        results_.clear();
        addresses_.clear();
        const ResourceUpdateResult result = run();
        EXPECT_EQ(result.indexFetched, c.indexFetched) << c.what;
        EXPECT_FALSE(result.server.has_value()) << c.what;
        // The listener hears about the address exactly once in each row, with nullopt, even when
        // the index itself was refused.
        EXPECT_EQ(addresses_, std::vector<std::optional<ServerAddress>>{std::nullopt}) << c.what;
        // In the last row boost/1.png is already cached from the row before and still counts: the
        // number covers listed files in place, not only those fetched in this run.
        EXPECT_EQ(result.expected, c.indexFetched ? 1 : 0) << c.what;
        EXPECT_EQ(updates_.back()->updatePercent().complete, c.indexFetched) << c.what;
        // Undoes the rows that spoil or remove the address file, so the next row starts from a
        // usable one.
        host_.setAddressFile("brenmo|127.0.0.1:7777|x");
    }
}

TEST_F(ResourceUpdateTest, NothingToFetchOrEveryFileFailingCompletes) {
    // Once the lists are built, an empty list is an update that has nothing left to do, and one
    // whose every file fails has nothing left to try: both complete, neither waits for ever.
    const struct {
        const char* what;
        std::map<std::string, std::string> kinds;
        std::function<void()> arrange;
        std::size_t failed;
    } cases[] = {
        {"the index lists nothing", {}, [] {}, 0},
        {"every file answers 404", {{"boost", "3"}}, [this] { host_.setStatus("boost/3.png", 404); }, 1},
        {"every file answers 500",
         {{"map", "5"}},
         [this] {
             host_.setStatus("map/5.png", 500);
             host_.setStatus("thumb/5.png", 500);
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setIndex(c.kinds);
        c.arrange();
        const ResourceUpdateResult result = run();
        EXPECT_TRUE(result.indexFetched);
        // A 404 or 500 is an answer, so these links count as failed but not as broken, and the
        // update succeeds. Map 5 has a map and a thumb file, hence two failures.
        EXPECT_TRUE(result.succeeded());
        EXPECT_EQ(result.failedLinks.size(), c.failed);
        // With each refused file taken out the total is 0, and progress must show 100 for it
        // rather than a share of nothing.
        EXPECT_EQ(result.expected, 0);
        const auto progress = updates_.back()->updatePercent();
        EXPECT_TRUE(progress.complete);
        EXPECT_EQ(progress.percent, 100.0f);
    }
}


TEST_F(ResourceUpdateTest, HostileDownloadsFailCleanly) {
    // The limits are low enough to cross with short texts, and they stay set for each run of this
    // test, the last one included.
    limits_ = [](ResourceUpdate::Options& options) {
        options.maxIndexBytes = 4096;
        options.maxFileBytes = 16384;
        options.maxFiles = 8;
    };
    // An index past its size, and one that lists more files than allowed: refused whole,
    // before anything is fetched or listed.
    const std::string padded = "{\"source\":\"" + host_.source() + "\",\"boost\":{\"id\":\"1\"}" +
                               std::string(5000, ' ') + "}";
    // Three items at four files each exceed the limit of 8 in a text far below 4096 bytes. The
    // padded index is the reverse: valid JSON that lists a single file, refused for its 5000
    // blanks alone.
    const std::string many = "{\"source\":\"" + host_.source() + "\",\"item\":{\"id\":\"1,2,3\"}}";  // 12 files
    for (const auto& index : {padded, many}) {
        host_.setIndex(index);
        host_.clearRequests();
        const ResourceUpdateResult result = run();
        EXPECT_FALSE(result.indexFetched);
        EXPECT_FALSE(result.succeeded());
        // Not even the address file is asked for, so the refusal comes before the index is put to
        // use.
        EXPECT_EQ(host_.requests(), std::vector<std::string>{"/resources/velkor/res1.json"});
        EXPECT_EQ(result.expected, 0);
    }

    // A file past its size fails and leaves nothing; a compressed one is kept as sent.
    setIndex({{"boost", "7.1"}, {"magic", "8"}});
    // One byte over the 16384 allowed.
    host_.setFile("boost/7.png", std::string(16385, 'x'));
    // Unpacked this is 8 MiB. It passes because the limit of 16384 is held against the bytes as
    // sent; a limit on unpacked bytes would refuse it.
    const std::string bomb = testing::gzipOfZeros(8u << 20);  // about 8 KB
    host_.setGzipFile("demo/8.png", bomb);
    const ResourceUpdateResult result = run();
    EXPECT_TRUE(result.indexFetched);
    EXPECT_EQ(result.failedLinks, std::vector<std::string>{link("boost/7.png")});
    EXPECT_TRUE(result.succeeded()) << "the file falls back";
    // The index named 7.1, but without its file the version stays at 0, so a later update would
    // still see it as newer.
    EXPECT_EQ(Database().getVersionOfBoost(7), 0);
    // The comparison stands inside EXPECT_TRUE so that a mismatch does not print thousands of raw
    // bytes.
    EXPECT_TRUE(platform::Files::read(cached("demo/8.png")) == bomb) << "stored as sent, not grown";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ResourceCache::getResourceFolder()))
        if (entry.path().filename() != Database::kFileName) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{cached("demo/8.png").filename()}) << "no partial file";
}

}  // namespace
}  // namespace tavix
