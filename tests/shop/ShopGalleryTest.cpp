// The shop and the bag drawn headless in the looks a player meets most: a staff tried on with
// the buy dialog over it, the magic stones' panel, and the bag with its worn gear marked. The
// screenshots are kept among the artefacts and probed.

#include "ShopFixture.h"

#include "core/ObjectRegistry.h"
#include "shop/BagScreen.h"
#include "shop/BagScrollView.h"
#include "shop/BuyOrSellItemView.h"
#include "shop/MagicItemBuyView.h"
#include "shop/MarketScreen.h"
#include "shop/MarketScrollView.h"
#include "shop/MarketSelectType.h"
#include "support/LayoutShots.h"
#include "support/ScreenProbe.h"

namespace tavix::shop::test {
namespace {

using namespace platform;
using tavix::testing::regionHas;

using tavix::testing::parchment;
bool pictureFrame(Color4B c) { return std::abs(c.r - 188) < 12 && std::abs(c.g - 168) < 12 && std::abs(c.b - 131) < 12; }
bool selectionGold(Color4B c) { return c.r > 220 && c.g > 160 && c.b < 150 && c.r - c.b > 90; }
using tavix::testing::placeholder;

class ShopGalleryTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        views::setTextMeasure({});  // the real font, as a player sees it
    }
    static void picturesIn(const ItemGridView& grid) { ShopTest::picturesIn(grid.buttonList()); }
    static std::shared_ptr<ItemInfo> named(std::int32_t id, std::int32_t type, const char* name, std::int32_t stone) {
        auto record = item(id, type);
        record->setItemName(tavix::testing::worldText(name));  // as the server names it to the player
        record->setItemCost(stone);
        record->setItemLevelRequire(1);
        return record;
    }
};

TEST_F(ShopGalleryTest, AStaffTriedOnWithTheBuyDialogAndTheStonesPanel) {
    auto oak = named(81, ItemInfo::kStaff, "Oak staff", 300);
    oak->setAttack(10);
    oak->setAccuracy(2);
    auto card = named(199, ItemInfo::kMagicStone, "Fire card", 50);
    card->setItemDescription(tavix::testing::worldText("Inlays fire into a staff."));
    ObjectRegistry::getInstance().shopItemList() = {oak, named(82, 0, "Ember staff", 500), named(85, 0, "Moon staff", 0),
                                                    card, named(223, 4, "Boss passport", 100)};
    GameController::setMarketDefaultType(ItemInfo::kStaff);
    auto& shop = open<MarketScreen>(MarketScreen::scene());
    picturesIn(*shop.marketScrollView());
    tap(*shop.marketScrollView()->buttonList()[0]);
    tap(*shop.buyButton());
    settle();
    auto dialog = shot("shop-buy-dialog.png");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(regionHas(*dialog, 230, 100, 160, 40, parchment));
    EXPECT_TRUE(regionHas(*dialog, 276, 85, 68, 68, pictureFrame)) << "the item's picture in its frame";
    EXPECT_FALSE(regionHas(*dialog, 0, 0, 480, 320, placeholder));

    // The purchase's result: a notice with its OK where the dialog's stood.
    shop.buyItemView()->showTextOnly(GameResources::textOf("BUY_SUCCESS"));
    settle();
    auto bought = shot("shop-bought.png");
    ASSERT_TRUE(bought);
    EXPECT_TRUE(regionHas(*bought, 260, 248, 100, 22, [](Color4B c) { return c.r < 130 && c.g < 90 && c.b < 60; }))
        << "the notice's OK";
    EXPECT_FALSE(regionHas(*bought, 0, 0, 480, 320, placeholder));

    shop.buyItemView()->closeDialog();
    tap(*shop.selectTypeView()->tabOfType(ItemInfo::kMagicStone));
    picturesIn(*shop.marketScrollView());
    tap(*shop.marketScrollView()->buttonList().back());
    settle();
    auto stones = shot("shop-stones.png");
    ASSERT_TRUE(stones);
    EXPECT_TRUE(regionHas(*stones, 225, 40, 110, 60, parchment)) << "the stone panel's paper";
    EXPECT_TRUE(regionHas(*stones, 222, 0, 120, 12, [](Color4B c) { return c.r < 140 && c.g < 90; }))
        << "the name plate behind the stone's name";
    EXPECT_FALSE(regionHas(*stones, 0, 0, 480, 320, placeholder));
}

// The dearest price the rule offers, 2,147,483,647 in both currencies, shows whole wherever the
// shop and the bag show a price: the item panel, the purchase question, the stone panel and its
// amount dialog, and the sale question (the layout check finds any cut).
TEST_F(ShopGalleryTest, TheDearestPricesShowWhole) {
    constexpr std::int32_t kDearest = 2'147'483'647;
    auto crown = named(81, ItemInfo::kStaff, "Oak staff", kDearest);
    crown->setItemGoldCost(kDearest);
    auto card = named(199, ItemInfo::kMagicStone, "Fire card", kDearest);
    card->setItemGoldCost(kDearest);
    card->setItemDescription(tavix::testing::worldText("Inlays fire into a staff."));
    ObjectRegistry::getInstance().shopItemList() = {crown, card};
    GameController::setMarketDefaultType(ItemInfo::kStaff);
    auto& shop = open<MarketScreen>(MarketScreen::scene());
    picturesIn(*shop.marketScrollView());
    tap(*shop.marketScrollView()->buttonList()[0]);
    settle();
    EXPECT_TRUE(shot("shop-dearest-panel.png"));
    tap(*shop.buyButton());
    settle();
    EXPECT_TRUE(shot("shop-dearest-buy.png"));
    EXPECT_EQ(shop.buyItemView()->goldAmount()->text(), "2147483647");
    EXPECT_EQ(shop.buyItemView()->stoneAmount()->text(), "2147483647");

    shop.buyItemView()->closeDialog();
    tap(*shop.selectTypeView()->tabOfType(ItemInfo::kMagicStone));
    picturesIn(*shop.marketScrollView());
    tap(*shop.marketScrollView()->buttonList().back());
    settle();
    EXPECT_TRUE(shot("shop-dearest-stone.png"));
    tap(*shop.buyButton());
    settle();
    EXPECT_TRUE(shot("shop-dearest-amount.png"));
    EXPECT_EQ(shop.magicItemBuyView()->stoneAmount()->text(), "2147483647");

    shop.magicItemBuyView()->closeDialog();
    auto owned = std::make_shared<ItemInfo>(*crown);
    owned->setInventoryItemId(900);
    owned->setItemInUsed(true);  // worn: the bag opens with it selected
    me().itemList() = {owned};
    auto& bag = open<BagScreen>(BagScreen::scene());
    picturesIn(*bag.bagScrollView());
    tap(*bag.sellButton());
    settle();
    EXPECT_TRUE(shot("bag-dearest-sale.png"));
    ASSERT_NE(bag.sellItemView(), nullptr);
    EXPECT_EQ(bag.sellItemView()->stoneAmount()->text(), "2147483647");
}

TEST_F(ShopGalleryTest, TheBagWithItsWornGearMarked) {
    auto staff = owned(900, 81, ItemInfo::kStaff, true);
    staff->setItemName(tavix::testing::worldText("Oak staff"));
    staff->setAttack(10);
    me().itemList() = {staff, owned(901, 82, ItemInfo::kStaff), owned(902, 61, ItemInfo::kHat, true)};
    auto& bag = open<BagScreen>(BagScreen::scene());
    picturesIn(*bag.bagScrollView());
    settle();
    auto picture = shot("bag-staffs.png");
    ASSERT_TRUE(picture);
    const Rect worn = bag.bagScrollView()->getFrameOfItemAtIndex(0);
    const Point origin = bag.bagScrollView()->convertPoint(worn.origin, nullptr);
    EXPECT_TRUE(regionHas(*picture, int(origin.x), int(origin.y), int(worn.size.width), 8, selectionGold))
        << "the worn staff's selection frame";
    EXPECT_TRUE(regionHas(*picture, 80, 70, 90, 60, [](Color4B c) { return c.r > 70 && c.r < 140 && c.g < 80 && c.b > 140; }))
        << "the wizard hat on the avatar";
    EXPECT_FALSE(regionHas(*picture, 0, 0, 480, 320, placeholder));
}

}  // namespace
}  // namespace tavix::shop::test
