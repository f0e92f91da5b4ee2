/*
 * Runs a table between battles: touches become requests to the server, and the server's answers
 * arrive in the "on" methods, which redraw the table. The registry's lists of players and figures
 * are shared with other screens; seat_ assigns those players to four slots, and onTeamInfo draws
 * the table from both. While the result board is up, several answers are held back until
 * closeWinner rebuilds the figures and seats them again. Leaving, the bag and the town go through
 * a short delay under a busy sign before the screen changes.
 */
#include "rooms/WaitingRoom.h"

#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/model/RoomRecords.h"
#include "core/social/FriendController.h"
#include "net/GlobalService.h"
#include "platform/engine/Action.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "rooms/BetView.h"
#include "rooms/ChoseMapScreen.h"
#include "rooms/ConfirmKickDialog.h"
#include "rooms/InviteButtonView.h"
#include "rooms/InvitePlayerView.h"
#include "rooms/ResultScreen.h"
#include "rooms/RoomNotices.h"
#include "rooms/RoomSettingView.h"
#include "rooms/WaitingReadyButton.h"
#include "rooms/WaitingView.h"
#include "views/AvaMoney.h"
#include "views/AvatarCharacter.h"
#include "views/AvatarSubmenu.h"
#include "views/CharacterInfo.h"
#include "views/ChatShowView.h"
#include "views/FriendDialogs.h"
#include "views/Toast.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cstdio>

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

// Each key names one delayed call, so it can be cancelled by itself; onExit cancels them together.
constexpr const char* kLeaveKey = "leave-board";
constexpr const char* kBagKey = "bag";
constexpr const char* kTouchesKey = "touches";
constexpr const char* kTownKey = "town";
constexpr int kResultDepth = 100;
// Shares one space of tags with the map backgrounds, which are children of the same node under
// mapId + kMapTagOffset.
constexpr int kResultTag = 100;
constexpr Color4B kTeamZeroName{255, 243, 206, 255};
constexpr Color4B kTeamOneName{74, 52, 13, 255};
constexpr Color4B kShade{0, 0, 0, 125};
constexpr Point kMapCentre{240, 160};
constexpr Size kMapPoints{480, 320};  // the map covers the screen

ObjectRegistry& registry() { return ObjectRegistry::getInstance(); }

// A point on the console, as "{x, y}".
std::string pointText(Point at) {
    char text[64];
    std::snprintf(text, sizeof text, "{%g, %g}", double(at.x), double(at.y));
    return text;
}

// The registry holds figures by their base type. The result is null for an empty entry or for one
// that is not a drawable figure, so callers test it.
std::shared_ptr<views::AvatarCharacter> figureOf(const std::shared_ptr<tavix::AvatarCharacter>& avatar) {
    return std::dynamic_pointer_cast<views::AvatarCharacter>(avatar);
}

}  // namespace

WaitingRoom::WaitingRoom(const Manner& manner) : manner_(manner) {
    if (!manner_.boss) consoleDebug("free memory " + std::to_string(GameController::get_free_memory()));
    initBackground();
    // The views are built first because the later steps use them: a map list already loaded sets
    // the name on the button bar at once, and seating the players needs the name layer, the invite
    // icons and the ready button.
    initNameAndLevelView();
    initAllButton();
    initInviteButtons();
    initReadyButton();
    if (manner_.boss) checkToGetMapList();
    else checkToRequestMapList();
    seat_ = waiting::kNoSeats;
    chatHistory_.clear();
    if (!registry().playerList().empty()) {
        initLayoutByBattleScreen();  // back at the table after a battle or the bag
    } else {
        // Nobody in the registry means a table newly joined. It starts as a table of 4 seats, the
        // number the settings dialog will be opened with.
        GameController::setRoomSlot(4);
    }
    // Left empty even when a map is already shown, so the first onChoseMap counts as a change and
    // brings its map in.
    oldMapIndex_.reset();
    changingTeam_ = false;
    setTouchEnabled(true);
    allowChangeMap_ = true;
    isShowWinnerScreen_ = isShowChoseMapScreen_ = hasMoveToRoomScreen_ = false;
    enableAllTouched(true);
    // Also tells the server, so a player back from a battle or the bag starts out not ready there
    // as well as here.
    setMineReady(false);
    firstTouchBet_ = true;
    // Comes after touches were enabled and the flags cleared, because it turns the touches off and
    // sets its own flag.
    if (GameController::getShowWinnerScreen()) showWinnerScreen();
    hideBusy();
    // A pending reward opens now, or once the result board has been read (closeWinner).
    if (GameController::getBonusTypeCurrent() != -1)
        onReceiveGiftsList(GameController::getGiftList(), GameController::getBonusTypeCurrent());
    // The views added above would otherwise lie over a toast that is still showing.
    views::Toast::bringAllToastToFront();
}

WaitingRoom::~WaitingRoom() = default;

void WaitingRoom::onExit() {
    unscheduleAllSelectors();
    if (choseMapScreen_) choseMapScreen_->removeallObject();
    choseMapScreen_.reset();
    chatHistory_.clear();
    // Bubbles live in the shared window view, not below this layer, so they would stay on the next
    // screen if they were not taken out here.
    removeBubbles();
    if (manner_.boss) {
        if (auto* chat = ChatController::getInstance().mChatView()) chat->clearNowChat();
    }
    ChatController::getInstance().hideChat();
    ScreenLayer::onExit();
}

// ---- creation

void WaitingRoom::initBackground() {
    addChild(LayerColor::create(kShade));
    addChild(GameResources::createSprite(manner_.boss ? "WAITING_NEN_DAT_BOSS" : "WAITING_NEN_DAT", kTable));
}

// One layer holds the name and level views of the figures, so the room can hide or show them
// together. The figures themselves are engine nodes and are hidden separately.
void WaitingRoom::initNameAndLevelView() {
    nameAndLevelView_ = make<View>(Rect(0, 0, 480, 320));
    nameAndLevelView_->setBackgroundColor(views::kClear);
    nameAndLevelView_->setUserInteractionEnabled(false);  // touches reach the figures below
    addView(nameAndLevelView_);
}

void WaitingRoom::initAllButton() {
    buttons_ = std::make_shared<WaitingView>(!manner_.boss);
    addView(buttons_);
    buttons_->setTarget(*this);
    buttons_->setBackAction([this] { leaveBoard(); });
    buttons_->setBagAction([this] { bagtouched(); });
    buttons_->setChatAction([this] { chat_touched(); });
    buttons_->setChoseMapAction([this] { choseMap(); });
    buttons_->setRoomSettingAction([this] { changeRoomSetting(); });
    if (!manner_.boss) buttons_->setRoomBetMoneyAction([this] { betMoney(); });
    buttons_->setRoomId(GameController::getBoardID());
    showOnwerScreen(isOwner());
}

void WaitingRoom::initInviteButtons() {
    inviteButtons_ = manner_.boss ? make<InviteButtonBossView>() : make<InviteButtonView>();
    addView(inviteButtons_);
    inviteButtons_->setTarget(*this, [this] { requestPlayerListInvite(); });
    inviteButtons_->showOwnerScreen(isOwner());
}

// The first glow is judged silently: with false, canTouchReady gives no message about why a start
// is not possible yet.
void WaitingRoom::initReadyButton() {
    readyBtn_ = std::make_shared<WaitingReadyButton>(manner_.boss);
    addView(readyBtn_);
    readyBtn_->setTarget(*this, [this] { clickReady(); });
    readyBtn_->enable(canTouchReady(false));
}

// Takes over the figures that another screen left in the registry. A figure whose player is no
// longer in the list is passed over. In a boss room the key of a player who is not the owner is
// not touched here; showAvatarInfo settles it during the seating below.
void WaitingRoom::initLayoutByBattleScreen() {
    const std::int32_t owner = GameController::getOwnerID();
    for (const auto& avatar : registry().playerAvataList()) {
        auto figure = figureOf(avatar);
        if (!figure || !playerWithId(figure->playerID())) continue;
        if (figure->playerID() == owner) {
            figure->showOwnerKey(true);
        } else if (!manner_.boss) {
            figure->showOwnerKey(false);
        }
        addNameViews(*figure);
    }
    GameController::playMusic(kMusic);
    // Last, because the seating gives the figures their slots and parents.
    onTeamInfo();
}

void WaitingRoom::showWinnerScreen() {
    // The board is the room's child: should the room go within its 3 s, the board and its
    // pending close go with it.
    auto board = std::make_shared<ResultScreen>(LifeGuard(*this), [this] { closeWinner(); });
    addChild(board, kResultDepth, kResultTag);
    enableAllTouched(false);
    // From here on onTeamInfo, onReady and onSOLeaveBoard return at once, chat bubbles are put
    // aside and a reward waits.
    isShowWinnerScreen_ = true;
    removeItemOnView();
    readyBtn_->setHidden(true);
    GameController::writeCLog("RESULT BOARD SHOWN");
}

void WaitingRoom::closeWinner() {
    const bool toTown = manner_.boss && moveToMainScreenIfLose();
    // The touches come back only after kTouchesDelay, while the views below reappear at once.
    scheduleOnce(kTouchesKey, [this](float) { enableAllTouches(); }, kTouchesDelay);
    readyBtn_->setHidden(false);
    buttons_->setHidden(false);
    inviteButtons_->setHidden(false);
    addItemOnView();
    // Both flags must fall before the table is redrawn: onTeamInfo returns at once under the
    // first, and showAvatarInfo hides names, ready marks and the owner's key under the second.
    isShowWinnerScreen_ = false;
    GameController::setShowWinnerScreen(false);
    for (const auto& avatar : registry().playerAvataList())
        if (auto figure = figureOf(avatar)) figure->ready(false);
    // Makes new figures that are not in the scene yet; the onTeamInfo after it seats them and adds
    // them to this layer.
    updateAvatarList();
    onTeamInfo();
    if (isOwner()) showOnwerScreen(true);
    // A leave came due while the board was up and was only noted. It starts again here with its
    // full delay, and this time passes the board check in updateLeaveBoardWithLoading.
    if (hasMoveToRoomScreen_) {
        leaveBoard();
        return;
    }
    if (toTown) return;  // the town opens a pending reward itself
    // Needs the seating done above, since a bubble is placed by its speaker's figure and an
    // invisible speaker gets none.
    showPendingBubbles();
    if (GameController::getBonusTypeCurrent() != -1)
        onReceiveGiftsList(GameController::getGiftList(), GameController::getBonusTypeCurrent());
}

// True means the move is scheduled, not done: closeWinner still rebuilds the table under the busy
// sign and then returns before the bubbles and the reward.
bool WaitingRoom::moveToMainScreenIfLose() {
    const std::int32_t me = myId();
    const auto& losers = registry().playerLoseList();
    if (std::none_of(losers.begin(), losers.end(), [me](const auto& p) { return p && p->IDDB() == me; })) return false;
    showBusy();
    scheduleOnce(kTownKey, [this](float) { comeToMainScreen(); }, kSwitchDelay);
    return true;
}

void WaitingRoom::comeToMainScreen() {
    unschedule(kTownKey);
    GlobalService::getInstance().leaveLobby();
    // The player has left the lobby: the table's lists go too, so the next table joined starts
    // fresh instead of showing this one's players.
    registry().playerList().clear();
    registry().playerAvataList().clear();
    GameController::openScreen(ScreenScenes::Kind::MainScreen);  // this room goes with its scene
}

// ---- owner controls and touches

void WaitingRoom::showOnwerScreen(bool owner) {
    buttons_->showOwnerScreen(owner);
    if (!manner_.boss) buttons_->updateBetMoney();
    // The first call comes from initAllButton, before the invite icons are made; initInviteButtons
    // then sets their owner state itself.
    if (inviteButtons_) inviteButtons_->showOwnerScreen(owner);
}

void WaitingRoom::enableAllTouches() {
    unschedule(kTouchesKey);
    enableAllTouched(true);
    GameController::writeCLog("RESULT BOARD CLOSED");  // the room answers touches again
}

// A normal room has two separate switches. This one is a flag that touchesBegan reads, while the
// reward scene turns the layer's own touches off, so ending one does not lift the other. A boss
// room uses the layer's switch for both.
void WaitingRoom::enableAllTouched(bool enabled) {
    if (manner_.boss) {
        setTouchEnabled(enabled);
    } else {
        enaleTouches_ = enabled;
    }
}

void WaitingRoom::touchesBegan(const TouchSet& touches) {
    if (!manner_.boss && !enaleTouches_) return;
    if (touches.empty()) return;
    // Only the first finger counts.
    const Point at = touches.front()->location();
    if (!manner_.boss) consoleDebug("touch location " + pointText(at));
    const float rate = manner_.boss ? kBossTouchRate : kTouchRate;
    for (const auto& avatar : registry().playerAvataList()) {
        auto figure = figureOf(avatar);
        // The registry can hold figures not drawn here, such as one without a seat (hidden) or one
        // newly made and without a parent. They must not catch a touch.
        if (!figure || figure->getParent() != this || !figure->isVisible()) continue;
        if (getRectFromAvatarCharacter(*figure, rate).contains(at)) {
            touchOnAvatar(*figure);
            return;
        }
    }
    // A figure hit has already returned, so a figure standing on the other side opens its menu and
    // does not change the team. No second request goes out while one is pending.
    if (manner_.boss || changingTeam_) return;
    if (getRectOfOtherSide().contains(at)) changeTeam();
}

Rect WaitingRoom::getRectFromAvatarCharacter(const views::AvatarCharacter& figure, float clearRate) const {
    return waiting::touchBox(figure.getPosition(), figure.getContentSize(), clearRate);
}

Rect WaitingRoom::getRectOfOtherSide() const {
    std::optional<float> ownCentre;
    // A figure's position is its left edge here: at x = 100 and 60 wide its centre is 130. Without
    // a figure of the player's own the centre stays empty.
    if (auto* own = getAvatarWithPlayerId(myId())) ownCentre = own->getPosition().x + own->getContentSize().width / 2;
    return waiting::otherSide(ownCentre).value_or(Rect());  // an empty rectangle holds no touch
}

void WaitingRoom::changeTeam() {
    // Cleared by onTeamInfo or by showErrorMessage, so taps in between send nothing more.
    changingTeam_ = true;
    GlobalService::getInstance().requestChangeTeamWithRoomId(GameController::getRoomID(), GameController::getBoardID());
}

// ---- players

std::int32_t WaitingRoom::myId() const {
    const auto me = UIController::myInfo();
    return me ? me->IDDB() : waiting::kEmpty;
}

// The test for kEmpty keeps an unknown user from matching an owner id that is itself empty.
bool WaitingRoom::isOwner() const { return myId() != waiting::kEmpty && myId() == GameController::getOwnerID(); }

std::shared_ptr<Player> WaitingRoom::playerWithId(std::int32_t playerId) const {
    for (const auto& player : registry().playerList())
        if (player && player->IDDB() == playerId) return player;
    return nullptr;
}

// The pointer is borrowed from the registry's list. updateAvatarList and
// removeUnusedAvatarCharacter drop figures from that list, so look the figure up again after
// either. The result is null when the player has no figure or it is not a drawable one.
views::AvatarCharacter* WaitingRoom::getAvatarWithPlayerId(std::int32_t playerId) const {
    for (const auto& avatar : registry().playerAvataList())
        if (avatar && avatar->playerID() == playerId) return dynamic_cast<views::AvatarCharacter*>(avatar.get());
    return nullptr;
}

// A plain copy of id, team and ready state, which the seating and start rules take in place of the
// registry's records. Empty entries are left out.
std::vector<waiting::TablePlayer> WaitingRoom::tablePlayers() const {
    std::vector<waiting::TablePlayer> players;
    for (const auto& player : registry().playerList())
        if (player) players.push_back({player->IDDB(), player->team(), player->isReady()});
    return players;
}

void WaitingRoom::addAvatar(views::AvatarCharacter& figure) {
    if (figure.getParent() == this) return;
    // Taken before detaching, so the figure is held while it passes from its old parent to this
    // one.
    auto node = figure.self();
    if (figure.getParent()) figure.removeFromParent(false);
    addChild(node, kFigureDepth);
}

void WaitingRoom::addNameViews(views::AvatarCharacter& figure) {
    for (const auto& view : figure.nativeViews()) nameAndLevelView_->addSubview(view);
}

void WaitingRoom::showAvatarInfo(views::AvatarCharacter& figure, const Player& player) {
    // Asks the global flag and not isShowWinnerScreen_: the constructor seats the players before
    // it puts the board up, and the names must already be hidden by then.
    if (GameController::getShowWinnerScreen()) {
        figure.ready(false);
        figure.showName(false);
        figure.showOwnerKey(false);
        return;
    }
    const bool owner = player.IDDB() == GameController::getOwnerID();
    // The owner starts the game and never readies, so no ready mark is drawn for him, whatever his
    // record says.
    figure.ready(!owner && player.isReady());
    figure.showName(true);
    figure.showOwnerKey(owner);
}

void WaitingRoom::addAvatar(views::AvatarCharacter& figure, int slot, const Player& player) {
    figure.setVisible(true);
    showAvatarInfo(figure, player);
    addAvatar(figure);
    // A boss table has no teams and no bet, so the money plate and the name's team colour below
    // are for normal rooms.
    if (manner_.boss) {
        figure.appearInBossAtSlot(slot);
        return;
    }
    figure.updateStone(player.gameMoney(), player.gold());  // 64-bit all the way to the plate
    figure.appearAtSlot(slot);
    if (auto* name = figure.pNameLabel()) name->setTextColor(player.team() == 0 ? kTeamZeroName : kTeamOneName);
}

// Brings the figures and their names into the scene without placing them. The slots, ready marks
// and the owner's key follow with onTeamInfo.
void WaitingRoom::onJoinBoardSuccess() {
    if (isOwner()) showOnwerScreen(true);
    readyBtn_->resetText();
    for (const auto& player : registry().playerList()) {
        if (!player || player->IDDB() == waiting::kEmpty) continue;
        auto* figure = getAvatarWithPlayerId(player->IDDB());
        if (!figure) continue;
        addAvatar(*figure);
        addNameViews(*figure);
    }
}

// Adds the name views alone; the figure joins the scene when onTeamInfo gives its player a slot.
void WaitingRoom::onSomeOneJoinBoardWithId(int playerId) {
    if (auto* figure = getAvatarWithPlayerId(playerId)) addNameViews(*figure);
}

// The one place that seats and draws the whole table. It can be called again at any time: a figure
// already in the scene is only moved and refreshed. While the result board is up it does nothing,
// and closeWinner calls it once the board has gone.
void WaitingRoom::onTeamInfo() {
    if (isShowWinnerScreen_) return;
    changingTeam_ = false;
    const auto players = tablePlayers();
    // The present seating goes in together with the players, so the rules can start from where
    // everybody sits now.
    seat_ = manner_.boss ? waiting::seatBoss(seat_, players) : waiting::seatTeams(seat_, players);
    for (int slot = 0; slot < 4; ++slot) {
        const std::int32_t id = seat_[std::size_t(slot)];
        if (id == waiting::kEmpty) continue;
        auto* figure = getAvatarWithPlayerId(id);
        const auto player = playerWithId(id);
        // A seat whose figure or player record is not there yet stays undrawn until the next call.
        if (!figure || !player) continue;
        addAvatar(*figure, slot, *player);
        // An open menu moves along with its player when he changes seats.
        if (!manner_.boss && avatarSubmenu_ && avatarSubmenu_->getPlayerId() == id)
            resetSubmenuWithAvatarPosition(figure->getPosition(), id);
    }
    // A present player the table has no seat for is not drawn over a seated one.
    for (const auto& player : players) {
        if (waiting::seatOf(seat_, player.id) >= 0) continue;
        if (auto* figure = getAvatarWithPlayerId(player.id)) {
            figure->setVisible(false);
            figure->showName(false);
        }
    }
    if (!manner_.boss) {
        if (mCharInfo_ && mCharInfo_->isShow()) {
            // Only the horizontal place follows the player; the height is put back to the card's
            // own.
            Rect frame = getRectUserInfo(mCharInfo_->playerId());
            frame.origin.y = mCharInfo_->frame().minY();  // where it stands now
            mCharInfo_->setFrame(frame);
        }
        // After the seating, since the bubbles take their places and direction from the figures
        // just moved.
        resetChatShowViewPosition();
    }
    inviteButtons_->resetEmptySlotInvite();
    readyBtn_->enable(canTouchReady(false));
}

// ---- ready and start

bool WaitingRoom::canTouchReady(bool showMessages) {
    if (!isOwner()) return !isReady_;
    const auto verdict = waiting::mayStart(tablePlayers(), GameController::getOwnerID(), !manner_.boss);
    if (verdict == waiting::StartVerdict::Start) return true;
    if (showMessages) showErrorMessage(GameResources::textOf(waiting::refusalKey(verdict)));
    return false;
}

// Changes the flag, the glow and the server's record together. Setting the flag alone would leave
// the other players with the old state.
void WaitingRoom::setMineReady(bool ready) {
    isReady_ = ready;
    readyBtn_->setMineReady(ready);
    GlobalService::getInstance().readyWithRoomId(GameController::getRoomID(), GameController::getBoardID(), ready);
}

void WaitingRoom::clickReady() {
    const bool can = canTouchReady(true);
    if (!manner_.boss) consoleDebug("click ready can ready " + std::to_string(can ? 1 : 0));
    // For a guest the verdict is ignored: a second press takes his ready back. The owner's refusal
    // has already been shown by canTouchReady.
    if (!isOwner()) {
        setMineReady(!isReady_);
        return;
    }
    if (!can) return;
    // The busy sign stays until the battle opens or a refusal arrives in showErrorMessage, which
    // hides it.
    showBusy();
    GlobalService::getInstance().startGameWithRoomId(GameController::getRoomID(), GameController::getBoardID());
}

void WaitingRoom::onReady(int playerId, bool ready) {
    if (isShowWinnerScreen_) return;
    if (auto* figure = getAvatarWithPlayerId(playerId)) {
        figure->ready(ready);
        // In a normal room the server's word on the player's own state replaces what the press
        // assumed.
        if (!manner_.boss && playerId == myId() && !isOwner()) {
            isReady_ = ready;
            readyBtn_->enable(!ready);
        }
    }
    // Another player's ready may be the one the owner was waiting for, so the glow is judged
    // again. The verdict reads the registry's player records, not the value passed in, so they
    // must be up to date before this call.
    readyBtn_->enable(canTouchReady(false));
}

// ---- departures, kicks and leaving

void WaitingRoom::removeUnusedAvatarCharacter() {
    auto& figures = registry().playerAvataList();
    for (auto it = figures.begin(); it != figures.end();) {
        if (*it && playerWithId((*it)->playerID())) {
            ++it;
            continue;
        }
        if (auto figure = figureOf(*it)) {
            figure->removeFromParent(true);
            // The name views hang in nameAndLevelView_ and not below the figure, so removing the
            // figure does not take them along.
            for (const auto& view : figure->nativeViews()) view->removeFromSuperview();
        }
        it = figures.erase(it);
    }
}

// Called on each departure while the owner has a figure at the table, even when the one who left
// was a guest, so every step here must bear repeating.
void WaitingRoom::actionWhenOwnerHasJustLeave(views::AvatarCharacter& newOwner) {
    newOwner.showOwnerKey(true);
    newOwner.ready(false);
    if (newOwner.playerID() == myId()) {
        showOnwerScreen(true);
        // A guest who was ready may have just become the owner. His ready state is withdrawn,
        // since an owner starts instead.
        setMineReady(false);
    }
    // The word depends on who owns the table now, so it is chosen again.
    readyBtn_->resetText();
}

void WaitingRoom::onSOLeaveBoard(int playerId) {
    if (isShowWinnerScreen_) return;
    removeUnusedAvatarCharacter();
    if (auto* figure = getAvatarWithPlayerId(GameController::getOwnerID()))
        actionWhenOwnerHasJustLeave(*figure);
    else
        readyBtn_->resetText();
    removeUserInfoDialogWithUserId(playerId);
    auto& players = registry().playerList();
    // Erased by id, so a player the registry has already dropped does no harm.
    players.erase(std::remove_if(players.begin(), players.end(), [playerId](const auto& p) { return p && p->IDDB() == playerId; }),
                  players.end());
    if (playerId == myId()) {
        backToOldScreen();  // this room goes with its scene
        return;
    }
    // A menu or kick question about the player who left would act on nobody, so it closes. Those
    // about other players stay open.
    if (avatarSubmenu_ && avatarSubmenu_->getPlayerId() == playerId) avatarSubmenu_->hide();
    if (confirmKick_ && confirmKick_->isShow() && confirmKick_->getPlayerId() == playerId) confirmKick_->closeDialog();
    // Frees the slot and leaves the others where they sit until the next onTeamInfo.
    for (auto& seat : seat_)
        if (seat == playerId) seat = waiting::kEmpty;
    if (!manner_.boss) inviteButtons_->resetEmptySlotInvite();  // a boss table's next seating does it
}

void WaitingRoom::onKickBySO(int playerId) {
    if (playerId != myId()) return;
    // Must come before backToOldScreen, which empties the list the figure is looked up in.
    setUserReady(false);
    backToOldScreen();  // this room goes with its scene
    toast(GameResources::textOf("KICKED_MESSAGE"), kToastSeconds);
}

void WaitingRoom::setUserReady(bool ready) {
    if (auto* own = getAvatarWithPlayerId(myId())) own->ready(ready);
}

void WaitingRoom::leaveBoard() {
    showBusy();
    scheduleOnce(kLeaveKey, [this](float) { updateLeaveBoardWithLoading(); }, kSwitchDelay);
}

void WaitingRoom::updateLeaveBoardWithLoading() {
    unschedule(kLeaveKey);
    // Set before the board check: with the board up, this flag is the one trace of the leave, and
    // closeWinner acts on it.
    hasMoveToRoomScreen_ = true;
    if (isShowWinnerScreen_) return;  // the result board's close leaves
    if (mCharInfo_) mCharInfo_->removeFromSuperview();
    // Sent before the switch, while this room is still in place.
    GlobalService::getInstance().leaveBoardWithRoomId(GameController::getRoomID(), GameController::getBoardID());
    GameController::setScreen(nullptr);
    backToOldScreen();  // this room goes with its scene
}

void WaitingRoom::removeItemOnView() {
    buttons_->setHidden(true);
    inviteButtons_->setHidden(true);
    readyBtn_->setHidden(true);
    nameAndLevelView_->setHidden(true);
}

void WaitingRoom::addItemOnView() {
    buttons_->setHidden(false);
    inviteButtons_->setHidden(false);
    readyBtn_->setHidden(false);
    nameAndLevelView_->setHidden(false);
}

void WaitingRoom::backToOldScreen() {
    removeItemOnView();
    if (choseMapScreen_) choseMapScreen_->removeallObject();
    choseMapScreen_.reset();
    // The figures are taken out of this scene first; once the list is cleared they can no longer
    // be reached.
    for (const auto& avatar : registry().playerAvataList())
        if (auto figure = figureOf(avatar)) figure->removeFromParent(true);
    // An empty player list is what tells the next waiting room that its table is new. Left filled,
    // it would make the constructor seat this table's players again.
    registry().playerList().clear();
    registry().playerAvataList().clear();
    if (GameController::getBackTypeInWaiting() == 1) {
        GameController::openScreen(ScreenScenes::Kind::SocialScreen);
        return;
    }
    GameController::setGoToRoomByScreen(1);  // the list shows at once, without its pop-up
    GameController::openScreen(manner_.boss ? ScreenScenes::Kind::RoomBossScreen : ScreenScenes::Kind::RoomScreen);
}

// ---- the battle and the bag

void WaitingRoom::removeAllTexture() {
    TextureCache::removeAllTextures();
    SpriteFrameCache::removeAllSpriteFrames();
    // Falls together with the caches: left set, it would stand for pictures that have just been
    // dropped.
    GameResources::setIsLoadSpellCharacter(false);
}

void WaitingRoom::onStartGame() {
    showBusy();
    GameController::setScreen(nullptr);
    // Before openScreen, which builds the battle at once; later it would throw out pictures the
    // battle has just loaded.
    removeAllTexture();
    if (mCharInfo_) {
        if (manner_.boss) {
            mCharInfo_->hide();
        } else {
            mCharInfo_->removeFromSuperview();
        }
    }
    nameAndLevelView_->setHidden(true);
    if (!manner_.boss) GameController::removeInviteTransactionPopup();
    // The battle is built at once and becomes the current screen for the start's next steps;
    // the table's lists stay filled for the battle and the way back.
    GameController::openScreen(ScreenScenes::Kind::BatleScreen);  // this room goes with its scene
}

void WaitingRoom::bagtouched() {
    // The ready state is withdrawn first, so the table does not count on a player who is away in
    // the bag.
    if (isReady_) setMineReady(false);
    showBusy();
    scheduleOnce(kBagKey, [this](float) { moveToShopScreen(); }, kSwitchDelay);
}

void WaitingRoom::moveToShopScreen() {
    unschedule(kBagKey);
    GameController::setGoToBagByScreen(manner_.boss ? 2 : 1);
    if (!GameController::openScreen(ScreenScenes::Kind::BagScreen)) hideBusy();  // no bag to open: stay
}

// The text does not say which request was refused, so everything that may be waiting is released:
// the busy sign, the team change, the seat buttons and the map choice. The start refusals of
// canTouchReady come this way too.
void WaitingRoom::showErrorMessage(const std::string& text) {
    toast(text, kToastSeconds);
    hideBusy();
    if (!manner_.boss) changingTeam_ = false;
    if (roomSetting_) roomSetting_->onErrorMessage();
    // No change allowed means a map choice is still waiting for its answer.
    if (!allowChangeMap_) restoreMapAfterRefusal();
}

// ---- a trade view over the room

void WaitingRoom::enterSubView() {
    if (!manner_.boss) enaleTouches_ = false;
}

void WaitingRoom::exitFromSubView() {
    if (manner_.boss) return;
    enaleTouches_ = true;
    // The room takes its place as the current screen again after the view that lay over it.
    GameController::setScreen(this);
}

// ---- the map

const std::vector<std::shared_ptr<Map>>& WaitingRoom::mapList() const {
    return manner_.boss ? registry().bossMapList() : registry().normalMapList();
}

std::vector<std::int32_t> WaitingRoom::mapIds() const {
    std::vector<std::int32_t> ids;
    // An empty entry still gets its place in the result, because an index found in these ids is
    // used on mapList itself.
    for (const auto& map : mapList()) ids.push_back(map ? map->mapID() : waiting::kEmpty);
    return ids;
}

// Several backgrounds can be children at once, one for each map shown so far. The tag finds the
// right one; null means that map has not been shown yet.
Sprite* WaitingRoom::mapBackground(std::int32_t mapId) const {
    return dynamic_cast<Sprite*>(getChildByTag(mapId + kMapTagOffset).get());
}

std::shared_ptr<Sprite> WaitingRoom::makeMapBackground(std::int32_t mapId) {
    // The map's picture is read for the screen's place off the main thread; the table shows no
    // map until it has come.
    auto sprite = Sprite::create();
    sprite->setPosition(kMapCentre);
    // Added while still without a picture, so mapBackground finds it during the read and no second
    // one is made.
    addChild(sprite, kMapDepth, mapId + kMapTagOffset);
    // The waiting read must not keep the sprite alive; if the sprite has gone by then, the picture
    // is dropped.
    const std::weak_ptr<Sprite> shown = sprite;
    GameController::readResourceImage(GameResources::getMap(mapId), views::artPixels(kMapPoints), LifeGuard(sprite),
                                      [shown](TexturePtr texture) {
                                          const auto sprite = shown.lock();
                                          if (!sprite || !texture) return;
                                          sprite->setTexture(texture);
                                          const Size size = sprite->getContentSize();
                                          // Stretches the picture to the screen: 960 x 640 gives
                                          // 480 / 960 and 320 / 640, both 0.5. An empty picture is
                                          // left alone, as it would divide by zero.
                                          if (size.width > 0 && size.height > 0) {
                                              sprite->setScaleX(kMapPoints.width / size.width);
                                              sprite->setScaleY(kMapPoints.height / size.height);
                                          }
                                      });
    return sprite;
}

void WaitingRoom::checkToRequestMapList() { checkMapList(0); }
void WaitingRoom::checkToGetMapList() { checkMapList(1); }

// Kind 1 asks for the boss maps and 0 for the normal ones, matching the list mapList reads. A list
// loaded earlier is used at once without a request.
void WaitingRoom::checkMapList(std::int32_t kind) {
    if (!mapList().empty()) {
        onGetMapList();
    } else {
        GlobalService::getInstance().requestMapList(kind);
    }
}

void WaitingRoom::onGetMapList() {
    const auto& tableMap = registry().map();
    const auto index = waiting::mapIndex(mapIds(), tableMap->mapID());
    if (index) {
        const auto& entry = mapList()[*index];
        if (!mapBackground(entry->mapID())) makeMapBackground(entry->mapID());
        tableMap->setMapName(entry->mapName());
        // nowMapID_ is the map asked for and shownMapID_ the one to go back to. They are equal
        // here and part when doChoseMap sends a new choice.
        nowMapID_ = shownMapID_ = entry->mapID();
        mapIndex_ = index;
    }
    // A map the list does not hold has no name of this table's (the record may still carry the
    // last table's): the bar keeps its random-map caption.
    buttons_->setMapName(index ? tableMap->mapName() : GameResources::textOf(WaitingView::kRandomMapKey));
}

void WaitingRoom::choseMap() {
    // Closed to guests, and to the owner while an earlier choice waits for its answer.
    if (allowChangeMap_ && isOwner()) showChoseMapScreen();
}

void WaitingRoom::showChoseMapScreen() {
    choseMapScreen_ = std::make_shared<ChoseMapScreen>(*this, [this] { closeChoseMapScreen(); }, !manner_.boss);
    addChild(choseMapScreen_, kChooserDepth);
    isShowChoseMapScreen_ = true;
    enableAllTouched(false);
    removeItemOnView();
}

void WaitingRoom::closeChoseMapScreen() {
    addItemOnView();
    enableAllTouched(true);
    isShowChoseMapScreen_ = false;
    // Read before the reset, which lets go of the chooser that holds the choice.
    const auto chosen = choseMapScreen_ ? choseMapScreen_->mapCurrent() : nullptr;
    choseMapScreen_.reset();  // it takes itself away once this returns
    // A map the list does not hold (the table's own, not offered) is no choice: nothing is sent.
    const auto index = chosen ? waiting::mapIndex(mapIds(), chosen->mapID()) : std::nullopt;
    if (!index) return;
    mapIndex_ = index;
    // oldMapIndex_ is the map the server confirmed last, so choosing that one again sends nothing.
    if (mapIndex_ != oldMapIndex_) changeMapWithAction();
}

void WaitingRoom::changeMapWithAction() {
    allowChangeMap_ = false;
    // Kept so that a refusal can bring this map back.
    shownMapID_ = nowMapID_;
    auto* current = mapBackground(nowMapID_);
    if (!current) {
        doChoseMap();
        return;
    }
    // A fade still running from an earlier change would work against the new one.
    current->stopAllActions();
    // The request leaves when the old map has faded out, so the confirmed map can fade in over an
    // empty ground. Without a background to fade it goes out at once.
    current->runAction(Sequence::create({FadeOut::create(kMapFadeSeconds), CallFunc::create([this] { doChoseMap(); })}));
}

void WaitingRoom::doChoseMap() {
    // Checked again because the fade lies between the choice and this call, and the list may have
    // changed meanwhile.
    if (!mapIndex_ || *mapIndex_ >= mapList().size()) return;
    nowMapID_ = mapList()[*mapIndex_]->mapID();
    GlobalService::getInstance().requestChooseMapWithRoomId(GameController::getRoomID(), GameController::getBoardID(),
                                                           nowMapID_);
}

void WaitingRoom::restoreMapAfterRefusal() {
    // The choice was refused: the map shown before comes back and the chooser opens again.
    allowChangeMap_ = true;
    nowMapID_ = shownMapID_;
    mapIndex_ = waiting::mapIndex(mapIds(), nowMapID_);
    // The old background was faded out but never removed, so it is still there under its tag.
    if (auto* shown = mapBackground(shownMapID_)) {
        shown->stopAllActions();
        shown->runAction(FadeIn::create(kMapFadeSeconds));
    }
}

void WaitingRoom::onChoseMap() {
    // The registry's record names the new map, not the request, so whatever was asked for here is
    // overwritten.
    const auto index = waiting::mapIndex(mapIds(), registry().map()->mapID());
    if (index) {
        mapIndex_ = index;
        nowMapID_ = shownMapID_ = mapList()[*index]->mapID();
        // A map confirmed twice in a row is not faded in again.
        if (oldMapIndex_ != mapIndex_) {
            reloadNewMap();
            oldMapIndex_ = mapIndex_;
        }
    }
    allowChangeMap_ = true;
}

void WaitingRoom::reloadNewMap() {
    // Held by a shared pointer, since between removeChild and addChild the sprite has no parent to
    // keep it.
    std::shared_ptr<Node> sprite = getChildByTag(nowMapID_ + kMapTagOffset);
    if (sprite) {
        // Drawn over every other background, so a map shown before comes back in front.
        sprite->stopAllActions();
        removeChild(sprite, false);
        addChild(sprite, kMapDepth, nowMapID_ + kMapTagOffset);
    } else {
        sprite = makeMapBackground(nowMapID_);
    }
    sprite->setPosition(kMapCentre);
    buttons_->setMapName(registry().map()->mapName());
    // A background kept from earlier may be fully visible, so the fade must start from zero.
    sprite->setOpacity(0);
    sprite->runAction(FadeIn::create(kMapFadeSeconds));
}

// ---- room settings and the bet

void WaitingRoom::changeRoomSetting() {
    if (!roomSetting_) {
        roomSetting_ = std::make_shared<RoomSettingView>(GameController::getRoomName().value_or(std::string()),
                                                         GameController::getRoomPass().value_or(std::string()),
                                                         GameController::getRoomSlot());
        keepView(roomSetting_);
    }
    roomSetting_->addToOpenGLView();
}

void WaitingRoom::onSetMaxRoomPlayer(int result) {
    if (roomSetting_) roomSetting_->onSetMaxRoomPlayer(result);
}

// Touches work in pairs. The first shows the money on the figures and changes the bet row; the
// second hides the money, puts the row back and, for the owner, opens the bet dialog. A guest can
// thus look at everybody's money but not set a bet.
void WaitingRoom::betMoney() {
    if (firstTouchBet_) {
        for (const auto& avatar : registry().playerAvataList())
            if (auto figure = figureOf(avatar)) figure->showMoney(true);
        firstTouchBet_ = false;
        buttons_->showFirstBet();
        return;
    }
    if (isOwner()) {
        if (!betView_) {
            betView_ = make<BetView>(LifeGuard(*this), [this] { acceptBet(); });
            keepView(betView_);
        }
        betView_->setTitle(GameResources::textOf("POPUP_BET_TITLE"));
        betView_->checkLevelSetBet();
        betView_->addToOpenGLView();
    }
    buttons_->showFullBet();
    for (const auto& avatar : registry().playerAvataList())
        if (auto figure = figureOf(avatar)) figure->showMoney(false);
    firstTouchBet_ = true;
}

void WaitingRoom::acceptBet() {
    if (!betView_) return;
    const auto me = UIController::myInfo();
    const auto& config = ConfigController::getInstance();
    // Gathers the minimum bets and what the player owns in both currencies; stone is his
    // gameMoney. Without a known user both amounts are 0.
    waiting::BetLimits limits;
    limits.minGold = config.minBetGold();
    limits.minStone = config.minBetStone();
    limits.gold = me ? me->gold() : 0;
    limits.stone = me ? me->gameMoney() : 0;
    limits.storedKind = GameController::getBetType();
    const waiting::BetChoice choice =
        waiting::chooseBet(betView_->goldInput()->text(), betView_->stoneInput()->text(), limits);
    if (!choice.send) {
        // The dialog stays open with the reason, so the typed amounts can be corrected.
        betView_->setMessage(choice.error, true);
        return;
    }
    GlobalService::getInstance().setBetMoneyWithRoomId(GameController::getRoomID(), GameController::getBoardID(),
                                                      choice.kind, choice.amount);
    // Closes without waiting for the answer; the bar shows the new bet when onUpdateBetMoney
    // comes.
    betView_->quitDialog();
}

void WaitingRoom::onUpdateBetMoney() { buttons_->updateBetMoney(); }

// ---- invitations

void WaitingRoom::requestPlayerListInvite() {
    // The icons wait for the answer.
    inviteButtons_->setUserInteractionEnabled(false);
    GlobalService::getInstance().getListUserOnline();
}

void WaitingRoom::onReceivePlayerListToInvite(const std::vector<std::shared_ptr<FriendPlayer>>& players) {
    if (!manner_.boss) consoleDebug("recei list invite");
    // Before the test for an empty list: an answer with nobody in it must free the icons as well.
    inviteButtons_->setUserInteractionEnabled(true);
    if (players.empty()) {
        toast(GameResources::textOf("NO_ONE_TO_INVITE"), kToastSeconds);
        return;
    }
    if (!invitePlayerView_) {
        invitePlayerView_ = make<InvitePlayerView>();
        keepView(invitePlayerView_);
    }
    invitePlayerView_->setListPlayer(players);
    // If the list is already open it just gets its new players.
    if (!invitePlayerView_->isShow()) invitePlayerView_->addToOpenGLView();
}

// ---- the player menu, the card, friends and trade

void WaitingRoom::touchOnAvatar(views::AvatarCharacter& figure) {
    const std::int32_t id = figure.playerID();
    if (id == myId()) {
        showUserInfoWithPlayerId(id);
        return;
    }
    if (avatarSubmenu_ && !avatarSubmenu_->isHidden() && avatarSubmenu_->getPlayerId() == id) {
        avatarSubmenu_->hide();
        // Forgets the player, so the id checks in onTeamInfo and onSOLeaveBoard no longer match
        // the closed menu.
        avatarSubmenu_->setPlayerId(-1);
        return;
    }
    showSubMenuWithKick(isOwner(), figure.getPosition(), id);
}

void WaitingRoom::showSubMenuWithKick(bool kick, Point position, std::int32_t playerId) {
    const Point at = waiting::menuPoint(position, manner_.boss);
    // Made once and shared by all players. Its actions ask for the player's id when they are
    // pressed, so moving the menu to another figure needs no new handlers.
    if (!avatarSubmenu_) {
        avatarSubmenu_ = views::AvatarSubmenu::initWithPostion(at);
        avatarSubmenu_->setTarget(
            *this, [this] { kickPLayerBySubMenu(); }, [this] { showUserInfo(); }, [this] { addFriendAction(); },
            [this] { unFriendAction(); }, [this] { tradeAction(); });
        addView(avatarSubmenu_);
    }
    avatarSubmenu_->resetPosition(at, playerId);
    avatarSubmenu_->showWithKickButton(kick);
}

void WaitingRoom::resetSubmenuWithAvatarPosition(Point position, std::int32_t playerId) {
    if (avatarSubmenu_) avatarSubmenu_->resetPosition(waiting::menuPoint(position, manner_.boss), playerId);
}

void WaitingRoom::kickPLayerBySubMenu() {
    const std::int32_t id = avatarSubmenu_ ? avatarSubmenu_->getPlayerId() : waiting::kEmpty;
    const auto player = playerWithId(id);
    if (!confirmKick_) {
        confirmKick_ = std::make_shared<ConfirmKickDialog>(*this, [this] { doKick(); });
        keepView(confirmKick_);
    }
    // The dialog keeps the id itself, and doKick reads it from there: the menu may have moved to
    // another player by the time the question is answered.
    confirmKick_->showWithPlayerName(player ? player->username() : std::string(), id);
}

void WaitingRoom::doKick() {
    if (!confirmKick_) return;
    const std::int32_t id = confirmKick_->getPlayerId();
    if (!playerWithId(id)) return;  // he has left meanwhile
    GlobalService::getInstance().kickPlayerWithRoomId(GameController::getRoomID(), GameController::getBoardID(), id);
}

void WaitingRoom::showUserInfo() {
    if (avatarSubmenu_) showUserInfoWithPlayerId(avatarSubmenu_->getPlayerId());
}

// Only asks; the card opens when the answer arrives in onUserInfomation.
void WaitingRoom::showUserInfoWithPlayerId(std::int32_t playerId) { GlobalService::getInstance().getUserInfo(playerId); }

Rect WaitingRoom::getRectUserInfo(std::int32_t playerId) const {
    const Size card = views::imageSize(kCardPicture, {180, 128});
    std::optional<Point> position;
    float width = 0;
    if (auto* figure = getAvatarWithPlayerId(playerId)) {
        position = figure->getPosition();
        width = figure->getContentSize().width;
    }
    return waiting::cardFrame(position, width, card, manner_.boss, mCharInfo_ != nullptr);
}

void WaitingRoom::onUserInfomation(const std::shared_ptr<Player>& player) {
    if (!player) return;
    // Worked out before the card is made, because getRectUserInfo passes on whether a card already
    // exists.
    const Rect frame = getRectUserInfo(player->IDDB());
    if (!mCharInfo_) {
        mCharInfo_ = make<views::CharacterInfo>(frame);
        keepView(mCharInfo_);
    }
    mCharInfo_->showWithPlayer(player, frame);
}

void WaitingRoom::removeUserInfoDialogWithUserId(std::int32_t playerId) {
    if (!mCharInfo_ || mCharInfo_->playerId() != playerId) return;
    if (manner_.boss) {
        mCharInfo_->hide();
    } else {
        mCharInfo_->removeFromSuperview();
    }
}

void WaitingRoom::addFriendAction() {
    if (!avatarSubmenu_) return;
    const std::int32_t id = avatarSubmenu_->getPlayerId();
    if (!addFriendView_) {
        addFriendView_ = make<views::AddFriendView>(id);
        keepView(addFriendView_);
    } else {
        addFriendView_->showWithFriendId(id);
    }
    addFriendView_->addToOpenGLView();
}

void WaitingRoom::unFriendAction() {
    if (!avatarSubmenu_) return;
    const std::int32_t id = avatarSubmenu_->getPlayerId();
    if (!unFriendConfirm_) {
        unFriendConfirm_ = make<views::UnFriendConfirmDialog>(*this, [this] { doUnFriend(); });
        keepView(unFriendConfirm_);
    }
    const auto entry = FriendController::getInstance().getFriendWithId(id);
    unFriendConfirm_->showWithPlayerName(entry ? entry->name() : std::string(), id);
}

void WaitingRoom::doUnFriend() {
    if (!unFriendConfirm_) return;
    const std::int32_t id = unFriendConfirm_->getPlayerId();
    if (playerWithId(id)) GlobalService::getInstance().deleteFriendWithId(id);  // nothing once he has left
}

void WaitingRoom::tradeAction() {
    if (avatarSubmenu_) GlobalService::getInstance().doRequireTransactionWith(avatarSubmenu_->getPlayerId());
}

// ---- the room chat

void WaitingRoom::chat_touched() { showChat(); }

void WaitingRoom::showChat() {
    // The chat window on its room tab, with this table's history.
    ChatController::getInstance().showNowChat();
    showHistory();
}

void WaitingRoom::showHistory() {
    // The chat window is shared between screens, so each opening gives it this table's lines and
    // points its send button at this room.
    if (auto* window = ChatController::getInstance().mChatView()) {
        window->drawNowChat(chatHistory_);
        window->setTarget(*this, [this] { sendChatMessage(); });
    }
}

void WaitingRoom::sendChatMessage() {
    auto* window = ChatController::getInstance().mChatView();
    if (!window) return;
    // The full field is read first and the short one only if that is empty; with both empty
    // nothing is sent.
    std::string text = window->mChatFull();
    if (text.empty()) text = window->mText();
    if (text.empty()) return;
    if (!manner_.boss) consoleDebug("send chat message");
    // The line joins the history when the server sends it back.
    GlobalService::getInstance().requestChatWithRoom(GameController::getRoomID(), GameController::getBoardID(), text);
}

void WaitingRoom::onChat(int userId, const std::string& text) {
    if (!manner_.boss) {
        // The console's debug lines only (standard error, when asked for): the client log never
        // holds a player's words.
        consoleDebug("on chat " + text);
        consoleDebug("receive text " + text);
    }
    // The bubble needs only a figure, the history line a player record, so either can appear
    // without the other.
    if (auto* figure = getAvatarWithPlayerId(userId)) showChatView(text, *figure);
    const auto player = playerWithId(userId);
    if (!player) return;  // not at this table: a bubble at most
    auto line = std::make_shared<ChatMessage>();
    line->setText(text);
    line->setFromName(player->username());
    line->setFromId(userId);
    line->setTime(-1);
    chatHistory_.push_back(line);
    auto* window = ChatController::getInstance().mChatView();
    // An open window gets just the new line; a closed one draws the whole history when showHistory
    // next runs.
    if (window && window->isShown()) window->addNowChat(line, true);
}

void WaitingRoom::showChatView(const std::string& text, views::AvatarCharacter& figure) {
    // Under these two dialogs the bubble is dropped for good; onChat still puts the line into the
    // history.
    if (roomSetting_ && roomSetting_->isShow()) return;
    if (invitePlayerView_ && invitePlayerView_->isShow()) return;
    if (isShowWinnerScreen_) {
        // The board is read first: the speaker's last line shows once it has closed.
        const std::int32_t speaker = figure.playerID();
        // One waiting line for each speaker: if he says "a" and then "b" while the board is up,
        // only "b" is shown.
        std::erase_if(pendingBubbles_, [speaker](const auto& line) { return line.first == speaker; });
        pendingBubbles_.emplace_back(speaker, text);
        return;
    }
    const Point at = getPosChatByAvatarCharacter(figure);
    auto bubble = views::ChatShowView::initFlip(figure.isFlip(), text, at, figure.playerID());
    bubble->setTag(kBubbleTag);
    // With the table's own views, under every board, dialog, panel and window opened over them;
    // a newer bubble over the older ones.
    const View* under = nameAndLevelView_.get();
    // The last bubble in the window's list wins, or the name layer if there is none. The tag alone
    // is not trusted to mean a bubble, hence the cast.
    for (const auto& view : views::glView().subviews())
        if (view->tag() == kBubbleTag && dynamic_cast<views::ChatShowView*>(view.get())) under = view.get();
    views::glView().insertSubviewAbove(bubble, under);
}

void WaitingRoom::showPendingBubbles() {
    // Taken out before the loop, because showChatView can itself write to pendingBubbles_.
    const auto lines = std::move(pendingBubbles_);
    pendingBubbles_.clear();
    for (const auto& [speaker, text] : lines)
        if (auto* figure = getAvatarWithPlayerId(speaker); figure && figure->isVisible()) showChatView(text, *figure);
}

void WaitingRoom::resetChatShowViewPosition() {
    const auto views = views::glView().subviews();
    for (const auto& view : views) {
        if (view->tag() != kBubbleTag) continue;
        auto* bubble = dynamic_cast<views::ChatShowView*>(view.get());
        if (!bubble) continue;
        auto* figure = getAvatarWithPlayerId(bubble->playerId());
        if (!figure) continue;
        Rect frame = bubble->frame();
        frame.origin = getPosChatByAvatarCharacter(*figure);
        bubble->setFrame(frame);
        // A player who has changed sides faces the other way, so his bubble turns with him.
        if (bubble->isFlip() != figure->isFlip()) bubble->flip();
    }
}

Point WaitingRoom::getPosChatByAvatarCharacter(const views::AvatarCharacter& figure) const {
    return waiting::bubblePoint(figure.getPosition(), figure.isFlip(), barFoot());
}

// The lower edge of the button bar, or 0 while there is no bar.
float WaitingRoom::barFoot() const { return buttons_ ? buttons_->frame().maxY() : 0; }

void WaitingRoom::removeBubbles() {
    // A copy of the list, since removing a bubble changes the window's own list during the walk.
    const auto views = views::glView().subviews();
    for (const auto& view : views)
        if (view->tag() == kBubbleTag && dynamic_cast<views::ChatShowView*>(view.get())) view->removeFromSuperview();
}

// ---- the level-up reward and the return after a battle

void WaitingRoom::onReceiveGiftsList(const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType) {
    // The result board is read first: the pending reward opens when it closes.
    if (isShowWinnerScreen_) return;
    auto scenes = RewardScenes::installed();
    // Without reward scenes nothing opens, and the touches must not be turned off, as nothing
    // would turn them on again.
    if (!scenes) return;
    setTouchEnabled(false);
    // The reward may close after this room has gone, so the guard is asked before the room is
    // touched.
    scenes->open(*this, gifts, giftType, [self = LifeGuard(*this), this] {
        if (self.alive()) onCloseGiftScreen();
    });
}

void WaitingRoom::onCloseGiftScreen() { setTouchEnabled(true); }

// Throws all figures away and makes new ones from the player records, so level, money and looks
// are those of now. Pointers to old figures are no good after this. The new ones have their names
// in place but no slot and no parent until onTeamInfo runs.
void WaitingRoom::updateAvatarList() {
    auto& figures = registry().playerAvataList();
    for (const auto& avatar : figures) {
        if (auto figure = figureOf(avatar)) {
            figure->removeFromParent(true);
            for (const auto& view : figure->nativeViews()) view->removeFromSuperview();
        }
    }
    figures.clear();
    for (const auto& player : registry().playerList()) {
        if (!player || player->IDDB() == waiting::kEmpty) continue;
        auto avatar = tavix::AvatarCharacter::initWithAvataString(player->avatar(), player->IDDB(), player->username(),
                                                                 player->level().lv(), player->gold(), player->gameMoney());
        // A player whose figure cannot be made stays in the player list and is simply not drawn.
        if (!avatar) continue;
        avatar->setGender(player->userProfile().gender());
        figures.push_back(avatar);
        if (auto figure = figureOf(avatar)) {
            figure->setVisible(true);
            addNameViews(*figure);
        }
    }
}

// The part of this class's interface that only the tests use.

bool WaitingRoom::touchesOn() const { return manner_.boss ? isTouchEnabled() : enaleTouches_ && isTouchEnabled(); }

ResultScreen* WaitingRoom::resultBoard() const { return dynamic_cast<ResultScreen*>(getChildByTag(kResultTag).get()); }

// The rest of this class's interface, which the game does not use.

bool WaitingRoom::findSeat(const waiting::Seats& seats, int team) const {
    return waiting::firstSeatHeld(seats, team, tablePlayers());
}

}  // namespace tavix::rooms
