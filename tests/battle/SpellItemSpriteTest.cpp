// A spell's entry sprite: its record and picture, and its choice and disabled flags with the
// marks that show them.

#include "battle/BattleFixture.h"

#include "battle/SpellItemSprite.h"
#include "core/GameResources.h"
#include "platform/engine/Texture.h"
#include "support/Pump.h"
#include "support/ResourceFolder.h"
#include "views/Widgets.h"

#include <functional>

namespace tavix::battle::test {
namespace {

class SpellItemSpriteTest : public BattleTest {};

// s chosen, S its frame shown; d disabled, D its cover shown; "." for each that is not.
std::string marks(const SpellItemSprite& entry) {
    std::string out;
    out += entry.isSelected() ? 's' : '.';
    out += entry.selectMark()->isVisible() ? 'S' : '.';
    out += entry.isDisable() ? 'd' : '.';
    out += entry.disableMark()->isVisible() ? 'D' : '.';
    return out;
}

TEST_F(SpellItemSpriteTest, AChoiceTogglesUnlessDisabledAndEachFlagShowsItsMark) {
    auto spell = std::make_shared<ItemInfo>();
    spell->setItemId(3);
    spell->setItemIdForImage(7);
    auto entry = SpellItemSprite::create(spell);

    // The record is the list's own; the picture is the spell's, read for a spell's place off the
    // main thread, shown at a slot's size once it has come, the marks over it.
    EXPECT_EQ(entry->itemInfo(), spell);
    EXPECT_EQ(entry->getTexture(), nullptr) << "none until it has been read";
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    ASSERT_NE(entry->getTexture(), nullptr);
    EXPECT_EQ(entry->getTexture(), tavix::testing::pictureReadFor(GameResources::getBoot(7), views::kSpellPicturePixels));
    EXPECT_FALSE(entry->getTexture()->isPlaceholder());
    EXPECT_FLOAT_EQ(entry->getContentSize().width * entry->getScale(), SpellItemSprite::kSize);
    for (const auto& mark : {entry->selectMark(), entry->disableMark()}) {
        ASSERT_NE(mark->getTexture(), nullptr);
        EXPECT_FALSE(mark->getTexture()->isPlaceholder());
        EXPECT_FLOAT_EQ(mark->getContentSize().width * mark->getScaleX(), entry->getContentSize().width);
        EXPECT_FLOAT_EQ(mark->getContentSize().height * mark->getScaleY(), entry->getContentSize().height);
    }
    EXPECT_EQ(entry->selectMark()->getTexture(), GameController::getResourceImage("click.png"));

    const struct {
        const char* step;
        std::function<void(SpellItemSprite&)> act;
        const char* after;
    } steps[] = {
        {"a new entry", [](SpellItemSprite&) {}, "...."},
        {"a toggle chooses", [](SpellItemSprite& e) { e.setCustomAutoSelected(); }, "sS.."},
        {"a second toggle lets go", [](SpellItemSprite& e) { e.setCustomAutoSelected(); }, "...."},
        {"choosing outright", [](SpellItemSprite& e) { e.setCustomSelected(true); }, "sS.."},
        {"disabling keeps the choice", [](SpellItemSprite& e) { e.setDisable(true); }, "sSdD"},
        {"a toggle of a disabled entry does nothing", [](SpellItemSprite& e) { e.setCustomAutoSelected(); }, "sSdD"},
        {"letting go outright works while disabled", [](SpellItemSprite& e) { e.setCustomSelected(false); }, "..dD"},
        {"nor does a toggle choose a disabled entry", [](SpellItemSprite& e) { e.setCustomAutoSelected(); }, "..dD"},
        {"enabling takes the cover off", [](SpellItemSprite& e) { e.setDisable(false); }, "...."},
        {"then a toggle chooses again", [](SpellItemSprite& e) { e.setCustomAutoSelected(); }, "sS.."},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act(*entry);
        EXPECT_EQ(marks(*entry), step.after);
    }
}

}  // namespace
}  // namespace tavix::battle::test
