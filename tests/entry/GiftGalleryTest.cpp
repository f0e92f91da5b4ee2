// The level-up reward's cards drawn headless, turned, with the dearest amounts an offered gift may
// carry (2,147,483,647 gold or stone, the price rule's ceiling): each shows whole on its card (the
// layout check finds any cut). The screenshot is kept as an artefact.

#include "ViewsFixture.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Reward.h"
#include "core/resources/ResourceCache.h"
#include "entry/SelectGifts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/Pump.h"
#include "support/ResourceFolder.h"
#include "views/Widgets.h"

namespace tavix::entry::test {
namespace {

class GiftGalleryTest : public views::test::ViewsTest {};

TEST_F(GiftGalleryTest, TheDearestAmountsShowWholeOnTheTurnedCards) {
    views::setTextMeasure({});  // the real font, as a player sees it
    std::vector<std::shared_ptr<GiftBonusItem>> gifts;
    for (const std::int8_t kind : {GiftBonusItem::kGold, GiftBonusItem::kStone, GiftBonusItem::kGold}) {
        auto gift = std::make_shared<GiftBonusItem>();
        gift->setItemType(kind);
        gift->setValue(2'147'483'647);
        gifts.push_back(gift);
    }
    std::uint32_t next = 0;
    auto panel = std::make_shared<SelectGifts>(gifts, 1, platform::ui::LifeGuard(), [] {}, [&] { return next++; });
    gl().addSubview(panel);
    panel->btnList()[0]->sendActionsForControlEvents(platform::ui::TouchUpInside);
    settle();
    EXPECT_TRUE(capture("gift-cards-dearest.png"));
    for (const auto& card : panel->btnList()) EXPECT_EQ(card->amount()->text(), "2147483647");
    panel->removeFromSuperview();
}

// Each turned card's icon is its picture drawn at the size it shows at: an item's at the card's
// size less 3 points (its picture read for an item's place off the main thread, the gift box's
// until then and for an item without a picture), the others' at half their pixels.
TEST_F(GiftGalleryTest, TheIconsShowAtTheSizeTheirKindsShowAt) {
    tavix::testing::cacheResourceFolder(tavix::testing::standinResourceFolder(), {"item"});
    const std::pair<std::int8_t, std::int32_t> kindsAndPictures[] = {
        {GiftBonusItem::kStone, 0},      {GiftBonusItem::kItem, 61}, {GiftBonusItem::kGold, 0},
        {GiftBonusItem::kExperience, 0}, {GiftBonusItem::kItem, 987654},  // an item without a picture
    };
    std::vector<std::shared_ptr<GiftBonusItem>> gifts;
    for (const auto& [kind, picture] : kindsAndPictures) {
        auto gift = std::make_shared<GiftBonusItem>();
        gift->setItemType(kind);
        gift->setValue(kind == GiftBonusItem::kItem ? 204 : 500);
        gift->setImageId(picture);
        gift->setCount(1);
        gifts.push_back(gift);
    }
    std::uint32_t next = 0;
    auto panel = std::make_shared<SelectGifts>(gifts, 1, platform::ui::LifeGuard(), [] {}, [&] { return next++; });
    gl().addSubview(panel);
    panel->btnList()[0]->sendActionsForControlEvents(platform::ui::TouchUpInside);
    const platform::Size card = panel->btnList()[0]->bounds().size;
    const std::string downloaded = GameResources::getItemObject(61);
    ASSERT_NE(downloaded, ResourceCache::kFallback) << "the stand-in's item picture is among the downloads";
    const auto cardIcon = panel->btnList()[1]->icon();
    EXPECT_EQ(cardIcon->image().texture(), views::picture("i_gift_box_big.png").texture()) << "the gift box, while read";
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    const struct {
        std::size_t index;
        platform::Size size;
        platform::TexturePtr picture;
    } icons[] = {
        {0, views::imageSize("i_iconStone.png", {}), views::picture("i_iconStone.png").texture()},
        {1, {card.width - 3, card.height - 3}, tavix::testing::pictureReadFor(downloaded, views::kItemPicturePixels)},
        {2, views::imageSize("i_iconGold.png", {}), views::picture("i_iconGold.png").texture()},
        {3, views::imageSize("i_exp_new.png", {}), views::picture("i_exp_new.png").texture()},
        {4, {card.width - 3, card.height - 3}, views::picture("i_gift_box_big.png").texture()},  // not downloaded
    };
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.index);
        ASSERT_FALSE(icon.size.empty());
        ASSERT_NE(icon.picture, nullptr);
        auto* view = panel->btnList()[icon.index]->icon();
        EXPECT_EQ(view->frame().size, icon.size);
        EXPECT_EQ(view->image().texture(), icon.picture);
    }
    panel->removeFromSuperview();
    // A card's picture redrawn at another size (the views' redrawing, whose pixels its own test
    // reads).
    const auto redrawn = GiftUIButton::scaleWithImage(views::picture("i_iconGold.png"), {card.width - 3, card.height - 3});
    ASSERT_FALSE(redrawn.empty());
    EXPECT_EQ(redrawn.size(), (platform::Size{card.width - 3, card.height - 3}));
}

}  // namespace
}  // namespace tavix::entry::test
