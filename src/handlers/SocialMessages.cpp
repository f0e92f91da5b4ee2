/*
 * Decodes the social, mail and chat message bodies into records, taking fields strictly in wire
 * order through the message's cursor. Every read moves that cursor, so the order of the calls is
 * the format: a swapped, added or dropped read shifts everything after it. The helpers at the top
 * hold field runs that several messages share, and the public functions add what differs, such as
 * a leading result byte, a trailing avatar or a list around the rows. No state is kept between
 * calls, and each call returns fresh records.
 */
#include "handlers/SocialMessages.h"

#include "core/model/ServerBounds.h"
#include "handlers/WireLists.h"
#include "net/Message.h"

namespace tavix::social_messages {
namespace {

// The fields of a profile from gender to extra strength.
void readProfile(Message& message, Player& player) {
    // Only the low byte of the int is kept: 1 stays 1, and 257 becomes 1 as well.
    player.userProfile().setGender(static_cast<std::int8_t>(message.readInt()));  // the low byte
    player.setUsername(message.readUTF());
    player.level().setLv(message.readInt());
    // Gold comes before game money here, while the ranking rows carry the two the other way round.
    // Both are longs, so a mix-up would read without an error and show swapped balances.
    player.setGold(message.readLong());
    player.setGameMoney(message.readLong());
    player.setAttack(message.readInt());
    player.setDefend(message.readInt());
    player.setHp(message.readInt());
    player.setStreng(message.readInt());
    player.setAccurcy(message.readInt());
    player.setEvade(message.readInt());
    player.setWin(message.readInt());
    player.setLose(message.readInt());
    player.setGiveUp(message.readInt());
    player.setWinRate(message.readFloat());
    // The extra values do not repeat the order of the plain ones: accuracy stands second here,
    // before defence, and evasion comes before hit points.
    player.setExtraAttack(message.readInt());
    player.setExtraAccuaracy(message.readInt());
    player.setExtraDefend(message.readInt());
    player.setExtraAvade(message.readInt());
    player.setExtraHp(message.readInt());
    player.setExtraSrength(message.readInt());
}

// Reads one full friend entry, used both for each row of the friend list and for the single
// request of 121/3, so a change here changes both messages.
std::shared_ptr<FriendPlayer> readFriend(Message& message) {
    auto entry = std::make_shared<FriendPlayer>();
    entry->setIDDB(message.readInt());
    entry->setName(message.readUTF());
    entry->setAvatarString(message.readUTF());
    entry->setLevel(message.readInt());
    entry->setFriendType(message.readByte());
    entry->setMessage(message.readUTF());
    entry->setIsOnline(message.readBool() != 0);
    return entry;
}

// One private line up to its read mark; the caller reads the mark and the time.
std::shared_ptr<ChatMessage> readLineHead(Message& message) {
    // Stops before the read mark because its wire type differs: the history sends a bool, the
    // answer to a sent message a byte.
    auto line = std::make_shared<ChatMessage>();
    line->setMsgId(message.readInt());
    line->setFromId(message.readInt());
    line->setFromName(message.readUTF());
    line->setToId(message.readInt());
    line->setToName(message.readUTF());
    line->setText(message.readUTF());
    return line;
}

}  // namespace

PlayerProfile readUserInfo(Message& message) {
    auto player = std::make_shared<Player>();
    player->setIDDB(message.readInt());
    // With id -1 the body holds no profile, so reading on would run past its end.
    if (player->IDDB() != -1) readProfile(message, *player);
    return player;
}

PlayerProfile readPlayerByName(Message& message) {
    auto player = std::make_shared<Player>();
    // The empty body is tested before any read, since reading the id from it would throw. The
    // caller then gets a record as newly made, which is not the same answer as id -1.
    if (!message.available()) return player;
    player->setIDDB(message.readInt());
    if (player->IDDB() == -1) return player;
    readProfile(message, *player);
    // The avatar follows the profile only in this message. The 104/38 answer ends without one,
    // which is why this read is not part of readProfile.
    player->setAvatar(message.readUTF());
    return player;
}

TopUserList readTopUsers(Message& message) {
    TopUserList list;
    list.kind = message.readByte();
    // The kind byte has to be taken first, because the rows begin right behind it. The lambda must
    // read exactly one whole row per call, or the next row would start in the middle of a field.
    list.listTopUser = wire_lists::readToEnd(message, bounds::kListRows, [](Message& m) {
        auto row = std::make_shared<Player>();
        row->setIDDB(m.readInt());
        row->setUsername(m.readUTF());
        row->setAvatar(m.readUTF());
        row->level().setLv(m.readInt());
        row->setGameMoney(m.readLong());
        row->setGold(m.readLong());
        row->setWinRate(m.readFloat());
        return row;
    });
    return list;
}

std::vector<std::shared_ptr<FriendPlayer>> readFriendList(Message& message) {
    return wire_lists::readToEnd(message, bounds::kListRows, readFriend);
}

// These rows are shorter than those of the friend list: no name, type, message or online mark is
// sent, so those fields keep the values of a new FriendPlayer. That is why readFriend cannot be
// used here.
std::vector<std::shared_ptr<FriendPlayer>> readOnlineFriends(Message& message) {
    return wire_lists::readToEnd(message, bounds::kListRows, [](Message& m) {
        auto entry = std::make_shared<FriendPlayer>();
        entry->setIDDB(m.readInt());
        entry->setAvatarString(m.readUTF());
        entry->setLevel(m.readInt());
        return entry;
    });
}

FriendRequestAnswer readFriendRequest(Message& message) {
    FriendRequestAnswer answer;
    answer.kind = message.readByte();
    if (answer.kind == 0) {
        // The two unused fields still have to be read to bring the cursor to the text.
        message.readInt();   // the player asked; not used
        message.readBool();  // the result; not used
        answer.text = message.readUTF();
    } else if (answer.kind == 1) {
        answer.request = readFriend(message);
    }
    return answer;
}

FriendAnswer readFriendAnswer(Message& message, bool resultIsByte) {
    FriendAnswer answer;
    answer.playerId = message.readInt();
    // The caller names the wire type of the result, as the message itself does not tell. Either
    // way, anything but 0 counts as success.
    answer.success = resultIsByte ? message.readByte() != 0 : message.readBool() != 0;
    return answer;
}

NewMessageCounts readNewMessageCounts(Message& message) {
    NewMessageCounts counts;
    counts.messages = message.readInt();
    counts.requests = message.readInt();
    return counts;
}

MessageHistory readHistory(Message& message) {
    MessageHistory history;
    history.partnerId = message.readInt();
    // The partner id stands once, ahead of the lines, so it is read first and copied into the
    // lambda, which puts it on every line. With partner 42, a line from 42 and a line to 42 both
    // get friendId 42.
    history.lines = wire_lists::readToEnd(message, bounds::kListRows, [partner = history.partnerId](Message& m) {
        auto line = readLineHead(m);
        line->setIsRead(m.readBool() != 0);
        line->setTime(m.readLong());
        line->setFriendId(partner);
        return line;
    });
    return history;
}

std::shared_ptr<ChatMessage> readSentMessage(Message& message) {
    // The result byte leads, and after a 0 nothing more is read. Callers must therefore test for
    // nullptr before using the line.
    if (message.readByte() == 0) return nullptr;
    auto line = readLineHead(message);
    line->setIsRead(message.readByte() != 0);
    line->setTime(message.readLong());
    return line;
}

MailAnswer readIdThenResult(Message& message) {
    MailAnswer answer;
    answer.id = message.readInt();
    answer.result = message.readByte();
    return answer;
}

// The mirror of readIdThenResult for the message that sends its result first. Reading with the
// wrong one of the two would mix bytes of the id into the result.
MailAnswer readResultThenId(Message& message) {
    MailAnswer answer;
    answer.result = message.readByte();
    answer.id = message.readInt();
    return answer;
}

std::vector<std::shared_ptr<MailMessage>> readInbox(Message& message) {
    // The count only decides whether there are rows at all; it does not limit the loop. With a
    // count of 3 the rows are still read to the end of the body.
    if (message.readInt() <= 0) return {};
    return wire_lists::readToEnd(message, bounds::kListRows, [](Message& m) {
        auto row = std::make_shared<MailMessage>();
        row->setMsgId(m.readInt());
        row->setFriendId(m.readInt());
        row->setFriendName(m.readUTF());
        row->setText(m.readUTF());
        row->setIsRead(m.readByte() != 0);
        row->setTime(m.readLong());
        row->setUnReadCount(m.readInt());
        return row;
    });
}

std::shared_ptr<ChatMessage> readWorldLine(Message& message) {
    auto line = std::make_shared<ChatMessage>();
    line->setFromId(message.readInt());
    line->setFromName(message.readUTF());
    line->setText(message.readUTF());
    return line;
}

}  // namespace tavix::social_messages
