// The spell chooser the shop and the bag open: its grid's choosing rule up to the number of
// slots with the last touched cell highlighted, the chosen ids kept in order (unknown ones
// included), the dialog's warning and details, its close by a touch outside, and the maker the
// battle screens install behind the core's seam.

#include "battle/BattleFixture.h"

#include "battle/BattleScreens.h"
#include "battle/PopupSpellList.h"
#include "battle/ShopSpellScrollView.h"
#include "battle/SpellChooser.h"
#include "core/PopupSpellList.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "views/CustomUIButton.h"

namespace tavix::battle::test {
namespace {

using platform::Rect;
using views::CustomUIButton;

std::shared_ptr<ItemInfo> spell(int id, const std::string& description = "Short.") {
    auto made = std::make_shared<ItemInfo>();
    made->setItemId(id);
    made->setItemIdForImage(id);
    made->setItemName("Item " + std::to_string(id));
    made->setStrengRequire(5 * id);
    made->setItemCost(10 * id);
    made->setCooldownForShow(id);
    made->setItemDescription(description);
    return made;
}

class SpellChooserTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ObjectRegistry::getInstance().setPlayerSpellList({3, 42});  // 42: an id no cell is made for
        chooser = platform::ui::make<SpellChooser>([this] { ++closes; });
        chooser->setMaxActiveItem(3);
        chooser->setUserSpellList(ObjectRegistry::getInstance().playerSpellList());
        chooser->addItems({spell(1), spell(2), spell(3), spell(4), spell(5)});
        chooser->show(true);
    }
    void TearDown() override {
        chooser->removeFromSuperview();
        chooser.reset();
        tavix::PopupSpellList::install({});
        BattleTest::TearDown();
    }
    ShopSpellScrollView& grid() { return *chooser->dialog()->spellList(); }
    CustomUIButton& cell(int index) { return *grid().buttonList()[std::size_t(index)]; }
    void touch(int index) { grid().button_touched(cell(index)); }
    std::string marks() {  // s chosen, h highlighted, both: S, neither: .
        std::string out;
        for (const auto& c : grid().buttonList())
            out += c->isSelecting() ? (c->isChecking() ? 'S' : 's') : (c->isChecking() ? 'h' : '.');
        return out;
    }

    std::shared_ptr<SpellChooser> chooser;
    int closes = 0;
};

TEST_F(SpellChooserTest, TheGridChoosesUpToTheSlotsAndHighlightsTheLastTouchedCell) {
    EXPECT_EQ(marks(), "..s..") << "the carried item is marked";
    EXPECT_EQ(cell(0).frame(), Rect(24, 24, 60, 60));
    EXPECT_EQ(cell(1).frame().minX(), 92);
    EXPECT_EQ(cell(4).frame().minY(), 24 + 2 * 77);
    EXPECT_EQ(grid().contentSize().height, 2 * 77 + 84);
    touch(0);
    touch(1);
    EXPECT_EQ(marks(), "sSs..");
    EXPECT_EQ(grid().getChooseSpells(), (std::vector<std::int32_t>{3, 42, 1, 2}));
    // Three are chosen: a fourth is shown but not chosen; letting one go makes room again.
    touch(3);
    EXPECT_EQ(marks(), "sssh.");
    EXPECT_EQ(grid().activeItem()->itemId(), 4);
    touch(2);
    EXPECT_EQ(marks(), "ssh..");
    EXPECT_EQ(grid().getChooseSpells(), (std::vector<std::int32_t>{42, 1, 2}));
    touch(3);
    EXPECT_EQ(marks(), "ss.S.");
    EXPECT_EQ(grid().getChooseSpells(), (std::vector<std::int32_t>{42, 1, 2, 4})) << "the unknown id stays, sent back";
    // The same cell twice: chosen, then let go, highlighted both times.
    touch(4);
    touch(4);
    EXPECT_EQ(marks().back(), 'h');

    // A maximum of 0 lets nothing be chosen.
    grid().set_maxActiveItem(0);
    touch(4);
    EXPECT_EQ(marks().back(), 'h');
}

TEST_F(SpellChooserTest, TheDialogShowsTheWarningUntilATouchThenTheSpellsDetails) {
    auto& dialog = *chooser->dialog();
    EXPECT_EQ(chooser->superview(), &gl());
    EXPECT_TRUE(dialog.isShow());
    EXPECT_EQ(dialog.lblTitle()->text(), "Battle items");
    EXPECT_FALSE(dialog.warningText()->isHidden());
    EXPECT_TRUE(dialog.itemInfoView()->isHidden());
    EXPECT_EQ(grid().frame(), Rect(265, 72, 180, 226)) << "over the frame picture";

    touch(1);
    EXPECT_TRUE(dialog.warningText()->isHidden());
    EXPECT_FALSE(dialog.itemInfoView()->isHidden());
    EXPECT_EQ(dialog.nameLabel()->text(), "Item 2");
    EXPECT_EQ(dialog.countDownLabel()->text(), "Cooldown: 2 turns");
    EXPECT_EQ(dialog.strengthLabel()->text(), "Strength: 10");
    EXPECT_EQ(dialog.stoneLabel()->text(), "20");
    EXPECT_FALSE(dialog.stoneImage()->isHidden());
    // The description's height follows its text, growing and shrinking; its top and width stay.
    const Rect before = dialog.descriptionLabel()->frame();
    chooser->addItems({spell(1, std::string(200, 'x')), spell(2)});
    touch(0);
    const Rect tall = dialog.descriptionLabel()->frame();
    EXPECT_GT(tall.size.height, 4 * platform::ui::lineHeightOf({"Windsor", 12}));
    EXPECT_EQ(tall.origin, before.origin);
    EXPECT_EQ(tall.size.width, before.size.width);
    touch(1);
    EXPECT_EQ(dialog.descriptionLabel()->frame().size.height, platform::ui::lineHeightOf({"Windsor", 12}));
    EXPECT_EQ(grid().buttonList().size(), 2u) << "a catalogue sent again replaces the cells";

    // Shown again: the warning and no highlight, the choices kept.
    chooser->show(false);
    chooser->show(true);
    EXPECT_FALSE(dialog.warningText()->isHidden());
    EXPECT_EQ(marks().find('h'), std::string::npos);
    EXPECT_EQ(marks().find('S'), std::string::npos);
}

TEST_F(SpellChooserTest, OnlyATouchOutsideItsAreaClosesItAndRunsTheOwnersClose) {
    settle();
    tap({200, 120});  // the view point of the engine's (200, 200)
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(chooser->dialog()->isShow());
    tap({50, 170});  // the engine's (50, 150)
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(chooser->dialog()->isShow());
    EXPECT_TRUE(chooser->isHidden());
    EXPECT_EQ(chooser->superview(), &gl()) << "kept for the next opening";
}

TEST_F(SpellChooserTest, TheBattleScreensInstallTheMakerTheShopAndTheBagAskFor) {
    tavix::PopupSpellList::install({});
    EXPECT_FALSE(tavix::PopupSpellList::installed());
    BattleScreens::install();
    ASSERT_TRUE(tavix::PopupSpellList::installed());
    int closed = 0;
    auto made = tavix::PopupSpellList::initWithTargetClose([&closed] { ++closed; });
    ASSERT_NE(dynamic_cast<SpellChooser*>(made.get()), nullptr);
    made->show(true);
    tap({20, 300});
    EXPECT_EQ(closed, 1);
    made->removeFromSuperview();
}

}  // namespace
}  // namespace tavix::battle::test
