/*
 * Checks how single server messages are read, without the dispatcher. Each message is built field
 * by field in wire order and handed to the read function of a data struct; the result is checked
 * directly or after it is applied to a Player, the ConfigController or the GameController. Those
 * two controllers are shared by the whole process, so the tests that write to them also reset
 * them. The final test covers a plain function that picks the text shown after a disconnect.
 */
#include "handlers/SessionMessages.h"

#include "core/ConfigController.h"
#include "core/GameResources.h"
#include "core/GameController.h"
#include "core/model/Player.h"
#include "core/model/RoomRecords.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Settings.h"
#include "support/ScriptedGameServer.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using testing::Msg;

// The tests keep the result in a named variable because reading moves the message's position,
// which available() and idx() report afterwards.
Message body(const Msg& msg) { return msg.message(); }

TEST(GameTypeAnswer, ProgressIsHundredthsAndBalancesStayWhole) {
    // 2^31 + 5 is just past the signed 32-bit range and 9,000,000,000 is past the unsigned one, so
    // a balance narrowed on its way to the player would come out changed.
    const std::int64_t stone = (std::int64_t{1} << 31) + 5;
    const std::int64_t charge = 9'000'000'000;
    Message m = body(Msg(61).utf("mage").i32(1200).i32(5050).i64(stone).i64(charge).utf("1_0_11_1_31"));
    auto data = GameTypeData::read(m);
    Player player;
    data.applyTo(player);
    EXPECT_EQ(player.username(), "mage");
    EXPECT_EQ(player.level().expRemain(), 1200);
    // The wire carries 5050 and the player holds 5050 / 100 = 50.5.
    EXPECT_FLOAT_EQ(player.level().percent(), 50.5f);
    EXPECT_EQ(player.gameMoney(), stone);
    EXPECT_EQ(player.chargMoney(), charge);
    EXPECT_EQ(player.avatar(), "1_0_11_1_31");
}

// The numbers all differ, so two fields read in the wrong order show up as a wrong getter. 300000
// and 500000 do not fit in 16 bits, which also catches a field read too narrow.
TEST(GameConfigAnswer, SeventeenFieldsInWireOrder) {
    Message m = body(Msg(111)
                         .byte(3).byte(5).byte(7).byte(9).byte(11).byte(13).byte(-1)  // levels; -1 stays signed
                         .i32(100).i32(200).i32(300000).i32(400).i32(500000)
                         .byte(15).boolean(true).utf("https://example.org/event")
                         .i32(17).i32(19));
    auto data = GameConfigData::read(m);
    // The seventeen fields use up the whole message; a field left unread would fail here.
    EXPECT_FALSE(m.available());
    testing::TempRoot root;  // the configuration's unlock table looks texts up: a data root of its own
    platform::Settings::reset();
    platform::MainQueue::reset();
    // The configuration is shared, so it is reset before getInstance() to keep values from an
    // earlier test out of the checks.
    ConfigController::reset();
    auto& config = ConfigController::getInstance();
    data.applyTo(config);
    EXPECT_EQ(config.lvlShowSocial(), 3);
    EXPECT_EQ(config.lvlShowFleaMarket(), 5);
    EXPECT_EQ(config.lvlShowTransform(), 7);
    EXPECT_EQ(config.lvlJoinBet(), 9);
    EXPECT_EQ(config.lvlIncreaseItemStat(), 11);
    EXPECT_EQ(config.lvlAddMagicItem(), 13);
    EXPECT_EQ(config.lvlGotoBoss(), -1);
    EXPECT_EQ(config.minBetStone(), 100);
    EXPECT_EQ(config.minBetGold(), 200);
    EXPECT_EQ(config.maxBetAmount(), 300000);
    EXPECT_EQ(config.minFleaAmount(), 400);
    EXPECT_EQ(config.maxFleaAmount(), 500000);
    EXPECT_EQ(config.lvlBuyTransaction(), 15);
    EXPECT_TRUE(config.isInEvent());
    EXPECT_EQ(config.eventLink(), "https://example.org/event");
    EXPECT_EQ(config.gold_to_stone_ratio(), 17);
    EXPECT_EQ(config.stone_to_gold_ratio(), 19);

    // Applied to the same configuration, whose event flag is now true: a false on the wire has to
    // clear it, not just leave it alone.
    Message off = body(Msg(111).byte(0).byte(0).byte(0).byte(0).byte(0).byte(0).byte(0)
                           .i32(0).i32(0).i32(0).i32(0).i32(0).byte(0).boolean(false).utf("").i32(0).i32(0));
    GameConfigData::read(off).applyTo(config);
    EXPECT_FALSE(config.isInEvent());
    // What was loaded under the temporary root must not reach the next test.
    ConfigController::reset();
    platform::Settings::reset();
    GameResources::reset();
}

// The first channel id taken stays, so an id left by one test would block the ids of the next.
// Hence the reset on both sides of each test.
class LobbyChannels : public ::testing::Test {
protected:
    void SetUp() override { GameController::reset(); }
    void TearDown() override { GameController::reset(); }
    // Pairs are given as type and id, but the wire has the id first and the type last: {1, 7} is
    // sent as 7, 100, 12, 1, where 100 is the maximum of players and 12 the present count.
    static LobbyListData list(std::initializer_list<std::pair<int, int>> typeAndId) {
        Msg msg(6);
        for (auto [type, id] : typeAndId) msg.i32(id).i32(100).i32(12).i32(type);
        Message m = msg.message();
        return LobbyListData::read(m);
    }
};

// Type 1 is the boss channel and type 0 the game channel. Lobbies 3 and 4 are both of type 0, and
// 3 wins because it comes first.
TEST_F(LobbyChannels, FirstGameAndBossChannelWinAndLaterListsChangeNothing) {
    auto first = list({{1, 7}, {0, 3}, {0, 4}});
    ASSERT_EQ(first.lobbies.size(), 3u);
    EXPECT_EQ(first.lobbies[1]->lobbyId(), 3);
    EXPECT_EQ(first.lobbies[1]->maxPlayer(), 100);
    EXPECT_EQ(first.lobbies[1]->countPlayer(), 12);
    first.takeChannelIds();
    EXPECT_EQ(GameController::getBossChannelId(), 7);
    EXPECT_EQ(GameController::getGameChannelId(), 3);

    // Both channels are already set, so 9 and 8 are ignored.
    list({{0, 9}, {1, 8}}).takeChannelIds();
    EXPECT_EQ(GameController::getGameChannelId(), 3);
    EXPECT_EQ(GameController::getBossChannelId(), 7);
}

// Type 5 feeds neither channel. With no type 1 in the list the boss id keeps -1, its value after a
// reset. An empty body is a valid empty list.
TEST_F(LobbyChannels, MissingKindLeavesItsChannelUnset) {
    list({{0, 2}, {5, 6}}).takeChannelIds();
    EXPECT_EQ(GameController::getGameChannelId(), 2);
    EXPECT_EQ(GameController::getBossChannelId(), -1);
    EXPECT_TRUE(list({}).lobbies.empty());
}

TEST(PlayerInformation, OnlyService17AboutTheOwnPlayerChangesTheRecord) {
    auto message = [](int service, int id) {
        // After the service and the player id come level, remaining experience, required
        // experience, gold and game money.
        return body(Msg(22).i32(service).i32(id).i32(12).i32(340).i32(560).i64(3'000'000'000).i64(4'000'000'001));
    };
    Player own;
    own.setIDDB(77);
    own.setGold(5);
    // Each refused message breaks one condition only: service 16 with the right id, then service
    // 17 with id 78. Both must return false and leave the record as it was.
    Message other = message(16, 77);
    EXPECT_FALSE(SysPlayerInfoData::read(other).applyTo(own));
    Message stranger = message(17, 78);
    EXPECT_FALSE(SysPlayerInfoData::read(stranger).applyTo(own));
    EXPECT_EQ(own.gold(), 5);
    EXPECT_EQ(own.level().lv(), 0);

    Message mine = message(17, 77);
    EXPECT_TRUE(SysPlayerInfoData::read(mine).applyTo(own));
    EXPECT_EQ(own.level().lv(), 12);
    EXPECT_EQ(own.level().expRemain(), 340);
    EXPECT_EQ(own.level().expRequire(), 560);
    // The percentage is not sent but derived: 340 / (340 + 560) * 100 is about 37.78, hence the
    // tolerance.
    EXPECT_NEAR(own.level().percent(), 37.78f, 0.01f) << "the level bar follows: 340 of 900";
    EXPECT_EQ(own.gold(), 3'000'000'000);
    EXPECT_EQ(own.gameMoney(), 4'000'000'001);
}

TEST(ServerNotice, FieldsFollowTheKind) {
    // Kind 1 has a text only; the second string stays unread and the link stays unset.
    Message info = body(Msg(45).byte(1).utf("maintenance at 9").utf("ignored"));
    auto a = ServerNoticeData::read(info);
    EXPECT_TRUE(a.shown());
    EXPECT_EQ(a.text, "maintenance at 9");
    EXPECT_FALSE(a.link);

    Message link = body(Msg(45).byte(2).utf("new event").utf("https://example.org/e"));
    auto b = ServerNoticeData::read(link);
    EXPECT_EQ(b.link, "https://example.org/e");

    Message unknown = body(Msg(45).byte(3).utf("never read"));
    auto c = ServerNoticeData::read(unknown);
    EXPECT_FALSE(c.shown());
    EXPECT_EQ(unknown.idx(), 1);  // nothing read past the kind

    // This message has no kind byte. Its reader sets the link kind itself and takes the text and
    // the link straight away.
    Message version = body(Msg(48).utf("please update").utf("https://example.org/get"));
    auto d = ServerNoticeData::readClientVersion(version);
    EXPECT_EQ(d.kind, ServerNoticeData::kLink);
    EXPECT_EQ(d.text, "please update");
    EXPECT_EQ(d.link, "https://example.org/get");
}

TEST(OptionalTrailingFields, ReadOnlyWhenTheLeadingByteAsksForThem) {
    // The third field is there only after a leading 1; after 0 the message ends with the notice,
    // and reading on would throw.
    Message accepted = body(Msg(102).byte(1).utf("welcome").utf("{\"to\":\"8x\"}"));
    EXPECT_EQ(RegisterInfoData::read(accepted).activationData, "{\"to\":\"8x\"}");
    Message refused = body(Msg(102).byte(0).utf("name taken"));
    auto r = RegisterInfoData::read(refused);
    EXPECT_EQ(r.notice, "name taken");
    EXPECT_TRUE(r.activationData.empty());

    // Here it is the other way round for the reason: result 1 stands alone and result 2 brings a
    // text.
    Message exists = body(Msg(21).byte(1));
    EXPECT_EQ(CreateCharacterData::read(exists).result, CreateCharacterData::kCharacterExists);
    Message creationRefused = body(Msg(21).byte(2).utf("bad name"));
    EXPECT_EQ(CreateCharacterData::read(creationRefused).reason, "bad name");

    // The configuration test also uses number 111, so the read function called decides how the
    // bytes are taken, not the number.
    Message chosen = body(Msg(111).byte(1));
    auto ok = ChoseMagicData::read(chosen);
    EXPECT_EQ(ok.success, 1);
    EXPECT_EQ(ok.reason, "");
    Message notChosen = body(Msg(111).byte(0).utf("already chosen"));
    EXPECT_EQ(ChoseMagicData::read(notChosen).reason, "already chosen");
}

// Each message stops partway: the login after two fields, the configuration after two of
// seventeen, the lobby after two of the four numbers of an entry. A partial entry is thus an
// error, while a list without entries is not.
TEST(ShortMessages, ThrowInsteadOfInventingFields) {
    Message login = body(Msg(3).i32(5).utf("alice"));
    EXPECT_THROW(LoginSuccessData::read(login), MessageRangeError);
    Message config = body(Msg(111).byte(1).byte(2));
    EXPECT_THROW(GameConfigData::read(config), MessageRangeError);
    Message lobby = body(Msg(6).i32(1).i32(2));
    EXPECT_THROW(LobbyListData::read(lobby), MessageRangeError);
}

TEST(StoryContent, TextsToTheEnd) {
    Message none = body(Msg(104).byte(0));
    EXPECT_TRUE(StoryContentData::read(none).pages.empty());
    // The leading byte is not a page count: it is 4 here and two texts follow. Pages are read
    // until the message ends.
    Message two = body(Msg(104).byte(4).utf("The gate opens.").utf("Run!"));
    EXPECT_EQ(StoryContentData::read(two).pages, (std::vector<std::string>{"The gate opens.", "Run!"}));
}

TEST(DisconnectText, OnlyTextsNamingTheAccountOrATimeoutAreKept) {
    const std::string standard = "Connection lost";
    struct Case {
        // No stored text and an empty one are separate cases, and both fall back to the standard
        // text.
        std::optional<std::string> stored;
        std::string shown;
    } cases[] = {
        {std::nullopt, standard},
        {"", standard},
        {"Session timeout", "Session timeout"},
        {"Session Timeout", standard},  // case-sensitive
        {"This account signed in elsewhere", "This account signed in elsewhere"},
        {"Tài khoản này đã đăng nhập nơi khác", standard},  // capital T: not the word
        {"Đã hết thời gian chờ", "Đã hết thời gian chờ"},
        {"tài khoản bị khoá", "tài khoản bị khoá"},
        {"Server restart", standard},
    };
    for (const auto& c : cases) EXPECT_EQ(disconnectMessageFor(c.stored, standard), c.shown) << c.stored.value_or("<none>");
}

}  // namespace
}  // namespace tavix
