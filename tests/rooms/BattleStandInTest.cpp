// The battle's stand-in: the server's finish takes the player back to his table 2 s later with
// the battle's result to put away; Back leaves the table for the channel's list.

#include "rooms/RoomsFixture.h"

#include "core/ObjectRegistry.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/HandlerFakes.h"
#include "platform/ui/Button.h"
#include "rooms/BattleStandIn.h"
#include "support/TableMessages.h"

namespace tavix::rooms::test {
namespace {

using Kind = ScreenScenes::Kind;
namespace table = tavix::testing::table;

class BattleStandInTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        GlobalLogicHandler::install();
        GameController::setBoardID(4);
        ObjectRegistry::getInstance().playerList().push_back(std::make_shared<Player>());
    }
};

TEST_F(BattleStandInTest, TheFinishLeadsBackToTheTableTwoSecondsLater) {
    auto* battle = open<BattleStandIn>();
    ASSERT_NE(battle, nullptr);
    testing::deliver(table::finish(kGameChannel, 4, 0, {}, {}));
    EXPECT_TRUE(GameController::getShowWinnerScreen());
    frames(100);
    EXPECT_TRUE(opened_.empty());
    frames(30);
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::WaitingScreen});
}

TEST_F(BattleStandInTest, BackLeavesTheTableForTheChannelsList) {
    auto* battle = open<BattleStandIn>();
    battle->backButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(sent(), std::vector<std::string>{"leave board 3 4"});
    EXPECT_TRUE(ObjectRegistry::getInstance().playerList().empty());
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::RoomScreen});
}

}  // namespace
}  // namespace tavix::rooms::test
