// The level-up reward's cards drawn headless, turned, with the dearest amounts an offered gift may
// carry (2,147,483,647 gold or stone, the price rule's ceiling): each shows whole on its card (the
// layout check finds any cut). The screenshot is kept as an artefact.

#include "ViewsFixture.h"

#include "core/GameController.h"
#include "core/model/Reward.h"
#include "entry/SelectGifts.h"
#include "platform/ui/Label.h"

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

}  // namespace
}  // namespace tavix::entry::test
