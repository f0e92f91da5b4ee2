// The battle's chat: a typed line goes to the table, a "/m name text" line to a friend privately
// (also when the field is left by a tap instead of Return), and private lines show in a strip
// that leaves after five quiet seconds.

#include "battle/TurnFixture.h"

#include "battle/ChatLine.h"
#include "core/social/FriendController.h"
#include "platform/engine/Overlay.h"
#include "views/TextControls.h"

namespace tavix::battle::test {
namespace {

class HUDChatTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        befriend(501, "mira");
        befriend(502, "mira2");
    }
    void TearDown() override {
        FriendController::getInstance().friendList().clear();
        TurnTest::TearDown();
    }
    static void befriend(int id, const std::string& name) {
        auto friendEntry = std::make_shared<FriendPlayer>();
        friendEntry->setIDDB(id);
        friendEntry->setName(name);
        FriendController::getInstance().friendList().push_back(friendEntry);
    }
    // A private line from Mira to the player (19/2).
    static testing::Msg privateLine(int number, const std::string& text) {
        return testing::Msg(19).byte(2).byte(1).i32(number).i32(501).utf("mira").i32(kMe).utf("alice").utf(text).byte(0).i64(0);
    }
    // Opens the field, types the text and ends it with Return.
    static void say(HUDLayer& hud, const std::string& text) {
        hud.showChat();
        platform::Director::instance().textInput(text);
        platform::Director::instance().keyDown(platform::KeyReturn);
    }
};

TEST_F(HUDChatTest, TypedLinesGoToTheTableOrPrivatelyToAFriendNamedExactly) {
    auto* hud = hudOf(myTurn());
    turnRequests();
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"hello all", "chat 3 4 'hello all'"},
        {"/m mira see you later", "private 501 mira 'see you later'"},
        {"/m mira hi", "private 501 mira 'hi'"},
        {"/m mira ", "private 501 mira ''"},                    // nothing after the name's blank
        {"/m mira", "chat 3 4 '/m mira'"},                      // no second blank
        {"/m Mira hi", "chat 3 4 '/m Mira hi'"},                // no friend has that exact name
        {"/me mira hi", "chat 3 4 '/me mira hi'"},              // not "/m "
        {"/m mira2 two words", "private 502 mira2 'two words'"},
    };
    for (const auto& c : cases) {
        say(*hud, c.typed);
        EXPECT_EQ(turnRequests(), (Lines{c.sent})) << c.typed;
        EXPECT_FALSE(hud->isShowChat()) << c.typed;
        EXPECT_FALSE(hud->chatField()->isFirstResponder()) << "one line per opening, on a desktop too";
        EXPECT_EQ(hud->chatField()->text(), "");
    }
    // An empty field sends nothing and still closes.
    hud->showChat();
    platform::Director::instance().keyDown(platform::KeyReturn);
    EXPECT_TRUE(turnRequests().empty());
    EXPECT_FALSE(hud->isShowChat());
}

TEST_F(HUDChatTest, TappingTheFieldAwayKeepsAPrivateLinePrivate) {
    auto* hud = hudOf(myTurn());
    turnRequests();
    hud->showChat();
    EXPECT_TRUE(hud->chatField()->isFirstResponder());
    hud->showChat();  // the chat button again changes nothing
    EXPECT_TRUE(hud->isShowChat());
    platform::Director::instance().textInput("/m mira only for you");
    down(1, {300, 200});
    up(1, {300, 200});
    EXPECT_EQ(turnRequests(), (Lines{"private 501 mira 'only for you'"}));
    EXPECT_FALSE(hud->isShowChat());
    EXPECT_FALSE(hud->chatField()->isFirstResponder());
    settle();
    EXPECT_TRUE(hud->chatField()->transform().isIdentity()) << "back above the top edge";
}

TEST_F(HUDChatTest, ALineTooLongForTheFieldIsCutBetweenWholeCharacters) {
    auto* hud = hudOf(myTurn());
    hud->showChat();
    platform::Director::instance().textInput(std::string(150, 'a') + "ééééééééééééé");
    EXPECT_EQ(hud->chatField()->text(), std::string(150, 'a') + "éééééééééé");
}

TEST_F(HUDChatTest, PrivateLinesShowInTheStripUntilFiveQuietSeconds) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    auto* strip = hud->privateLines();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->transform().isIdentity()) << "beside the screen at first";
    testing::deliver(privateLine(1, "psst"));
    EXPECT_EQ(strip->text(), "mira: psst");
    EXPECT_FALSE(strip->transform().isIdentity());
    frames(3 * 60);
    testing::deliver(privateLine(2, "again"));
    frames(3 * 60);
    EXPECT_FALSE(strip->transform().isIdentity()) << "five seconds after the first, but not after the second";
    frames(2 * 60 + 5);
    EXPECT_TRUE(strip->transform().isIdentity());
}

}  // namespace
}  // namespace tavix::battle::test
