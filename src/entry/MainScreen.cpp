/*
 * Shows the town menu and, right after a login, loads the player's data first. The load is a chain
 * in which each reply handler checks step_, moves it on and sends the next request: config,
 * spells, character, friends, inbox, lobby list. Replies that come outside their step leave the
 * chain alone. The menu is built once, guarded by built_, and may appear before the chain ends.
 * Buildings then lead to other screens through level checks, an optional wait for the channel list
 * and a short delay under the busy overlay.
 */
#include "entry/MainScreen.h"

#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/SettingsKeys.h"
#include "core/model/Player.h"
#include "core/social/FriendController.h"
#include "entry/BusyOverlay.h"
#include "entry/EventView.h"
#include "entry/HouseButton.h"
#include "entry/LvUpScene.h"
#include "entry/SettingView.h"
#include "entry/TownDialogs.h"
#include "handlers/EventController.h"
#include "handlers/HandlerFrame.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "net/GlobalService.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "views/NPCDialogView.h"
#include "views/PopupView.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

#include <algorithm>
#include <numbers>

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;
using Kind = HouseButton::Kind;

namespace {

// The delayed switches share this one key, so a newer one replaces a switch still waiting.
constexpr const char* kSwitchKey = "delayed-switch";
// The glow is centred on this frame as well: its middle is at (332, 297.75).
constexpr Rect kEventButton{312, 277.75f, 40, 40};

// Without a player the level counts as 0, so a gate of 1 or more stays shut.
std::int32_t ownLevel() {
    const auto player = GameController::myInfo();
    return player ? player->level().lv() : 0;
}

std::int32_t ownExperience() {
    const auto player = GameController::myInfo();
    return player ? player->level().expRemain() : 0;
}

GlobalService& service() { return GlobalService::getInstance(); }

}  // namespace

std::shared_ptr<Scene> MainScreen::scene() { return ScreenLayer::scene<MainScreen>(); }

MainScreen::MainScreen() {
    // The flag is cleared when the lobby list ends the chain; while it is still set, a new town
    // screen starts with the load again.
    if (GameController::getHaveJustLogin())
        startGetGameConfig();
    else
        initMainScreenLayout();
}

MainScreen::~MainScreen() {
    // The reward's panel hangs on the engine's view, not on this screen's own views, so the scene
    // is removed explicitly to take the panel down.
    if (reward_) reward_->removeFromParent(true);
    GameController::removeTransactionScreen();  // a trade opened over the town goes with it
}

// ---- the load chain

void MainScreen::caption(const std::string& text) {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->changeText(text);
}

// Begun anew for each step of the chain, and ended in initMainScreenLayout once the lobby list is
// in.
void MainScreen::awaitStep() { stepWait_.begin(); }

void MainScreen::startGetGameConfig() {
    // The step is set before the request goes out, so the reply finds the chain ready for it.
    step_ = Step::Config;
    showOverlay();  // it shows already on the roads that lead here
    caption(GameResources::textOf("LOAD_GAME_CONFIG"));
    awaitStep();
    service().getGameConfig();
}

// Also used after a change of language. It leaves step_ alone, so the spell reply then moves the
// chain only if that step is still being waited for.
void MainScreen::startRequestCharacterInfo() {
    caption(GameResources::textOf("LOAD_CHARACTER_INVEN"));
    service().requestGetSpells();
    service().requestGetUserSpells();
}

// A config that arrives outside the chain still has the spells fetched again, but neither moves
// step_ nor begins a wait.
void MainScreen::onGameConfig() {
    if (step_ == Step::Config) {
        step_ = Step::Spells;
        awaitStep();
    }
    startRequestCharacterInfo();
}

void MainScreen::onReceiveSpellList(const std::vector<std::shared_ptr<ItemInfo>>&, int) {
    // Two spell requests go out together; the first reply to reach this handler in the Spells step
    // moves the chain, and a later one is turned away here.
    if (step_ != Step::Spells) return;
    step_ = Step::Character;
    awaitStep();
    requestCharacterInfo();
}

void MainScreen::requestCharacterInfo() {
    const auto player = GameController::myInfo();
    // Asks with id 0 when there is no player yet.
    service().getCharacter(player ? player->IDDB() : 0);
}

void MainScreen::onGetCharacterInfo() {
    if (step_ != Step::Character) return;
    step_ = Step::Friends;
    awaitStep();
    requestFriendList();
}

void MainScreen::requestFriendList() {
    caption(GameResources::textOf("LOAD_CHARACTER_FRIENDLIST"));
    service().requestFriendListWithOffset(FriendController::getInstance().offsetInbox());
}

void MainScreen::responseGetFriendsListSuccess() {
    // Outside the chain a friend list only refreshes the mail badge, as its arrival may have
    // changed what hasNewMsg answers.
    if (step_ != Step::Friends) {
        addIconNewMsgOnView();
        return;
    }
    step_ = Step::Inbox;
    awaitStep();
    requestGetNewMsg();
    // The menu can already stand here, because onNewMsg builds it in the middle of the chain.
    if (built_) addIconNewMsgOnView();
}

void MainScreen::requestGetNewMsg() {
    caption(GameResources::textOf("LOAD_NEW_MAIL"));
    service().getMsgInbox(FriendController::getInstance().offsetInbox());
}

void MainScreen::onMsgInbox() {
    // An inbox reply out of its step must not ask for the lobby list again; it only brings the
    // badge up to date.
    if (step_ != Step::Inbox) {
        if (built_) addIconNewMsgOnView();
        return;
    }
    step_ = Step::Lobby;
    awaitStep();
    service().getLobbyList();
    if (built_) addIconNewMsgOnView();
}

// Reached from the constructor when no load is needed, and at the end of the chain. In any other
// step step_ stays as it is, so a menu built early does not cut the chain short.
void MainScreen::initMainScreenLayout() {
    // The lobby list is in (or a later showing starts): the channels are known.
    if (step_ == Step::Lobby) {
        step_ = Step::Done;
        stepWait_.end();
        GameController::setHaveJustLogin(false);  // the chain has run for this login
    } else if (step_ == Step::None) {
        step_ = Step::Done;
    }
    // An action parked by withChannel runs here instead of a second build. It is moved out and the
    // slot cleared before the call, so it runs once and may itself park a new one.
    if (afterLobby_ && built_) {
        auto action = std::move(afterLobby_);
        afterLobby_ = nullptr;
        action();
        return;
    }
    buildMenu();
}

// The order matters: the main view must exist before buttons are added to it, the arena button
// before runFirstTime raises it, and the welcome before the pending reward, which stays back while
// the welcome shows.
void MainScreen::buildMenu() {
    if (built_) return;
    // Set before the work starts, because openPendingReward further down refuses to open anything
    // while this is false.
    built_ = true;
    caption(GameResources::textOf("LOADING"));
    initMainView();
    initCornerButtons();
    initBuildings();
    setTouchEnabled(true);
    // The badge may have been made before the background and buildings were added over it; this
    // call brings it to the front again.
    addIconNewMsgOnView();
    runFirstTime();
    initWelcomePopup();
    openPendingReward();  // after the welcome, when it shows
    hideOverlay();
}

void MainScreen::onNewMsg(bool hasNew) {
    if (hasNew) addIconNewMsgOnView();
    // A step of None or Done means no chain is running, so there is nothing to cut short.
    if (built_ || step_ == Step::None || step_ == Step::Done) return;
    // The counts come while the chain runs: the menu is built at once; the chain goes on.
    caption(GameResources::textOf("LOADING"));
    buildMenu();
}

void MainScreen::onRecieveMessage(const std::shared_ptr<const ChatMessage>&) { addIconNewMsgOnView(); }

void MainScreen::showErrorMessage(const std::string& text) {
    if (auto notices = Notices::installed()) notices->makeText(text, 4);
    hideOverlay();  // nobody stays behind the overlay
    // The parked action is dropped, so a lobby list that comes in late does not pull the player
    // into a room.
    afterLobby_ = nullptr;
    // An error in the middle of the chain still gives the player a menu. step_ is kept, so a late
    // reply can carry the chain on.
    if (step_ != Step::None && step_ != Step::Done) buildMenu();
}

void MainScreen::exitFromSubView() { GameController::setScreen(this); }

// ---- the menu

void MainScreen::initMainView() {
    // The view may exist already: addIconNewMsgOnView makes it when new mail is known before the
    // menu is built.
    if (!mMainView_) {
        mMainView_ = make<View>(Rect(0, 0, kScreenWidth, kScreenHeight));
        addView(mMainView_);
    }
    auto background = make<ImageView>(Rect(0, 0, kScreenWidth, kScreenHeight));
    background->setImage(views::picture("background.jpg"));
    background->setKeepsScaledCopy(true);  // the whole screen's picture: scaled once, not in every frame
    mMainView_->addSubview(background);
}

void MainScreen::initCornerButtons() {
    // Each row carries its handler as a member pointer, so one loop can wire the buttons and still
    // recognise the settings button by its action.
    const struct {
        const char* normal;
        const char* pressed;
        Point origin;
        void (MainScreen::*action)();
    } corners[] = {{"i_button_setting.png", "i_button_setting_click.png", {427.5f, 13.5f}, &MainScreen::settingTouched},
                   {"i_icon_4room.png", "i_icon_4room_click.png", {369.75f, 277.75f}, &MainScreen::forumTouched},
                   {"i_icon_help.png", "i_icon_help_click.png", {427.5f, 277.75f}, &MainScreen::helpTouched}};
    for (const auto& corner : corners) {
        auto button = views::imageButton(corner.normal, corner.pressed, corner.origin, {40, 40});
        // Copied out of the row, because the table is gone by the time the button is tapped.
        const auto action = corner.action;
        button->addTarget(*this, TouchUpInside, [this, action](Control&) { (this->*action)(); });
        mMainView_->addSubview(button);
        if (action == &MainScreen::settingTouched) settingButton_ = button;
    }
    if (ConfigController::getInstance().isInEvent()) initEventButton();
}

void MainScreen::initEventButton() {

    const Size glowSize = views::imageSize("i_icon_glow.png", {72, 72});
    // A glow 72 wide is drawn 72 / 1.8 = 40 wide, the button's own width, and starts at 332 - 20 =
    // 312.
    const Size shown(glowSize.width / 1.8f, glowSize.height / 1.8f);
    auto glow = views::imageView("i_icon_glow.png", {kEventButton.midX() - shown.width / 2, kEventButton.midY() - shown.height / 2},
                                 shown);
    glow->setFrame(Rect(kEventButton.midX() - shown.width / 2, kEventButton.midY() - shown.height / 2, shown.width, shown.height));
    mMainView_->addSubview(glow);
    AnimationOptions turn;
    turn.duration = 1.0;
    turn.curve = AnimationCurve::Linear;
    // Each round is one full turn at even speed, so it ends where the next begins and the repeats
    // join without a jump.
    turn.repeatCount = AnimationOptions::kForever;
    turn.allowUserInteraction = true;
    animate(turn, [raw = glow.get()] { raw->setTransform(ViewTransform::rotate(-2 * std::numbers::pi_v<float>)); });

    // The event's own icons when downloaded, read for the button's place off the main thread; the
    // gift icons until they have come, and when they cannot be read.
    eventButton_ = make<Button>(kEventButton);
    eventButton_->setBackgroundImage(views::picture("i_icon_gift.png"));
    eventButton_->setBackgroundImage(views::picture("i_icon_gift_click.png"), Highlighted);
    eventButton_->setAdjustsImageWhenHighlighted(false);
    const auto icons = GameResources::getMapIcons(-100);
    // The first icon decides: if it is not downloaded, both states keep the gift pictures, even
    // when the second icon is there. With only the first downloaded, the pressed state keeps its
    // gift picture.
    if (!icons.empty() && GameController::isDownloadedPicture(icons[0])) {
        const ControlState states[] = {Normal, Highlighted};
        for (std::size_t i = 0; i < std::min<std::size_t>(icons.size(), 2); ++i) {
            if (!GameController::isDownloadedPicture(icons[i])) continue;
            // The guard is on the button and not on the screen, since the callback writes through
            // a raw pointer to the button.
            views::readPicture(icons[i], views::artPixels(kEventButton.size), LifeGuard(*eventButton_),
                               [raw = eventButton_.get(), state = states[i]](Image icon) {
                                   if (!icon.empty()) raw->setBackgroundImage(icon, state);
                               });
        }
    }
    eventButton_->addTarget(*this, TouchUpInside, [this](Control&) { eventTouched(); });
    mMainView_->addSubview(eventButton_);
    AnimationOptions pulse;
    pulse.duration = 0.25;
    // Grows from 40 to 48 points in 0.25 s and shrinks back in the same time, so one beat lasts
    // half a second.
    pulse.autoreverse = true;
    pulse.repeatCount = AnimationOptions::kForever;
    // The pulse never ends, so the button has to take taps while it is being animated.
    pulse.allowUserInteraction = true;
    animate(pulse, [raw = eventButton_.get()] { raw->setTransform(ViewTransform::scale(1.2f)); });
}

void MainScreen::initBuildings() {
    // In the order market, flea market, arena, social house, lab, gate.
    const auto place = [this](const std::shared_ptr<HouseButton>& house, void (MainScreen::*action)()) {
        house->addTarget(*this, TouchUpInside, [this, action](Control&) { (this->*action)(); });
        mMainView_->addSubview(house);
    };
    // The assignment inside the call keeps the typed pointer in its member and hands the same
    // button on to be wired and added.
    place(mMarketButton_ = make<MarketButton>(), &MainScreen::moveToShopScreen);
    place(mFleaButton_ = make<FleaButton>(), &MainScreen::moveToFleaMarketScreen);
    place(mArenaButton_ = make<ArenaButton>(), &MainScreen::checkTutorial);
    place(mSocialButton_ = make<SocialButton>(), &MainScreen::moveToSocialScreen);
    place(mLabButton_ = make<LabButton>(), &MainScreen::moveToUpgradeMenuScreen);
    place(mGateButton_ = make<GateButton>(), &MainScreen::moveToBossScreen);
}

// Ordered by Kind, not by the order of placing. Entries are null until the menu is built, so
// callers check each one.
std::array<HouseButton*, 6> MainScreen::buildings() const {
    std::array<HouseButton*, 6> byKind{};
    byKind[std::size_t(Kind::Arena)] = mArenaButton_.get();
    byKind[std::size_t(Kind::Market)] = mMarketButton_.get();
    byKind[std::size_t(Kind::Lab)] = mLabButton_.get();
    byKind[std::size_t(Kind::Social)] = mSocialButton_.get();
    byKind[std::size_t(Kind::Flea)] = mFleaButton_.get();
    byKind[std::size_t(Kind::Gate)] = mGateButton_.get();
    return byKind;
}

void MainScreen::addIconNewMsgOnView() {
    // Without new mail the badge is only hidden, so the next message can show it again without
    // building it anew.
    if (!FriendController::getInstance().hasNewMsg()) {
        if (mNewMsg_) mNewMsg_->setHidden(true);
        return;
    }
    // Mail can be reported before the menu exists. The view made here is the one initMainView
    // later fills.
    if (!mMainView_) {
        mMainView_ = make<View>(Rect(0, 0, kScreenWidth, kScreenHeight));
        addView(mMainView_);
    }
    if (!mNewMsg_) {
        mNewMsg_ = views::imageView("i_main_alert1.png", {93, 53}, {24, 24});
        mNewMsg_->setAnimationImages({views::picture("i_main_alert1.png"), views::picture("i_main_alert2.png")});
        mNewMsg_->setAnimationDuration(1.0);
        mNewMsg_->setAnimationRepeatCount(0);
        mMainView_->addSubview(mNewMsg_);
        mNewMsg_->startAnimating();
    }
    // Needed on each showing, as views added since the last one would lie over the badge.
    mMainView_->bringSubviewToFront(mNewMsg_.get());
    mNewMsg_->setHidden(false);
}

void MainScreen::runFirstTime() {
    // The veil is laid over the town on the first visit only, and the arena button is then lifted
    // above it, so that building stands out as the place to begin.
    if (GameController::isNotFirstTime()) return;
    GameController::setNotFirstTime(true, true);
    mBlackView_ = make<BlackView>();
    mMainView_->addSubview(mBlackView_);
    mMainView_->bringSubviewToFront(mArenaButton_.get());
}

void MainScreen::initWelcomePopup() {
    if (platform::Settings::getString(settings_keys::WELCOME_STRING)) return;
    // Stored before the popup is shown, so the welcome is not repeated even if the game is closed
    // with it still open.
    platform::Settings::setString(settings_keys::WELCOME_STRING, "YES");
    platform::Settings::synchronize();
    alertWelcome_ = views::PopupView::initHasTextField(false);
    alertWelcome_->setTitle("", GameResources::textOf("MAINMENU_WELCOME"), true, true, *this, [this] { okAlert(); });
    // Closing by OK and closing by dismissal both lead to the pending reward. Should both fire,
    // the second finds reward_ set and does nothing.
    alertWelcome_->setDismissAction(*this, [this] { openPendingReward(); });
    Window::shared().engineView().addSubview(alertWelcome_);
    keepView(alertWelcome_);
}

void MainScreen::okAlert() {
    // The popup must leave its superview first; otherwise welcomeShowing would still hold the
    // reward back.
    if (alertWelcome_) alertWelcome_->removeFromSuperview();
    openPendingReward();
}

// The pointer is kept after the popup closes, so only its having a superview tells whether it
// shows.
bool MainScreen::welcomeShowing() const { return alertWelcome_ && alertWelcome_->superview(); }

// ---- the reward

void MainScreen::onReceiveGiftsList(const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType) {
    // While the town loads the offer waits: the build opens it, over the town. While the first
    // visit's welcome shows it waits too: closing the welcome opens it, so the two never lie one
    // over the other. One offer at a time: the one shown is the pending one.
    if (!built_ || reward_ || welcomeShowing()) return;
    // The first visit's veil goes under the reward's own dark panel: the pick is the new player's
    // first touch, and once the cards go the town is lit and answers its first tap.
    if (mBlackView_) mBlackView_->removeFromSuperview();
    // Touches stay off until onCloseGiftScreen turns them on again, which the reward scene calls
    // as it closes.
    setTouchEnabled(false);
    reward_ = std::make_shared<LvUpScene>(gifts, giftType, *this, [this] { onCloseGiftScreen(); });
    addChild(reward_);
}

void MainScreen::openPendingReward() {
    // A bonus type of -1 means that no offer waits; the reward scene sets it when a gift list
    // turns out empty.
    if (GameController::getBonusTypeCurrent() != -1)
        onReceiveGiftsList(GameController::getGiftList(), GameController::getBonusTypeCurrent());
}

void MainScreen::onCloseGiftScreen() {
    setTouchEnabled(true);
    // Runs from inside the reward's own close, which holds a reference to itself until it is done,
    // so dropping this one does not destroy it midway. An empty pointer also lets the next offer
    // open.
    reward_.reset();
}

// ---- navigation

void MainScreen::open(ScreenScenes::Kind kind) {
    if (!GameController::openScreen(kind)) hideOverlay();  // nothing to open: the town stays usable
}

// Puts the overlay up at once and opens the screen after kSwitchDelay. A second request in that
// time cancels the first and starts the delay afresh.
void MainScreen::delayedSwitch(std::function<void()> open) {
    showOverlay();
    unschedule(kSwitchKey);
    scheduleOnce(kSwitchKey, [open = std::move(open)](float) { open(); }, kSwitchDelay);
}

// Takes the getter, not its value: -1 means the channel is not known yet. Actions read the channel
// again when they run, so they use the number the lobby list brought. There is one slot, so a
// newer request replaces a parked one.
void MainScreen::withChannel(int (*channel)(), std::function<void()> action) {
    if (channel() != -1) {
        action();
        return;
    }
    // The lobby list has not come in this run: it is asked for, and the action follows it.
    showOverlay();
    afterLobby_ = std::move(action);
    service().getLobbyList();
}

// Goes through three stages: the channel is made known, the delay runs under the overlay, and only
// then is the tutorial or the room chosen.
void MainScreen::checkTutorial() {
    withChannel(GameController::getGameChannelId, [this] {
        delayedSwitch([this] {
            GameController::setRoomID(GameController::getGameChannelId());
            if (GameController::getDoTutorial()) {
                // Cleared before the tutorial opens, so the next visit to the arena leads to the
                // room.
                GameController::setDoTutorial(false);
                open(ScreenScenes::Kind::TutorialScreen);
            } else {
                GameController::setGoToRoomByScreen(0);
                open(ScreenScenes::Kind::RoomScreen);
            }
        });
    });
}

// One dialog serves the different refusals, so portrait and text are both set on each showing.
void MainScreen::showRequirement(const std::string& portrait, const std::string& text) {
    if (!mRequireDialog_) {
        mRequireDialog_ = std::make_shared<views::NPCWithTextDialog>();
        keepView(mRequireDialog_);
    }
    mRequireDialog_->setNPC(portrait);
    mRequireDialog_->setContent(text);
    mRequireDialog_->addToOpenGLView();
}

void MainScreen::moveToShopScreen() {
    // Both conditions must hold for a refusal: level 1 with 0 experience is turned away, while
    // level 1 with 1 experience or level 2 with 0 gets in.
    if (ownLevel() < 2 && ownExperience() < 1) {
        showRequirement(GameResources::getImageNameOf("NPC_MARKET").value_or(""),
                        GameResources::textOf("menu_shop_not_enough_level"));
        return;
    }
    delayedSwitch([this] {
        GameController::setMarketDefaultType(0);
        open(ScreenScenes::Kind::MarketScreen);
    });
}

void MainScreen::moveToUpgradeMenuScreen() {
    const std::int32_t gate = ConfigController::getInstance().lvlShowTransform();
    // The gate level itself is enough: with a gate of 5, level 4 is refused and level 5 passes.
    // The refusal text names the same number.
    if (ownLevel() < gate) {
        showRequirement(GameResources::getImageNameOf("UPGRADE_NPC_INCREASE_STATS").value_or(""),
                        views::formatKey("menu_research_not_enough_level", {std::int64_t{gate}}));
        return;
    }
    open(ScreenScenes::Kind::UpgradeMenuScreen);  // at once
}

void MainScreen::moveToSocialScreen() {
    const std::int32_t gate = ConfigController::getInstance().lvlShowSocial();
    if (ownLevel() < gate) {
        showRequirement(GameResources::getImageNameOf("UPGRADE_NPC_TUTORIAL").value_or(""),
                        views::formatKey("menu_social_not_enough_level", {std::int64_t{gate}}));
        return;
    }
    // The level is checked before the delay, so a refused player does not see the overlay.
    delayedSwitch([this] { updateSocialScene(); });
}

void MainScreen::updateSocialScene() {
    unschedule(kSwitchKey);
    open(ScreenScenes::Kind::SocialScreen);
}

void MainScreen::moveToFleaMarketScreen() {
    // Two stages: too low a level gets the refusal, and otherwise a question is shown whose
    // confirmation leads to okMoveToFlea.
    if (ownLevel() < ConfigController::getInstance().lvlShowFleaMarket()) {
        requireMoveFleaMarket();
        return;
    }
    if (!askFleaMarketDialog_) {
        askFleaMarketDialog_ = std::make_shared<AskFleaMarketDialog>();
        // Set once, when the dialog is made; later showings reuse the same dialog and callback.
        askFleaMarketDialog_->setTarget(*this, [this] { okMoveToFlea(); });
        keepView(askFleaMarketDialog_);
    }
    askFleaMarketDialog_->addToOpenGLView();
}

void MainScreen::requireMoveFleaMarket() {
    const std::int32_t gate = ConfigController::getInstance().lvlShowFleaMarket();
    showRequirement("npc_flea-market.png", views::formatKey("menu_cho_troi_not_enough_level", {std::int64_t{gate}}));
}

void MainScreen::okMoveToFlea() {
    delayedSwitch([this] { updateFleaMarketScene(); });
}

void MainScreen::updateFleaMarketScene() {
    unschedule(kSwitchKey);
    platform::SpriteFrameCache::removeSpriteFramesFromFile("shopScr.plist");
    open(ScreenScenes::Kind::FlaeMarketScreen);
}

// No level is checked on this road. The dialog asks first, and the passport reply in
// checkPassPortResponse decides whether the boss room opens.
void MainScreen::moveToBossScreen() {
    if (!askBossDialog_) {
        askBossDialog_ = std::make_shared<BountyHuntingDialog>();
        keepView(askBossDialog_);
    }
    askBossDialog_->addToOpenGLView();
}

void MainScreen::checkPassPortResponse(const std::optional<std::string>&, bool success) {
    // Comes before the checks, so the overlay goes whatever the answer; withChannel puts it up
    // again if the channel still has to be fetched.
    hideOverlay();
    if (!askBossDialog_) return;
    if (!success) {
        // The dialog stays open to tell the player; it closes only when the passport is there.
        askBossDialog_->showDoNotHavePassport();
        return;
    }
    askBossDialog_->closeDialog();
    withChannel(GameController::getBossChannelId, [this] {
        GameController::setRoomID(GameController::getBossChannelId());
        GameController::setGoToRoomByScreen(0);
        open(ScreenScenes::Kind::RoomBossScreen);
    });
}

void MainScreen::settingTouched() {
    if (!setting_) {
        setting_ = std::make_shared<SettingView>(true);
        // closePopup compares the language from before the opening with the present one, to see
        // whether texts must be renewed.
        setting_->setTarget(*this, [this] { closePopup(); });
        keepView(setting_);
    }
    setting_->addToOpenGLView();
}

void MainScreen::onChangePassSuccess() {
    if (setting_) setting_->passwordChanged();
}

void MainScreen::closePopup() {
    // Acts only while the settings view still counts as shown, so it has to be called before the
    // view is taken down.
    if (!setting_ || !setting_->isShow()) return;
    if (setting_->languageBeforeOpen() == GameController::getLanguage().value_or("")) return;
    resetTexts();
    // The spells are asked for again after the building names are redone; with the chain past its
    // Spells step, the reply does not start it over.
    startRequestCharacterInfo();
}

void MainScreen::resetTexts() {
    for (HouseButton* house : buildings())
        if (house) house->resetText();
}

void MainScreen::forumTouched() {
    // A stored host may end in slashes, which the loop below cuts off before the path is joined:
    // "host//" becomes "host". The check for empty covers a value made of slashes alone.
    std::string host = platform::Settings::getString(kForumHostKey).value_or(kForumHostDefault);
    while (!host.empty() && host.back() == '/') host.pop_back();
    // Where no browser answers the desktop's opener, the player is told so, as the telephone
    // does where none can call.
    platform::UrlOpener::open(
        host + kForumPath,
        [] {
            GameController::writeCLog("FORUM NOT OPENED");
            HandlerFrame::showAlertViewWithMessage(GameResources::textOf(kNoBrowserKey));
        },
        LifeGuard(*this));
}

// Leaves the tutorial flag as it is, so a player who still has the tutorial to do gets it at the
// arena too.
void MainScreen::helpTouched() { open(ScreenScenes::Kind::TutorialScreen); }

void MainScreen::eventTouched() {
    // With no gifts known yet the view is not opened; the exchange data is requested instead.
    // Otherwise it opens at once from what is held.
    if (EventController::getInstance().mGiftCount() < 1) {
        service().getGiftExchangeInfo();
        return;
    }
    onGiftExchangeInfo();
}

void MainScreen::onGiftExchangeInfo() {
    if (!mEventView_) {
        mEventView_ = std::make_shared<EventView>();
        keepView(mEventView_);
    }
    mEventView_->addToOpenGLView();
}

// The part of this class's interface that only the tests use.

HouseButton* MainScreen::building(int kind) const {
    // The sign is checked before the cast, as a negative kind would turn into a huge index. Both
    // -1 and 6 give null, and so does a valid kind before the menu is built.
    return kind >= 0 && kind < int(buildings().size()) ? buildings()[std::size_t(kind)] : nullptr;
}

// The rest of this class's interface, which the game does not use.

void MainScreen::createNewMessageOnSocial() { addIconNewMsgOnView(); }

}  // namespace tavix::entry
