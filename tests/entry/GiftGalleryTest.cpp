// The level-up reward's cards drawn headless, turned, with the dearest amounts an offered gift may
// carry (2,147,483,647 gold or stone, the price rule's ceiling): each shows whole on its card (the
// layout check finds any cut). The screenshot is kept as an artefact.

#include "ViewsFixture.h"

#include "core/GameController.h"
#include "core/model/Reward.h"
#include "entry/SelectGifts.h"
#include "physics/MutablePicture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

#include <cmath>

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

// Each turned card's icon is its picture redrawn at the size it shows at, at two pixels a point:
// an item's (the gift box's, for an item without a picture) at the card's size less 3 points, the
// others' at half their pixels.
TEST_F(GiftGalleryTest, TheIconsAreTheirPicturesRedrawnAtTheSizeTheyShowAt) {
    std::vector<std::shared_ptr<GiftBonusItem>> gifts;
    for (const std::int8_t kind : {GiftBonusItem::kStone, GiftBonusItem::kItem, GiftBonusItem::kGold, GiftBonusItem::kExperience}) {
        auto gift = std::make_shared<GiftBonusItem>();
        gift->setItemType(kind);
        gift->setValue(kind == GiftBonusItem::kItem ? 204 : 500);
        gift->setImageId(kind == GiftBonusItem::kItem ? 204 : 0);
        gift->setCount(1);
        gifts.push_back(gift);
    }
    std::uint32_t next = 0;
    auto panel = std::make_shared<SelectGifts>(gifts, 1, platform::ui::LifeGuard(), [] {}, [&] { return next++; });
    gl().addSubview(panel);
    panel->btnList()[0]->sendActionsForControlEvents(platform::ui::TouchUpInside);
    const platform::Size card = panel->btnList()[0]->bounds().size;
    const std::pair<std::size_t, platform::Size> icons[] = {
        {0, views::imageSize("i_iconStone.png", {})},
        {1, {card.width - 3, card.height - 3}},
        {2, views::imageSize("i_iconGold.png", {})},
        {3, views::imageSize("i_exp_new.png", {})},
    };
    for (const auto& [index, size] : icons) {
        SCOPED_TRACE(index);
        ASSERT_FALSE(size.empty());
        auto* icon = panel->btnList()[index]->icon();
        EXPECT_EQ(icon->frame().size, size);
        const auto texture = icon->image().texture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->pixelWidth(), int(std::lround(size.width * 2)));
        EXPECT_EQ(texture->pixelHeight(), int(std::lround(size.height * 2)));
        EXPECT_EQ(icon->image().size(), size);
    }
    panel->removeFromSuperview();

    const auto redrawn = GiftUIButton::scaleWithImage(MutablePicture(4, 2), {3, 5});
    ASSERT_NE(redrawn.texture(), nullptr);
    EXPECT_EQ(redrawn.texture()->pixelWidth(), 6) << "stretched to the size, at the screen's scale";
    EXPECT_EQ(redrawn.texture()->pixelHeight(), 10);
}

}  // namespace
}  // namespace tavix::entry::test
