#pragma once
// A scrolling grid of spell slots (the common item slot of every grid) from which the player
// picks at most maxActiveItem spells; each slot counts down the turns until its spell may be
// used again (its own copy of the record's cooldown: 0 available). Touches choose and let go;
// with the limit reached the other slots are dimmed; in single-choice mode a touch on a slot
// dimmed only by another's choice moves the choice to it. The owner is told after every handled
// touch and reads activeButton or getChooseSpells back. The two grids of SpellsList are made of
// it. Main thread. The game does not use this class (only SpellsList and tests make one).

#include "core/model/ItemInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tavix::views {
class CustomUIButton;
}

namespace tavix::battle {

class SpellScrollView final : public platform::ui::ScrollView {
public:
    static constexpr float kSlot = 50;

    // `choose` runs after every handled touch while `target` lives.
    SpellScrollView(const platform::Rect& frame, const platform::ui::LifeGuard& target, std::function<void()> choose);

    // One slot per item (the records' cooldowns move to cooldownForShow: every slot starts
    // available); the content as tall as the rows, or `minHeight`. `isNeedScale` and
    // `activeImage` change nothing: every slot is 50 x 50 with the grid's own selection picture.
    void addItems(const std::vector<std::shared_ptr<ItemInfo>>& items, bool isNeedScale, float itemDistanceHor,
                  float itemDistanceVer, int itemsPerRow, float minHeight, const platform::ui::Image& activeImage);
    void addItem(ItemInfo& item, int index, bool isNeedScale, float itemDistanceHor, float itemDistanceVer,
                 int itemsPerRow, const platform::ui::Image& activeImage);
    static platform::Rect getFrameOfItemAtIndex(int index, bool isNeedScale, float itemDistanceHor,
                                                float itemDistanceVer, int itemsPerRow, platform::Size itemSize);
    // A slot of the item whose touch reaches button_touched (`showFull` and the image: no effect).
    std::shared_ptr<views::CustomUIButton> initButton(const platform::Rect& frame, const ItemInfo& item, bool showFull,
                                                      const platform::ui::Image& activeImage);

    void button_touched(views::CustomUIButton& slot);
    int countSelectedButton() const;
    void disableAllUnselectItem();
    void disableAllItem(bool disable);
    void enableAllItemWithoutUnselect();
    void enableAllItem();
    void decreaseItemCountDown();
    bool setItemCountDown(std::int32_t itemId, std::int32_t turns);  // false when no slot holds it
    void setUserSpell();  // the carried spells join the chosen list
    const std::vector<std::int32_t>& getChooseSpells() const { return chooseSpells_; }
    void addSpellToChooseList(std::int32_t spellId) { chooseSpells_.push_back(spellId); }
    void removeSpellFromChooseList(std::int32_t spellId);

    std::int32_t maxActiveItem() const { return maxActiveItem_; }
    void setMaxActiveItem(std::int32_t count) { maxActiveItem_ = count; }
    views::CustomUIButton* activeButton() const { return activeButton_; }
    void setActiveButton(views::CustomUIButton* slot) { activeButton_ = slot; }  // one of buttonList, or null
    const std::vector<std::shared_ptr<views::CustomUIButton>>& buttonList() const { return buttonList_; }
    std::int32_t contentYOffset() const { return contentYOffset_; }
    void setContentYOffset(std::int32_t offset) { contentYOffset_ = offset; }

private:
    void select(views::CustomUIButton& slot);
    void unselect(views::CustomUIButton* slot);

    std::vector<std::int32_t> chooseSpells_;
    std::int32_t maxActiveItem_ = 0;
    std::vector<std::shared_ptr<views::CustomUIButton>> buttonList_;
    platform::ui::Image buttonSelect_;
    platform::ui::LifeGuard targetChoose_;
    std::function<void()> actionChoose_;
    views::CustomUIButton* activeButton_ = nullptr;  // one of buttonList_
    std::int32_t contentYOffset_ = 0;
};

}  // namespace tavix::battle
