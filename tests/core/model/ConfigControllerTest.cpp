/*
 * Checks the level gates, the currency ratios and the unlock list of the shared configuration. The
 * controllers are singletons, so the fixture resets them around each test and a gate or ratio set
 * in one test cannot reach the next. The unlock test writes a level into the signed-in player's
 * record and then asks the configuration which gates carry that level, which is why both
 * controllers are reset together.
 */
#include "core/ConfigController.h"
#include "core/UIController.h"
#include "core/model/Player.h"

#include "platform/foundation/MainQueue.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavix {
namespace {

class ConfigControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainQueue::reset();
        ConfigController::reset();
        UIController::reset();
    }
    void TearDown() override {
        ConfigController::reset();
        UIController::reset();
    }

    static std::vector<LvlHandle> unlockedAt(std::int32_t level) {
        // After a reset there may be no record, and the next line dereferences it. Later calls in
        // the same test reuse the record and just change its level.
        if (!UIController::myInfo()) UIController::setMyInfo(nullptr);  // makes the record
        UIController::myInfo()->level().setLv(level);
        std::vector<LvlHandle> list;
        ConfigController::getInstance().getUnlockItemsToList(list);
        return list;
    }
};

TEST_F(ConfigControllerTest, GatesStartAtZeroSoEveryFeatureIsOpen) {
    auto& config = ConfigController::getInstance();
    ASSERT_EQ(config.lvlArray().size(), static_cast<std::size_t>(ConfigController::kGateCount));
    for (int gate = 0; gate < ConfigController::kGateCount; ++gate) {
        EXPECT_EQ(config.lvlArray()[gate].lv(), 0);
        EXPECT_TRUE(config.isOpen(static_cast<ConfigController::Gate>(gate), 0));
    }
    config.setLvlGotoBoss(10);
    EXPECT_EQ(config.lvlGotoBoss(), 10);
    // The bound is inclusive: with 10 set, level 10 opens the gate and level 9 does not.
    EXPECT_TRUE(config.isOpen(ConfigController::kGotoBoss, 10));
    EXPECT_FALSE(config.isOpen(ConfigController::kGotoBoss, 9));
}

TEST_F(ConfigControllerTest, AnotherUnlockTableMustHoldTheSevenGates) {
    auto& config = ConfigController::getInstance();
    std::vector<LvlHandle> table(ConfigController::kGateCount);
    table[ConfigController::kGotoBoss].setLv(12);
    EXPECT_TRUE(config.setLvlArray(table));
    EXPECT_EQ(config.lvlGotoBoss(), 12);
    // A table of 3 is refused whole, so the seven gates and the 12 set above stay in force.
    EXPECT_FALSE(config.setLvlArray(std::vector<LvlHandle>(3))) << "the getters read seven places";
    EXPECT_EQ(config.lvlArray().size(), static_cast<std::size_t>(ConfigController::kGateCount));
    EXPECT_EQ(config.lvlGotoBoss(), 12);
}

TEST_F(ConfigControllerTest, CurrencyExchangeWithoutARatioIsNotAvailable) {
    auto& config = ConfigController::getInstance();
    EXPECT_EQ(config.exchangeStonesToGold(1000), 0);  // ratio 0: no division
    EXPECT_EQ(config.exchangeGoldToStones(1000), 0);

    config.setStone_to_gold_ratio(120);
    config.setGold_to_stone_ratio(100);
    // 1000 / 120 is 8.33, and the fraction is dropped.
    EXPECT_EQ(config.exchangeStonesToGold(1000), 8);  // whole gold only
    EXPECT_EQ(config.exchangeGoldToStones(2'147'483'647), 214'748'364'700);
    // The product with 100 does not fit 64 bits, so the result stops at the largest value instead
    // of wrapping.
    EXPECT_EQ(config.exchangeGoldToStones(std::numeric_limits<std::int64_t>::max()),
              std::numeric_limits<std::int64_t>::max());

    // A negative ratio counts as no rate, just like 0.
    config.setStone_to_gold_ratio(-3);
    EXPECT_EQ(config.exchangeStonesToGold(1000), 0);
}

TEST_F(ConfigControllerTest, UnlockListNamesEveryGateOfTheNewLevelInTableOrder) {
    EXPECT_EQ(unlockedAt(0).size(), 7u);  // nothing configured yet: every gate is level 0

    auto& config = ConfigController::getInstance();
    config.setLvlShowSocial(3);
    config.setLvlShowFleaMarket(5);
    config.setLvlShowTransform(7);
    config.setLvlJoinBet(5);
    config.setLvlIncreaseItemStat(9);
    config.setLvlAddMagicItem(11);
    config.setLvlGotoBoss(12);

    // The match is on the exact level: the gate at 3 is already open at level 5 but is not listed,
    // while the two gates set to 5 are.
    const auto atFive = unlockedAt(5);
    ASSERT_EQ(atFive.size(), 2u);
    EXPECT_EQ(atFive[0].img(), config.lvlArray()[ConfigController::kFleaMarket].img());
    EXPECT_EQ(atFive[0].text(), config.lvlArray()[ConfigController::kFleaMarket].text());
    EXPECT_EQ(atFive[1].img(), config.lvlArray()[ConfigController::kJoinBet].img());
    EXPECT_EQ(atFive[1].text(), config.lvlArray()[ConfigController::kJoinBet].text());
    EXPECT_TRUE(unlockedAt(4).empty());
}

}  // namespace
}  // namespace tavix
