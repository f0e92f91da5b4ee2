// Every room and battle request, byte for byte: command, sub-command, fields in wire order,
// and the name each writes to the client log.

#include "core/ClientLog.h"
#include "core/model/Battle.h"
#include "net/GlobalService.h"
#include "net/Message.h"
#include "support/RequestCases.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavix {
namespace {

using testing::RecordingClient;
using testing::RequestCase;
using testing::checkRequests;

// Runs room and battle requests against a recording client and a client log kept in a temporary
// folder, then compares command, body bytes and log name with table rows. SetUp points both the
// shared service and the log at this fixture, and TearDown detaches them before the folder and the
// client disappear. Two tables cover the bodies; the other tests check the size limits of a voice
// clip and that a room password stays out of the log.
class RoomBattleRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing one log
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tavix-room-requests-" + std::to_string(::getpid()));
        // A run that died before TearDown may have left this folder behind, and process ids are
        // reused, so old log lines are removed before the log is pointed here.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ClientLog::setFolder(folder_);
        GlobalService::getInstance().setSession(&client_);
    }
    // The log lets go of the folder before it is deleted, and the service lets go of client_
    // before the fixture is destroyed.
    void TearDown() override {
        GlobalService::getInstance().setSession(nullptr);
        ClientLog::setFolder({});
        std::filesystem::remove_all(folder_);
    }
    // Opens the file anew on each call, so it sees a line only once ClientLog has written it out
    // to disk.
    std::string lastLogLine() const {
        std::ifstream file(folder_ / ClientLog::fileName, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return testing::lastLine(text.str());
    }

    RecordingClient client_;
    std::filesystem::path folder_;
};

// Room 3, board 9 in most rows; 0x00 0x00 0x00 0x03 and 0x00 0x00 0x00 0x09 on the wire.
#define ROOM 0, 0, 0, 3
// Both macros expand to four bytes separated by commas, so they work only inside a braced list.
// {7, ROOM, BOARD, 4} is therefore ten bytes: the sub-command, two ints and the seat count.
#define BOARD 0, 0, 0, 9

// The bodies are spelled out as raw bytes, which pins the byte order too: ints go high byte first,
// so map 0x0102 is 0, 0, 1, 2 and a bet of 500 is 0, 0, 0x01, 0xF4. Negative ids use two's
// complement, so -2 ends in 0xFE.
TEST_F(RoomBattleRequestsTest, EveryRequestBuildsItsBodyAndLogsItsName) {
    // A text is a two-byte length followed by its bytes, and the length counts bytes, not
    // characters: "é" is 0, 2, 0xC3, 0xA9. Under command 104 the first byte is the sub-command,
    // while commands such as 7, 11, 15 and 108 start straight with their fields.
    const std::vector<RequestCase> cases = {
        {"board list of a channel above 127 keeps the whole int", [](auto& s) { s.requestBoardListWithRoomId(200); },
         7, "CS_REQUEST_BOARDLIST", {0, 0, 0, 200}},
        {"kick", [](auto& s) { s.kickPlayerWithRoomId(3, 9, 77); }, 11, "CS_KICK_PLAYER", {ROOM, BOARD, 0, 0, 0, 77}},
        {"leave the table", [](auto& s) { s.leaveBoardWithRoomId(3, 9); }, 15, "CS_LEAVE_BOARD", {ROOM, BOARD}},
        {"join without a password sends an empty text, not no field",
         [](auto& s) { s.joinBoardWithRoomId(3, 9, ""); }, 104, "CS_JOIN_BOARD", {0, ROOM, BOARD, 0, 0}},
        {"join with a password", [](auto& s) { s.joinBoardWithRoomId(3, 9, "pw"); }, 104, "CS_JOIN_BOARD",
         {0, ROOM, BOARD, 0, 2, 'p', 'w'}},
        {"four seats", [](auto& s) { s.setMaxPlayerWithRoomId(3, 9, 4); }, 104, "CS_SET_MAX_PLAYER",
         {7, ROOM, BOARD, 4}},
        {"clearing the password sends an empty text", [](auto& s) { s.setRoomPassword(3, 9, ""); }, 104,
         "CS_SET_PASSWORD", {10, ROOM, BOARD, 0, 0}},
        {"change team", [](auto& s) { s.requestChangeTeamWithRoomId(3, 9); }, 104, "CS_CHANGE_TEAM",
         {17, ROOM, BOARD}},
        {"avatars again", [](auto& s) { s.requestAvatarWithRoomId(3, 9); }, 104, "CS_INGAME_REQUEST_AVATAR",
         {21, ROOM, BOARD}},
        {"boss map list", [](auto& s) { s.requestMapList(1); }, 104, "CS_GET_LIST_MAP", {25, 0, 0, 0, 1}},
        {"choose a map", [](auto& s) { s.requestChooseMapWithRoomId(3, 9, 0x0102); }, 104, "CS_CHOOSE_MAP",
         {26, ROOM, BOARD, 0, 0, 1, 2}},
        {"create a room: channel, name, password", [](auto& s) { s.createRoomWithRoomId(3, "Ab", "x"); }, 104,
         "CS_CREATE_ROOM", {32, ROOM, 0, 2, 'A', 'b', 0, 1, 'x'}},
        {"quick play names the channel only", [](auto& s) { s.quickJoinRoomWithRoomId(3); }, 104,
         "CS_QUICK_JOIN_ROOM", {37, ROOM}},
        {"join a player's room", [](auto& s) { s.requestJoinPlayerRoom(-2); }, 104, "CS_JOIN_PLAYER_ROOM",
         {39, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"room name", [](auto& s) { s.setRoomNameWithRoomId(3, 9, "é"); }, 104, "CS_SET_ROOM_NAME",
         {40, ROOM, BOARD, 0, 2, 0xC3, 0xA9}},
        {"players to invite: the sub-command only", [](auto& s) { s.getListUserOnline(); }, 104,
         "CS_GET_LIST_USER_ONLINE", {43}},
        {"invite", [](auto& s) { s.inviteJoinRoomWithPlayerId(5); }, 104, "CS_INVITE_JOIN_ROOM", {44, 0, 0, 0, 5}},
        {"leave the lobby: the sub-command only", [](auto& s) { s.leaveLobby(); }, 104, "CS_LEAVE_LOBBY", {47}},
        {"bet of 500 gold", [](auto& s) { s.setBetMoneyWithRoomId(3, 9, 1, 500); }, 104, "CS_SET_BET_MONEY",
         {52, ROOM, BOARD, 1, 0, 0, 0x01, 0xF4}},
        {"ready", [](auto& s) { s.readyWithRoomId(3, 9, true); }, 108, "CS_READY", {ROOM, BOARD, 1}},
        {"not ready", [](auto& s) { s.readyWithRoomId(3, 9, false); }, 108, "CS_READY", {ROOM, BOARD, 0}},

        {"start", [](auto& s) { s.startGameWithRoomId(3, 9); }, 104, "CS_START_GAME", {1, ROOM, BOARD}},
        {"a walk of one step record: room, board, mover, x, y, direction, steps",
         [](auto& s) {
             // One step record takes five bytes: the direction in a single byte, here 2, then the
             // step count as an int, 12. Before it come the floats x and y as their four IEEE
             // bytes, 1.0 as 0x3F 0x80 0 0 and -2.0 as 0xC0 0 0 0. No record count is written, so
             // the records run to the end of the body.
             const MoveItem walk[] = {MoveItem(MoveItem::kRight, 12)};
             s.requestMoveWithRoomId(3, 9, 7, 1.0f, -2.0f, walk);
         },
         104, "CS_MOVE", {2, ROOM, BOARD, 0, 0, 0, 7, 0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0, 2, 0, 0, 0, 12}},
        {"a walk with no steps ends after y",
         [](auto& s) { s.requestMoveWithRoomId(3, 9, 7, 0.0f, 0.0f, {}); }, 104, "CS_MOVE",
         {2, ROOM, BOARD, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"fire: whole degrees and a float power of 0",
         [](auto& s) { s.requestFireWithRoomId(3, 9, 45, 0.0f); }, 104, "CS_FIRE",
         {4, ROOM, BOARD, 0, 0, 0, 45, 0, 0, 0, 0}},
        {"room chat", [](auto& s) { s.requestChatWithRoom(3, 9, "hi"); }, 104, "CS_SYS_CHAT_ROOM",
         {9, ROOM, BOARD, 0, 2, 'h', 'i'}},
        {"a voice clip: the file type, then the clip's bytes to the end",
         [](auto& s) {
             // The clip has no length in front of it, unlike the file type, so it has to be the
             // last field.
             const std::uint8_t clip[] = {0xFF, 0xF1, 0x6C};
             s.requestChatVoiceWithRoom(3, 9, clip, "acc");
         },
         104, "CS_CHAT_VOICE", {50, ROOM, BOARD, 0, 3, 'a', 'c', 'c', 0xFF, 0xF1, 0x6C}},
        {"item use: the item goes last on the wire", [](auto& s) { s.useItemWithId(88, 3, 9); }, 104, "CS_ITEM_USE",
         {22, ROOM, BOARD, 0, 0, 0, 88}},
        {"done loading", [](auto& s) { s.doneLoadingWithRoomId(3, 9); }, 104, "CS_DONE_LOADING", {30, ROOM, BOARD}},
        {"own spells", [](auto& s) { s.requestGetUserSpells(); }, 104, "CS_GET_USER_SPELLS", {34}},
        {"choose two spells",
         [](auto& s) {
             // 258 needs two bytes (0, 0, 1, 2), which shows that spell ids are sent as full ints.
             // No count goes ahead of them.
             const std::int32_t ids[] = {5, 258};
             s.chooseSpell(ids);
         },
         104, "CS_CHOOSE_SPELLS", {35, 0, 0, 0, 5, 0, 0, 1, 2}},
        {"choose no spells: the sub-command only", [](auto& s) { s.chooseSpell({}); }, 104, "CS_CHOOSE_SPELLS",
         {35}},
        {"all spells", [](auto& s) { s.requestGetSpells(); }, 104, "CS_GET_ALL_SPELLS", {36}},
    };

    checkRequests(cases, client_, [this] { return lastLogLine(); });
}

// Two rows share sub-command 22 or 10 with a request of the first table. The item of a kind has
// one more byte than useItemWithId, -1 sent as 0xFF, and its own log name. The room created
// without a password ends after its name, with no empty text in its place.
TEST_F(RoomBattleRequestsTest, TheRequestsNoScreenSendsBuildTheirBodiesToo) {
    const std::vector<RequestCase> cases = {
        {"a password, as the owner sets it", [](auto& s) { s.setPasswordWithRoomId(3, 9, "pw"); }, 104,
         "CS_SET_PASSWORD", {10, ROOM, BOARD, 0, 2, 'p', 'w'}},
        {"invite a friend to a table with a password", [](auto& s) { s.addFriendWithFriendId(7, 3, 9, true); }, 104,
         "CS_INVITE_PLAYING", {31, 0, 0, 0, 7, ROOM, BOARD, 1}},
        {"create a room without a password", [](auto& s) { s.createRoomWithRoomId(3, "ab"); }, 104, "CS_CREATE_ROOM",
         {32, ROOM, 0, 2, 'a', 'b'}},
        {"go to a room", [](auto& s) { s.gotoRoomWithRoomId(3); }, 104, "CS_GO_TO_ROOM", {33, ROOM}},
        {"end of a turn", [](auto& s) { s.requestEndFireWithRoomId(3, 9); }, 104, "CS_NEXT_TURN", {14, ROOM, BOARD}},
        {"an item of a kind used", [](auto& s) { s.requestItemUserWithRoomId(3, 9, 258, -1); }, 104,
         "CS_INGAME_ITEM_USE", {22, ROOM, BOARD, 0, 0, 1, 2, 0xFF}},
        {"a position", [](auto& s) { s.getCharacterPosWithRoomId(3, 9, 5); }, 104, "CS_GET_POS",
         {28, ROOM, BOARD, 0, 0, 0, 5}},
        {"the bonus items", [](auto& s) { s.updateBonusInfo(); }, 104, "CS_BONUS_ITEM", {46}},
        {"voice chat accepted", [](auto& s) { s.requestStatusChatVoice(true); }, 104, "CS_ACCEPT_CHAT_VOICE", {51, 1}},
        {"voice chat refused", [](auto& s) { s.requestStatusChatVoice(false); }, 104, "CS_ACCEPT_CHAT_VOICE", {51, 0}},
    };
    checkRequests(cases, client_, [this] { return lastLogLine(); });
}

// Tests both sides of the limit: one byte over is refused, exactly the limit goes out.
TEST_F(RoomBattleRequestsTest, AnEmptyOrOversizedVoiceClipIsNotSent) {
    // The parentheses matter: with braces this would be a list of two bytes instead of a clip of
    // that length.
    const std::vector<std::uint8_t> oversized(GlobalService::kMaxVoiceClipBytes + 1, 0xFF);
    const std::vector<std::uint8_t> largest(GlobalService::kMaxVoiceClipBytes, 0xFF);
    GlobalService::getInstance().requestChatVoiceWithRoom(3, 9, {}, "acc");
    GlobalService::getInstance().requestChatVoiceWithRoom(3, 9, oversized, "acc");
    // One check serves both refusals, since either message would have left an entry. It must come
    // before the largest clip is sent.
    EXPECT_TRUE(client_.sent.empty());
    GlobalService::getInstance().requestChatVoiceWithRoom(3, 9, largest, "acc");
    EXPECT_EQ(client_.sent.size(), 1u);
}

// Covers joining, changing the password and creating a room, three requests whose bodies do carry
// the password.
TEST_F(RoomBattleRequestsTest, TheRoomPasswordNeverReachesTheClientLog) {
    GlobalService::getInstance().joinBoardWithRoomId(3, 9, "s3cret-pass");
    GlobalService::getInstance().setRoomPassword(3, 9, "s3cret-pass");
    GlobalService::getInstance().createRoomWithRoomId(3, "room", "s3cret-pass");
    std::ifstream file(folder_ / ClientLog::fileName, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // Searches for the first part of the password only, so a shortened copy in the log would be
    // found too.
    EXPECT_EQ(text.str().find("s3cret"), std::string::npos);
    // Shows that the log was really written. Without it, the check above would also pass on a
    // missing or empty file.
    EXPECT_NE(text.str().find("CS_CREATE_ROOM"), std::string::npos);
}

}  // namespace
}  // namespace tavix
