// The workshop drawn headless in the looks a player meets: the menu with a keeper's
// explanation, a level transfer's levels and its confirmation, a staff's elements with the
// card's choice, a reset's confirmation with the preview, and a result. The screenshots are
// kept among the artefacts and probed.

#include "WorkshopFixture.h"

#include "shop/UpMenuSceneBtn.h"
#include "shop/UpgradeInfo.h"
#include "shop/UpgradeMenuScreen.h"
#include "support/LayoutShots.h"
#include "support/ScreenProbe.h"
#include "views/NPCDialogView.h"

namespace tavix::shop::test {
namespace {

using namespace platform;
using tavix::testing::regionHas;

using tavix::testing::parchment;
using tavix::testing::placeholder;
bool statTeal(Color4B c) { return c.g > 130 && c.b > 120 && c.r < 90; }
bool lightGold(Color4B c) { return c.r > 220 && c.g > 200 && c.b > 120 && c.b < 190; }

class WorkshopGalleryTest : public WorkshopTest {
protected:
    void SetUp() override {
        WorkshopTest::SetUp();
        views::setTextMeasure({});  // the real font, as a player sees it
        auto staff = gear(900, 81, ItemInfo::kStaff, 3);
        staff->setItemName(tavix::testing::worldText("Oak staff"));
        staff->setAttack(10);
        staff->setAccuracy(2);
        staff->setExtraAttack(5);
        staff->setIncreaseStatsLevel(2);
        auto hat = gear(901, 61, ItemInfo::kHat, 1);
        hat->setItemName(tavix::testing::worldText("Wizard hat"));
        hat->setHp(5);
        auto ember = gear(902, 82, ItemInfo::kStaff, 2);
        ember->setItemName(tavix::testing::worldText("Ember staff"));
        ember->setMagicType(102);
        ember->setMagicLevel(1);
        ember->setMagicBasicPoint(5);
        ember->setMagicExtraPoint(2);
        me().itemList() = {staff, hat, ember, owned(903, 199, ItemInfo::kMagicStone)};
        me().itemList().back()->setCount(2);  // a fire card
    }
    static void settleOnce() {
        for (int i = 0; i < 60; ++i) platform::ui::Animator::update(1.0 / 60);  // the pop-ins
    }
};

TEST_F(WorkshopGalleryTest, TheMenuWithTheKeeperOfTheLevelTransfer) {
    auto& menu = open<UpgradeMenuScreen>(UpgradeMenuScreen::scene());
    auto plain = shot("workshop-menu.png");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(regionHas(*plain, 0, 0, 480, 320, placeholder));
    EXPECT_TRUE(regionHas(*plain, 20, 137, 110, 22, [](Color4B c) { return c.r > 230 && c.g > 230 && c.b > 230; }))
        << "the white title on the first button's plate";
    menu.lvTouched();
    settleOnce();
    auto dialog = shot("workshop-menu-explanation.png");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(regionHas(*dialog, 230, 100, 160, 40, parchment));
    EXPECT_GT(tavix::testing::pixelsDiffering(*plain, *dialog, 0, 150, 150, 170), 2000) << "the keeper at the left";
}

TEST_F(WorkshopGalleryTest, TheLevelsOfATransferAndItsConfirmation) {
    auto& screen = openWorkshop(upgrade::kTransferLevel);
    deliver(ws::levelCost({{0, 100}, {0, 80}, {0, 60}, {0, 40}}, 6));
    picturesIn(screen.itemCells());
    tap(*screen.levelButtons().at(2));
    auto levels = shot("workshop-levels.png");
    ASSERT_TRUE(levels);
    EXPECT_FALSE(regionHas(*levels, 0, 0, 480, 320, placeholder));
    EXPECT_TRUE(regionHas(*levels, 145, 160, 190, 70, statTeal)) << "the board's stat lines";
    EXPECT_TRUE(regionHas(*levels, 145, 108, 190, 24, lightGold)) << "the item's name on the board";
    EXPECT_TRUE(regionHas(*levels, 359, 67, 100, 120, parchment)) << "the level rows";
    // The shown item's own level is no transfer: its row stands back, and only the others answer.
    ASSERT_NE(screen.shownItem(), nullptr);
    const auto own = static_cast<std::size_t>(screen.shownItem()->itemLevelRequire());
    ASSERT_TRUE(own >= 1 && own <= screen.levelButtons().size() && own != 3);
    for (std::size_t i = 0; i < screen.levelButtons().size(); ++i)
        EXPECT_EQ(screen.levelButtons()[i]->isEnabled(), i + 1 != own) << "level " << i + 1;
    tapAction(screen);
    auto confirmation = shot("workshop-level-confirmation.png");
    ASSERT_TRUE(confirmation);
    EXPECT_TRUE(regionHas(*confirmation, 230, 60, 160, 30, parchment));
    EXPECT_FALSE(regionHas(*confirmation, 0, 0, 480, 320, placeholder));
}

// The dearest prices the rule offers show whole in the workshop: the cost board and the
// confirmation of a look's transfer at 2,147,483,647 stone and gold, and the level rows and their
// confirmation at a level price of 2,147,483,647 stone (the layout check finds any cut).
TEST_F(WorkshopGalleryTest, TheDearestPricesShowWhole) {
    constexpr std::int32_t kDearest = 2'147'483'647;
    auto& clothes = openWorkshop(upgrade::kTransferClothes);
    deliver(ws::clothesCost(kDearest, kDearest));
    deliver(catalogue(0, {item(81, ItemInfo::kStaff), item(82, ItemInfo::kStaff), item(84, ItemInfo::kStaff)}));
    picturesIn(clothes.itemCells());
    ASSERT_FALSE(clothes.transferCells().empty());
    tap(*clothes.transferCells().front());
    EXPECT_TRUE(shot("workshop-dearest-board.png"));
    EXPECT_EQ(clothes.stoneCostLabel()->text(), "2147483647");
    tapAction(clothes);
    settleOnce();
    EXPECT_TRUE(shot("workshop-dearest-confirmation.png"));

    auto& levels = openWorkshop(upgrade::kTransferLevel);
    deliver(ws::levelCost({{0, kDearest - 600}, {0, 0}, {0, 0}, {0, 0}}, 3));  // level 3 costs the dearest stone
    picturesIn(levels.itemCells());
    tap(*levels.levelButtons().at(2));
    EXPECT_TRUE(shot("workshop-dearest-levels.png"));
    tapAction(levels);
    settleOnce();
    EXPECT_TRUE(shot("workshop-dearest-level-confirmation.png"));
}

TEST_F(WorkshopGalleryTest, AStaffsElementsWithTheCardsChoice) {
    auto& screen = openWorkshop(upgrade::kAddMagic);
    deliver(ws::magicCost({{600, 20}, {1200, 40}}));
    picturesIn(screen.itemCells());
    picturesIn(screen.magicCells());
    auto fixed = shot("workshop-magic-fixed.png");  // the ember staff first, with water inlaid
    ASSERT_TRUE(fixed);
    EXPECT_FALSE(regionHas(*fixed, 0, 0, 480, 320, placeholder));
    tapCell(screen, 1);  // the oak staff, with nothing inlaid
    picturesIn(screen.magicCells());
    tap(*screen.magicCells().at(0));  // fire, whose card the player holds
    tapAction(screen);
    auto confirmation = shot("workshop-magic-confirmation.png");
    ASSERT_TRUE(confirmation);
    EXPECT_FALSE(regionHas(*confirmation, 0, 0, 480, 320, placeholder));
    EXPECT_GT(tavix::testing::pixelsDiffering(*fixed, *confirmation, 0, 0, 480, 320), 20000);
}

TEST_F(WorkshopGalleryTest, AResetWithItsPreviewAndAResult) {
    auto& screen = openWorkshop(upgrade::kResetItem);
    picturesIn(screen.itemCells());
    tapAction(screen);
    tavix::testing::shop::Owned after{900, {81, 0, tavix::testing::worldText("Oak staff"), -1, 1, 0, 300, {10, 0, 2, 1, 0, 0}, ""}, false, 1};
    deliver(ws::resetPreview(after));
    auto preview = shot("workshop-reset-preview.png");
    ASSERT_TRUE(preview);
    EXPECT_FALSE(regionHas(*preview, 0, 0, 480, 320, placeholder));
    EXPECT_TRUE(regionHas(*preview, 285, 130, 150, 90, [](Color4B c) { return c.r < 60 && c.g > 90 && c.b > 85 && c.g > c.r + 60; }))
        << "the stats after the reset, in deep teal";
    tapPopup(screen);
    deliver(ws::reset(after));
    auto result = shot("workshop-reset-result.png");
    ASSERT_TRUE(result);
    EXPECT_TRUE(regionHas(*result, 230, 100, 160, 40, parchment));
    EXPECT_FALSE(regionHas(*result, 0, 0, 480, 320, placeholder));
}

}  // namespace
}  // namespace tavix::shop::test
