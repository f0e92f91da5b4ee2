// The main menu without a window: its load chain, the town it builds, the gates and the ways
// out of it, the reward scene and the event exchange.

#include "EntryFixture.h"

#include "core/ConfigController.h"
#include "core/GameResources.h"
#include "core/SettingsKeys.h"
#include "core/model/Player.h"
#include "core/model/Reward.h"
#include "core/social/FriendController.h"
#include "entry/EntryScreens.h"
#include "entry/EventView.h"
#include "entry/HouseButton.h"
#include "handlers/MarketCallbacks.h"
#include "entry/LvUpScene.h"
#include "entry/MainScreen.h"
#include "entry/SelectGifts.h"
#include "entry/SettingView.h"
#include "entry/TownDialogs.h"
#include "handlers/EventController.h"
#include "platform/engine/Director.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "support/HostilePictures.h"
#include "support/Pump.h"
#include "support/ResourceFolder.h"
#include "views/AlertDialog.h"
#include "views/NPCDialogView.h"
#include "views/PopupView.h"
#include "views/TextControls.h"
#include "views/Widgets.h"

#include <cstdlib>
#include <fstream>

namespace tavix {
namespace {

using entry::HouseButton;
using entry::MainScreen;
using Kind = ScreenScenes::Kind;

// A request as "command/sub-command" (or "command") followed by its int fields.
std::string describe(Message message) {
    // The caller's record stays unread: the fields are taken from this parameter's own copy, since
    // each read moves on through the message.
    std::string line = std::to_string(message.commandId());
    // Command 6 carries no sub-command byte, so its name stands alone; for another command the
    // first byte is taken as the sub-command. What follows is read as four-byte ints, so the bytes
    // 5, then 199 and 5 as ints, under command 111 become "111/5 199 5". A gift pick has further
    // single bytes before its int and does not fit this reading, which is why the reward tests
    // take its fields or bytes apart themselves.
    if (message.commandId() != 6 && message.available()) line += "/" + std::to_string(message.readByte());
    while (message.available()) line += " " + std::to_string(message.readInt());
    return line;
}

// Opens the main menu as the director would and lets a test answer its requests by calling the
// menu's own handlers. SetUp leaves a level 1 player who has been here before, with the channels
// known; a test changes that state before it opens the menu, because the menu reads it while it is
// being built. The fixture holds one scene at a time in scene_, so a menu reference from an
// earlier open() must not be used after the next one.
class TownTest : public testing::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        GameController::setLanguage("EnglistTexts.plist");
        // Resetting comes before the id and the level are set, because it gives a fresh record and
        // whatever was written to the old one would be lost. The id 1001 returns in the load
        // chain's request "104/27 1001".
        UIController::setMyInfo(nullptr);
        me()->setIDDB(1001);
        me()->level().setLv(1);
        // Both marks of a first visit are set as already seen, so neither the veil nor the welcome
        // stands in the way. The tests of the first visit take back one or both of them before
        // opening the menu.
        GameController::setNotFirstTime(true, true);
        platform::Settings::setString(settings_keys::WELCOME_STRING, "YES");
        // The two channels differ so that a test can tell which one was entered: the arena must
        // end in room 7 and the boss gate in room 8.
        GameController::setGameChannelId(7);
        GameController::setBossChannelId(8);
        client_.sent.clear();
    }
    void TearDown() override {
        // The scene goes first, while what the base fixture set up is still there for the menu's
        // own clean-up to use.
        scene_.reset();
        EntryFixture::TearDown();
    }

    static std::shared_ptr<Player> me() { return UIController::myInfo(); }

    // A new main menu, running as the director would run it.
    MainScreen& open() {
        // The old scene is told to leave before the new one exists, in the order a director
        // changes scenes. It is released only by the assignment below, once the new scene has been
        // made.
        if (scene_) scene_->onExit();
        scene_ = MainScreen::scene();
        scene_->onEnter();
        // Cleared after onEnter, so a test sees just what its own steps send. openAfterLogin
        // clears before onEnter instead, because there the first request of the chain is part of
        // what is tested.
        client_.sent.clear();
        // The menu is found through the screen slot, which it must have taken by now: the cast's
        // result is dereferenced without a check, so another screen in the slot would crash the
        // test here.
        return *dynamic_cast<MainScreen*>(GameController::getScreen());
    }
    MainScreen& openAfterLogin() {
        // Set before the scene is made, since this flag is what makes the menu start the load
        // chain instead of building the town at once. The lobby list clears it again.
        GameController::setHaveJustLogin(true);
        if (scene_) scene_->onExit();
        client_.sent.clear();
        scene_ = MainScreen::scene();
        scene_->onEnter();
        return *dynamic_cast<MainScreen*>(GameController::getScreen());
    }
    // Reading empties the record, so each call gives only what was sent since the last one. Some
    // tests call it and drop the result, to leave earlier requests out of the next check.
    std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const auto& message : client_.sent) out.push_back(describe(message));
        client_.sent.clear();
        return out;
    }
    // A new main menu with one gift of the kind waiting to be picked.
    MainScreen& openWithGift(int kind, int value) {
        auto gift = std::make_shared<GiftBonusItem>();
        gift->setItemType(kind), gift->setValue(value), gift->setCount(1);
        // The gift and its offer type have to be in place before open(), because the reward scene
        // is opened while the town is being built.
        GameController::setGiftList({gift});
        GameController::setBonusTypeCurrent(1);
        // Timers::tick takes the time on the clock, not the time gone by. Starting it at 0 lets a
        // test reach the moment a pick goes out with tick(kSendDelay).
        platform::Timers::tick(0);
        return open();
    }
    // The middle of the menu's gate, in the window.
    static platform::Point gateOf(const MainScreen& menu) {
        auto* gate = menu.building(int(HouseButton::Kind::Gate));
        // The middle is taken from bounds(), which is in the gate's own coordinates as
        // convertToWindow on the gate expects; frame() is in its parent's and would add the origin
        // twice.
        return gate->convertToWindow({gate->bounds().midX(), gate->bounds().midY()});
    }
    // Unlike Timers::tick, this one moves the scheduler on by the seconds given. Several ticks of
    // kSwitchDelay in one test therefore add up, and each is long enough for a switch asked for
    // just before it.
    static void tick(double seconds) { platform::Scheduler::instance().tick(seconds); }
    // The event goes straight to the control, with no search for what lies under a finger, so a
    // covered button answers too. Where it matters who gets the touch, the tests go through
    // Window::touchBegan and touchEnded.
    static void tap(platform::ui::Control& control) { control.sendActionsForControlEvents(platform::ui::TouchUpInside); }

    std::shared_ptr<platform::Scene> scene_;
};

// ---- the load chain

TEST_F(TownTest, AFreshLoginLoadsStepByStepAndBuildsTheTownAtTheLobbyList) {
    auto& menu = openAfterLogin();
    EXPECT_TRUE(overlay_->shown);
    EXPECT_FALSE(menu.built());
    const struct {
        std::function<void()> answer;
        std::vector<std::string> next;
    } steps[] = {
        {[] {}, {"111/1"}},
        {[&] { menu.onGameConfig(); }, {"104/36", "104/34"}},
        {[&] { menu.onReceiveSpellList({}, 0); }, {"104/27 1001"}},
        {[&] { menu.onGetCharacterInfo(); }, {"121/1 0"}},
        {[&] { menu.responseGetFriendsListSuccess(); }, {"19/5 0"}},
        {[&] { menu.onMsgInbox(); }, {"6"}},
    };
    // The first step has no answer to give: its request went out as the menu was entered. In the
    // others, the answer to one request brings the next. After the configuration two requests go
    // out together, and it is the spell list's handler that moves the chain on.
    for (const auto& step : steps) {
        step.answer();
        EXPECT_EQ(requests(), step.next);
        EXPECT_FALSE(menu.built()) << "not before the lobby list";
    }
    // Six steps show just four captions, as some of them keep the one before. The whole list is
    // compared, so an extra, missing or repeated caption fails here.
    EXPECT_EQ(overlay_->captions,
              (std::vector<std::string>{GameResources::textOf("LOAD_GAME_CONFIG"), GameResources::textOf("LOAD_CHARACTER_INVEN"),
                                        GameResources::textOf("LOAD_CHARACTER_FRIENDLIST"),
                                        GameResources::textOf("LOAD_NEW_MAIL")}));
    menu.initMainScreenLayout();
    EXPECT_TRUE(menu.built());
    EXPECT_FALSE(overlay_->shown);
    EXPECT_FALSE(GameController::getHaveJustLogin()) << "once per login";
    // building() takes the kind as a plain number, and the six kinds run from 0 to 5.
    for (int kind = 0; kind < 6; ++kind) EXPECT_NE(menu.building(kind), nullptr);

    // A later showing builds at once and asks for nothing.
    auto& again = open();
    EXPECT_TRUE(again.built());
    EXPECT_TRUE(requests().empty());
}

TEST_F(TownTest, NewMessageCountsBuildTheTownEarlyAndTheChainStillRunsToItsEnd) {
    auto& menu = openAfterLogin();
    menu.onGameConfig();
    requests();
    // The counts may arrive at any point of the login. Here they come after the configuration,
    // while the spells are still awaited, and building the town then must not stop the steps that
    // follow.
    menu.onNewMsg(true);  // before the spells have come
    EXPECT_TRUE(menu.built());
    EXPECT_FALSE(overlay_->shown);
    EXPECT_EQ(overlay_->captions.back(), "Loading");
    // The chain goes on, so the level and the channels come in; the town is built once.
    menu.onReceiveSpellList({}, 0);
    menu.onGetCharacterInfo();
    menu.responseGetFriendsListSuccess();
    menu.onMsgInbox();
    // The requests were not read between the steps, so the four of them come out together, in the
    // order the answers brought them.
    EXPECT_EQ(requests(), (std::vector<std::string>{"104/27 1001", "121/1 0", "19/5 0", "6"}));
    // The button's address stands for the town it belongs to. Were the town built again by either
    // of the two layouts below, the menu would hold another arena button and the pointers would
    // differ.
    auto* arena = menu.building(int(HouseButton::Kind::Arena));
    menu.initMainScreenLayout();
    menu.initMainScreenLayout();
    EXPECT_EQ(menu.building(int(HouseButton::Kind::Arena)), arena) << "built once";
    EXPECT_FALSE(GameController::getHaveJustLogin());
}

TEST_F(TownTest, EachStepIsAwaitedUntilTheChainEndsAndAnErrorBuildsTheTownWithoutEndingIt) {
    // No answer at all: the player waits for the configuration; every answer of the chain makes
    // him wait for the next one anew, until the lobby list builds the town.
    {
        auto& menu = openAfterLogin();
        // The waits are kept by a growing id with the kind of wait as value. One entry means the
        // player waits for a single answer: a step that forgot to end its wait would leave two,
        // and one that began none would leave nothing.
        ASSERT_EQ(client_.playerWaits.size(), 1u);
        EXPECT_EQ(client_.playerWaits.begin()->second, PlayerWait::forAnswer);
        std::uint64_t last = client_.lastWait;
        for (const auto& answer : std::vector<std::function<void()>>{
                 [&] { menu.onGameConfig(); }, [&] { menu.onReceiveSpellList({}, 0); },
                 [&] { menu.onGetCharacterInfo(); }, [&] { menu.responseGetFriendsListSuccess(); },
                 [&] { menu.onMsgInbox(); }}) {
            answer();
            ASSERT_EQ(client_.playerWaits.size(), 1u);
            // The count alone would not show a step that kept the old wait going, since there
            // would still be one. A larger id proves that the old wait ended and a new one began.
            EXPECT_GT(client_.playerWaits.begin()->first, last) << "a wait of its own for each step";
            last = client_.playerWaits.begin()->first;
        }
        menu.initMainScreenLayout();
        EXPECT_TRUE(menu.built());
        EXPECT_TRUE(client_.playerWaits.empty());
    }
    // A server error builds the town, and nobody stays behind the overlay; the chain's answer is
    // still awaited, and each step after it, until the lobby list ends the chain.
    auto& menu = openAfterLogin();
    menu.onGameConfig();
    // Kept from before the error, to show below that the very same wait outlives it. The error
    // takes the overlay away and builds the town, but it is not the spells' answer and must not
    // end the wait for them.
    const std::uint64_t spells = client_.lastWait;
    menu.showErrorMessage("The spells are resting.");
    EXPECT_FALSE(overlay_->shown);
    EXPECT_TRUE(menu.built());
    ASSERT_EQ(client_.playerWaits.size(), 1u);
    EXPECT_EQ(client_.playerWaits.begin()->first, spells) << "the spells' answer, still awaited";
    EXPECT_EQ(notices_->toasts.back(), "The spells are resting./4");
    menu.onReceiveSpellList({}, 0);  // the chain goes on, each step awaited
    ASSERT_EQ(client_.playerWaits.size(), 1u);
    EXPECT_GT(client_.playerWaits.begin()->first, spells);
    menu.onGetCharacterInfo();
    menu.responseGetFriendsListSuccess();
    menu.onMsgInbox();
    EXPECT_EQ(client_.playerWaits.size(), 1u);
    // The town has been built since the error, yet the lobby list must still come through here: it
    // is what ends the last wait, besides building a town that is not there yet.
    menu.initMainScreenLayout();
    EXPECT_TRUE(client_.playerWaits.empty()) << "the lobby list ends the chain";
}

// ---- the town

TEST_F(TownTest, EveryBuildingIsItsPictureAtItsOriginAndTheLanguageRelabelsIt) {
    auto& menu = open();
    for (int kind = 0; kind < 6; ++kind) {
        auto* house = menu.building(kind);
        ASSERT_NE(house, nullptr);
        EXPECT_EQ(house->frame(), platform::Rect(house->mX(), house->mY(), house->mWidth(), house->mHeight()));
        EXPECT_GT(house->mWidth(), 40);
    }
    auto* market = menu.building(int(HouseButton::Kind::Market));
    EXPECT_EQ(market->frame().origin, (platform::Point{261, 44}));
    EXPECT_EQ(market->nameLabel()->mName()->text(), "Market");
    // The settings dialog switches the language: its close relabels and asks for the spells again.
    menu.settingTouched();
    ASSERT_NE(menu.settingView(), nullptr);
    menu.settingView()->touchVN();
    // Drops what was sent up to now, so the two requests checked below are known to come from
    // closing the dialog and not from touching the language.
    requests();
    menu.settingView()->closeDialog();
    EXPECT_EQ(market->nameLabel()->mName()->text(), GameResources::textOf("MAINSCREEN_MARKET"));
    EXPECT_NE(market->nameLabel()->mName()->text(), "Market");
    EXPECT_EQ(requests(), (std::vector<std::string>{"104/36", "104/34"}));
    // Opened and closed again with the language left alone: the dialog has to compare with the
    // language it was opened in, or each closing would load the spells anew. SetUp puts the
    // language back for the next test.
    menu.settingTouched();
    menu.settingView()->closeDialog();
    EXPECT_TRUE(requests().empty()) << "no change, no request";
}

TEST_F(TownTest, TheFirstVisitDimsTheTownButTheArenaAndWelcomesOnce) {
    GameController::setNotFirstTime(false, true);
    platform::Settings::remove(settings_keys::WELCOME_STRING);
    auto& menu = open();
    ASSERT_NE(menu.blackView(), nullptr);
    // The last subview is drawn in front of the others, so the arena at the end of the list is the
    // one building the veil does not darken.
    const auto& views = menu.mainView()->subviews();
    EXPECT_EQ(views.back().get(), menu.building(int(HouseButton::Kind::Arena))) << "the arena in front of the veil";
    // Showing the menu is enough to end the first visit; the player need not touch anything. That
    // is why the second open() below shows neither veil nor welcome.
    EXPECT_TRUE(GameController::isNotFirstTime());
    ASSERT_NE(menu.welcome(), nullptr);
    EXPECT_EQ(menu.welcome()->textLabel()->text(), GameResources::textOf("MAINMENU_WELCOME"));
    menu.blackView()->touchesEnded({});
    // The menu still knows its veil after it was tapped away, so a veil that has gone is told by
    // its missing superview. A menu that never had one, such as the later one below, returns null.
    EXPECT_EQ(menu.blackView()->superview(), nullptr);
    auto& later = open();
    EXPECT_EQ(later.blackView(), nullptr);
    EXPECT_EQ(later.welcome(), nullptr);
}

TEST_F(TownTest, ANewPlayersRewardTakesTheFirstVisitsVeilAndTheTownAnswersTheFirstTapAfterTheCards) {
    // Only the mark for the veil is taken back. The welcome stays seen, because with a welcome on
    // the screen the reward would wait and not be there to test.
    GameController::setNotFirstTime(false, true);
    auto& menu = openWithGift(GiftBonusItem::kStone, 300);
    ASSERT_NE(menu.blackView(), nullptr);
    auto* reward = menu.rewardScene();
    ASSERT_NE(reward, nullptr);
    tap(*reward->selectGifts()->btnList()[0]);
    // The clock was set to 0 by openWithGift and the tap came at 0, so the choice is due at
    // exactly kSendDelay.
    platform::Timers::tick(entry::SelectGifts::kSendDelay);  // the cards go with the choice
    ASSERT_EQ(menu.rewardScene(), nullptr);
    EXPECT_EQ(menu.blackView()->superview(), nullptr) << "the town lit";

    // A real touch through the window, which goes to whatever lies in front at that point. A veil
    // or a card panel left behind would swallow it and the gate's dialog would not open.
    platform::ui::Window::shared().touchBegan(1, gateOf(menu));
    platform::ui::Window::shared().touchEnded(1, gateOf(menu));
    ASSERT_NE(menu.bossDialog(), nullptr) << "the first tap opens the gate";
    EXPECT_TRUE(menu.bossDialog()->isShow());
}

TEST_F(TownTest, TheMailIndicatorFollowsTheStoreNotTheCounts) {
    auto& menu = open();
    EXPECT_EQ(menu.newMessage(), nullptr);
    // The flag says there is something new but the mail list is empty, and the list decides.
    // Below, the opposite flag comes with an unread message in the list, and the indicator
    // appears.
    menu.onNewMsg(true);
    EXPECT_EQ(menu.newMessage(), nullptr) << "counts without anything new in the store";
    auto unread = std::make_shared<MailMessage>();
    unread->setMsgId(1);
    unread->setUnReadCount(1);
    FriendController::getInstance().mailList().push_back(unread);
    menu.onNewMsg(false);
    menu.responseGetFriendsListSuccess();
    ASSERT_NE(menu.newMessage(), nullptr);
    EXPECT_FALSE(menu.newMessage()->isHidden());
    // The list belongs to a shared controller that outlives the menu. Emptying it also shows that
    // the indicator, once made, is hidden and not taken away, so newMessage() stays non-null.
    FriendController::getInstance().mailList().clear();
    menu.onRecieveMessage(nullptr);
    EXPECT_TRUE(menu.newMessage()->isHidden());
}

// ---- the gates and the ways out

TEST_F(TownTest, LockedBuildingsShowTheirNoticeAndOpenFromTheirLevel) {
    auto& config = ConfigController::getInstance();
    config.setLvlShowTransform(4);
    config.setLvlShowSocial(3);
    config.setLvlShowFleaMarket(5);
    // Each building is tried just below its level and at it, so a comparison off by one fails. The
    // market has no level of its own here: at level 1 with no experience it is locked, while 5
    // points of experience or level 2 open it.
    struct Case {
        HouseButton::Kind kind;
        int level, experience;
        bool opens;
        const char* notice;  // the text of the notice, when locked
    } cases[] = {
        {HouseButton::Kind::Market, 1, 0, false, "Win your first battle in the arena, then the market opens for you."},
        {HouseButton::Kind::Market, 1, 5, true, nullptr},
        {HouseButton::Kind::Market, 2, 0, true, nullptr},
        {HouseButton::Kind::Lab, 3, 0, false, "The workshop opens at level 4."},
        {HouseButton::Kind::Lab, 4, 0, true, nullptr},
        {HouseButton::Kind::Social, 2, 0, false, "Friends and mail open at level 3."},
        {HouseButton::Kind::Social, 3, 0, true, nullptr},
        {HouseButton::Kind::Flea, 4, 0, false, "The flea market opens at level 5."},
        {HouseButton::Kind::Flea, 5, 0, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + " at level " + std::to_string(c.level));
        me()->level().setLv(c.level);
        me()->level().setExpRemain(c.experience);
        // A new menu for each case, so a notice left showing by a locked building cannot be taken
        // for the next case's.
        auto& menu = open();
        tap(*menu.building(int(c.kind)));
        if (!c.opens) {
            ASSERT_NE(menu.requireDialog(), nullptr);
            EXPECT_TRUE(menu.requireDialog()->isShow());
            EXPECT_EQ(menu.requireDialog()->mText()->text(), c.notice);
            EXPECT_FALSE(overlay_->shown);
            continue;
        }
        // A menu may hold no notice dialog at all or one that is not showing; both mean that
        // nothing barred the way.
        EXPECT_TRUE(menu.requireDialog() == nullptr || !menu.requireDialog()->isShow());
        if (c.kind == HouseButton::Kind::Flea) {
            ASSERT_NE(menu.fleaDialog(), nullptr);
            EXPECT_TRUE(menu.fleaDialog()->isShow());
            tap(*menu.fleaDialog()->okButton());
        }
    }
}

TEST_F(TownTest, BuildingsOpenTheirScreensTheLabAtOnceTheOthersBehindTheOverlay) {
    me()->level().setLv(10);
    const struct {
        HouseButton::Kind kind;
        Kind opens;
        bool delayed;
    } cases[] = {{HouseButton::Kind::Market, Kind::MarketScreen, true},
                 {HouseButton::Kind::Lab, Kind::UpgradeMenuScreen, false},
                 {HouseButton::Kind::Social, Kind::SocialScreen, true},
                 {HouseButton::Kind::Arena, Kind::RoomScreen, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.opens));
        opened_.clear();
        // The cases before leave the overlay showing, as nothing here plays the opened screen that
        // would take it away. Without this the lab, which opens at once, would seem to have shown
        // it.
        overlay_->shown = false;
        auto& menu = open();
        tap(*menu.building(int(c.kind)));
        EXPECT_EQ(overlay_->shown, c.delayed);
        if (c.delayed) {
            EXPECT_TRUE(opened_.empty());
            tick(MainScreen::kSwitchDelay);
        }
        EXPECT_EQ(opened_, (std::vector<Kind>{c.opens}));
    }
    // The arena is the last case of the table, so the room left behind is its own: 7, the game
    // channel given in SetUp.
    EXPECT_EQ(GameController::getRoomID(), 7) << "the arena enters the game channel";
    EXPECT_EQ(GameController::getGoToRoomByScreen(), 0);
}

TEST_F(TownTest, TheFleaMarketKeeperAsksAboveHerOKWhichOpensTheMarketWithoutTheTownsShopSheet) {
    me()->level().setLv(10);
    auto& menu = open();
    // Loaded by hand and checked, so that the missing frame at the end of the test means the sheet
    // was unloaded and not that it was never there.
    ASSERT_TRUE(platform::SpriteFrameCache::addSpriteFramesWithFile("shopScr.plist"));
    ASSERT_NE(platform::SpriteFrameCache::spriteFrameByName("shop_icon_gold.png"), nullptr);
    opened_.clear();
    tap(*menu.building(int(HouseButton::Kind::Flea)));
    entry::AskFleaMarketDialog* ask = menu.fleaDialog();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->mainText()->frame(), entry::AskFleaMarketDialog::kTextFrame);
    const platform::Rect ok = ask->okButton()->frame();
    EXPECT_FLOAT_EQ(ok.minY(), entry::AskFleaMarketDialog::kTextFrame.maxY()) << "directly below the question";
    EXPECT_FLOAT_EQ(ok.midX(), entry::AskFleaMarketDialog::kTextFrame.midX()) << "centred under it";
    // "Go in?" is a question: Return never says yes for the player; Escape, as a tap outside,
    // says no.
    platform::ui::Window::shared().keyDown(platform::KeyReturn);  // the keys, as the window has them
    // A yes would open the market only after the switch delay, so the time has to pass before the
    // test can say that Return opened nothing. The same holds for Escape below.
    tick(MainScreen::kSwitchDelay);
    EXPECT_TRUE(ask->isShow() && opened_.empty()) << "Return leaves the question";
    platform::ui::Window::shared().keyDown(platform::KeyEscape);
    tick(MainScreen::kSwitchDelay);
    EXPECT_FALSE(ask->isShow());
    EXPECT_TRUE(opened_.empty()) << "Escape says no";
    tap(*menu.building(int(HouseButton::Kind::Flea)));
    // The same dialog object is shown again: the pointer from the first tap stays good after a
    // closing, because the menu keeps the dialog and only hides it.
    ASSERT_TRUE(ask->isShow());
    tap(*ask->okButton());
    EXPECT_TRUE(opened_.empty());
    tick(MainScreen::kSwitchDelay);
    EXPECT_EQ(opened_, (std::vector<Kind>{Kind::FlaeMarketScreen}));
    EXPECT_EQ(platform::SpriteFrameCache::spriteFrameByName("shop_icon_gold.png"), nullptr) << "the sheet is unloaded";
}

TEST_F(TownTest, UnderATradeViewTheTownGoesOnAndTakesItsSlotBackWhenTheViewCloses) {
    me()->level().setLv(10);
    auto& menu = open();
    auto* host = dynamic_cast<SubViewHost*>(&menu);
    ASSERT_NE(host, nullptr) << "the trade views ask the town";
    host->enterSubView();
    // Stands for a trade view that has taken the screen slot. When the view closes the town must
    // put itself back, or the answers that go to the current screen would not reach it.
    GameController::setScreen(nullptr);
    host->exitFromSubView();
    EXPECT_EQ(GameController::getScreen(), &menu);
    // The lab is tapped because it opens with no delay, so the check needs no tick of the
    // scheduler.
    tap(*menu.building(int(HouseButton::Kind::Lab)));
    EXPECT_EQ(opened_, (std::vector<Kind>{Kind::UpgradeMenuScreen})) << "the town took its touches all along";
}

TEST_F(TownTest, TheArenaLeadsToTheTutorialOnceAndWaitsForTheChannelsWhenNoneAreKnown) {
    GameController::setDoTutorial(true);
    auto& menu = open();
    tap(*menu.building(int(HouseButton::Kind::Arena)));
    tick(MainScreen::kSwitchDelay);
    EXPECT_EQ(opened_, (std::vector<Kind>{Kind::TutorialScreen}));
    EXPECT_FALSE(GameController::getDoTutorial());

    // No lobby list in this run yet: it is asked for first, and the room list opens on its channel.
    opened_.clear();
    // With -1 no game channel is known, and the tap on the arena can only ask for the lobby list
    // and wait behind the overlay.
    GameController::setGameChannelId(-1);
    auto& later = open();
    tap(*later.building(int(HouseButton::Kind::Arena)));
    EXPECT_EQ(requests(), (std::vector<std::string>{"6"}));
    EXPECT_TRUE(overlay_->shown);
    // The channel comes in while the menu waits, and the layout call stands for the list's
    // arrival. There is no second tap: the menu has to remember that the player wanted the arena,
    // and to read the channel now, since at the tap it was still -1.
    GameController::setGameChannelId(9);
    later.initMainScreenLayout();
    tick(MainScreen::kSwitchDelay);
    EXPECT_EQ(opened_, (std::vector<Kind>{Kind::RoomScreen}));
    EXPECT_EQ(GameController::getRoomID(), 9);
}

TEST_F(TownTest, TheBossGateAsksForThePassport) {
    ConfigController::getInstance().setLvlGotoBoss(10);
    auto& menu = open();
    tap(*menu.building(int(HouseButton::Kind::Gate)));
    auto* gate = menu.bossDialog();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->showPassportButton()->isHidden()) << "below the boss level it only explains";
    EXPECT_EQ(gate->mainText()->text(), GameResources::textOf("LEVEL_KILL_BOSS"));

    me()->level().setLv(10);
    // The player's level changed while the dialog already existed. Showing it anew must look at
    // the level again, at 10 the very level set as the gate's, so the passport button appears.
    gate->addToOpenGLView();
    EXPECT_FALSE(gate->showPassportButton()->isHidden());
    tap(*gate->showPassportButton());  // no passport in the bag
    // The bag is looked through on this side first, so without a passport the server is not asked
    // at all.
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(gate->mainText()->text(), GameResources::textOf("BOUNTY_HUNTING_NO_PASSPORT"));
    ASSERT_NE(gate->notHavePassPortOK(), nullptr);
    EXPECT_EQ(gate->notHavePassPortOK()->frame(), platform::Rect(250, 240, 115, 30));
    tap(*gate->notHavePassPortOK());
    EXPECT_EQ(opened_, (std::vector<Kind>{Kind::MarketScreen}));
    EXPECT_EQ(GameController::getMarketDefaultType(), 4);

    // The server's answer: refused keeps the dialog on its no-passport view; accepted enters.
    opened_.clear();
    gate->addToOpenGLView();
    EXPECT_TRUE(gate->notHavePassPortOK()->isHidden()) << "every showing starts with the offer";
    EXPECT_FALSE(gate->laterButton()->isHidden());
    // The answer is handed to the menu directly, as if a passport had been sent in. A refusal
    // shows the game's own text for a missing passport and not the "no" that came with it.
    menu.checkPassPortResponse("no", false);
    EXPECT_TRUE(gate->isShow());
    EXPECT_EQ(gate->mainText()->text(), GameResources::textOf("BOUNTY_HUNTING_NO_PASSPORT"));
    menu.checkPassPortResponse(std::nullopt, true);
    EXPECT_FALSE(gate->isShow());
    // No tick comes before this check: the wait for the server has already been the delay, and the
    // boss room opens with the answer.
    EXPECT_EQ(opened_, (std::vector<Kind>{Kind::RoomBossScreen}));
    EXPECT_EQ(GameController::getRoomID(), 8);
    EXPECT_FALSE(overlay_->shown);
}

// ---- the reward and the event

TEST_F(TownTest, APendingRewardOpensAsTheTownIsBuiltAndItsChoiceGoesOutTwoSecondsAfterTheTap) {
    std::vector<std::shared_ptr<GiftBonusItem>> gifts;
    // The tuples are kind, value and count. Only the item, kind 3, gets a picture id, and it is
    // the same number as its value; the other kinds have pictures of their own.
    for (auto [kind, value, count] : {std::tuple{1, 500, 1}, std::tuple{0, 20, 1}, std::tuple{3, 204, 3}}) {
        auto gift = std::make_shared<GiftBonusItem>();
        gift->setItemType(kind), gift->setValue(value), gift->setImageId(kind == 3 ? value : 0), gift->setCount(count);
        gifts.push_back(gift);
    }
    GameController::setGiftList(gifts);
    GameController::setBonusTypeCurrent(1);
    platform::Timers::tick(0);
    auto& menu = open();
    auto* reward = menu.rewardScene();
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(menu.isTouchEnabled());
    EXPECT_EQ(platform::ui::Window::shared().engineView().subviews().back().get(), reward->mainView()) << "on top";
    ASSERT_NE(reward->lvlLabel(), nullptr);
    // The number is the player's level, 1 from SetUp.
    EXPECT_EQ(reward->lvlLabel()->number()->text(), "1");

    auto* select = reward->selectGifts();
    ASSERT_EQ(select->btnList().size(), 3u);
    std::vector<float> xs;
    for (const auto& card : select->btnList()) xs.push_back(card->frame().minX());
    // The cards stand 60 points apart from the first at 69: 69 + 60 = 129 and 129 + 60 = 189.
    EXPECT_EQ(xs, (std::vector<float>{69, 129, 189}));
    // The card on the left holds the gift its tag names; a tap turns every card over.
    auto& first = *select->btnList()[0];
    // The cards are laid out in a drawn order, so the first card need not hold the first gift. Its
    // tag is the gift's place in the list, and the test goes by that to know what the request must
    // name.
    const auto& chosen = gifts[first.tag()];
    tap(first);
    for (const auto& card : select->btnList()) EXPECT_TRUE(card->turned());
    EXPECT_TRUE(first.isSelected());
    // A second card tapped after the choice must change nothing: the request below is still
    // compared with the gift of the first.
    tap(*select->btnList()[1]);
    // These are times on the clock, with the tap at 0. At 1.0 and 1.9 the choice is still held
    // back, and at 2.0 it goes out. Taken as time gone by they would make 2.9 before the check
    // that nothing was sent.
    platform::Timers::tick(1.0);
    platform::Timers::tick(1.9);
    EXPECT_TRUE(requests().empty());
    platform::Timers::tick(2.0);
    ASSERT_EQ(client_.sent.size(), 1u);
    Message request = client_.sent[0];
    EXPECT_EQ(request.commandId(), 111);
    // The pick's fields in order: the sub-command 3, the offer's type as set above, the gift's
    // kind, and its value as an int.
    EXPECT_EQ(request.readByte(), 3);
    EXPECT_EQ(request.readByte(), 1);
    EXPECT_EQ(request.readByte(), chosen->itemType());
    EXPECT_EQ(request.readInt(), chosen->value());
    EXPECT_EQ(menu.rewardScene(), nullptr);
    EXPECT_TRUE(menu.isTouchEnabled());
}

TEST_F(TownTest, ATouchOnTheTownUnderTheTurnedCardsTakesThemAwayAndTheTownAnswersIt) {
    auto& menu = openWithGift(GiftBonusItem::kGold, 20);
    auto* reward = menu.rewardScene();
    ASSERT_NE(reward, nullptr);
    auto& window = platform::ui::Window::shared();
    const platform::Point gate = gateOf(menu);

    // Before a card is chosen the dark panel keeps every touch.
    window.touchBegan(1, gate);
    window.touchEnded(1, gate);
    EXPECT_EQ(menu.rewardScene(), reward);
    EXPECT_EQ(menu.bossDialog(), nullptr);

    tap(*reward->selectGifts()->btnList()[0]);
    // The touch takes the cards away when it begins, but the scene itself must last until the
    // finger lifts, so the panel can still be asked here.
    window.touchBegan(2, gate);
    EXPECT_TRUE(reward->mainView()->isHidden()) << "the cards go at once";
    // Past the time the choice was due. The finger is still down, and sending now would close the
    // scene in the middle of the touch.
    platform::Timers::tick(entry::SelectGifts::kSendDelay + 1);
    EXPECT_TRUE(requests().empty()) << "the choice waits for the touch to lift";
    window.touchEnded(2, gate);
    ASSERT_EQ(client_.sent.size(), 1u) << "then it goes, once";
    // Sub-command 3, offer type 1 and kind 0 for gold, a byte each, then the value 20 in four
    // bytes, the highest first.
    EXPECT_EQ(client_.sent[0].data(), (std::vector<std::uint8_t>{3, 1, 0, 0, 0, 0, 20}));
    client_.sent.clear();
    EXPECT_EQ(menu.rewardScene(), nullptr);
    EXPECT_TRUE(menu.isTouchEnabled());
    ASSERT_NE(menu.bossDialog(), nullptr) << "the gate answered the touch that took the cards away";
    EXPECT_TRUE(menu.bossDialog()->isShow());
    // Far past any time left over from the tap: the timer of the normal sending must have been
    // dropped, or the gift would be picked a second time.
    platform::Timers::tick(2 * entry::SelectGifts::kSendDelay + 2);
    EXPECT_TRUE(requests().empty());
}

TEST_F(TownTest, OnTheFirstVisitTheRewardWaitsUntilTheWelcomeHasGone) {
    auto gift = std::make_shared<GiftBonusItem>();
    gift->setItemType(GiftBonusItem::kGold), gift->setValue(500), gift->setCount(1);
    const std::vector<std::shared_ptr<GiftBonusItem>> gifts{gift};
    for (const bool byOk : {true, false}) {
        SCOPED_TRACE(byOk ? "closed with OK" : "closed by a touch beside it");
        // Inside the loop, since showing the welcome marks it as seen; the second pass would
        // otherwise have none. The gifts are set again for the same reason: the first pass has
        // used the offer.
        platform::Settings::remove(settings_keys::WELCOME_STRING);
        GameController::setGiftList(gifts);
        GameController::setBonusTypeCurrent(1);
        auto& menu = open();
        ASSERT_NE(menu.welcome(), nullptr);
        ASSERT_NE(menu.welcome()->superview(), nullptr);
        EXPECT_EQ(menu.rewardScene(), nullptr) << "the welcome first, alone";
        EXPECT_TRUE(menu.isTouchEnabled());
        // The same offer again, this time as an answer from the server. It has to take the same
        // waiting place as the stored one, and closing the welcome then opens a single reward.
        menu.onReceiveGiftsList(gifts, 1);  // an offer arriving now waits as well
        EXPECT_EQ(menu.rewardScene(), nullptr);

        if (byOk)
            tap(*menu.welcome()->okButton());
        else
            menu.welcome()->touchesBegan({0, {5, 5}, {5, 5}, {5, 5}});
        EXPECT_EQ(menu.welcome()->superview(), nullptr);
        ASSERT_NE(menu.rewardScene(), nullptr) << "then the reward";
        EXPECT_EQ(platform::ui::Window::shared().engineView().subviews().back().get(), menu.rewardScene()->mainView());
        EXPECT_FALSE(menu.isTouchEnabled());
        // Closes the reward without a pick, so the next pass starts with a town that takes
        // touches.
        menu.onCloseGiftScreen();
    }
}

TEST_F(TownTest, OtherScreensOpenTheRewardSceneThroughItsSeamWithoutTheLevelForOtherOffers) {
    entry::EntryScreens::install();
    auto scenes = RewardScenes::installed();
    ASSERT_NE(scenes, nullptr);
    auto gift = std::make_shared<GiftBonusItem>();
    gift->setItemType(GiftBonusItem::kGold), gift->setValue(20), gift->setCount(1);
    auto host = platform::Layer::create();
    bool closed = false;
    platform::Timers::tick(0);
    scenes->open(*host, {gift}, 0, [&] { closed = true; });
    ASSERT_EQ(host->getChildren().size(), 1u);
    auto* reward = dynamic_cast<entry::LvUpScene*>(host->getChildren()[0].get());
    ASSERT_NE(reward, nullptr);
    // The offer was opened with type 0, not the 1 of a level-up, so the scene has neither the
    // title with the level nor the row of what it unlocks.
    EXPECT_EQ(reward->lvlLabel(), nullptr);
    EXPECT_EQ(reward->unlockView(), nullptr);
    ASSERT_EQ(reward->selectGifts()->btnList().size(), 1u);
    // A single card stands where the leftmost of three would, and is not centred.
    EXPECT_FLOAT_EQ(reward->selectGifts()->btnList()[0]->frame().minX(), 69);
    // Other waits may already be open, so the test counts from here and looks for one more.
    const std::size_t waits = client_.playerWaits.size();
    tap(*reward->selectGifts()->btnList()[0]);
    platform::Timers::tick(entry::SelectGifts::kSendDelay);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(host->getChildren().empty());
    ASSERT_EQ(client_.sent.size(), 1u);
    EXPECT_EQ(client_.sent[0].commandId(), 111);
    EXPECT_EQ(client_.sent[0].data(), (std::vector<std::uint8_t>{3, 0, 0, 0, 0, 0, 20}));  // type 0: gold 20
    EXPECT_EQ(client_.playerWaits.size(), waits + 1) << "the pick waits for its answer";
    EXPECT_TRUE(overlay_->shown) << "the offer is gone: the busy overlay shows the wait";
    MoneyWaits::end(MoneyAction::giftPick);  // its answer
    EXPECT_FALSE(overlay_->shown);
    // The installed scenes are shared by the whole program; they are taken out again so that later
    // tests find none.
    RewardScenes::install(nullptr);
}

TEST_F(TownTest, TheEventButtonAsksForTheListUntilOneHasComeThenOpensTheExchange) {
    // Set before the menu opens, because the event button is only made when the town is built
    // during an event.
    ConfigController::getInstance().setIsInEvent(true);
    auto& menu = open();
    ASSERT_NE(menu.eventButton(), nullptr);
    tap(*menu.eventButton());
    EXPECT_EQ(requests(), (std::vector<std::string>{"111/4"}));
    EventController::getInstance().setMGiftCount(2);
    EventController::getInstance().setMGiftList({std::make_shared<GiftItem>(), std::make_shared<GiftItem>()});
    const auto& list = EventController::getInstance().mGiftList();
    list[0]->setGiftId(199), list[0]->setCount(5), list[1]->setGiftId(204), list[1]->setCount(3);
    tap(*menu.eventButton());
    EXPECT_TRUE(requests().empty());
    auto* exchange = menu.eventView();
    ASSERT_NE(exchange, nullptr);
    ASSERT_EQ(exchange->giftButtons().size(), 2u);
    // Addresses are compared, not ids: a copy of the record would pass a comparison of values but
    // miss later changes to the list.
    EXPECT_EQ(&exchange->giftButtons()[1]->giftItem(), list[1].get()) << "a gift button holds the list's record";
    const float w = exchange->giftButtons()[0]->bounds().size.width;
    // Two buttons and a gap of 48 are centred on a width of 400. With a button 60 wide, the pair
    // takes 2 * 60 + 48 = 168, and the first starts at (400 - 168) / 2 = 116.
    EXPECT_FLOAT_EQ(exchange->giftButtons()[0]->frame().minX(), (400 - (2 * w + 48)) / 2) << "a pair, centred";
    EXPECT_FALSE(exchange->okButton()->isEnabled());

    auto owned = std::make_shared<ItemInfo>();
    // Seven of item 204, where the gift asks for 3, so choosing it enables OK. The label shows the
    // seven the player has, not the three that are needed.
    owned->setItemId(204), owned->setCount(7);
    me()->itemList().push_back(owned);
    tap(*exchange->giftButtons()[1]);
    EXPECT_TRUE(exchange->okButton()->isEnabled());
    EXPECT_EQ(exchange->numberLabel()->text(), GameResources::textOf("gift_money") + "7");
    tap(*exchange->giftButtons()[0]);
    EXPECT_FALSE(exchange->giftButtons()[1]->checked());
    // Item 199 is not in the bag and counts as 0. The label must be worked out anew for each
    // choice, or the 7 of the other gift would stay.
    EXPECT_EQ(exchange->numberLabel()->text(), GameResources::textOf("gift_money") + "0");
    const std::size_t waits = client_.playerWaits.size();
    tap(*exchange->okButton());
    EXPECT_EQ(requests(), (std::vector<std::string>{"111/5 199 5"}));
    EXPECT_EQ(client_.playerWaits.size(), waits + 1) << "the exchange waits for its answer";
    EXPECT_TRUE(overlay_->shown) << "the busy overlay shows it";
    exchange->addToOpenGLView();
    EXPECT_FALSE(exchange->okButton()->isEnabled()) << "every showing starts with none chosen";
    EXPECT_TRUE(exchange->numberLabel()->isHidden());
    // Chosen again before the answer: nothing more goes out.
    tap(*exchange->giftButtons()[0]);
    // The wait begun by the first exchange is still open, and that is what holds this one back;
    // without it the same gift would be paid for twice.
    tap(*exchange->okButton());
    EXPECT_TRUE(requests().empty());
}

// ---- downloaded pictures

// The town's places that show a picture the resource host served, each tried with pictures that
// cost far more than their files or lie about themselves: each is read for the place it fills
// off the main thread, refused at its header or scaled down to the place, and a place whose
// picture comes to nothing shows what it showed before a picture came.
TEST_F(TownTest, EachPlaceReadsItsDownloadedPictureForItselfOffTheMainThread) {
    // The pictures read become textures: a renderer, headless, whatever ran before in this program.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_TRUE(platform::Director::instance().start({.headless = true}));
    ConfigController::getInstance().setIsInEvent(true);
    platform::TextureCache::noteMainThreadDecodes(true);
    // Looks only at the view's direct children and gives null when none is an image view.
    const auto firstImageView = [](platform::ui::View& view) -> platform::ui::ImageView* {
        for (const auto& subview : view.subviews())
            if (auto* image = dynamic_cast<platform::ui::ImageView*>(subview.get())) return image;
        return nullptr;
    };
    const platform::TexturePtr giftBox = views::picture("i_gift_box_big.png").texture();
    // Each place: where its picture lies among the downloads (the id, when the place reads one of
    // its own), the place's pixels, the name the game looks it up by, what the place shows before a
    // picture comes, and what it shows once built for the picture of an id.
    const struct {
        const char* what;
        const char* file;
        const char* kind;
        std::optional<int> ownId;
        platform::Size place;
        std::function<std::string(int id)> name;
        platform::TexturePtr before;
        std::function<std::function<platform::TexturePtr()>(int id)> show;
    } places[] = {
        {"the town's event icon", "mapicon/-100.0.png", "mapicon", -100, views::artPixels({40, 40}),
         [](int) { return GameResources::getMapIcons(-100).at(0); }, views::picture("i_icon_gift.png").texture(),
         [this](int) {
             auto& menu = open();
             // The button is a plain pointer into the town that scene_ holds, good until the next
             // open(). The other two places have no owner outside, so their functions keep them
             // alive with a shared pointer.
             return [button = menu.eventButton()] {
                 return button->backgroundImageForState(platform::ui::Normal).texture();
             };
         }},
        {"a gift of the event exchange", "demo/%.png", "magic", std::nullopt, views::kItemPicturePixels,
         GameResources::getItemObject, giftBox,
         [&firstImageView](int id) {
             auto gift = std::make_shared<GiftItem>();
             gift->setGiftId(id);
             gift->setCount(1);
             auto button = std::make_shared<entry::GiftButton>(50, gift);
             return [button, &firstImageView] { return firstImageView(*button)->image().texture(); };
         }},
        {"a level-up gift card", "demo/%.png", "magic", std::nullopt, views::kItemPicturePixels,
         GameResources::getItemObject, giftBox,
         [](int id) {
             auto gift = std::make_shared<GiftBonusItem>();
             gift->setItemType(GiftBonusItem::kItem);
             gift->setImageId(id);
             gift->setCount(1);
             auto panel = std::make_shared<entry::SelectGifts>(entry::GiftList{gift}, 1, platform::ui::LifeGuard(),
                                                                [] {}, [] { return 0u; });
             // The card is turned over first, since its icon belongs to the turned side.
             panel->btnList()[0]->sendActionsForControlEvents(platform::ui::TouchUpInside);
             return [panel] { return panel->btnList()[0]->icon()->image().texture(); };
         }},
    };
    int id = 700;
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        for (const auto& hostile : tavix::testing::hostilePictures(place.place)) {
            SCOPED_TRACE(hostile.what);
            // Laid among the downloads; a place of a fixed id is read afresh for each.
            const int read = place.ownId.value_or(id++);
            std::string file = place.file;
            // For id 705, "demo/%.png" becomes "demo/705.png". The event icon's file has no such
            // mark and stays as it is, so each of its pictures overwrites the one before.
            if (const auto at = file.find('%'); at != std::string::npos) file.replace(at, 1, std::to_string(read));
            const auto folder = root_ / "hostile" / std::to_string(read);
            std::filesystem::create_directories((folder / file).parent_path());
            // The stream is a temporary and closes at the end of this statement, so the file is
            // complete on the disk before the folder is cached. Binary mode keeps the picture's
            // bytes as they are.
            std::ofstream(folder / file, std::ios::binary) << hostile.bytes;
            tavix::testing::cacheResourceFolder(folder, {place.kind});
            // The event icon has the same name for each of its pictures, and a texture kept from
            // the last one would be shown in place of a new reading.
            platform::TextureCache::removeAllTextures();

            // The name and the place are passed as functions, so the place is not built before the
            // helper asks for it and the reading happens under its eyes.
            tavix::testing::expectShownAsRead(hostile, [&] { return place.name(read); }, place.place, [&] { return place.show(read); },
                                              place.before);
        }
    }
    // The noting is a setting of the texture cache as a whole, so it is switched off for the tests
    // that run after this one.
    platform::TextureCache::noteMainThreadDecodes(false);
}

}  // namespace
}  // namespace tavix
