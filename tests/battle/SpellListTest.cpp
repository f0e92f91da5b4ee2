// The HUD's spell list: its grid of spells and row of carried items, one choice at a time with
// the chosen entry's details, the item-use request sent on closing, and cooling after the
// server's confirmation, counted down over the player's own turns; inside a battle, the list
// opens only during the own turn, a turn change closes it without sending, and a confirmed own
// use cools the entry.

#include "battle/BattleFixture.h"

#include "battle/sSpellList.h"
#include "platform/engine/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "support/LayoutShots.h"
#include "support/ResourceFolder.h"
#include "support/ScreenProbe.h"

#include <filesystem>

namespace tavix::battle::test {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

std::shared_ptr<ItemInfo> spell(int id, bool skill, const std::string& name, int strength = 30, int cost = 100,
                                int cooldown = 2) {
    auto item = std::make_shared<ItemInfo>();
    item->setItemId(id);
    item->setItemIdForImage(id);
    item->setIsSkill(skill);
    item->setItemName(name);
    item->setStrengRequire(strength);
    item->setItemCost(cost);
    item->setCooldown(cooldown);
    item->setItemDescription(tavix::testing::inTestLanguage(name + " does something.", name + " có tác dụng riêng."));
    return item;
}

class SpellListTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Three spells for everyone; of the usable items the player carries 5 and 7, not 6.
        auto& registry = ObjectRegistry::getInstance();
        const auto said = tavix::testing::inTestLanguage;  // the server's names, in the player's language
        registry.setAllSpellList({spell(1, true, said("Double shot", "Bắn đôi")), spell(5, false, said("Heal", "Hồi máu"), -1, 40, 1),
                                  spell(2, true, said("Invisibility", "Tàng hình"), 40, -1, 3), spell(6, false, said("Flight", "Phi thân")),
                                  spell(3, true, said("Power shot", "Bắn mạnh")), spell(7, false, said("Shield", "Khiên chắn"), 35, 100, 2)});
        registry.setPlayerSpellList({7, 5, 99});
    }

    std::shared_ptr<sSpellList> makeList() { return sSpellList::initWithPosition({100, 10}); }
    static SpellListItem& entry(sSpellList& list, int itemId) {
        for (const auto& e : list.spellItems())
            if (e->itemID() == itemId) return *e;
        throw std::runtime_error("no entry " + std::to_string(itemId));
    }
    static std::vector<int> ids(const sSpellList& list) {
        std::vector<int> out;
        for (const auto& e : list.spellItems()) out.push_back(e->itemID());
        return out;
    }
    // The item-use requests sent since the last call: "item <id> <channel> <board>".
    Lines uses() {
        Lines lines;
        for (Message m : client_.sent) {
            if (m.commandId() != 104 || m.readByte() != 22) continue;
            const int channel = m.readInt();
            const int board = m.readInt();
            lines.push_back("item " + std::to_string(m.readInt()) + " " + std::to_string(channel) + " " +
                            std::to_string(board));
        }
        client_.sent.clear();
        return lines;
    }
};

TEST_F(SpellListTest, EverySpellInTheGridTheCarriedItemsInTheRowInTheCataloguesOrder) {
    auto list = makeList();
    EXPECT_EQ(list->superview(), &gl());
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(list->isShow());
    EXPECT_EQ(ids(*list), (std::vector<int>{1, 2, 3, 5, 7})) << "the grid's first, then the row's; 6 is not carried";
    EXPECT_EQ(entry(*list, 2).superview(), list->spellGrid());
    EXPECT_EQ(entry(*list, 7).superview(), list->itemRow());
    EXPECT_EQ(entry(*list, 3).frame(), Rect(130, 0, 55, 55));
    EXPECT_EQ(entry(*list, 7).frame(), Rect(65, 0, 55, 55));
    EXPECT_EQ(list->spellGrid()->frame(), Rect(20, 10, 200, 200));
    EXPECT_EQ(list->itemRow()->frame(), Rect(20, 210, 200, 55));
    // The panel is centred at (180, 160) whatever point it was made at.
    EXPECT_EQ(list->board()->frame().midX(), 180);
    EXPECT_EQ(list->board()->frame().midY(), 160);
    EXPECT_EQ(list->board()->frame().size.width, 240);

    // Grid rows of three, 65 points apart; the content is a row taller than the rows filled.
    const struct {
        int spells;
        float height;
    } cases[] = {{7, 195}, {3, 130}, {10, 260}};
    for (const auto& c : cases) {
        ObjectRegistry::ItemList all;
        for (int i = 0; i < c.spells; ++i) all.push_back(spell(100 + i, true, "S"));
        ObjectRegistry::getInstance().setAllSpellList(all);
        auto made = sSpellList::initWithPosition({0, 0});
        EXPECT_EQ(made->spellGrid()->contentSize().height, c.height) << c.spells;
        EXPECT_EQ(entry(*made, 100 + c.spells - 1).frame().minY(), float((c.spells - 1) / 3) * 65) << c.spells;
        made->removeFromSuperview();
    }
}

TEST_F(SpellListTest, AFourthCarriedItemGetsAPlaceOfItsOwnInsteadOfCoveringTheFirst) {
    ObjectRegistry::ItemList all;
    for (int id : {11, 12, 13, 14}) all.push_back(spell(id, false, "Item"));
    ObjectRegistry::getInstance().setAllSpellList(all);
    ObjectRegistry::getInstance().setPlayerSpellList({11, 12, 13, 14});
    auto list = makeList();
    EXPECT_EQ(entry(*list, 14).frame(), Rect(195, 0, 55, 55));
    EXPECT_EQ(list->itemRow()->contentSize().width, 250) << "the row scrolls sideways";
}

TEST_F(SpellListTest, OneChoiceAtATimeWithItsDetailsAndClosingSendsExactlyThatOne) {
    GameController::setRoomID(3);
    auto list = makeList();
    list->show();
    EXPECT_TRUE(list->isShow());
    auto& power = entry(*list, 3);
    auto& heal = entry(*list, 5);
    power.icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(power.itemStt(), SpellListItem::kChosen);
    EXPECT_FALSE(power.highlight()->isHidden());
    EXPECT_EQ(list->nameText()->text(), "Power shot");
    EXPECT_EQ(list->strengthText()->text(), "Strength 30");
    EXPECT_EQ(list->costText()->text(), "Stone 100");
    EXPECT_EQ(list->descriptionText()->text(), "Power shot does something.");
    // Choosing an item moves the choice; a cost of -1 leaves its line empty.
    heal.icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(power.itemStt(), SpellListItem::kReady);
    EXPECT_TRUE(power.highlight()->isHidden());
    EXPECT_EQ(list->strengthText()->text(), "");
    EXPECT_EQ(list->costText()->text(), "Stone 40");
    entry(*list, 2).icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(list->costText()->text(), "") << "Invisibility costs no stone";
    heal.icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);

    // A touch outside the panel closes the list and sends the chosen entry's use, once.
    tap({450, 300});
    EXPECT_EQ(uses(), Lines{"item 5 3 4"});
    EXPECT_FALSE(list->isShow());
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(heal.itemStt(), SpellListItem::kReady);
    EXPECT_EQ(list->nameText()->text(), "");

    // Touching the chosen entry again takes it back: nothing to send.
    list->show();
    power.icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    power.icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(power.itemStt(), SpellListItem::kReady);
    list->close();
    EXPECT_TRUE(uses().empty());
    // On the desktop Escape puts the list away as a turn change does: the chosen entry is not
    // used (the touch outside is the player's choice; Escape never spends).
    list->show();
    heal.icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    platform::Director::instance().keyDown(platform::KeyEscape);
    EXPECT_FALSE(list->isShow());
    EXPECT_TRUE(uses().empty());
    EXPECT_EQ(heal.itemStt(), SpellListItem::kReady);
    // Hidden by a turn change with an entry chosen: nothing is sent and the choice is gone.
    list->show();
    power.icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    list->hide();
    EXPECT_TRUE(uses().empty());
    EXPECT_EQ(power.itemStt(), SpellListItem::kReady);
}

TEST_F(SpellListTest, AConfirmedUseCoolsTheEntryForItsCooldownInOwnTurns) {
    auto list = makeList();
    auto& shield = entry(*list, 7);  // cooldown 2
    auto& power = entry(*list, 3);
    power.icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    list->useSpellSuccess(7);
    EXPECT_EQ(power.itemStt(), SpellListItem::kReady) << "entries before it are reset";
    EXPECT_EQ(shield.itemStt(), SpellListItem::kCooling);
    EXPECT_FLOAT_EQ(shield.alpha(), SpellListItem::kCoolingAlpha);
    EXPECT_FALSE(shield.isUserInteractionEnabled());
    // The rest of this turn and the next own turn greyed; ready in the one after.
    list->countDown();
    EXPECT_EQ(shield.itemStt(), SpellListItem::kCooling);
    list->countDown();
    EXPECT_EQ(shield.itemStt(), SpellListItem::kReady);
    EXPECT_FLOAT_EQ(shield.alpha(), 1);
    EXPECT_TRUE(shield.isUserInteractionEnabled());
    // A cooldown of 1 is over after the turn it was used in; an unknown id cools nothing.
    list->useSpellSuccess(5);
    list->countDown();
    EXPECT_EQ(entry(*list, 5).itemStt(), SpellListItem::kReady);
    list->useSpellSuccess(404);
    for (const auto& e : list->spellItems()) EXPECT_NE(e->itemStt(), SpellListItem::kCooling);
}

TEST_F(SpellListTest, InBattleTheListOpensOnTheOwnTurnAndItsUseCoolsOnTheServersWord) {
    auto* screen = begin(kMe);
    auto* hud = screen->hud();
    ASSERT_NE(hud, nullptr);
    auto* list = hud->spellList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->superview(), &gl());
    hud->showSpells();
    EXPECT_TRUE(list->isShow());
    EXPECT_TRUE(hud->isSpellListShown());
    entry(*list, 7).icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    list->close();
    EXPECT_EQ(uses(), Lines{"item 7 3 4"});

    // The server refuses: the entry stays ready. It confirms: the entry cools.
    testing::deliver(fight::itemUse(3, kBoard, kMe, 7, false, 35));
    drain();
    EXPECT_EQ(entry(*list, 7).itemStt(), SpellListItem::kReady);
    testing::deliver(fight::itemUse(3, kBoard, kMe, 7, true, 35));
    drain();
    EXPECT_EQ(entry(*list, 7).itemStt(), SpellListItem::kCooling);
    // Another player's use cools nothing of the player's.
    testing::deliver(fight::itemUse(3, kBoard, kFoe, 3, true, 30));
    drain();
    EXPECT_EQ(entry(*list, 3).itemStt(), SpellListItem::kReady);

    // The turn passes with the list open: it closes and sends nothing; not the own turn, the
    // icon opens nothing.
    hud->showSpells();
    entry(*list, 3).icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
    drain();
    EXPECT_FALSE(list->isShow());
    EXPECT_TRUE(uses().empty());
    hud->showSpells();
    EXPECT_FALSE(list->isShow());
    EXPECT_EQ(entry(*list, 7).itemStt(), SpellListItem::kCooling) << "one own turn counted of two";
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
    drain();
    testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
    drain();
    EXPECT_EQ(entry(*list, 7).itemStt(), SpellListItem::kReady);

    // The list goes with the battle.
    GameController::changeScreen(platform::Scene::create());
    frames(2);
    EXPECT_TRUE(std::none_of(gl().subviews().begin(), gl().subviews().end(),
                             [](const auto& view) { return dynamic_cast<sSpellList*>(view.get()) != nullptr; }));
}

TEST_F(SpellListTest, TheListIsDrawnOverTheBattleWithItsPicturesHighlightAndGreyedEntry) {
    tavix::testing::cacheResourceFolder(tavix::testing::standinResourceFolder(), {"boost"});
    auto list = makeList();
    list->show();
    list->useSpellSuccess(7);
    entry(*list, 2).icon()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    const auto picture = capture("spell-list.png");
    ASSERT_TRUE(picture);
    const Rect board = list->board()->frame();
    const auto at = [&board](const SpellListItem& e) {
        const Rect f = e.frame();
        const Rect scroll = e.superview()->frame();
        return Rect(board.minX() + scroll.minX() + f.minX(), board.minY() + scroll.minY() + f.minY(), f.size.width,
                    f.size.height);
    };
    const Rect chosen = at(entry(*list, 2));
    EXPECT_TRUE(tavix::testing::regionHas(*picture, int(chosen.minX()) + 20, int(chosen.minY()), 15, 5, [](platform::Color4B c) {
        return c.r > 200 && c.g > 150 && c.b + 60 < c.r;
    })) << "the gold highlight's top edge";
    EXPECT_TRUE(tavix::testing::regionHas(*picture, int(board.minX() + 250), int(board.minY() + 25), 100, 30,
                                          [](platform::Color4B c) { return c.r > 180 && c.g < 90; }))
        << "the chosen spell's name in red";
    EXPECT_FALSE(tavix::testing::regionHas(*picture, 0, 0, 40, 320, [](platform::Color4B c) { return c.r + c.g + c.b > 450; }))
        << "the veil darkens the battle";
}

}  // namespace
}  // namespace tavix::battle::test
