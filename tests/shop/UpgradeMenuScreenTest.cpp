// The workshop menu: its buttons, the keeper's explanation of each mode and the mode its OK
// opens, the top-up view it makes once, the answers it passes on, and the way back; the
// workshop slot it holds empties when it goes, whichever way.

#include "WorkshopFixture.h"

#include "platform/ui/ImageView.h"
#include "shop/UpMenuSceneBtn.h"
#include "shop/UpgradeMenuScreen.h"
#include "views/NPCDialogView.h"
#include "views/Widgets.h"

namespace tavix::shop::test {
namespace {

using namespace platform;
using namespace platform::ui;
using Entry = UpgradeMenuScreen::Entry;

class UpgradeMenuScreenTest : public WorkshopTest {
protected:
    UpgradeMenuScreen& openMenu() { return open<UpgradeMenuScreen>(UpgradeMenuScreen::scene()); }
};

TEST_F(UpgradeMenuScreenTest, EachModesKeeperExplainsItAndOkOpensTheWorkshopInThatMode) {
    auto& menu = openMenu();
    EXPECT_EQ(GameController::getUpgradeScreen(), &menu);
    EXPECT_EQ(GameController::getScreen(), &menu);
    EXPECT_FALSE(overlay_->shown);
    const struct {
        Entry entry;
        const char* title;
        const char* portrait;
        const char* explanation;
        int mode;
    } modes[] = {
        {Entry::TransferClothes, "Transfer look", "npc_chuyen_hinh_dang.png", "UPGRADE_TRANSFORM_CLOTHES_CONTENT", 0},
        {Entry::TransferLevel, "Transfer level", "npc_chuyen_lv.png", "UPGRADE_TRANSFORM_LEVEL_CONTENT", 1},
        {Entry::IncreaseStats, "Strengthen", "npc_cuong_hoa.png", "UPGRADE_CUONGHOA_CONTENT", 2},
        {Entry::AddMagic, "Magic inlay", "npc_kham_nam.png", "UPGRADE_KHAMNAM_CONTENT", 3},
        {Entry::ResetItem, "Reset item", "NPC_reset.png", "UPGRADE_RESET_ITEM_CONTENT", 4},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.title);
        UpMenuSceneBtn* button = menu.button(m.entry);
        EXPECT_EQ(button->title()->text(), m.title);
        tap(*button);
        ASSERT_NE(menu.dialog(), nullptr);
        EXPECT_TRUE(menu.dialog()->isShow());
        EXPECT_EQ(menu.dialog()->tag(), m.mode);
        EXPECT_EQ(menu.dialog()->lblTitle()->text(), m.title);
        EXPECT_EQ(menu.dialog()->mText()->text(), GameResources::textOf(m.explanation));
        EXPECT_EQ(menu.dialog()->npcView()->image().texture(), views::picture(m.portrait).texture());
        menu.dialog()->closeDialogByTouch();  // a touch outside: nothing opens
        later();
        EXPECT_TRUE(replaced_.empty());
    }
    EXPECT_EQ(menu.button(Entry::Recharge)->title()->text(), "Top up");

    tap(*menu.button(Entry::IncreaseStats));
    tap(*menu.dialog()->okButton());
    EXPECT_TRUE(overlay_->shown);
    EXPECT_FALSE(menu.dialog()->isShow());
    EXPECT_TRUE(replaced_.empty()) << "after the overlay is drawn";
    later();
    ASSERT_EQ(replaced_.size(), 2u);  // the empty scene, then the workshop's
    auto* workshop = dynamic_cast<UpgradeScreen*>(GameController::getUpgradeScreen());
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->mode(), upgrade::kIncreaseStats);
    EXPECT_FALSE(overlay_->shown);
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/20"}));
}

TEST_F(UpgradeMenuScreenTest, TheTopUpViewIsMadeOnceAndGetsTheAnswersWhileItExists) {
    auto& menu = openMenu();
    menu.exchangeSuccess();  // no view yet: nothing, and nothing breaks
    menu.onSysPaymentData(0, "", "[]");
    tap(*menu.button(Entry::Recharge));
    EXPECT_TRUE(overlay_->shown);
    later();
    ASSERT_EQ(topUps_.size(), 1u);
    EXPECT_EQ(topUps_[0]->tab, PurchaseScreen::kTopUpTab);
    EXPECT_FALSE(overlay_->shown);
    menu.onSysPaymentData(0, "", "[1]");
    menu.exchangeSuccess();
    EXPECT_EQ(topUps_[0]->calls, (std::vector<std::string>{"payment 0 [1]", "exchange"}));
    topUps_[0]->back();
    tap(*menu.button(Entry::Recharge));
    later();
    EXPECT_EQ(topUps_.size(), 1u) << "shown again, not made again";
    EXPECT_FALSE(topUps_[0]->isHidden());
}

TEST_F(UpgradeMenuScreenTest, BackLeavesTheSlotForTheMainMenuAndAMenuThatGoesOtherwiseEmptiesItToo) {
    auto& menu = openMenu();
    tap(*menu.backButton());
    EXPECT_TRUE(overlay_->shown);
    later();
    EXPECT_EQ(opened_, (std::vector<ScreenScenes::Kind>{ScreenScenes::Kind::MainScreen}));
    EXPECT_EQ(GameController::getUpgradeScreen(), nullptr);

    // Gone by a lost connection (another scene, then the menu destroyed): its slot names nothing,
    // so a later answer reaches no menu and invitations are not held back.
    openMenu();
    ASSERT_NE(GameController::getUpgradeScreen(), nullptr);
    scene_ = platform::Scene::create();
    Director::instance().replaceScene(scene_);
    frames(2);
    EXPECT_EQ(GameController::getUpgradeScreen(), nullptr);
    deliver(ws::clothesCost(1, 1));  // nobody to tell
}

}  // namespace
}  // namespace tavix::shop::test
