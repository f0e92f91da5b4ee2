#include "handlers/SocialMessages.h"

#include "net/Message.h"

namespace tavix::social_messages {
namespace {

// The fields of a profile from gender to extra strength.
void readProfile(Message& message, Player& player) {
    player.userProfile().setGender(static_cast<std::int8_t>(message.readInt()));  // the low byte
    player.setUsername(message.readUTF());
    player.level().setLv(message.readInt());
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
    player.setExtraAttack(message.readInt());
    player.setExtraAccuaracy(message.readInt());
    player.setExtraDefend(message.readInt());
    player.setExtraAvade(message.readInt());
    player.setExtraHp(message.readInt());
    player.setExtraSrength(message.readInt());
}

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
    if (player->IDDB() != -1) readProfile(message, *player);
    return player;
}

PlayerProfile readPlayerByName(Message& message) {
    auto player = std::make_shared<Player>();
    if (!message.available()) return player;
    player->setIDDB(message.readInt());
    if (player->IDDB() == -1) return player;
    readProfile(message, *player);
    player->setAvatar(message.readUTF());
    return player;
}

TopUserList readTopUsers(Message& message) {
    TopUserList list;
    list.kind = message.readByte();
    while (message.available()) {
        auto row = std::make_shared<Player>();
        row->setIDDB(message.readInt());
        row->setUsername(message.readUTF());
        row->setAvatar(message.readUTF());
        row->level().setLv(message.readInt());
        row->setGameMoney(message.readLong());
        row->setGold(message.readLong());
        row->setWinRate(message.readFloat());
        list.listTopUser.push_back(std::move(row));
    }
    return list;
}

std::vector<std::shared_ptr<FriendPlayer>> readFriendList(Message& message) {
    std::vector<std::shared_ptr<FriendPlayer>> entries;
    while (message.available()) entries.push_back(readFriend(message));
    return entries;
}

std::vector<std::shared_ptr<FriendPlayer>> readOnlineFriends(Message& message) {
    std::vector<std::shared_ptr<FriendPlayer>> entries;
    while (message.available()) {
        auto entry = std::make_shared<FriendPlayer>();
        entry->setIDDB(message.readInt());
        entry->setAvatarString(message.readUTF());
        entry->setLevel(message.readInt());
        entries.push_back(std::move(entry));
    }
    return entries;
}

FriendRequestAnswer readFriendRequest(Message& message) {
    FriendRequestAnswer answer;
    answer.kind = message.readByte();
    if (answer.kind == 0) {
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
    while (message.available()) {
        auto line = readLineHead(message);
        line->setIsRead(message.readBool() != 0);
        line->setTime(message.readLong());
        line->setFriendId(history.partnerId);
        history.lines.push_back(std::move(line));
    }
    return history;
}

std::shared_ptr<ChatMessage> readSentMessage(Message& message) {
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

MailAnswer readResultThenId(Message& message) {
    MailAnswer answer;
    answer.result = message.readByte();
    answer.id = message.readInt();
    return answer;
}

std::vector<std::shared_ptr<MailMessage>> readInbox(Message& message) {
    std::vector<std::shared_ptr<MailMessage>> rows;
    if (message.readInt() <= 0) return rows;
    while (message.available()) {
        auto row = std::make_shared<MailMessage>();
        row->setMsgId(message.readInt());
        row->setFriendId(message.readInt());
        row->setFriendName(message.readUTF());
        row->setText(message.readUTF());
        row->setIsRead(message.readByte() != 0);
        row->setTime(message.readLong());
        row->setUnReadCount(message.readInt());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::shared_ptr<ChatMessage> readWorldLine(Message& message) {
    auto line = std::make_shared<ChatMessage>();
    line->setFromId(message.readInt());
    line->setFromName(message.readUTF());
    line->setText(message.readUTF());
    return line;
}

}  // namespace tavix::social_messages
