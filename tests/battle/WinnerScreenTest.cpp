// The winner overlay: the winning side's light and text, one panel per player of the battle over
// his seat with the level-up mark where his level rose, the table's levels brought up to date,
// the close on a touch, and only its own panels taken away when it goes.

#include "battle/BattleFixture.h"

#include "battle/WinnerScreen.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/ScreenProbe.h"
#include "views/AvatarCharacter.h"

#include <filesystem>

namespace tavix::battle::test {
namespace {

using platform::Rect;

std::shared_ptr<Player> result(int id, const std::string& name, int level, int remain, int require, std::int64_t stone) {
    auto row = std::make_shared<Player>();
    row->setIDDB(id);
    row->setUsername(name);
    row->level().setLv(level);
    row->level().setExpRemain(remain);
    row->level().setExpRequire(require);
    row->setGameMoney(stone);
    return row;
}

class WinnerScreenTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        views::AvatarCharacter::installFactory();
        auto& registry = ObjectRegistry::getInstance();
        for (const auto& player : registry.playerList()) player->level().setLv(5);
        seat(99, 1, "watcher");
        // Seats: alice 1, bruno 2, the watcher (in neither list) 3.
        const std::pair<int, int> seats[] = {{kMe, 1}, {kFoe, 2}, {99, 3}};
        for (const auto& [id, slot] : seats) {
            auto avatar = tavix::AvatarCharacter::initWithAvataString("1", id, "p", 5, 0, 0);
            dynamic_cast<views::AvatarCharacter&>(*avatar).appearAtSlot(slot);
            registry.playerAvataList().push_back(avatar);
        }
        registry.playerWinList() = {result(kMe, "alice", 6, 150, 50, 6'000'000'000)};
        registry.playerLoseList() = {result(kFoe, "bruno", 5, 0, 0, 300)};
    }
    void TearDown() override {
        overlay_.reset();
        tavix::AvatarCharacter::setFactory({});
        BattleTest::TearDown();
    }
    WinnerScreen& open(float winTeam) {
        GameController::setWinTeam(winTeam);
        overlay_ = std::make_shared<WinnerScreen>();
        overlay_->initWithTarget(platform::ui::LifeGuard{}, [this] { ++closes_; });
        scene->addChild(overlay_);
        frames(1);
        return *overlay_;
    }
    std::shared_ptr<WinnerScreen> overlay_;
    int closes_ = 0;
};

TEST_F(WinnerScreenTest, EachPlayerOfTheBattleGetsAPanelOverHisSeatTheOthersAreHidden) {
    auto& overlay = open(1.7f);
    EXPECT_EQ(overlay.lightCircle()->getPosition().x, 360) << "1.7 counts as team 1";
    EXPECT_EQ(overlay.winnerText()->getPosition().x, 360);
    EXPECT_FLOAT_EQ(overlay.lightCircle()->getScale(), 0.3f);
    ASSERT_EQ(overlay.panels().size(), 2u);
    const auto& alice = *overlay.panels()[0];
    const auto& bruno = *overlay.panels()[1];
    EXPECT_EQ(alice.frame(), Rect(120, 0, 120, 69));
    EXPECT_EQ(bruno.frame(), Rect(240, 0, 120, 69));
    EXPECT_EQ(alice.superview(), &gl());
    EXPECT_EQ(alice.tag(), kMe);
    EXPECT_EQ(alice.nameLabel()->text(), "alice");
    EXPECT_EQ(alice.levelLabel()->text(), "Level 6");
    EXPECT_EQ(alice.expLabel()->text(), "(75.00%)");
    EXPECT_EQ(alice.stoneLabel()->text(), "6000000000");
    EXPECT_EQ(bruno.expLabel()->text(), "(0.00%)") << "nothing of nothing";
    // The level-up mark where the level rose; the table's record takes the new level after.
    ASSERT_NE(alice.levelUpMark(), nullptr);
    EXPECT_EQ(bruno.levelUpMark(), nullptr);
    EXPECT_EQ(ObjectRegistry::getInstance().playerList()[0]->level().lv(), 6);
    EXPECT_FALSE(dynamic_cast<views::AvatarCharacter&>(*ObjectRegistry::getInstance().playerAvataList()[2]).isVisible())
        << "the watcher took no part";

    auto& loserSide = open(0);
    EXPECT_EQ(loserSide.lightCircle()->getPosition().x, 120);
    EXPECT_EQ(WinnerScreen::positionWithAvatarSlot(0).minX(), 0);
    EXPECT_EQ(WinnerScreen::positionWithAvatarSlot(7).minX(), 0);
    EXPECT_EQ(WinnerScreen::levelUpPosWithAvatarSlot(3), 360);
    EXPECT_EQ(WinnerScreen::levelUpPosWithAvatarSlot(-1), 0);
}

TEST_F(WinnerScreenTest, ATouchClosesItAndItTakesAwayOnlyItsOwnPanels) {
    // A view of someone else tagged with a player's id, as the avatars' name plates are.
    auto plate = platform::ui::make<platform::ui::View>(Rect(0, 0, 10, 10));
    plate->setTag(kMe);
    gl().addSubview(plate);
    open(1);
    const auto panels = overlay_->panels();
    tap({240, 160});
    EXPECT_EQ(closes_, 1);
    EXPECT_EQ(overlay_->getParent(), nullptr);
    overlay_.reset();
    for (const auto& panel : panels) EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_EQ(plate->superview(), &gl()) << "not its own: left where it is";
}

TEST_F(WinnerScreenTest, TheOverlayIsDrawnWithItsLightOnTheWinningSide) {
    open(1);
    platform::ui::Animator::update(1);  // the level-up mark rises into place
    const auto picture = capture("winner-screen.png");
    ASSERT_TRUE(picture);
    const auto red = [](platform::Color4B c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    EXPECT_TRUE(tavix::testing::regionHas(*picture, 300, 150, 120, 30, red)) << "the winner's ribbon on the right";
    EXPECT_FALSE(tavix::testing::regionHas(*picture, 60, 150, 120, 30, red));
}

}  // namespace
}  // namespace tavix::battle::test
