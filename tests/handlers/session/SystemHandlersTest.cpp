// The system and configuration handlers driven through the real dispatcher: notices and
// their links, player information, configuration, lobby list, feedback, tutorial, story.

#include "core/model/Player.h"
#include "handlers/session/SessionHandlerFixture.h"
#include "platform/foundation/UrlOpener.h"
#include "support/RecordingScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tavix {
namespace {

using testing::Msg;
using testing::session::FakeBattle;
using testing::session::FakeMainScreen;
using testing::session::FakeShop;
using testing::session::FakeTutorial;
using testing::session::Journal;
using testing::session::SilentScreen;
namespace fs = std::filesystem;

// Adds a recorded link opener to the common stage, so tests can check what would have been opened
// without starting a browser.
class SystemHandlersTest : public testing::session::SessionHandlerFixture {
protected:
    void SetUp() override {
        SessionHandlerFixture::SetUp();
        // The desktop's opener is replaced by a script that records the link it is given.
        fs::create_directories(root_);
        // The script is written into root_, so that directory has to exist first.
        opener_ = root_ / "opener";
        testing::writeRecordingScript(opener_);
        platform::UrlOpener::setProgram(opener_.string());
    }
    void TearDown() override {
        // The program setting is not tied to this object, so the script's path is taken out before
        // the base class clears the rest.
        platform::UrlOpener::setProgram("");
        SessionHandlerFixture::TearDown();
    }
    // What the opener was given; empty when it did not run within the time.
    std::string opened(std::chrono::milliseconds timeout) const { return testing::waitForRecord(opener_, timeout); }
    fs::path opener_;
};

// Kind 3 is dropped without an alert, so three messages leave two.
TEST_F(SystemHandlersTest, NoticeKindsShowTheirAlert) {
    deliver(Msg(45).byte(0).utf("Maintenance tonight"));
    deliver(Msg(45).byte(1).utf("Double experience"));
    deliver(Msg(45).byte(3).utf("never shown"));
    ASSERT_EQ(notices_->alerts.size(), 2u);
    EXPECT_EQ(notices_->alerts[0].message, "Maintenance tonight");
    EXPECT_EQ(notices_->alerts[1].message, "Double experience");
    EXPECT_EQ(notices_->alerts[1].title, "");
    EXPECT_EQ(notices_->alerts[1].buttons, (std::vector<std::string>{text("OK")}));
}

TEST_F(SystemHandlersTest, LinkNoticeOpensItsLinkOnlyAfterOK) {
    // A shell would act on the & and on $(id), so finding the link unchanged in the record shows
    // that none expanded it.
    const std::string link = "https://example.org/event?a=1&b=$(id)";
    deliver(Msg(45).byte(2).utf("New event").utf(link));
    ASSERT_EQ(notices_->alerts.size(), 1u);
    auto alert = notices_->alerts[0];
    EXPECT_EQ(alert.tag, 10);
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{text("CANCEL"), text("OK")}));
    // The link is stored as soon as the notice arrives, before a button is pressed.
    EXPECT_EQ(GameController::getUrlToGo(), link);

    alert.onButton(0);  // Cancel opens nothing
    // That nothing ran can only be seen by waiting, so this wait is short. The 60 seconds below
    // are a limit for a slow machine.
    EXPECT_EQ(opened(std::chrono::milliseconds(100)), "");
    alert.onButton(1);
    EXPECT_EQ(opened(std::chrono::seconds(60)), link + "\n");  // one argument, unchanged
}

TEST_F(SystemHandlersTest, LinksThatAreNotWebLinksAreNeverOpened) {
    // A local file, a text that a program could take for an option, and a script link.
    for (const char* link : {"file:///etc/passwd", "--help", "javascript:alert(1)"}) {
        // Cleared for each link, so the size check counts this message alone and index 0 is its
        // alert.
        notices_->alerts.clear();
        deliver(Msg(48).utf("Update now").utf(link));  // the new-version notice
        ASSERT_EQ(notices_->alerts.size(), 1u);
        // Button 1 is OK. The alert appears even for these links; they are held back only when it
        // is pressed.
        notices_->alerts[0].onButton(1);
    }
    EXPECT_EQ(opened(std::chrono::milliseconds(100)), "");
}

TEST_F(SystemHandlersTest, PlayerInformationUpdatesOnlyTheOwnFiguresAndAlwaysTellsTheShop) {
    UIController::setMyInfo(nullptr);
    // The test keeps this pointer and reads the figures through it after each message, so it must
    // be the same record the handler updates.
    auto player = UIController::myInfo();
    player->setIDDB(31);
    player->setGold(10);
    // Journal entries start with the name given here, not with the class name of the fake.
    stage_->show<FakeShop>("MarketScreen");

    // The id is the player's own, but service 16 leaves the gold at 10. The shop is told all the
    // same, which is why two journal entries stand against one update.
    deliver(Msg(22).i32(16).i32(31).i32(5).i32(6).i32(7).i64(3'000'000'000).i64(8));
    EXPECT_EQ(player->gold(), 10);
    deliver(Msg(22).i32(17).i32(31).i32(5).i32(6).i32(7).i64(3'000'000'000).i64(8));
    EXPECT_EQ(player->gold(), 3'000'000'000);
    EXPECT_EQ(player->gameMoney(), 8);
    EXPECT_EQ(player->level().lv(), 5);
    EXPECT_EQ(journal_, (Journal{"MarketScreen.onSysPlayerInfo", "MarketScreen.onSysPlayerInfo"}));
}

TEST_F(SystemHandlersTest, ConfigurationAndLobbyListFillTheRecordsThenTellTheMainMenu) {
    stage_->show<FakeMainScreen>("MainScreen");
    // One byte comes ahead of the seven levels when the message goes through the dispatcher. The
    // levels are therefore 4 to 10, and lvlShowSocial is 4, not 1.
    deliver(Msg(111).byte(1).byte(4).byte(5).byte(6).byte(7).byte(8).byte(9).byte(10)
                .i32(100).i32(200).i32(5000).i32(10).i32(90000).byte(12).boolean(false).utf("")
                .i32(3).i32(4));
    EXPECT_EQ(ConfigController::getInstance().lvlShowSocial(), 4);
    EXPECT_EQ(ConfigController::getInstance().lvlGotoBoss(), 10);
    EXPECT_FALSE(ConfigController::getInstance().isInEvent());

    // Three lobbies, each sent as id, maximum, count and type. Lobby 7 has type 1 and becomes the
    // boss channel; 3 and 4 have type 0 and the first of them is taken, yet the list keeps all
    // three.
    deliver(Msg(6).i32(7).i32(500).i32(20).i32(1).i32(3).i32(500).i32(40).i32(0).i32(4).i32(500).i32(1).i32(0));
    EXPECT_EQ(GameController::getBossChannelId(), 7);
    EXPECT_EQ(GameController::getGameChannelId(), 3);
    EXPECT_EQ(GameController::getLobbyList().size(), 3u);
    EXPECT_EQ(journal_, (Journal{"MainScreen.onGameConfig", "MainScreen.initMainScreenLayout"}));
}

TEST_F(SystemHandlersTest, FeedbackTutorialAndStory) {
    deliver(Msg(91).utf("Thanks for the feedback"));
    EXPECT_EQ(notices_->toasts, (std::vector<std::string>{"Thanks for the feedback (2 s)"}));

    // After a leading 1 the second byte sets the tutorial flag: 1 turns it on and -1 turns it off.
    // No screen is shown yet, so this form does not need one.
    deliver(Msg(99).byte(1).byte(1));
    EXPECT_TRUE(GameController::getDoTutorial());
    deliver(Msg(99).byte(1).byte(-1));
    EXPECT_FALSE(GameController::getDoTutorial());

    stage_->show<FakeTutorial>("TutorialScreen");
    // After a leading 2 comes a text, which goes to the current screen.
    deliver(Msg(99).byte(2).utf("Well done"));

    // An old page is stored first, so the next message, which has no pages, must replace the list
    // and not just add nothing to it.
    ObjectRegistry::getInstance().setStoryContentList({"old page"});
    stage_->show<FakeBattle>("BatleScreen");
    // Two bytes precede the pages here, against one when StoryContentData::read is called
    // directly. The battle screen is told even when the list is empty.
    deliver(Msg(104).byte(48).byte(0));
    EXPECT_TRUE(ObjectRegistry::getInstance().storyContentList().empty());
    deliver(Msg(104).byte(48).byte(0).utf("The gate opens").utf("Beware"));
    EXPECT_EQ(ObjectRegistry::getInstance().storyContentList(), (std::vector<std::string>{"The gate opens", "Beware"}));
    EXPECT_EQ(journal_, (Journal{"TutorialScreen.onFinishTutorial Well done", "BatleScreen.onShowStoryContent",
                                 "BatleScreen.onShowStoryContent"}));

    // Emptied so that the last check sees only what the silent screen causes.
    journal_.clear();
    stage_->show<SilentScreen>("Silent");  // a screen that answers none of these gets nothing
    deliver(Msg(99).byte(2).utf("Well done"));
    deliver(Msg(104).byte(48).byte(0));
    EXPECT_TRUE(journal_.empty());
}

}  // namespace
}  // namespace tavix
