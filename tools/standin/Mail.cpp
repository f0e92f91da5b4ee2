// The stand-in's friends and mail: no friends yet, an inbox with the game's welcome letter,
// and private messages, which come back to the sender as the game server echoes them (so
// feedback to the support account is told as sent).

#include "net/FeedbackAccount.h"
#include "standin/Accounts.h"
#include "support/TownMessages.h"

#include <chrono>

namespace tavix::standin {
namespace {

namespace town = testing::town;

std::int32_t nextMessageId = 1;

void friendList(Session& session, Message&) { session.send(town::friendList({})); }

void inbox(Session& session, Message&) {
    const Account* account = accounts::of(session);
    if (!account) return;
    session.send(town::inbox({{1, FeedbackAccount::id(), FeedbackAccount::name(),
                               "Welcome to the town, " + account->name + "! The arena is the place to start.", false}}));
    session.send(town::newMessageCounts(1, 0));
}

void sendMessage(Session& session, Message& request) {
    const Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t toId = request.readInt();
    const std::string toName = request.readUTF();
    const std::string text = request.readUTF();
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    session.send(Msg(19).byte(2).byte(1).i32(nextMessageId++).i32(account->id).utf(account->name).i32(toId).utf(toName)
                     .utf(text).byte(0).i64(now));
}

const Area area([](World& world) {
    world.on(121, 1, friendList);
    world.on(19, 5, inbox);
    world.on(19, 2, sendMessage);
});

}  // namespace
}  // namespace tavix::standin
