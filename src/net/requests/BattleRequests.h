#pragma once
// The battle requests. A base of GlobalService:
// callers write GlobalService::getInstance().operation(...). Each operation names itself in the
// client log, builds its Message (command, sub-command, fields in wire order) and queues it
// with sendRequest; the answer arrives later through the dispatcher.
//
// Every request that names a table carries room id and board id first, as two ints. Lists
// carry no count: they run to the end of the message.

#include "net/requests/RequestSender.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavix {

class MoveItem;

class BattleRequests {
public:
    void startGameWithRoomId(std::int32_t roomId, std::int32_t board);             // 104/1 "CS_START_GAME"
    // 104/2 "CS_MOVE": mover, foot point after the walk, then each step as byte direction, int steps.
    void requestMoveWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int32_t whoMove, float x, float y,
                               std::span<const MoveItem> movingList);
    void requestFireWithRoomId(std::int32_t roomId, std::int32_t board, std::int32_t angle, float power);  // 104/4 "CS_FIRE": whole degrees
    void requestChatWithRoom(std::int32_t roomId, std::int32_t board, std::string_view text);  // 104/9 "CS_SYS_CHAT_ROOM"
    // 104/50 "CS_CHAT_VOICE": the file type, then the clip's bytes to the end of the message (no
    // length). A clip larger than kMaxVoiceClipBytes, or empty, is not sent.
    static constexpr std::size_t kMaxVoiceClipBytes = 64 * 1024;
    void requestChatVoiceWithRoom(std::int32_t roomId, std::int32_t board, std::span<const std::uint8_t> clip,
                                  std::string_view fileType);
    void useItemWithId(std::int32_t itemId, std::int32_t roomId, std::int32_t boardId);  // 104/22 "CS_ITEM_USE": wire room, board, item
    // 104/30 "CS_DONE_LOADING": the server begins the battle, and its first turn's clock, once
    // every player at the table has sent it. A boss stage's story holds it while the player
    // reads, at most kLongestStoryReading seconds, so that one reader cannot hold a table for
    // ever; a server waits longer than that for a player who has not reported.
    static constexpr int kLongestStoryReading = 30;
    void doneLoadingWithRoomId(std::int32_t roomId, std::int32_t boardId);
    void requestGetUserSpells();                                                    // 104/34 "CS_GET_USER_SPELLS"
    void chooseSpell(std::span<const std::int32_t> spellIds);                       // 104/35 "CS_CHOOSE_SPELLS"
    void requestGetSpells();                                                        // 104/36 "CS_GET_ALL_SPELLS"

    // The part of this class's interface that only the tests use.
    void requestEndFireWithRoomId(std::int32_t roomId, std::int32_t board);        // 104/14 "CS_NEXT_TURN"
    void requestItemUserWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int32_t itemId,
                                   std::int8_t type);                               // 104/22 "CS_INGAME_ITEM_USE"
    void getCharacterPosWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int32_t itemId);  // 104/28 "CS_GET_POS"
    void updateBonusInfo();                                                         // 104/46 "CS_BONUS_ITEM"
    void requestStatusChatVoice(bool accepted);                                     // 104/51 "CS_ACCEPT_CHAT_VOICE"
};

}  // namespace tavix
