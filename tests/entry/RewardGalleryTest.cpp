// The level-up reward drawn through the real renderer, headless: the title with the word for
// level in the game's language, the unlock row, and the gift cards turned over after a pick, the
// picked card's amount on its face. The screenshot is kept as an artefact and passes the layout
// check in either language.

#include "ViewsFixture.h"

#include "core/model/Player.h"
#include "core/model/Reward.h"
#include "entry/LvUpScene.h"
#include "entry/SelectGifts.h"
#include "platform/ui/Button.h"

namespace tavix::entry::test {
namespace {

class RewardGalleryTest : public views::test::ViewsTest {
protected:
    void TearDown() override {
        if (panel_) panel_->removeFromSuperview();
        if (title_) title_->removeFromSuperview();
        panel_.reset();
        title_.reset();
        ViewsTest::TearDown();
    }
    std::shared_ptr<SelectGifts> panel_;
    std::shared_ptr<LvlUpLabel> title_;
};

TEST_F(RewardGalleryTest, TheTitleAndThePickedCardWithItsAmount) {
    UIController::setMyInfo(nullptr);  // a fresh record of the signed-in player
    GameController::myInfo()->level().setLv(12);
    std::vector<std::shared_ptr<GiftBonusItem>> gifts;
    for (auto [kind, value] : {std::pair{0, 20}, std::pair{1, 500}, std::pair{2, 150}}) {
        auto gift = std::make_shared<GiftBonusItem>();
        gift->setItemType(kind);
        gift->setValue(value);
        gift->setCount(1);
        gifts.push_back(gift);
    }
    std::uint32_t next = 0;
    panel_ = std::make_shared<SelectGifts>(gifts, 1, platform::ui::LifeGuard(), [] {}, [&] { return next++; });
    gl().addSubview(panel_);
    title_ = std::make_shared<LvlUpLabel>();
    gl().addSubview(title_);
    settle();
    ASSERT_FALSE(panel_->btnList().empty());
    auto& picked = *panel_->btnList()[0];
    picked.sendActionsForControlEvents(platform::ui::TouchUpInside);
    settle();
    ASSERT_TRUE(picked.isSelected());
    ASSERT_NE(picked.amount(), nullptr);
    EXPECT_FALSE(picked.amount()->isHidden());
    ASSERT_TRUE(capture("reward-picked.png"));
}

}  // namespace
}  // namespace tavix::entry::test
