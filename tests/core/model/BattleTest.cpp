/*
 * Checks the small records that describe a battle turn: status codes read from text, the scale of
 * a bullet, damage pairs, and the queued event with its payload. Each test fills a record through
 * its setters and reads the derived value back, so no running game is needed. The tables put
 * damaged input beside good input.
 */
#include "core/model/Battle.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(BattleTest, StatusTextNamesItsStatesInItsOwnOrder) {
    using Codes = std::vector<CharacterStatus>;
    constexpr CharacterStatus I = STATUS_INVISIBLE, F = STATUS_FROZEN, M = STATUS_IMMORTAL, P = STATUS_POISONED;
    const struct {
        const char* status;
        Codes expected;
    } cases[] = {
        {"1;103", {I, P}},
        {"2;1", {F, I}},
        {"1;2", {I, F}},
        {"3;2;1", {M, F, I}},
        {"1;1;2;1", {I, I, F, I}},  // each naming counts
        {"", {}},
        {"7", {}},  // unknown codes name nothing
        {"2;3", {F, M}},
        {"3;;1;", {M, I}},
        {";", {}},
        {" 2;x;103abc", {F, P}},
        {"-1;-2;+2", {F}},  // read as a number reader reads them: a sign belongs to the number
        {"99999999999999999999;1;100000000000000000001;4294967297", {I}},  // too big to be a code
        {"0103;02", {P, F}},
    };
    // The number 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1 and name a second
    // invisible state, so the range must be checked before narrowing.
    for (const auto& c : cases) {
        PlayerDataNextTurn state;
        state.setStatus(c.status);
        EXPECT_EQ(state.statusCodes(), c.expected) << '"' << c.status << '"';
    }
}

TEST(BattleTest, BulletScaleFollowsTheEffectType) {
    struct Case {
        std::int8_t effType;
        float scale;
    };
    // The scale is 1 + type / 100: -50 gives 0.5, 20 gives 1.2, and 127, the largest value of the
    // type, gives 2.27.
    const Case cases[] = {{-1, 1.0f}, {0, 1.0f}, {-50, 0.5f}, {20, 1.2f}, {-100, 0.0f}, {127, 2.27f}};
    for (const auto& c : cases) {
        BulletDataNextTurn bullet;
        bullet.setEffType(c.effType);
        EXPECT_FLOAT_EQ(bullet.scale(), c.scale) << int(c.effType);
    }
}

TEST(BattleTest, DamageListIsReadInPairsOfPlayerAndDamage) {
    BulletDataNextTurn bullet;
    bullet.setPerson({11, 120, 12, 0, 13, -5});
    using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(bullet.damagePairs(), (Pairs{{11, 120}, {12, 0}, {13, -5}}));

    bullet.setPerson({11, 120, 12});  // a cut-off pair deals no damage
    EXPECT_EQ(bullet.damagePairs(), (Pairs{{11, 120}}));
}

TEST(BattleTest, QueuedEventCarriesItsKindAndRecords) {
    auto turn = std::make_shared<NextturnData>();
    turn->setWhoMove(42);
    ActionObject event(ACTION_SWITCH_TURN, {turn});
    EXPECT_EQ(event.getActionType(), ACTION_SWITCH_TURN);
    ASSERT_EQ(event.values().size(), 1u);
    // any_cast must name exactly the stored type, here the shared pointer; another type would
    // throw std::bad_any_cast.
    EXPECT_EQ(std::any_cast<std::shared_ptr<NextturnData>>(event.values()[0])->whoMove(), 42);

    GamePlayInfo settings;
    settings.setTimeInTurn(20);
    // Set after the turn time, which must keep its 20.
    settings.setInfoWithWhoFire(42, -3, 270);
    EXPECT_EQ(settings.whoFire(), 42);
    EXPECT_EQ(settings.windForce(), -3);
    EXPECT_EQ(settings.windAngle(), 270);
    EXPECT_EQ(settings.timeInTurn(), 20);

    const BulletFireData shot;
    EXPECT_EQ(shot.shootSpecial(), 0);
}

}  // namespace
}  // namespace tavix
