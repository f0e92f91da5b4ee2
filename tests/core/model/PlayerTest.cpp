/*
 * Checks how a player record behaves through its life: reset after a disconnect, taking over
 * another record's values, balance changes, level progress, and what the player wears. Balances
 * are 64-bit while the amounts added to them are 32-bit, so several tests use values beyond the
 * 32-bit range. Two tests compare a partial copy or reset field by field, because a field wrongly
 * kept or wrongly cleared would otherwise go unnoticed. The tests of the end-of-record message
 * switch the console's verbose flag, which is shared state, and turn it off again.
 */
#include "core/model/Money.h"
#include "core/model/Player.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace tavix {
namespace {

constexpr std::int64_t kAboveInt32 = 5'000'000'000;  // a balance no 32-bit field could hold

// Items are made as shared records because the player's item list holds shared pointers. The
// required level matters just where the list is sorted.
std::shared_ptr<ItemInfo> item(std::int32_t type, std::int32_t image, bool worn, std::int32_t levelRequired = 0) {
    auto record = std::make_shared<ItemInfo>();
    record->setItemType(type);
    record->setItemIdForImage(image);
    record->setItemInUsed(worn);
    record->setItemLevelRequire(levelRequired);
    return record;
}

TEST(PlayerTest, ResetAfterDisconnectKeepsBalancesAndLookButForgetsWhoItWas) {
    Player me;
    me.setIDDB(42);
    me.setUsername("mage");
    me.setAvatar("1_0_201_1_31");
    me.setGameMoney(kAboveInt32);
    me.setGold(kAboveInt32 + 7);
    me.setAttack(12);
    me.setExtraAvade(5);
    me.setHairId(15);
    me.level().setLv(9);
    me.userProfile().setGender(1);
    me.itemList().push_back(item(ItemInfo::kHat, 3, true));

    me.resetPlayer();

    // After a reset the id is -1, not the 0 that the level and gender go back to.
    EXPECT_EQ(me.IDDB(), -1);
    EXPECT_EQ(me.username(), "");
    EXPECT_EQ(me.level().lv(), 0);
    EXPECT_EQ(me.userProfile().gender(), 0);
    EXPECT_TRUE(me.itemList().empty());
    // Balances, avatar, attributes and worn images survive the reset, while the item list they may
    // have come from is emptied.
    EXPECT_EQ(me.gameMoney(), kAboveInt32);
    EXPECT_EQ(me.gold(), kAboveInt32 + 7);
    EXPECT_EQ(me.avatar(), "1_0_201_1_31");
    EXPECT_EQ(me.attack(), 12);
    EXPECT_EQ(me.extraAvade(), 5);
    EXPECT_EQ(me.hairId(), 15);
}

TEST(PlayerTest, RejoiningPlayerTakesOverIdentityButKeepsStatsGoldAndItems) {
    Player listed;
    listed.setAttack(30);
    listed.setExtraSrength(4);
    listed.setGold(kAboveInt32);
    listed.setWinRate(55.5f);
    listed.setBonus(Bonus{});
    listed.itemList().push_back(item(ItemInfo::kStaff, 1, true));

    Player joined;
    joined.setIDDB(7);
    joined.setAvatar("0_3_12");
    joined.setIsReady(true);
    joined.level().setLv(11);
    joined.setGameMoney(kAboveInt32 + 1);
    joined.setChargMoney(3);
    joined.setUsername("rival");
    joined.userProfile().setGender(1);
    joined.setTeam(1);
    // Gold and attack differ from the values in the listed record, so a copy of the whole record
    // would be caught below.
    joined.setGold(1);
    joined.setAttack(99);

    listed.setPlayer(joined);

    EXPECT_EQ(listed.IDDB(), 7);
    EXPECT_EQ(listed.avatar(), "0_3_12");
    EXPECT_TRUE(listed.isReady());
    EXPECT_EQ(listed.level().lv(), 11);
    EXPECT_EQ(listed.gameMoney(), kAboveInt32 + 1);
    EXPECT_EQ(listed.chargMoney(), 3);
    EXPECT_EQ(listed.username(), "rival");
    EXPECT_EQ(listed.userProfile().gender(), 1);
    EXPECT_EQ(listed.team(), 1);
    // From here on the listed record must still have its own values: 30 attack and not 99, and its
    // own gold and not 1.
    EXPECT_EQ(listed.attack(), 30);
    EXPECT_EQ(listed.extraSrength(), 4);
    EXPECT_EQ(listed.gold(), kAboveInt32);
    EXPECT_FLOAT_EQ(listed.winRate(), 55.5f);
    EXPECT_TRUE(listed.bonus().has_value());
    EXPECT_EQ(listed.itemList().size(), 1u);
}

// A record tells its end among the console's debug lines, with its id, once: a list sharing it
// lets go without a word, a copy is a record of its own, and taking another record's values or
// a reset after a disconnect ends nothing.
TEST(PlayerTest, ARecordTellsItsEndOnceWithItsId) {
    platform::setConsoleVerbose(true);
    auto signedIn = std::make_shared<Player>();
    signedIn->setIDDB(42);
    // The row is a copy with its own lifetime, so two records now exist, both with id 42.
    auto row = std::make_unique<Player>(*signedIn);

    ::testing::internal::CaptureStderr();
    {
        // The vector shares the record. When the block ends, the count drops back to one and the
        // record lives on.
        const std::vector<std::shared_ptr<Player>> table{signedIn};
    }
    row->setPlayer(*signedIn);
    *row = *signedIn;
    // This also sets the id to -1, which is the id its end message shows further down.
    signedIn->resetPlayer();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no record ended";

    // The message carries the id held at the moment of the end, so the copy reports 7 and not the
    // 42 it was made with.
    row->setIDDB(7);
    ::testing::internal::CaptureStderr();
    row.reset();
    // This is the last owner, so the record ends here, after the row. The expected text depends on
    // that order.
    signedIn.reset();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), " -= Dealloced: Player 7 =-\n -= Dealloced: Player -1 =-\n");

    platform::setConsoleVerbose(false);
    ::testing::internal::CaptureStderr();
    std::make_unique<Player>().reset();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a debug line, shown only when asked for";
}

TEST(PlayerTest, AmountsAreSignExtendedBeforeTheyChangeABalance) {
    struct Case {
        std::int64_t balance;
        std::int32_t amount;
        std::int64_t expected;
    };
    const Case cases[] = {
        {kAboveInt32, -1, kAboveInt32 - 1},                      // a cost of 1, not of 4294967295
        {kAboveInt32, std::numeric_limits<std::int32_t>::min(), kAboveInt32 - 2147483648LL},
        {kAboveInt32, std::numeric_limits<std::int32_t>::max(), kAboveInt32 + 2147483647LL},
        {0, -500, -500},
        {std::numeric_limits<std::int64_t>::max() - 1, 10, std::numeric_limits<std::int64_t>::max()},  // saturates
    };
    for (const auto& c : cases) {
        Player player;
        player.setGold(c.balance);
        player.setGameMoney(c.balance);
        // The 32-bit amount must be widened with its sign: adding -1 to 5,000,000,000 gives
        // 4,999,999,999.
        player.addGold(c.amount);
        player.addGameMoney(c.amount);
        EXPECT_EQ(player.gold(), c.expected) << c.balance << " + " << c.amount;
        EXPECT_EQ(player.gameMoney(), c.expected) << c.balance << " + " << c.amount;
        // The free function must agree with both member functions, including where the sum stops
        // at the 64-bit limit.
        EXPECT_EQ(addAmount(c.balance, c.amount), c.expected);
    }
}

TEST(PlayerTest, LevelProgressIsThePartOfTheLevelAlreadyGained) {
    // The percentage is remain * 100 / (remain + require): 30 and 70 give 30. The sum has to be
    // formed in more than 32 bits, since two times 2,000,000,000 does not fit, and a sum of 0
    // gives 0.
    struct Case {
        std::int32_t remain;
        std::int32_t require;
        float percent;
    };
    const Case cases[] = {
        {30, 70, 30.0f},
        {0, 0, 0.0f},                                 // no division by zero
        {2'000'000'000, 2'000'000'000, 50.0f},        // the sum does not fit 32 bits
        {std::numeric_limits<std::int32_t>::max(), 0, 100.0f},
    };
    for (const auto& c : cases) {
        LevelDetail level;
        // Starting from an impossible value shows that resetPercent() writes the result even when
        // it is 0.
        level.setPercent(-1.0f);
        level.setExpRemain(c.remain);
        level.setExpRequire(c.require);
        level.resetPercent();
        EXPECT_FLOAT_EQ(level.percent(), c.percent) << c.remain << " / " << c.require;
    }
}

TEST(PlayerTest, OwnItemsSetWornImagesWithGenderDefaultsAndSortByLevel) {
    Player female;
    female.userProfile().setGender(0);
    female.takeOwnItems({item(ItemInfo::kClothes, 40, false)});
    // The clothes are owned but not worn, so image 40 is ignored and the defaults for gender 0
    // apply.
    EXPECT_EQ(female.hairId(), Player::kDefaultHairFemale);
    EXPECT_EQ(female.clothesId(), Player::kDefaultClothesFemale);

    female.takeOwnItems({item(ItemInfo::kHair, 15, true)});
    EXPECT_EQ(female.hairId(), 15);

    Player male;
    male.userProfile().setGender(1);
    // A ward image left from earlier must go back to 0 when no ward is worn. Unlike hair and
    // clothes, it has no gender default.
    male.setWardId(99);
    male.takeOwnItems({
        item(ItemInfo::kHat, 5, true, 20),
        item(ItemInfo::kHat, 6, true, 3),          // a later worn hat wins
        item(ItemInfo::kMagicStone, 7, true, 10),  // stones are not worn
        item(ItemInfo::kStaff, 8, false, 3),
    });
    EXPECT_EQ(male.hairId(), Player::kDefaultHairMale);
    EXPECT_EQ(male.clothesId(), Player::kDefaultClothesMale);
    // The later hat is judged in message order, before sorting. After sorting, hat 5 with level 20
    // would come last and win instead.
    EXPECT_EQ(male.hatId(), 6);
    EXPECT_EQ(male.wardId(), 0);
    std::vector<std::int32_t> images;
    for (const auto& owned : male.itemList()) images.push_back(owned->itemIdForImage());
    // The required levels are 3, 3, 10 and 20. Items 6 and 8 tie at 3 and keep their message
    // order, so the sort must be stable.
    EXPECT_EQ(images, (std::vector<std::int32_t>{6, 8, 7, 5}));  // by level, ties in message order
}

}  // namespace
}  // namespace tavix
