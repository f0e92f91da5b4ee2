#include "platform/foundation/UrlOpener.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/OffMain.h"
#include "support/RecordingScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace tavix {
namespace {

using platform::UrlOpener;
namespace fs = std::filesystem;

// A stand-in opener that records how many arguments it got and the first one.
class RecordingOpener : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own for each run of each test (gtest_repeat runs a test again in this
        // process): no run meets the programs or the records of an earlier one.
        static int runs = 0;
        folder_ = fs::temp_directory_path() / ("tavix-opener-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                               "-" + std::to_string(++runs));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        script_ = folder_ / "opener";
        testing::writeRecordingScript(script_, "\"$#\" \"$1\"");
        UrlOpener::setProgram(script_.string());
    }
    void TearDown() override {
        UrlOpener::setProgram("");
        fs::remove_all(folder_);
    }
    // The opener's record: argument count, then the first argument; empty when it never ran.
    std::string record(std::chrono::milliseconds timeout = std::chrono::seconds(60)) const {
        return testing::waitForRecord(script_, timeout);
    }

    fs::path folder_;
    fs::path script_;
};

TEST(UrlOpenerLinks, OnlyWebLinksWithAHostAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    } cases[] = {
        {"http://example.org", true},
        {"https://example.org/event?id=3&x=$(id)", true},
        {"HTTPS://Example.org/", true},
        {"", false},
        {"example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"-h", false},
        {"--help https://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nsecond line", false},
        {"http://example.org/\t", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlOpener::isOpenable(c.url), c.openable) << c.url;
}

TEST_F(RecordingOpener, LinkArrivesAsOneArgumentWithoutAShell) {
    const std::string link = "https://example.org/p?a=1;touch${IFS}pwned&b=`id`|$(id)'\"";
    ASSERT_TRUE(UrlOpener::open(link));
    EXPECT_EQ(record(), "1\n" + link + "\n");
    EXPECT_FALSE(fs::exists(folder_ / "pwned"));
}

TEST_F(RecordingOpener, RefusedLinkStartsNothing) {
    EXPECT_FALSE(UrlOpener::open("file:///etc/passwd"));
    EXPECT_FALSE(UrlOpener::open("-v"));
    EXPECT_EQ(record(std::chrono::milliseconds(100)), "");
}

// An opener that hangs (the desktop's opener waiting on a browser that does not answer): while it
// runs for a link, opening that link again starts no other, though another link starts its own;
// once it has ended, the link opens again.
TEST_F(RecordingOpener, WhileTheOpenerOfALinkHangsOpeningItAgainStartsNoOther) {
    testing::HeldScript hanging(folder_ / "hanging", "\"$1\"");
    UrlOpener::setProgram(hanging.path().string());
    const std::string link = "https://example.org/forum";
    ASSERT_TRUE(UrlOpener::open(link));
    EXPECT_EQ(testing::waitForRecord(hanging.path(), std::chrono::seconds(60)), link + "\n");
    EXPECT_TRUE(UrlOpener::open(link)) << "it is being opened";
    EXPECT_TRUE(UrlOpener::open(link));
    EXPECT_EQ(testing::runningCopies(hanging.path()), 1) << "taps on a hanging link start nothing";
    // Another link: its opener's record is waited for before the copies are counted (a program
    // just started may not show its command line yet: the kernel sets it as the program begins).
    fs::remove(hanging.path().string() + ".out");
    ASSERT_TRUE(UrlOpener::open("https://example.org/other"));
    EXPECT_EQ(testing::waitForRecord(hanging.path(), std::chrono::seconds(60)), "https://example.org/other\n")
        << "another link has an opener of its own";
    EXPECT_EQ(testing::runningCopies(hanging.path()), 2) << "and only one";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);

    hanging.release();
    hanging.release();
    while (testing::runningCopies(hanging.path()) > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    // Both have ended: the next tap on the link starts an opener again (as soon as its end is seen).
    while (testing::runningCopies(hanging.path()) == 0 && std::chrono::steady_clock::now() < until) {
        ASSERT_TRUE(UrlOpener::open(link));
        std::this_thread::yield();
    }
    EXPECT_EQ(testing::runningCopies(hanging.path()), 1);
    hanging.release();  // and it ends before its folder goes, and its end is seen: the link is free
    // again for whatever opens it next (this test run again, say)
    EXPECT_TRUE(platform::OffMain::awaitAll(until));
}

TEST(UrlOpenerTelephone, OnlyTheDigitsOfANumberAreKept) {
    EXPECT_EQ(UrlOpener::telephoneDigits("+84 (28) 3822-1234"), "842838221234");
    EXPECT_EQ(UrlOpener::telephoneDigits("555;rm -rf ~ $(id)0100"), "5550100");
    EXPECT_EQ(UrlOpener::telephoneDigits("call us"), "");
}

TEST_F(RecordingOpener, ATelephoneNumberGoesAsATelLinkOfItsDigits) {
    ASSERT_TRUE(UrlOpener::callTelephone("555-01;00 `id`"));
    EXPECT_EQ(record(), "1\ntel:5550100\n");
    EXPECT_FALSE(UrlOpener::callTelephone("no digits"));
}

// The desktop's answer to "which program opens tel: links", by a stand-in for its query.
TEST_F(RecordingOpener, ATelephoneNeedsAProgramTheDesktopNamesForTelLinks) {
    const struct {
        const char* script;  // the stand-in query's body
        bool canCall;
    } cases[] = {
        {"[ \"$*\" = 'query default x-scheme-handler/tel' ] && echo softphone.desktop", true},
        {"exit 0", false},                          // nothing registered: no output
        {"echo '   '", false},                      // blanks only
        {"echo softphone.desktop; exit 3", false},  // the query failed
        {"exec sleep 30", false},                   // no answer in time
    };
    const fs::path query = folder_ / "query";
    for (const auto& c : cases) {
        std::ofstream(query) << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(query, fs::perms::owner_all);
        UrlOpener::setQueryProgram(query.string());
        EXPECT_EQ(UrlOpener::canCallTelephone(), c.canCall) << c.script;
    }
    UrlOpener::setQueryProgram("/nonexistent/tavix-query");
    EXPECT_FALSE(UrlOpener::canCallTelephone());
    UrlOpener::setQueryProgram("");
    EXPECT_EQ(UrlOpener::queryProgram(), "xdg-mime");
}

// Where the opener finds no browser it ends with a failure status: the caller hears of it on
// the main thread, as it does of an opener that cannot start; a refused link starts nothing and
// reports nothing.
TEST_F(RecordingOpener, AnOpenerThatFindsNoBrowserIsReportedOnTheMainThread) {
    platform::MainQueue::reset();
    std::ofstream(script_) << "#!/bin/sh\necho \"no method available for opening '$1'\" >&2\nexit 3\n";
    fs::permissions(script_, fs::perms::owner_all);
    int failures = 0;
    const auto failed = [&failures] { ++failures; };
    const auto reported = [&failures](int count) {
        return platform::MainQueue::drainUntil([&] { return failures == count; },
                                               std::chrono::steady_clock::now() + std::chrono::seconds(60));
    };
    ASSERT_TRUE(UrlOpener::open("https://example.org/forum.php", failed));
    EXPECT_TRUE(reported(1)) << "the opener's failure";
    EXPECT_FALSE(UrlOpener::open("file:///etc/passwd", failed));
    EXPECT_EQ(platform::MainQueue::pending(), 0u) << "a refused link: nothing to report";
    UrlOpener::setProgram("/nonexistent/tavix-opener");
    EXPECT_FALSE(UrlOpener::open("https://example.org/forum.php", failed));
    EXPECT_TRUE(reported(2)) << "no opener at all";
}

TEST(UrlOpenerProgram, MissingOpenerReportsFailure) {
    UrlOpener::setProgram("/nonexistent/tavix-opener");
    EXPECT_FALSE(UrlOpener::open("https://example.org"));
    UrlOpener::setProgram("");
    EXPECT_EQ(UrlOpener::program(), "xdg-open");
}

}  // namespace
}  // namespace tavix
