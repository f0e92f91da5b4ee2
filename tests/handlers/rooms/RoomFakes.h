/*
 * Stands in for the screens, avatar views, notices and battle characters that the room and battle
 * handlers talk to, and keeps what reaches them for the tests to read. RoomHandlerTest::SetUp
 * clears the shared static state, signs in a player, installs the fakes and then the real
 * handlers; a test sets a screen and delivers messages. The interfaces a fake screen derives from
 * decide what it can hear, and it turns each callback into one line of text in calls. A join or a
 * start can change the current screen in the middle of handling. TearDown takes everything out
 * again, so no shared pointer to a fake is left for the next test.
 */
#pragma once
// Fakes for the room and battle handler tests: screens that record the callbacks they get,
// avatar views and battle characters that record how they were made, and a fixture that
// feeds messages through the real dispatcher and runs the companions.

#include "core/AvatarCharacter.h"
#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/social/SocialRecords.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/BattleUnits.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/HandlerFakes.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "handlers/RoomCallbacks.h"
#include "net/GlobalMessageHandler.h"
#include "platform/foundation/MainQueue.h"
#include "support/ScriptedGameServer.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::testing::rooms {  // a namespace of its own: other test families have fakes of the same names

// ---- screens

// The room list: a join opens the waiting room (the test's next screen) when one is given.
class FakeRoomList : public RecordingScreen,
                     public OnReceiveRoomList,
                     public OnChoseRoom,
                     public OnCreateRoomDone,
                     public OnGotoRoomDone,
                     public OnReceiveInviteJoinRoom {
public:
    // Copies the list, since the reference need not outlive the call. The text holds two separate
    // numbers: the entries received and the total the server reports, so two entries out of 40
    // read "onReceiveRoomList 2 40".
    void onReceiveRoomList(const std::vector<RoomInfo>& list, int roomCount) override {
        rooms = list;
        calls.push_back(call("onReceiveRoomList", list.size(), roomCount));
    }
    // Records first and switches second, so the call stays with the list while the callbacks that
    // follow in the same join go to the next screen. With next left null the list stays open.
    void onChoseRoom() override {
        calls.push_back("onChoseRoom");
        if (next != nullptr) GameController::setScreen(next);
    }
    void onCreateRoomDone(int boardId) override { calls.push_back(call("onCreateRoomDone", boardId)); }
    // The flag ends up in the text as 1 or 0, as in "onGotoRoomDone 1".
    void onGotoRoomDone(bool status) override { calls.push_back(call("onGotoRoomDone", status)); }
    void onReceiveInviteJoinRoomByPlayer(const std::string& player, int roomId, int boardId, const std::string& roomName,
                                         int roomLevel, int type) override {
        calls.push_back(call("onReceiveInviteJoinRoomByPlayer", player, roomId, boardId, roomName, roomLevel, type));
    }
    // Holds the latest list; each new one replaces it.
    std::vector<RoomInfo> rooms;
    // Not owned: the test has to keep the screen alive while messages are delivered.
    Screen* next = nullptr;  // the screen a join opens
};

// A waiting room: the start of a battle opens the battle (the test's next screen) when one is given.
class FakeWaitingRoom : public RecordingScreen,
                        public OnJoinBoardSuccess,
                        public OnSomeOneJoinBoard,
                        public OnSOLeaveBoard,
                        public OnReady,
                        public OnTeamInfo,
                        public OnGetMapList,
                        public OnChoseMap,
                        public OnKickBySO,
                        public OnSetMaxRoomPlayer,
                        public OnReceivePlayerListToInvite,
                        public OnUpdateBetMoney,
                        public OnChat,
                        public OnStartGame {
public:
    void onJoinBoardSuccess() override { calls.push_back("onJoinBoardSuccess"); }
    void onSomeOneJoinBoardWithId(int id) override { calls.push_back(call("onSomeOneJoinBoardWithId", id)); }
    void onSOLeaveBoard(int id) override { calls.push_back(call("onSOLeaveBoard", id)); }
    void onReady(int id, bool ready) override { calls.push_back(call("onReady", id, ready)); }
    void onTeamInfo() override { calls.push_back("onTeamInfo"); }
    void onGetMapList() override { calls.push_back("onGetMapList"); }
    void onChoseMap() override { calls.push_back("onChoseMap"); }
    void onKickBySO(int id) override { calls.push_back(call("onKickBySO", id)); }
    void onSetMaxRoomPlayer(int result) override { calls.push_back(call("onSetMaxRoomPlayer", result)); }
    // The text gives just the number of players, so a test that cares about order or fields reads
    // invitable.
    void onReceivePlayerListToInvite(const std::vector<std::shared_ptr<FriendPlayer>>& list) override {
        invitable = list;
        calls.push_back(call("onReceivePlayerListToInvite", list.size()));
    }
    void onUpdateBetMoney() override { calls.push_back("onUpdateBetMoney"); }
    void onChat(int userId, const std::string& text) override { calls.push_back(call("onChat", userId, text)); }
    // Switches during the start message, so the battle screen is the one that hears
    // initPhysicMapAndShooter and onBatleWithGameInfo. The battle also has an onStartGame, which
    // stays silent in that case because the start was heard here.
    void onStartGame() override {
        calls.push_back("onStartGame");
        if (next != nullptr) GameController::setScreen(next);
    }
    // Shares the records with the sender of the callback and is replaced by each new list.
    std::vector<std::shared_ptr<FriendPlayer>> invitable;
    // Not owned, like the next screen of the room list.
    Screen* next = nullptr;  // the screen a start opens
};

// Notes each battle callback as text and keeps turns, moves, shots and the start data for closer
// checks. It opens no other screen, not even at the end of a battle, so a test that goes on
// afterwards sets the screen itself. Chat and leave callbacks exist here and in the waiting room,
// so they must be looked for on the screen that was open at the time.
class FakeBattle : public RecordingScreen,
                   public OnStartGame,
                   public InitPhysicMapAndShooter,
                   public OnBatleWithGameInfo,
                   public OnNextTurnHandler,
                   public OnMoveHandler,
                   public OnFireHandler,
                   public OnFinishGame,
                   public OnItemUseOnBattle,
                   public OnBonusWithType,
                   public OnTranformationWithUser,
                   public OnPushWithUserID,
                   public OnPlayerInfoBattle,
                   public OnDoneLoading,
                   public OnChat,
                   public OnChatVoice,
                   public OnSOLeaveBoard {
public:
    void onStartGame() override { calls.push_back("onStartGame"); }
    void initPhysicMapAndShooter() override { calls.push_back("initPhysicMapAndShooter"); }
    // Takes a copy, because a reference is all the callback gets.
    void onBatleWithGameInfo(const GamePlayInfo& info) override {
        gameInfo = info;
        calls.push_back("onBatleWithGameInfo");
    }
    // The text names the mover alone; hit points and positions are read from turns, whose index is
    // the order of arrival. The record is dereferenced at once, so it must not be null.
    void onNextTurnHandler(std::shared_ptr<NextturnData> turn) override {
        turns.push_back(turn);
        calls.push_back(call("onNextTurnHandler", turn->whoMove()));
    }
    void onMoveHandler(std::shared_ptr<CharacterMoveData> move) override {
        moves.push_back(move);
        calls.push_back(call("onMoveHandler", move->whoMove()));
    }
    // Works like the turn callback: the shooter goes into the text, the bullets are found in
    // fires.
    void onFireHandler(std::shared_ptr<BulletFireData> fire) override {
        fires.push_back(fire);
        calls.push_back(call("onFireHandler", fire->whoFire()));
    }
    void onFinishGame() override { calls.push_back("onFinishGame"); }
    // The order in the text is user, item, image, cooldown, strength, success. "7 88 88 3 20 1" is
    // player 7 using item 88 with cooldown 3 and cost 20.
    void onItemUseOnBattle(std::shared_ptr<ItemInfo> item, bool success) override {
        calls.push_back(call("onItemUseOnBattle", item->whoUse(), item->itemId(), item->itemIdForImage(),
                             item->cooldown(), item->strengRequire(), success));
    }
    void onBonusWithType(int kind, int amount, int userId) override {
        calls.push_back(call("onBonusWithType", kind, amount, userId));
    }
    void onTranformationWithUser(int userId, float x, float y, float cx, float cy) override {
        calls.push_back(call("onTranformationWithUser", userId, x, y, cx, cy));
    }
    // The last two numbers are the direction and the total, as in "7 90 300 1 2".
    void onPushWithUserID(int userId, float x, float y, int direction, int total) override {
        calls.push_back(call("onPushWithUserID", userId, x, y, direction, total));
    }
    // Counts the players in the record without naming them.
    void onPlayerInfoBattle(std::shared_ptr<BatleUserInfo> info) override {
        calls.push_back(call("onPlayerInfoBattle", info->userList().size()));
    }
    void onDoneLoading() override { calls.push_back("onDoneLoading"); }
    void onChat(int userId, const std::string& text) override { calls.push_back(call("onChat", userId, text)); }
    // Records the size of the sound in bytes, not its content.
    void onChatVoice(const std::vector<std::uint8_t>& sound, int userId, const std::string& type) override {
        calls.push_back(call("onChatVoice", sound.size(), userId, type));
    }
    void onSOLeaveBoard(int id) override { calls.push_back(call("onSOLeaveBoard", id)); }

    GamePlayInfo gameInfo;
    // Shared pointers keep the records readable after the handlers have let go of them.
    std::vector<std::shared_ptr<NextturnData>> turns;
    std::vector<std::shared_ptr<CharacterMoveData>> moves;
    std::vector<std::shared_ptr<BulletFireData>> fires;
};

// Can be set as the social screen or as any other screen pointer. Unlike the room list it opens
// nothing when a room is chosen, so the calls show directly who was asked.
class FakeSocial : public RecordingScreen, public OnChoseRoom, public ShowAlertViewWithTextField {
public:
    void onChoseRoom() override { calls.push_back("onChoseRoom"); }
    void showAlertViewWithTextField(const std::string& text, const RoomToJoin& room) override {
        calls.push_back(call("showAlertViewWithTextField", text, room.roomID, room.boardID));
    }
};

class FakeSpellMenu : public RecordingScreen, public OnReceiveSpellList {
public:
    void onReceiveSpellList(const std::vector<std::shared_ptr<ItemInfo>>& spells, int total) override {
        calls.push_back(call("onReceiveSpellList", spells.size(), total));
    }
};

// ---- views and units

class FakeAvatar : public AvatarCharacter {
public:
    std::int32_t playerID() const override { return id; }
    // Overwrites the look given at creation, so avatarString shows the latest one.
    void resetAvatarLayout(const std::string& look) override { avatarString = look; }
    void setGender(std::int8_t value) override { gender = value; }
    void showOwnerKey(bool show) override { ownerKey = show; }

    std::string avatarString;
    std::int32_t id = 0;
    std::string name;
    std::int32_t level = 0;
    std::int64_t gold = 0;
    std::int64_t stone = 0;
    // The factory is not given a gender, so -1 means that setGender has not been called.
    int gender = -1;
    bool ownerKey = false;
};

// A cast to a reference throws std::bad_cast for an avatar of another kind, so a wrong type ends
// the test at this point. The pointer itself must not be null.
inline FakeAvatar& fake(const std::shared_ptr<AvatarCharacter>& avatar) { return dynamic_cast<FakeAvatar&>(*avatar); }

class RecordingNotices : public Notices {
public:
    // Yields texts such as "toast bet set 2", with the seconds last.
    void makeText(const std::string& text, int seconds) override { toasts.push_back(call("toast", text, seconds)); }
    void showAlert(Alert alert) override { alerts.push_back(std::move(alert)); }
    std::vector<std::string> toasts;
    std::vector<Alert> alerts;
};

// Counts instead of holding a flag, so a test can tell one show from two. A hide without a show
// takes the count below zero, which reads as not loading.
class RecordingBusyOverlay : public LoginLoadingView {
public:
    void showLoading() override { ++shown; }
    void hideLoading() override { --shown; }
    bool getIsLoading() const override { return shown > 0; }
    int shown = 0;
};

// The fighter a character in ObjectRegistry's shooterList was made from. The fake maker hands
// out characters that stand for the fighter record it keeps; the handlers only store them.
inline const FighterSetup& fighterOf(const std::shared_ptr<UnitCharacter>& character) {
    // Holds just for characters from the maker installed in SetUp, whose pointer addresses a
    // FighterSetup; this cast turns it back. The reference is good for as long as some owner keeps
    // the character.
    return *reinterpret_cast<const FighterSetup*>(character.get());
}

// ---- the fixture: a signed-in player (id 7), channel 3, table 9, and the fakes installed

inline constexpr int kMe = 7;
inline constexpr int kRoom = 3;
// Tests use kBoard + 1 to stand for a table the player is not at.
inline constexpr int kBoard = 9;

class RoomHandlerTest : public ::testing::Test {
protected:
    // Clears first, then signs in, then installs. Resetting later would wipe the player and the
    // room and table numbers set here.
    void SetUp() override {
        platform::MainQueue::reset();
        GameController::reset();
        UIController::reset();
        ObjectRegistry::reset();
        UIController::setMyInfo(nullptr);  // creates the signed-in player's record
        // Needs the line above, as the record it writes to is created there.
        UIController::myInfo()->setIDDB(kMe);
        GameController::setRoomID(kRoom);
        GameController::setBoardID(kBoard);
        // The fixture and Notices share one object, so a test can read the toasts through its own
        // pointer.
        Notices::install(notices);
        LoginLoadingView::install(busy);
        // Builds a FakeAvatar that keeps each argument as it came. Gold and stone are neighbours
        // of the same type, so a swapped pair would still compile; the join test catches it by
        // expecting 0 gold and a large stone.
        AvatarCharacter::setFactory([](const std::string& look, std::int32_t id, const std::string& name,
                                           std::int32_t level, std::int64_t gold, std::int64_t stone) {
            auto avatar = std::make_shared<FakeAvatar>();
            avatar->avatarString = look;
            avatar->id = id;
            avatar->name = name;
            avatar->level = level;
            avatar->gold = gold;
            avatar->stone = stone;
            return avatar;
        });
        // Copies the fighter into a shared record, because the argument is just a reference.
        BattleUnits::setCharacterMaker([](const FighterSetup& fighter) {
            auto kept = std::make_shared<FighterSetup>(fighter);
            // Shares ownership with the kept record while presenting another pointer type. When
            // the last owner goes, a FighterSetup is destroyed, so no UnitCharacter destructor
            // runs.
            return std::shared_ptr<UnitCharacter>(kept, reinterpret_cast<UnitCharacter*>(kept.get()));
        });
        // Comes last, when the state and the fakes that the handlers use are in place.
        GlobalLogicHandler::install();
    }
    void TearDown() override {
        // Taken out first, so no message reaches the handlers while the rest is dismantled.
        GlobalMessageHandler::getInstance().setGlobalLogicHandler(nullptr);
        BattleUnits::setCharacterMaker(nullptr);
        AvatarCharacter::setFactory(nullptr);
        LoginLoadingView::install(nullptr);
        Notices::install(nullptr);
        // Screens are often locals of the test body and are gone by now, so the pointer has to be
        // cleared.
        GameController::setScreen(nullptr);
        GameController::setSocialScreen(nullptr);
        ObjectRegistry::reset();
        UIController::reset();
        platform::MainQueue::reset();
    }

    static ObjectRegistry& registry() { return ObjectRegistry::getInstance(); }
    // Dereferences the record made in SetUp, so it works between SetUp and TearDown.
    static Player& me() { return *UIController::myInfo(); }

    // A member, so it exists before SetUp runs; declared first, it is also the last of the three
    // to be destroyed.
    TempRoot root;
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    std::shared_ptr<RecordingBusyOverlay> busy = std::make_shared<RecordingBusyOverlay>();
};

}  // namespace tavix::testing::rooms
