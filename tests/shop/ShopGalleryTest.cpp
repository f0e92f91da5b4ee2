// The shop and the bag drawn headless, their screenshots kept among the artefacts and probed.

#include "ShopFixture.h"

#include "core/ObjectRegistry.h"
#include "shop/BagScreen.h"
#include "shop/BagScrollView.h"
#include "shop/MarketScreen.h"
#include "shop/MarketScrollView.h"
#include "support/Pump.h"
#include "views/CustomUIButton.h"

#include <filesystem>

namespace tavix::shop::test {
namespace {

using namespace platform;

class ShopGalleryTest : public ShopTest {
protected:
    MutableTexture::Ptr shot(const std::string& name) {
        std::filesystem::create_directories(TAVIX_ARTEFACT_DIR);
        const auto path = std::filesystem::path(TAVIX_ARTEFACT_DIR) / name;
        frames(2);
        Director::instance().drawFrame();
        if (!Director::instance().saveScreenshot(path.string())) return nullptr;
        return MutableTexture::createFromImage(path.string());
    }
    static void picturesIn(const ItemGridView& grid) {
        tavix::testing::pumpUntil([&] {
            for (const auto& button : grid.buttonList())
                if (!button->isLoaded()) return false;
            return true;
        });
    }
};

TEST_F(ShopGalleryTest, TheShopWithItsStaffs) {
    views::setTextMeasure({});
    auto staff = item(81, ItemInfo::kStaff);
    staff->setItemName("Oak staff");
    staff->setItemCost(300);
    staff->setAttack(10);
    staff->setAccuracy(2);
    auto other = item(82, ItemInfo::kStaff);
    other->setItemName("Ember staff");
    other->setItemCost(500);
    ObjectRegistry::getInstance().shopItemList() = {staff, other, item(83, 0), item(84, 0), item(85, 0), item(86, 0), item(87, 0)};
    GameController::setMarketDefaultType(0);
    auto& shop = open<MarketScreen>(MarketScreen::scene());
    picturesIn(*shop.marketScrollView());
    shot("shop-staffs.png");
    tap(*shop.marketScrollView()->buttonList()[0]);
    views::test::ViewsTest::settle();
    shot("shop-staff-tried-on.png");
    tap(*shop.buyButton());
    views::test::ViewsTest::settle();
    shot("shop-buy-dialog.png");
}

TEST_F(ShopGalleryTest, TheBagWithItsStaff) {
    views::setTextMeasure({});
    auto staff = owned(900, 81, ItemInfo::kStaff, true);
    staff->setItemName("Oak staff");
    staff->setAttack(10);
    me().itemList() = {staff, owned(901, 82, ItemInfo::kStaff), owned(902, 61, ItemInfo::kHat, true)};
    auto& bag = open<BagScreen>(BagScreen::scene());
    picturesIn(*bag.bagScrollView());
    shot("bag-staffs.png");
}

}  // namespace
}  // namespace tavix::shop::test
