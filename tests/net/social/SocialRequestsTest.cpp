// Every social, mail and chat request, byte for byte: command, sub-command, fields in wire
// order, and the name each writes to the client log; typed texts too long for a field are cut
// between whole characters.

#include "net/GlobalService.h"
#include "net/Message.h"
#include "support/RequestCases.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

using testing::RecordingClient;
using testing::RequestCase;
using testing::checkRequests;

// GlobalService is one shared instance that outlives each test, while the client it writes to is a
// member of the fixture. SetUp points the service at this client and TearDown sets the session
// back to null, so no later test sends through a pointer to a destroyed client.
class SocialRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalService::getInstance().setSession(&client); }
    void TearDown() override { GlobalService::getInstance().setSession(nullptr); }
    // Trailing newlines come off first, so lastLine is given text that ends in the latest entry.
    // An empty log stops the loop at its first check.
    std::string lastLogLine() const {
        std::string log = root.clientLog();
        while (!log.empty() && log.back() == '\n') log.pop_back();
        return testing::lastLine(log);
    }

    testing::TempRoot root;
    RecordingClient client;
};

// The first byte of each body is the sub-command. An int follows as four bytes, high byte first:
// message id 300 is 0, 0, 1, 44 (256 + 44), and -2 is FF FF FF FE in two's complement. A text is a
// two-byte length and then its bytes, and the length counts bytes, not letters: "é" is written as
// 0, 2, C3, A9.
TEST_F(SocialRequestsTest, EveryRequestBuildsItsBodyAndLogsItsName) {
    const std::vector<RequestCase> cases = {
        {"friend list from the inbox offset", [](auto& s) { s.requestFriendListWithOffset(0); }, 121,
         "CS_LIST_FRIEND_REQUEST", {1, 0, 0, 0, 0}},
        {"online friends", [](auto& s) { s.getFriendsListOnline(0); }, 121, "CS_FRIEND_LIST_ONLINE", {13, 0, 0, 0, 0}},
        {"a friend request with its greeting", [](auto& s) { s.requestFriendWithUserId(0x0102, "hi"); }, 121,
         "CS_REQUEST_FRIEND", {3, 0, 0, 1, 2, 0, 2, 'h', 'i'}},
        {"accept", [](auto& s) { s.acceptRequestFriendWithUserdId(5, "Bo"); }, 121, "CS_ACCEPT_REQUEST_FRIEND",
         {4, 0, 0, 0, 5, 0, 2, 'B', 'o'}},
        {"deny", [](auto& s) { s.denyRequestFriendWithUserdId(5); }, 121, "CS_DENY_REQUEST_FRIEND", {5, 0, 0, 0, 5}},
        {"remove", [](auto& s) { s.deleteFriendWithId(-2); }, 121, "CS_REMOVE_FRIEND", {6, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"ranking by win rate", [](auto& s) { s.getListTopUser(2); }, 104, "CS_LIST_TOP_PLAYER", {23, 2}},
        {"a profile", [](auto& s) { s.getUserInfo(9); }, 104, "CS_USER_INFO", {38, 0, 0, 0, 9}},
        {"search by name", [](auto& s) { s.getPlayerByName("é"); }, 104, "GET_PLAYER_BY_NAME",
         {41, 0, 2, 0xC3, 0xA9}},
        {"history", [](auto& s) { s.getMsgHistoryWithPlayerId(7); }, 19, "CS_GET_MSG_HISTORY", {1, 0, 0, 0, 7}},
        {"a private line: id, name, then the text", [](auto& s) { s.sendMsg("yo", 7, "ann"); }, 19, "CS_SEND_MSG",
         {2, 0, 0, 0, 7, 0, 3, 'a', 'n', 'n', 0, 2, 'y', 'o'}},
        {"inbox", [](auto& s) { s.getMsgInbox(0); }, 19, "CS_GET_MSG_INBOX", {5, 0, 0, 0, 0}},
        {"read all", [](auto& s) { s.markAsReadAllMessageOfPlayerId(7); }, 19, "CS_READ_ALL_HISTORY_MSG",
         {6, 0, 0, 0, 7}},
        {"delete a line: message id, then partner", [](auto& s) { s.deleteMsg(300, 7); }, 19, "CS_DELETE_MSG",
         {7, 0, 0, 1, 44, 0, 0, 0, 7}},
        {"delete a conversation", [](auto& s) { s.deleteAllMessage(7); }, 19, "CS_DELETE_ALL_MSG", {8, 0, 0, 0, 7}},
        {"a world line", [](auto& s) { s.sendGlobalMessage("hey"); }, 111, "CS_GLOBAL_MESSAGE",
         {2, 0, 3, 'h', 'e', 'y'}},
    };
    // The log is passed as a function, not as a string, because it has to be read after each
    // request and not once before the first.
    checkRequests(cases, client, [this] { return lastLogLine(); });
}

// chatToUserId differs from its neighbours: its body has no sub-command and starts straight with
// the four bytes of the player id.
TEST_F(SocialRequestsTest, TheRequestsNoScreenSendsBuildTheirBodiesToo) {
    const std::vector<RequestCase> cases = {
        {"read one line", [](auto& s) { s.markAsReadWithMsgId(300); }, 19, "CS_READ_MSG", {3, 0, 0, 1, 44}},
        {"new lines", [](auto& s) { s.getNewMsg(); }, 19, "CS_GET_NEW_MSG", {4}},
        {"chat to a player", [](auto& s) { s.chatToUserId(7, "yo"); }, 5, "CS_SYS_CHAT_TO", {0, 0, 0, 7, 0, 2, 'y', 'o'}},
    };
    checkRequests(cases, client, [this] { return lastLogLine(); });

    // The top players by a kind: the byte in the place of a sub-command, and no log line.
    const std::string logBefore = root.clientLog();
    // The cases above were recorded by the same client. Without the clear, the count of one and
    // sent[0] below would not be about this request.
    client.sent.clear();
    // 23 is also the sub-command of getListTopUser, whose body is {23, 2}. Here the kind itself is
    // the whole body.
    GlobalService::getInstance().requestTopPlayerWithId(23);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].commandId(), 104);
    EXPECT_EQ(client.sent[0].data(), (testing::Bytes{23}));
    // The whole log is compared, since a last line that looks the same could also be the same
    // entry written twice.
    EXPECT_EQ(root.clientLog(), logBefore);
}

TEST_F(SocialRequestsTest, ATypedTextTooLongForItsFieldIsCutBetweenWholeCharacters) {
    // 3-byte letters: the field's byte limit falls inside one of them.
    std::string text;
    while (text.size() <= Message::maxUTFBytes) text += "\xE1\xBB\x87";
    // The loop stops at the first multiple of three above the limit, so the text is too long by
    // one to three bytes and exactly one letter has to go.
    GlobalService::getInstance().sendGlobalMessage(text);
    GlobalService::getInstance().sendMsg(text, 7, "ann");
    ASSERT_EQ(client.sent.size(), 2u);
    // Not const: the reads below move each message's read position.
    for (auto& sent : client.sent) {
        sent.setIdx(0);
        sent.readByte();
        // In a private line the partner's id and name stand before the text and are read past. A
        // world line has its text right after the sub-command.
        if (sent.commandId() == 19) {
            sent.readInt();
            sent.readUTF();
        }
        // The position is noted before readUTF moves on, so that the two raw length bytes can be
        // checked against what was read.
        const auto idx = sent.idx();
        const std::string kept = sent.readUTF();
        const std::size_t length = (std::size_t{sent.data()[idx]} << 8) | sent.data()[idx + 1];
        EXPECT_EQ(length, kept.size());  // the length written is the bytes that follow
        EXPECT_FALSE(sent.available());
        EXPECT_EQ(kept.size() % 3, 0u);
        EXPECT_LE(kept.size(), Message::maxUTFBytes);
        // With the two checks above this leaves one possible length, the largest multiple of three
        // within the limit. A cut that dropped a whole letter too many would fail here.
        EXPECT_GT(kept.size(), Message::maxUTFBytes - 3);
    }
}

}  // namespace
}  // namespace tavix
