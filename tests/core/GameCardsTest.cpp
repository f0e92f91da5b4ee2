/*
 * Checks how the game controller finds and spends item cards in the player's own record, and how a
 * level-up reaches both the table's player list and that record. The controller and the object
 * registry are static and shared, so both are reset around each test. A test first calls
 * setMyInfo(nullptr), which creates an empty record, then fills it through myInfo().
 */
#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/model/ItemInfo.h"
#include "core/model/Player.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

std::shared_ptr<ItemInfo> item(int itemId, int count) {
    auto info = std::make_shared<ItemInfo>();
    info->setItemId(itemId);
    info->setCount(count);
    return info;
}

std::shared_ptr<Player> player(int id, int level) {
    auto record = std::make_shared<Player>();
    record->setIDDB(id);
    record->level().setLv(level);
    return record;
}

class GameCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameController::reset();
        ObjectRegistry::reset();
    }
    void TearDown() override {
        GameController::reset();
        ObjectRegistry::reset();
    }
};

TEST_F(GameCardsTest, NoPlayerOrNoCardAnswersNoAndChangesNothing) {
    EXPECT_FALSE(GameController::checkMagicCard(102));
    GameController::useMagicCard(102);  // no record: nothing happens
    // From here on a record exists but its item list is empty, so these checks cover the second
    // way of having no card.
    GameController::setMyInfo(nullptr);
    EXPECT_FALSE(GameController::checkPassport());
    EXPECT_FALSE(GameController::checkResetCard());
}

TEST_F(GameCardsTest, UsedUpCardsArePassedOverAndOnlyTheFirstUsableOneIsSpent) {
    GameController::setMyInfo(nullptr);
    // The used-up card shares its id with a usable one and comes first, so a search that stopped
    // at the first matching id would answer no.
    auto empty = item(204, 0);
    auto later = item(204, 2);
    auto poison = item(203, 1);
    auto reset = item(200, 1);
    auto passport = item(223, 3);
    GameController::myInfo()->setItemList({empty, poison, later, reset, passport});

    EXPECT_TRUE(GameController::checkMagicCard(102));  // water: 204
    EXPECT_TRUE(GameController::checkMagicCard(103));  // poison: 203
    EXPECT_FALSE(GameController::checkMagicCard(101));
    GameController::useMagicCard(102);
    // The count stays at 0 instead of going below it, and the card behind it goes from 2 to 1.
    EXPECT_EQ(empty->count(), 0);
    EXPECT_EQ(later->count(), 1);

    EXPECT_TRUE(GameController::checkResetCard());
    // The only reset card goes from 1 to 0 and no longer counts.
    GameController::useResetCard();
    EXPECT_FALSE(GameController::checkResetCard());
    EXPECT_TRUE(GameController::checkPassport());
}

TEST_F(GameCardsTest, LevelUpRaisesTheFirstLowerEntryAndTheOwnRecord) {
    GameController::setMyInfo(nullptr);
    GameController::myInfo()->setIDDB(7);
    GameController::myInfo()->level().setLv(4);
    auto seat = player(7, 4);
    auto other = player(9, 10);
    ObjectRegistry::getInstance().setPlayerList({other, seat});

    // Id 7 is also the own id, so one call raises the seat and the own record from 4 to 5.
    EXPECT_TRUE(GameController::leveUp(*player(7, 5)));
    EXPECT_EQ(seat->level().lv(), 5);
    EXPECT_EQ(GameController::myInfo()->level().lv(), 5);

    // Seat 7 is at level 5, below 10, yet is left alone, because the entry has to match by id as
    // well.
    EXPECT_FALSE(GameController::leveUp(*player(9, 10))) << "not below the new level: no change";
    EXPECT_FALSE(GameController::leveUp(*player(12, 3))) << "not at the table";
    EXPECT_EQ(GameController::myInfo()->level().lv(), 5);
}

}  // namespace
}  // namespace tavix
