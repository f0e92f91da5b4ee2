// The stand-in's workshop, its answers read with the client's own readers: the four price
// lists, and transfers, strengthening, inlays and resets that change the bag's item, charge once
// what the player can pay and refuse, for nothing, what he cannot; the own character shows what
// the workshop made of his items.

#include "handlers/ItemMessages.h"
#include "standin/Accounts.h"
#include "standin/Shop.h"
#include "standin/World.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavix::standin {
namespace {

using testing::Msg;

constexpr std::int32_t kStaff = 5001;  // the new character's oak staff, worn
constexpr std::int32_t kHat = 5002;    // its wizard hat

class StandinWorkshopTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::setDataFolder(root_.path());
        accounts::forget();
        ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));
        ask(Msg(21).utf("tavix").byte(1));
    }
    void TearDown() override {
        accounts::forget();
        World::setDataFolder({});
    }
    // The one answer to a request, its cursor after the sub-command.
    Message ask(const Msg& request, int sub = -1) {
        answers_.clear();
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(session_, message);
        if (sub < 0) return Message(0);
        EXPECT_EQ(answers_.size(), 1u);
        if (answers_.empty()) return Message(0);
        Message answer = answers_[0];
        EXPECT_EQ(answer.commandId(), 46);
        EXPECT_EQ(answer.readByte(), sub);
        return answer;
    }
    static Account& tavix() { return *accounts::find("tavix"); }
    // The own character's item of that inventory id, as the client reads it.
    ItemPtr ownItem(std::int32_t inventoryId) {
        answers_.clear();
        Message request = Message::initWithRawData(std::span<const std::uint8_t>(Msg(104).byte(27).i32(1001).message().plaintext()));
        World::instance().handle(session_, request);
        EXPECT_EQ(answers_.size(), 1u);
        if (answers_.empty()) return nullptr;
        Message answer = answers_[0];
        answer.readByte();
        for (const auto& item : item_messages::readOwnCharacter(answer).items)
            if (item->inventoryItemId() == inventoryId) return item;
        return nullptr;
    }

    testing::TempRoot root_;
    std::vector<Message> answers_;
    Session session_{[this](const Message& answer) { answers_.push_back(answer); }, 1, [] {}};
};

TEST_F(StandinWorkshopTest, ThePriceListsReadAsTheWorkshopReadsThem) {
    Message clothes = ask(Msg(46).byte(18), 18);
    const LevelCost look = item_messages::readTransformClothesCost(clothes);
    EXPECT_EQ(look.stone(), 300);
    EXPECT_EQ(look.gold(), 5);
    Message levels = ask(Msg(46).byte(19), 19);
    const CostTable levelTable = item_messages::readTransformLevelCost(levels);
    EXPECT_EQ(levelTable.maxLevel, 12);
    EXPECT_EQ(levelTable.costs->at(0).gold(), 300) << "the staff's base amount";
    EXPECT_EQ(levelTable.costs->at(3).gold(), 100);
    Message strengthen = ask(Msg(46).byte(20), 20);
    const CostTable steps = item_messages::readIncreaseItemStatCost(strengthen);
    EXPECT_EQ(steps.costs->size(), 5u);
    EXPECT_EQ(steps.costs->at(2).stone(), 1200);
    Message magic = ask(Msg(46).byte(21), 21);
    const MagicCostTable inlays = item_messages::readAddMagicCost(magic);
    EXPECT_EQ(inlays.maxLevel, 3);
    EXPECT_EQ(inlays.costs[1].gold(), 40);
}

TEST_F(StandinWorkshopTest, UpgradesChangeTheItemAndChargeOnlyWhatThePlayerCanPay) {
    tavix().gold = 10;
    // A level paid in stone: the staff's base 300 and 200 a level.
    Message level = ask(Msg(46).byte(15).i32(kStaff).i32(2).byte(1), 15);
    WorkshopAnswer answer = item_messages::readTransform(level);
    ASSERT_EQ(answer.result, 1);
    EXPECT_EQ(answer.stone, 700);
    EXPECT_EQ(answer.gold, 0);
    EXPECT_EQ(answer.item->itemLevelRequire(), 2);
    EXPECT_EQ(tavix().stone, 4300);
    // Level 12 in gold is 27 at 100 stones a gold; he holds 10: refused, for nothing.
    Message refused = ask(Msg(46).byte(15).i32(kStaff).i32(12).byte(0), 15);
    answer = item_messages::readTransform(refused);
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.stone + answer.gold, 0);
    EXPECT_EQ(answer.reason, "You do not have enough gold.");
    EXPECT_EQ(tavix().gold, 10);

    // A strengthening: the stats grow, the level counts up.
    Message stronger = ask(Msg(46).byte(16).i32(kStaff), 16);
    answer = item_messages::readTransform(stronger);
    ASSERT_EQ(answer.result, 1);
    EXPECT_EQ(answer.stone, 400);
    EXPECT_EQ(answer.gold, 10);
    EXPECT_EQ(answer.item->increaseStatsLevel(), 1);
    EXPECT_EQ(answer.item->attack(), 10 + shop::kStrengthenStep);

    // Magic: a hat takes none; a staff takes water with a card it holds, then more water for money.
    shop::give(tavix(), 204, 1);  // a water card
    Message hat = ask(Msg(46).byte(17).i32(kHat).i32(102).byte(0), 17);
    EXPECT_EQ(item_messages::readAddMagic(hat).result, 0);
    Message card = ask(Msg(46).byte(17).i32(kStaff).i32(102).byte(102), 17);
    answer = item_messages::readAddMagic(card);
    ASSERT_EQ(answer.result, 1);
    EXPECT_EQ(answer.stone + answer.gold, 0) << "the card pays";
    EXPECT_EQ(answer.cardElement, 102);
    EXPECT_EQ(answer.item->magicType(), 102);
    EXPECT_EQ(answer.item->magicLevel(), 1);
    EXPECT_FALSE(shop::useUp(tavix(), 204, 1)) << "the card is used up";
    Message other = ask(Msg(46).byte(17).i32(kStaff).i32(101).byte(0), 17);
    EXPECT_EQ(item_messages::readAddMagic(other).reason, "This staff holds another element.");
    tavix().gold = 100;
    Message money = ask(Msg(46).byte(17).i32(kStaff).i32(102).byte(0), 17);
    answer = item_messages::readAddMagic(money);
    EXPECT_EQ(answer.stone, 1200);
    EXPECT_EQ(answer.item->magicLevel(), 2);

    // Another look for the hat, then its own again.
    Message look = ask(Msg(46).byte(14).i32(kHat).i32(62), 14);
    answer = item_messages::readTransform(look);
    ASSERT_EQ(answer.result, 1);
    EXPECT_EQ(answer.item->itemId(), 62);
    EXPECT_EQ(answer.item->itemName(), "Witch hat");
    const ItemPtr wearing = ownItem(kHat);
    ASSERT_TRUE(wearing);
    EXPECT_EQ(wearing->itemIdForImage(), 62);
    EXPECT_EQ(wearing->itemOriginalID(), 61) << "the character remembers its first look";
    Message cap = ask(Msg(46).byte(14).i32(kHat).i32(63), 14);
    EXPECT_EQ(item_messages::readTransform(cap).reason, "That look does not fit this item.") << "for boys only";
    Message back = ask(Msg(46).byte(14).i32(kHat).i32(61), 14);
    EXPECT_EQ(item_messages::readTransform(back).item->itemId(), 61);

    // Lent out of the bag (a flea-market listing) and put back: what the workshop made of it stays.
    ask(Msg(46).byte(14).i32(kHat).i32(62), 14);
    ask(Msg(46).byte(15).i32(kHat).i32(5).byte(1), 15);
    const auto lent = shop::take(tavix(), kHat, 1);
    ASSERT_TRUE(lent);
    EXPECT_FALSE(shop::ownedItem(tavix(), kHat));
    shop::putBack(tavix(), *lent);
    const auto returned = shop::ownedItem(tavix(), kHat);
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->item.id, 62);
    EXPECT_EQ(returned->originalId, 61);
    EXPECT_EQ(returned->item.level, 5);

    const ItemPtr staff = ownItem(kStaff);
    ASSERT_TRUE(staff);
    EXPECT_EQ(staff->itemLevelRequire(), 2);
    EXPECT_EQ(staff->increaseStatsLevel(), 1);
    EXPECT_EQ(staff->magicType(), 102);
    EXPECT_EQ(staff->magicLevel(), 2);
}

// A level transfer to the level the item has already (its catalogue's, or one the workshop gave
// it) would change nothing: refused, for nothing.
TEST_F(StandinWorkshopTest, ATransferToTheLevelTheItemHasIsRefusedForNothing) {
    tavix().gold = 50;
    const std::int64_t stone = tavix().stone;
    for (const std::int8_t withStone : {1, 0}) {
        Message same = ask(Msg(46).byte(15).i32(kHat).i32(1).byte(withStone), 15);  // the wizard hat asks level 1
        const WorkshopAnswer answer = item_messages::readTransform(same);
        EXPECT_EQ(answer.result, 0);
        EXPECT_EQ(answer.stone + answer.gold, 0);
        EXPECT_EQ(answer.reason, "This item is at that level already.");
    }
    ask(Msg(16).utf("vie"));  // the client's language: the refusal in it
    Message inVietnamese = ask(Msg(46).byte(15).i32(kHat).i32(1).byte(1), 15);
    EXPECT_EQ(item_messages::readTransform(inVietnamese).reason, "Món đồ này đã ở cấp đó rồi.");
    EXPECT_EQ(tavix().stone, stone);
    EXPECT_EQ(tavix().gold, 50);
    const auto transfer = [this](std::int32_t level) {
        Message answer = ask(Msg(46).byte(15).i32(kHat).i32(level).byte(1), 15);
        return item_messages::readTransform(answer).result;
    };
    ASSERT_EQ(transfer(4), 1);
    const std::int64_t afterFour = tavix().stone;
    EXPECT_EQ(transfer(4), 0) << "level 4 now";
    EXPECT_EQ(tavix().stone, afterFour);
    EXPECT_EQ(transfer(1), 1) << "back to 1";
    EXPECT_EQ(ownItem(kHat)->itemLevelRequire(), 1);
}

TEST_F(StandinWorkshopTest, AResetNeedsAResetCardAndItsPreviewChangesNothing) {
    tavix().gold = 10;
    ask(Msg(46).byte(16).i32(kStaff), 16);
    Message preview = ask(Msg(46).byte(23).i32(kStaff), 23);
    ResetAnswer after = item_messages::readResetPreview(preview);
    ASSERT_EQ(after.result, 1);
    EXPECT_EQ(after.item->increaseStatsLevel(), 0);
    EXPECT_EQ(ownItem(kStaff)->increaseStatsLevel(), 1) << "a preview only";
    Message refused = ask(Msg(46).byte(22).i32(kStaff), 22);
    EXPECT_EQ(item_messages::readReset(refused).reason, "You need a reset card.");
    shop::give(tavix(), 200, 1);
    Message reset = ask(Msg(46).byte(22).i32(kStaff), 22);
    after = item_messages::readReset(reset);
    ASSERT_EQ(after.result, 1);
    EXPECT_EQ(after.item->increaseStatsLevel(), 0);
    EXPECT_EQ(ownItem(kStaff)->increaseStatsLevel(), 0);
    EXPECT_FALSE(shop::useUp(tavix(), 200, 1)) << "the card is used up";
    Message stone = ask(Msg(46).byte(23).i32(5000), 23);  // the boss passport
    EXPECT_EQ(item_messages::readResetPreview(stone).result, 0);
}

}  // namespace
}  // namespace tavix::standin
