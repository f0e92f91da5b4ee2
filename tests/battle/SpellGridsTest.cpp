// The spell grid and the two-grid spell picker made of it: the grid's choosing rule (multiple and
// single choice, dimming at the limit, moving a single choice), its countdowns, geometry and
// content; the picker's cross-dimming with the info panel, its entries, its close rule and its
// countdowns.

#include "battle/BattleFixture.h"

#include "battle/SpellScrollView.h"
#include "battle/SpellsList.h"
#include "platform/ui/Label.h"
#include "views/CustomUIButton.h"

namespace tavix::battle::test {
namespace {

using platform::Rect;
using views::CustomUIButton;

std::shared_ptr<ItemInfo> item(int id, bool skill = true, int cooldown = 0) {
    auto made = std::make_shared<ItemInfo>();
    made->setItemId(id);
    made->setItemIdForImage(id);
    made->setIsSkill(skill);
    made->setItemName("Spell " + std::to_string(id));
    made->setStrengRequire(10 * id);
    made->setItemCost(id == 2 ? -1 : 100 + id);
    made->setItemDescription("Does " + std::to_string(id) + ".");
    made->setCooldown(cooldown);
    return made;
}

class SpellGridsTest : public BattleTest {
protected:
    std::shared_ptr<SpellScrollView> grid(int maxActive, int count, int perRow = 3) {
        auto made = platform::ui::make<SpellScrollView>(Rect(0, 0, 184, 183), platform::ui::LifeGuard{}, [this] { ++told; });
        made->setMaxActiveItem(maxActive);
        ObjectRegistry::ItemList items;
        for (int i = 1; i <= count; ++i) items.push_back(item(i));
        made->addItems(items, false, 14, 4, perRow, 0, {});
        return made;
    }
    static CustomUIButton& slot(SpellScrollView& g, int index) { return *g.buttonList()[std::size_t(index)]; }
    static void touch(SpellScrollView& g, int index) { g.button_touched(slot(g, index)); }
    static std::string marks(SpellScrollView& g) {  // s selected, d dimmed, . free
        std::string out;
        for (const auto& b : g.buttonList()) out += b->isSelecting() ? 's' : b->customDisable() ? 'd' : '.';
        return out;
    }
    int told = 0;
};

TEST_F(SpellGridsTest, TheGridChoosesUpToItsLimitAndDimsTheRest) {
    auto g = grid(2, 3);
    touch(*g, 0);
    touch(*g, 2);
    EXPECT_EQ(marks(*g), "sds");
    EXPECT_EQ(g->getChooseSpells(), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(told, 2);
    // A dimmed slot with several choices allowed: nothing, and nobody is told.
    touch(*g, 1);
    EXPECT_EQ(marks(*g), "sds");
    EXPECT_EQ(told, 2);
    // Letting go of one undims the others.
    touch(*g, 0);
    EXPECT_EQ(marks(*g), "..s");
    EXPECT_EQ(g->getChooseSpells(), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(g->activeButton(), nullptr);
    EXPECT_EQ(told, 3);

    // One choice: a touch on the slot dimmed by another's choice moves the choice there.
    auto single = grid(1, 3);
    touch(*single, 0);
    EXPECT_EQ(marks(*single), "sdd");
    touch(*single, 1);
    EXPECT_EQ(marks(*single), "dsd");
    EXPECT_EQ(single->activeButton(), &slot(*single, 1));
    // A cooling slot takes the choice away instead.
    single->setItemCountDown(3, 2);
    touch(*single, 2);
    EXPECT_EQ(marks(*single), "..d");
    EXPECT_EQ(single->activeButton(), nullptr);
}

TEST_F(SpellGridsTest, ACoolingSlotStaysDimmedUntilItsWaitIsOver) {
    auto g = grid(1, 3);
    EXPECT_TRUE(g->setItemCountDown(2, 2));
    EXPECT_FALSE(g->setItemCountDown(99, 2));
    g->enableAllItem();
    EXPECT_EQ(marks(*g), ".d.");
    g->decreaseItemCountDown();
    g->enableAllItem();
    EXPECT_EQ(marks(*g), ".d.");
    g->decreaseItemCountDown();
    EXPECT_EQ(marks(*g), ".d.") << "the countdown itself leaves the dimming";
    g->enableAllItem();
    EXPECT_EQ(marks(*g), "...");
}

TEST_F(SpellGridsTest, TheGridsGeometryContentAndTheRecordsItWasGiven) {
    auto g = grid(1, 7);
    EXPECT_EQ(slot(*g, 0).frame(), Rect(0, 8, 50, 50));
    EXPECT_EQ(slot(*g, 1).frame().minX(), 64);
    EXPECT_EQ(slot(*g, 2).frame().minX(), 128);
    EXPECT_EQ(slot(*g, 3).frame().minY(), 62);
    EXPECT_EQ(slot(*g, 6).frame().minY(), 116);
    EXPECT_EQ(g->contentSize().height, 150);
    EXPECT_EQ(grid(1, 0)->contentSize().height, 50);
    auto tall = platform::ui::make<SpellScrollView>(Rect(0, 0, 184, 183), platform::ui::LifeGuard{}, [] {});
    tall->addItems({item(1), item(2)}, false, 14, 4, 3, 184, {});
    EXPECT_EQ(tall->contentSize().height, 184);

    // The records' waits move to what is shown; the slots start available.
    auto cooling = item(5, true, 3);
    auto other = platform::ui::make<SpellScrollView>(Rect(0, 0, 184, 183), platform::ui::LifeGuard{}, [] {});
    other->addItems({cooling}, false, 14, 4, 3, 0, {});
    EXPECT_EQ(cooling->cooldown(), 0);
    EXPECT_EQ(cooling->cooldownForShow(), 3);
    EXPECT_FALSE(other->buttonList()[0]->customDisable());
}

class SpellPickerTest : public SpellGridsTest {
protected:
    void SetUp() override {
        SpellGridsTest::SetUp();
        // Skills 1 and 2 for everyone; items 3 and 4, of which the player carries 4 (and 9,
        // which the server does not offer).
        ObjectRegistry::getInstance().setAllSpellList({item(1), item(3, false), item(2), item(4, false)});
        ObjectRegistry::getInstance().setPlayerSpellList({4, 9});
        picker = std::make_shared<SpellsList>();
        scene->addChild(picker);
        picker->setTarget(platform::ui::LifeGuard{}, [this] { ++closes; });
        frames(1);
    }
    void TearDown() override {
        picker.reset();
        SpellGridsTest::TearDown();
    }
    std::shared_ptr<SpellsList> picker;
    int closes = 0;
};

TEST_F(SpellPickerTest, EverySpellAndTheCarriedItemsOneChoiceInAllWithItsDetails) {
    auto& spells = *picker->spellScroll();
    auto& items = *picker->skillScroll();
    ASSERT_EQ(spells.buttonList().size(), 2u);
    ASSERT_EQ(items.buttonList().size(), 1u) << "only what is carried and offered";
    EXPECT_EQ(items.buttonList()[0]->itemInfo().itemId(), 4);
    EXPECT_EQ(spells.frame(), SpellsList::kSpellGrid);
    EXPECT_EQ(spells.contentSize().height, 184);

    picker->show(true);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(spells.superview(), &gl());
    EXPECT_EQ(picker->spellInfoView()->frame(), IngameSpellInfoView::kFrame);
    touch(spells, 1);
    EXPECT_EQ(marks(items), "d");
    ASSERT_NE(picker->selectedItem(), nullptr);
    EXPECT_EQ(picker->selectedItem()->itemId(), 2);
    auto* info = picker->spellInfoView();
    EXPECT_EQ(info->nameLabel()->text(), "Spell 2");
    EXPECT_EQ(info->strengthLabel()->text(), "Strength 20");
    EXPECT_EQ(info->stoneLabel()->text(), "") << "no stone cost";
    EXPECT_EQ(info->descriptionLabel()->text(), "Does 2.");
    // The item moves the choice across; taking it back clears everything.
    touch(items, 0);
    EXPECT_EQ(marks(spells), "dd");
    EXPECT_EQ(picker->selectedItem()->itemId(), 4);
    EXPECT_EQ(info->stoneLabel()->text(), "Stone 104");
    touch(items, 0);
    EXPECT_EQ(marks(spells), "..");
    EXPECT_EQ(picker->selectedItem(), nullptr);
    EXPECT_EQ(info->nameLabel()->text(), "");

    picker->show(false);
    EXPECT_EQ(spells.superview(), nullptr);
    EXPECT_EQ(info->superview(), nullptr);
}

TEST_F(SpellPickerTest, OnlyATouchBesidesThePanelsLeftHalfAsksToClose) {
    const Rect panel = SpellsList::getRectFromSprite(*picker->background(), 0);
    tap({450, 300});
    EXPECT_EQ(closes, 0) << "hidden, it ignores touches";
    picker->show(true);
    // Engine points of the panel's left half, given as view points.
    tap({panel.minX() + 10, 320 - (panel.minY() + 10)});
    EXPECT_EQ(closes, 0);
    tap({475, 315});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(SpellsList::getRectFromSprite(*picker->background(), 0.1f).size.width, panel.size.width * 0.8f);
}

TEST_F(SpellPickerTest, AWaitOfTwoTurnsIsOverAfterTwoCountdowns) {
    picker->setItemCountDown(4, 2);
    picker->reset();
    EXPECT_EQ(marks(*picker->skillScroll()), "d");
    picker->decreaseItemCountDown();
    picker->reset();
    EXPECT_EQ(marks(*picker->skillScroll()), "d");
    picker->decreaseItemCountDown();
    picker->reset();
    EXPECT_EQ(marks(*picker->skillScroll()), ".");
}

}  // namespace
}  // namespace tavix::battle::test
