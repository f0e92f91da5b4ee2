// The waiting rooms' tools without a server: the map behind the table and the owner's chooser
// (a refused choice never locks it), the room settings (no password kept before the server
// takes it, seat buttons never left disabled, no name or password sent past its limit), room
// chat with its bubbles and its console lines (never a chat's words), the level-up reward over
// the room, and the look of a seated table, its dialogs and a boss table.

#include "rooms/WaitingFixture.h"

#include "core/ClientLog.h"
#include "core/social/ChatController.h"
#include "handlers/ItemCallbacks.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf8.h"
#include "rooms/BetView.h"
#include "rooms/ChoseMapScreen.h"
#include "rooms/ConfirmKickDialog.h"
#include "rooms/RoomSettingView.h"
#include "rooms/WaitingReadyButton.h"
#include "rooms/WaitingView.h"
#include "support/ScreenProbe.h"
#include "views/AvatarSubmenu.h"
#include "views/ChatShowView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavix::rooms::test {
namespace {

namespace fs = std::filesystem;
using platform::Color4B;
using platform::Point;
using platform::Rect;
using platform::ui::TouchUpInside;

constexpr double kFadeFrames = 40;  // a map's fade (0.5 s) and a frame to spare

// The room's tab of the chat window: what the room draws into it and what it would send.
class RoomTab final : public ChatWindowView {
public:
    bool isShown() const override { return shown; }
    void addToGLView() override { shown = true; }
    void closeDialog() override { shown = false; }
    void bringToFront() override { ++broughtToFront; }
    void showGlobalChat() override {}
    void showNowChat() override {}
    void hideNowChat() override {}
    void showWithFriendId(std::int32_t, const std::string&) override {}
    void onGlobalChat() override {}
    void onReceiveMessage(const std::shared_ptr<const ChatMessage>&) override {}
    void onGetMsgHistoryOfFriendId(std::int32_t) override {}
    void resetChat() override {}
    void onDeleteChat() override {}
    void drawNowChat(const ChatLog& lines) override { drawn = lines; }
    void addNowChat(const std::shared_ptr<ChatMessage>& line, bool) override { drawn.push_back(line); }
    void clearNowChat() override { drawn.clear(); }
    void setTarget(platform::ui::LifeGuard target, std::function<void()> action) override {
        guard = std::move(target);
        send = std::move(action);
    }
    std::string mChatFull() const override { return full; }
    std::string mText() const override { return typed; }

    bool shown = false;
    int broughtToFront = 0;
    ChatLog drawn;
    platform::ui::LifeGuard guard;
    std::function<void()> send;
    std::string full, typed;
};

class WaitingToolsTest : public WaitingTest {
protected:
    void TearDown() override {
        RewardScenes::install(nullptr);
        WaitingTest::TearDown();
    }
    WaitingRoom* ownTable(int mapId = 1) {
        auto* room = join(kGameChannel, kMe, {mine(), seated(9001, "Bao", true, "1_1_39_2_67_0_87")},
                          {{kMe, 0}, {9001, 1}}, mapId);
        testing::deliver(table::mapList(0, normalMaps()));
        sentLines();
        return room;
    }
};

bool skyOrDim(Color4B c) { return c.b > c.r; }                        // the night map behind the table
bool turf(Color4B c) { return c.g > c.r && c.g > c.b && c.g > 60; }   // the ground's edge
bool gold(Color4B c) { return c.r > 200 && c.g > 170 && c.b < 140; }

TEST_F(WaitingToolsTest, ASeatedTableShowsItsMapGroundFiguresAndControls) {
    ownTable();
    const auto picture = shot("waiting-room.png");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(tavix::testing::regionHas(*picture, 150, 100, 180, 60, skyOrDim)) << "the map behind the table";
    EXPECT_TRUE(tavix::testing::regionHas(*picture, 0, 240, 480, 30, turf)) << "the ground";
    EXPECT_TRUE(tavix::testing::regionHas(*picture, 200, 200, 80, 60, gold)) << "the start button";
    // The table number in gold on the bar's brown.
    EXPECT_TRUE(tavix::testing::regionHas(*picture, 290, 12, 34, 22, gold)) << "the table number";
}

TEST_F(WaitingToolsTest, TheChooserOffersTheMapsInTwoRowsAndTheRoomSendsTheMarkedOneAfterItsFade) {
    auto maps = normalMaps();
    maps.resize(5);
    maps.push_back({9, "Secret Cave", -1});  // never offered
    ObjectRegistry::getInstance().normalMapList().clear();
    auto* room = join(kGameChannel, kMe, {mine()}, {{kMe, 0}});
    testing::deliver(table::mapList(0, maps));
    sentLines();

    room->buttonBar()->mapNameButton()->sendActionsForControlEvents(TouchUpInside);
    auto* chooser = room->choseMapScreen();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(room->touchesOn());
    EXPECT_TRUE(room->buttonBar()->isHidden() && room->readyButton()->isHidden() && room->nameView()->isHidden());
    ASSERT_EQ(chooser->mapList().size(), 5u);
    EXPECT_EQ(chooser->grid()->contentSize(), platform::Size(409, 88));
    EXPECT_EQ(chooser->mapButtons()[4]->frame(), Rect(281, 0, 103, 88)) << "the fifth alone at the top of the third column";
    EXPECT_EQ(chooser->mapButtons()[1]->frame(), Rect(25, 108, 103, 88));
    EXPECT_EQ(chooser->markedButton(), chooser->mapButtons()[0].get()) << "the table's map";
    EXPECT_EQ(chooser->nameLabel()->text(), mapName(1));
    shot("map-chooser.png");

    chooser->mapSelected(*chooser->mapButtons()[2]);
    EXPECT_TRUE(chooser->mapButtons()[2]->isSelected());
    EXPECT_FALSE(chooser->mapButtons()[0]->isSelected());
    EXPECT_EQ(chooser->nameLabel()->text(), mapName(3));
    platform::Director::instance().keyDown(platform::KeyEscape);  // Back
    EXPECT_EQ(room->choseMapScreen(), nullptr);
    EXPECT_TRUE(room->touchesOn());
    EXPECT_FALSE(room->buttonBar()->isHidden());
    EXPECT_TRUE(sentLines().empty()) << "the map fades out first";
    frames(kFadeFrames);
    EXPECT_EQ(sentLines(), Lines{"choose map 3 4 3"});
    EXPECT_EQ(room->mapBackground(1)->getOpacity(), 0);
    room->choseMap();
    EXPECT_EQ(room->choseMapScreen(), nullptr) << "no chooser until the server answers";

    testing::deliver(table::chosenMap(kGameChannel, kBoard, {3, mapName(3), 3}));
    EXPECT_TRUE(room->allowChangeMap());
    ASSERT_NE(room->mapBackground(3), nullptr);
    frames(kFadeFrames);
    EXPECT_EQ(room->mapBackground(3)->getOpacity(), 255);
    EXPECT_EQ(room->buttonBar()->mapNameButton()->currentTitle(), mapName(3));
}

TEST_F(WaitingToolsTest, ARefusedMapChoiceBringsTheMapBackAndFreesTheChooser) {
    auto* room = ownTable();
    // The first close in a room sends a choice even of the table's own map.
    room->choseMap();
    room->choseMapScreen()->backButton()->sendActionsForControlEvents(TouchUpInside);
    frames(kFadeFrames);
    EXPECT_EQ(sentLines(), Lines{"choose map 3 4 1"});
    EXPECT_FALSE(room->allowChangeMap());
    testing::deliver(table::error("You cannot choose this map."));
    EXPECT_TRUE(room->allowChangeMap());
    frames(kFadeFrames);
    EXPECT_EQ(room->mapBackground(1)->getOpacity(), 255);
    EXPECT_EQ(room->nowMapID(), 1);
    room->choseMap();
    EXPECT_NE(room->choseMapScreen(), nullptr);
}

TEST_F(WaitingToolsTest, AMapShownBeforeComesBackInFrontOfTheOthers) {
    auto* room = ownTable();
    for (const int map : {3, 1}) {
        room->choseMap();
        auto* chooser = room->choseMapScreen();
        ASSERT_NE(chooser, nullptr);
        for (const auto& button : chooser->mapButtons())
            if (chooser->mapList()[std::size_t(button->tag())]->mapID() == map) chooser->mapSelected(*button);
        chooser->backButton()->sendActionsForControlEvents(TouchUpInside);
        frames(kFadeFrames);
        testing::deliver(table::chosenMap(kGameChannel, kBoard, normalMaps()[std::size_t(map - 1)]));
        frames(kFadeFrames);
    }
    EXPECT_EQ(sentLines(), (Lines{"choose map 3 4 3", "choose map 3 4 1"}));
    const auto& children = room->getChildren();
    const auto at = [&](int mapId) {
        return std::find_if(children.begin(), children.end(),
                            [&](const auto& child) { return child.get() == room->mapBackground(mapId); });
    };
    EXPECT_GT(at(1), at(3)) << "the first map, shown again, is drawn over the second";
    EXPECT_EQ(room->mapBackground(1)->getOpacity(), 255);
    EXPECT_EQ(room->mapBackground(3)->getOpacity(), 0);
}

TEST_F(WaitingToolsTest, ATableMapTheChooserDoesNotOfferIsNoChoice) {
    ObjectRegistry::getInstance().map()->setMapName(mapName(1));  // the last table's
    auto* room = ownTable(99);
    EXPECT_EQ(room->buttonBar()->mapNameButton()->currentTitle(), GameResources::textOf(WaitingView::kRandomMapKey)) << "no other table's name";
    room->choseMap();
    auto* chooser = room->choseMapScreen();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->markedButton(), nullptr);
    EXPECT_EQ(chooser->nameLabel()->text(), "World Map");
    chooser->backButton()->sendActionsForControlEvents(TouchUpInside);
    frames(kFadeFrames);
    EXPECT_TRUE(sentLines().empty());
    EXPECT_TRUE(room->allowChangeMap());
}

TEST_F(WaitingToolsTest, RoomSettingsSendOnlyChangesAndKeepNothingTheServerHasNotTaken) {
    platform::ui::Window::setKeyboardHeight(162);  // a phone's keyboard, which the dialog rises above
    GameController::setRoomPass("moon");
    auto* room = ownTable();
    GameController::setRoomPass("moon");  // as the join answer left it
    room->buttonBar()->roomSettingButton()->sendActionsForControlEvents(TouchUpInside);
    auto* dialog = room->roomSetting();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isShow());
    EXPECT_EQ(dialog->nameTextField()->text(), tableName());
    EXPECT_FALSE(dialog->fourSlotButton()->isHidden());
    EXPECT_TRUE(dialog->twoSlotButton()->isHidden());
    shot("room-settings.png");

    // Unchanged name and password: nothing.
    dialog->changeName();
    dialog->changePass();
    EXPECT_TRUE(sentLines().empty());
    // A new name goes; the table keeps its name until the server takes it.
    dialog->nameTextField()->setText("Dragons");
    dialog->changeName();
    EXPECT_EQ(sentLines(), Lines{"room name 3 4 'Dragons'"});
    EXPECT_EQ(GameController::getRoomName(), std::optional<std::string>(tableName()));
    testing::deliver(table::roomName(true, "Dragons"));
    EXPECT_EQ(GameController::getRoomName(), std::optional<std::string>("Dragons"));
    // In the player's language (the galleries run in Vietnamese too), with the new name in it.
    std::string renamed = GameResources::textOf("CHANGE_ROOM_NAME_SUCCESS");
    ASSERT_NE(renamed.find("%@"), std::string::npos);
    renamed.replace(renamed.find("%@"), 2, "Dragons");
    EXPECT_EQ(notices_->toasts.back(), renamed + "/2");
    // A cleared password goes as "", and the old one stays until the server answers.
    dialog->passTextField()->setText("");
    dialog->changePass();
    EXPECT_EQ(sentLines(), Lines{"password 3 4 ''"});
    EXPECT_EQ(GameController::getRoomPass(), std::optional<std::string>("moon"));
    testing::deliver(table::password(true, ""));
    EXPECT_EQ(GameController::getRoomPass(), std::optional<std::string>(""));

    // Seats: both buttons wait for the answer; a refusal frees them, an acceptance swaps them.
    dialog->fourSlotTouch();
    EXPECT_EQ(sentLines(), Lines{"seats 3 4 2"});
    EXPECT_FALSE(dialog->fourSlotButton()->isEnabled() || dialog->twoSlotButton()->isEnabled());
    testing::deliver(table::seatCount(false, 0));
    EXPECT_TRUE(dialog->fourSlotButton()->isEnabled() && dialog->twoSlotButton()->isEnabled());
    EXPECT_FALSE(dialog->fourSlotButton()->isHidden());
    dialog->fourSlotTouch();
    testing::deliver(table::error("Too many players for two seats."));
    EXPECT_TRUE(dialog->fourSlotButton()->isEnabled());
    dialog->fourSlotTouch();
    testing::deliver(table::seatCount(true, 2));
    EXPECT_FALSE(dialog->twoSlotButton()->isHidden());
    EXPECT_TRUE(dialog->fourSlotButton()->isHidden());
    EXPECT_EQ(GameController::getRoomSlot(), 2);
    EXPECT_EQ(notices_->toasts.back(), GameResources::textOf("ROOMSETTING_MAX_PLAYER") + "/4");
    sentLines();

    // The fields' limits, counted in characters on the text a change would leave: one insertion
    // of several (an input method's word) that would pass them puts nothing in, and what goes out
    // never passes them; a name of fifteen typed one at a time goes whole.
    auto& name = *dialog->nameTextField();
    name.setText("Phòng Rồng Đỏ!");
    name.becomeFirstResponder();
    name.insertText("xyz");
    EXPECT_EQ(name.text(), "Phòng Rồng Đỏ!");
    dialog->changeName();
    EXPECT_EQ(sentLines(), Lines{"room name 3 4 'Phòng Rồng Đỏ!'"});
    name.setText("");
    name.becomeFirstResponder();
    const std::string fifteen = "Phòng Rồng Đỏ!!";
    for (std::size_t at = 0; at < platform::ui::utf8::length(fifteen); ++at)
        name.insertText(platform::ui::utf8::substring(fifteen, at, 1));
    name.insertText("x");
    EXPECT_EQ(name.text(), fifteen);
    dialog->changeName();
    EXPECT_EQ(sentLines(), Lines{"room name 3 4 'Phòng Rồng Đỏ!!'"});
    auto& pass = *dialog->passTextField();
    pass.setText("");
    pass.becomeFirstResponder();
    pass.insertText("abcde");
    pass.insertText("fghij");
    EXPECT_EQ(pass.text(), "abcde");
    dialog->changePass();
    EXPECT_EQ(sentLines(), Lines{"password 3 4 'abcde'"});
    // The password lifts the dialog higher.
    pass.setText("abcdef");
    pass.becomeFirstResponder();
    pass.insertText("g");
    EXPECT_EQ(pass.text(), "abcdef");
    settle();
    EXPECT_EQ(dialog->frame().minY(), -80);
    pass.resignFirstResponder();
}

TEST_F(WaitingToolsTest, RoomChatShowsBubblesBesideTheSpeakersKeepsTheTablesLinesAndSendsFromTheRoomTab) {
    auto tab = std::make_shared<RoomTab*>(nullptr);
    ChatController::setWindowMaker([tab] {
        auto window = std::make_unique<RoomTab>();
        *tab = window.get();
        return window;
    });
    auto* room = ownTable();
    testing::deliver(table::chat(kGameChannel, kBoard, 9001, testing::inTestLanguage("Ready when you are!", "Sẵn sàng rồi đây!")));
    testing::deliver(table::chat(kGameChannel, kBoard, 555, "a stranger"));
    std::vector<views::ChatShowView*> bubbles;
    for (const auto& view : gl().subviews())
        if (view->tag() == WaitingRoom::kBubbleTag) bubbles.push_back(dynamic_cast<views::ChatShowView*>(view.get()));
    ASSERT_EQ(bubbles.size(), 1u);
    ASSERT_NE(bubbles[0], nullptr);
    EXPECT_EQ(bubbles[0]->playerId(), 9001);
    // Beside Bao, who faces left, below the button bar that shows the table's bet.
    const float foot = room->buttonBar()->frame().maxY();
    ASSERT_GT(foot, 52);
    EXPECT_EQ(bubbles[0]->frame().origin, Point(230, foot));
    EXPECT_FALSE(bubbles[0]->isFlip());
    ASSERT_EQ(room->chatHistory().size(), 1u) << "a line from outside the table is not kept";
    EXPECT_EQ(room->chatHistory()[0]->fromName(), "Bao");
    EXPECT_EQ(room->chatHistory()[0]->time(), -1);
    shot("room-chat.png");

    // Bao changes team: his bubble follows him and turns.
    testing::deliver(table::teamInfo(kGameChannel, kBoard, {{kMe, 0}, {9001, 0}}));
    EXPECT_EQ(bubbles[0]->frame().origin, Point(135, foot));
    EXPECT_TRUE(bubbles[0]->isFlip());

    // The chat button opens the room's tab with the history; the tab sends through the room.
    room->buttonBar()->chatButton()->sendActionsForControlEvents(TouchUpInside);
    ASSERT_NE(*tab, nullptr);
    EXPECT_TRUE((*tab)->shown);
    EXPECT_EQ((*tab)->drawn.size(), 1u);
    (*tab)->typed = "go go";
    (*tab)->send();
    EXPECT_EQ(sentLines(), Lines{"chat 3 4 'go go'"});
    (*tab)->typed.clear();
    (*tab)->send();
    EXPECT_TRUE(sentLines().empty());
    testing::deliver(table::chat(kGameChannel, kBoard, kMe, "go go"));
    EXPECT_EQ((*tab)->drawn.size(), 2u) << "the line comes back into the open tab";

    // Bubbles lie with the table's own views, just over its names, the newer over the older;
    // a dialog opened over the table stays over a bubble that comes later.
    room->betMoney();
    room->betMoney();
    ASSERT_NE(room->betView(), nullptr);
    ASSERT_TRUE(room->betView()->isShow());
    testing::deliver(table::chat(kGameChannel, kBoard, 9001, "Under the dialog"));
    const auto& views = gl().subviews();
    const auto at = [&views](const platform::ui::View* view) {
        return std::find_if(views.begin(), views.end(), [view](const auto& v) { return v.get() == view; }) - views.begin();
    };
    std::vector<std::ptrdiff_t> places;
    for (const auto& view : views)
        if (view->tag() == WaitingRoom::kBubbleTag) places.push_back(at(view.get()));
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places, (std::vector<std::ptrdiff_t>{at(room->nameView()) + 1, at(room->nameView()) + 2, at(room->nameView()) + 3}));
    EXPECT_EQ(dynamic_cast<views::ChatShowView*>(views[std::size_t(places.back())].get())->playerId(), 9001) << "the newest on top";
    EXPECT_LT(places.back(), at(room->betView()));
    EXPECT_EQ((*tab)->broughtToFront, 0) << "the chat window needs no lifting over a bubble";
}

// The normal room's debug lines tell a touch, the ready button's rule, that a line was sent and
// the line received, its words and all; the client log, a file on disk, holds no player's words,
// neither the line sent nor the line received. The boss room writes none of the debug lines.
TEST_F(WaitingToolsTest, TheConsoleTellsTouchesReadyAndTheChatReceivedButTheClientLogNoWordsOfAChat) {
    auto tab = std::make_shared<RoomTab*>(nullptr);
    ChatController::setWindowMaker([tab] {
        auto window = std::make_unique<RoomTab>();
        *tab = window.get();
        return window;
    });
    const auto clientLog = [] {
        std::ifstream file(ClientLog::path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string said = testing::inTestLanguage("meet me at the gate", "gặp tôi ở cổng");
    const std::string typed = testing::inTestLanguage("my secret plan", "kế hoạch bí mật");
    auto* room = ownTable();
    const std::size_t logBefore = clientLog().size();
    platform::setConsoleVerbose(true);
    ::testing::internal::CaptureStderr();
    tap({40, 120});  // view coordinates: the engine's point is (40, 200)
    room->clickReady();  // Bao is ready: the owner may start
    room->buttonBar()->chatButton()->sendActionsForControlEvents(TouchUpInside);
    ASSERT_NE(*tab, nullptr);
    (*tab)->typed = typed;
    (*tab)->send();
    testing::deliver(table::chat(kGameChannel, kBoard, 9001, said));
    std::string console = ::testing::internal::GetCapturedStderr();
    for (const std::string& line : Lines{"touch location {40, 200}", "click ready can ready 1", "send chat message",
                                         "on chat " + said, "receive text " + said})
        EXPECT_NE(console.find(line + "\n"), std::string::npos) << line << " in:\n" << console;
    EXPECT_EQ(console.find(typed), std::string::npos) << "the line sent is told, not written out";
    const std::string log = clientLog().substr(logBefore);
    EXPECT_FALSE(log.empty()) << "the messages' lines went to the client log";
    for (const auto& words : {said, typed}) EXPECT_EQ(log.find(words), std::string::npos) << words << " in:\n" << log;
    EXPECT_EQ(room->chatHistory().back()->text(), said) << "the line itself is kept for the chat window";

    auto* boss = join(kBossChannel, kMe, {mine(), seated(9001, "Bao", true)}, {{kMe, 0}, {9001, 0}});
    ASSERT_NE(boss, nullptr);
    ::testing::internal::CaptureStderr();
    boss->clickReady();
    testing::deliver(table::chat(kBossChannel, kBoard, 9001, said));
    console = ::testing::internal::GetCapturedStderr();
    platform::setConsoleVerbose(false);
    for (const char* line : {"click ready", "on chat", "receive text"}) EXPECT_EQ(console.find(line), std::string::npos) << line;
}

TEST_F(WaitingToolsTest, ALevelUpRewardOpensOverTheRoomAndTakesItsTouchesUntilChosen) {
    auto rewards = std::make_shared<RecordingRewards>();
    RewardScenes::install(rewards);
    GameController::setGiftList({std::make_shared<GiftBonusItem>(), std::make_shared<GiftBonusItem>()});
    GameController::setBonusTypeCurrent(1);
    auto* room = ownTable();
    EXPECT_EQ(rewards->opened, std::vector<std::string>{"2 gifts, type 1"});
    EXPECT_FALSE(room->isTouchEnabled());
    rewards->close();
    EXPECT_TRUE(room->isTouchEnabled());
}

TEST_F(WaitingToolsTest, TheKickQuestionThePlayerMenuAndABossTableLookTheirPart) {
    auto* room = ownTable();
    tap({310, 200});
    settle();
    shot("player-menu.png");
    room->avatarSubmenu()->kickButton()->sendActionsForControlEvents(TouchUpInside);
    settle();
    const auto question = shot("kick-question.png");
    ASSERT_TRUE(question);
    EXPECT_TRUE(tavix::testing::regionHas(*question, 110, 170, 115, 30, gold)) << "the dialog's buttons";

    auto* boss = join(kBossChannel, kMe, {mine(), seated(9001, "Bao", true), seated(9002, "Linh", false, "0_1_38")},
                      {{kMe, 0}, {9001, 0}, {9002, 0}}, 7);
    testing::deliver(table::mapList(1, {{7, mapName(7), 5}}));
    ASSERT_NE(boss, nullptr);
    const auto bossShot = shot("boss-room.png");
    ASSERT_TRUE(bossShot);
    EXPECT_TRUE(tavix::testing::regionHas(*bossShot, 370, 200, 100, 80, gold)) << "the start button at the right";
}

}  // namespace
}  // namespace tavix::rooms::test
