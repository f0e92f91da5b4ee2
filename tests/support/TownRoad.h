#pragma once
// The road to the town and its tables for end-to-end tests: the scripted server's answers on the
// way (the login, the town's load chain, the channels' table lists, the boss gate's passport) and
// the input script from the login form to the town, and on to a table of a channel's list.

#include "net/Message.h"
#include "support/LayoutShots.h"
#include "support/LoginForm.h"
#include "support/ScriptedGameServer.h"
#include "support/TownMessages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavix::testing::road {

// Who plays and where: the signed-in player, the two channels of the lobby list, the table of
// the channels' lists and the player's friends.
struct Town {
    std::int32_t me = 77;
    std::string name = "alice";
    std::int32_t gameChannel = 7, bossChannel = 8;
    std::int32_t table = 1;
    std::vector<town::Friend> friends;
};

// The one table of a channel's list (the game channel's or the boss gate's).
inline Msg boardList(const Town& t, std::int32_t channel) {
    return Msg(7).i32(channel).i32(1).i32(t.table).i32(1).boolean(false).i32(12).i32(1).boolean(false)
        .utf(channel == t.gameChannel ? tavix::testing::inTestLanguage("Sunrise Duel", "Đấu Bình Minh") : tavix::testing::inTestLanguage("Dragon Hunt", "Săn Rồng")).i32(4).byte(0).i32(0);
}

// Answers the login road, the town's load chain and the room lists; false for anything else.
inline bool townAnswer(const Town& t, ScriptedGameServer::Connection& c, Message& request) {
    const auto data = request.data();
    const int command = request.commandId();
    const int sub = data.empty() ? -1 : data[0];
    const town::Character player{t.me, 1, t.name, 12, 0, 1200};
    if (command == 1) {
        c.send(Msg(3).i32(t.me).utf(t.name).utf("session-77"));
        c.send(Msg(21).byte(1));
    } else if (command == 61) {
        c.send(Msg(61).utf(t.name).i32(12).i32(2500).i64(1200).i64(0).utf(""));
    } else if (command == 104 && sub == 27) {
        Msg own = town::ownCharacter(player);
        c.send(town::withOwnedStone(own, 501, 223, "Passport", 1));
    } else if (command == 6) {
        c.send(town::lobbyList({{t.gameChannel, 100, 12, 0}, {t.bossChannel, 100, 3, 1}}));
    } else if (command == 121 && sub == 1) {
        c.send(town::friendList(t.friends));
    } else if (auto answer = town::loadChainAnswer(request, player)) {
        c.send(*answer);
    } else if (command == 7) {
        c.send(boardList(t, request.readInt()));
    } else if (command == 46 && sub == 24) {
        c.send(Msg(46).byte(24).byte(1).i32(223).i32(1));
    } else {
        return false;
    }
    return true;
}

// The input script from the login form to the town; then to the channel's list (the town's arena
// or the boss gate) and into its table, until the table's map is chosen and the map list is in.
inline std::string toTheTown() {
    return "until RESOURCES UP TO DATE\nwait 60\n" + typeLogin("alice", "secret") +
           "until SC_SYS_LOBBY_LIST\nwait 40\n";
}
inline std::string toTheTable(bool bossGate) {
    std::string script = toTheTown();
    script += bossGate ? "tap 79 240\nwait 30\ntap 249 253\nuntil SC_CHECK_PASSPORT\nuntil SC_BOARD_LIST\nwait 30\n"
                       : "tap 175 120\nwait 40\n";
    return script + "tap 343 162\nuntil SC_BOARD_LIST\nwait 20\ntap 95 142\nuntil SC_TEAM_INFOR\nuntil SC_CHOOSE_MAP\n"
                    "until SC_GET_LIST_MAP\n";
}

}  // namespace tavix::testing::road
