// The battle's start: the scene and its layers, the terrain built and the fighters placed, the
// done-loading request, both orders of the game info and every player loaded, players who
// left while loading, a map whose terrain cannot be read, and the turn switch with its
// statuses, hit points, wind and countdown.

#include "battle/BattleFixture.h"

#include "battle/BackGroundLayer.h"
#include "battle/ChatText.h"

namespace tavix::battle::test {
namespace {

TEST_F(BattleTest, TheStartBuildsTheSceneTheTerrainAndTheFightersAndSaysLoadedOnce) {
    auto* screen = startDuel();
    ASSERT_NE(screen, nullptr);
    // Background, battle layer, HUD, from the bottom.
    const auto& layers = screen->getParent()->getChildren();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_NE(dynamic_cast<BackGroundLayer*>(layers[0].get()), nullptr);
    EXPECT_EQ(layers[1].get(), screen);
    EXPECT_NE(dynamic_cast<HUDLayer*>(layers[2].get()), nullptr);
    // The start queued the terrain and fighters, then the game info.
    ASSERT_EQ(screen->actionList().size(), 2u);
    EXPECT_EQ(screen->actionList()[0].getActionType(), ACTION_INIT_MAP_AND_SHOOTER);
    EXPECT_EQ(screen->actionList()[1].getActionType(), ACTION_GAME_INFO);
    EXPECT_TRUE(requests().empty());

    drain();
    EXPECT_EQ(requests(), Lines{"done loading 3 4"});
    ASSERT_EQ(screen->unitMap().size(), 1u);
    EXPECT_EQ(screen->unitMap()[0]->getParent(), screen);
    EXPECT_EQ(physicsWorld()->mListPlan().size(), 1u);
    // The fighters stand on the map (in the world, drawn) but the battle has not begun.
    const auto& shooters = ObjectRegistry::getInstance().shooterList();
    ASSERT_EQ(shooters.size(), 2u);
    for (const auto& c : shooters) EXPECT_EQ(c->getParent(), screen);
    EXPECT_TRUE(screen->characterList().empty());
    EXPECT_TRUE(screen->isDoneLoadPhysic());
    EXPECT_FALSE(screen->isDoneLoading());
    EXPECT_FALSE(overlay_->shown) << "the game info hides the waiting room's busy overlay";
}

}  // namespace
}  // namespace tavix::battle::test
