#pragma once
// The grid of the spell chooser: one cell (the common item slot) for every spell offered, two to
// a row, the carried ones marked chosen. A touch chooses a spell while fewer than the maximum
// are chosen, lets go of a chosen one, and always highlights the touched cell as the last touched
// one; the chooser is told after every touch and shows that spell's details. The chosen ids are
// kept in the order chosen, ids the grid has no cell for included, for the owner to send when
// the chooser closes. Main thread.

#include "core/model/ItemInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavix::views {
class CustomUIButton;
}

namespace tavix::battle {

class ShopSpellScrollView final : public platform::ui::ScrollView {
public:
    static constexpr const char* kSelectImage = "i_ncuu_khung_vat_pham_chon.png";
    static constexpr platform::Size kCell{60, 60};
    static constexpr float kMargin = 24;
    static constexpr float kGapHor = 8, kGapVer = 17;
    static constexpr int kItemsPerRow = 2;

    // `choose` runs after every touch while `target` lives.
    static std::shared_ptr<ShopSpellScrollView> initWithFrame(const platform::Rect& frame,
                                                              const platform::ui::LifeGuard& target,
                                                              std::function<void()> choose);
    ShopSpellScrollView(const platform::Rect& frame, const platform::ui::LifeGuard& target, std::function<void()> choose);
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> choose);

    void setUserSpell(const std::vector<std::int32_t>& spellIds);  // the chosen list becomes these
    void set_maxActiveItem(std::int32_t count) { maxActiveItem_ = count; }
    // One cell per spell, in order; a later list replaces the cells (the chosen list stays).
    void addItems(const std::vector<std::shared_ptr<ItemInfo>>& spells);
    void addItem(const ItemInfo& spell, int index);  // its cell at `index`, chosen when the player carries it
    // A cell of the spell at `frame`, its touch to button_touched.
    std::shared_ptr<views::CustomUIButton> initButton(const platform::Rect& frame, const ItemInfo& spell);
    platform::Rect getFrameOfItemAtIndex(int index, platform::Size itemSize) const;
    void button_touched(views::CustomUIButton& cell);
    int countSelectedButton() const;
    void removeSpellFromChooseList(std::int32_t spellId);
    const std::vector<std::int32_t>& getChooseSpells() const { return chooseSpells_; }
    void resetCheck();  // the last touched cell loses its highlight

    const std::optional<ItemInfo>& activeItem() const { return activeItem_; }

private:
    std::vector<std::int32_t> chooseSpells_;
    std::int32_t maxActiveItem_ = 0;
    std::vector<std::shared_ptr<views::CustomUIButton>> buttonList_;
    platform::ui::Image buttonSelect_;
    int itemsPerRow_ = kItemsPerRow;
    platform::ui::LifeGuard targetChoose_;
    std::function<void()> actionChoose_;
    views::CustomUIButton* oldSender_ = nullptr;  // one of buttonList_
    std::optional<ItemInfo> activeItem_;          // the last touched cell's own copy

public:
    // The part of this class's interface that only the tests use.
    const std::vector<std::shared_ptr<views::CustomUIButton>>& buttonList() const { return buttonList_; }

    // The rest of this class's interface, which the game does not use.
    std::int32_t maxActiveItem() const { return maxActiveItem_; }
    void setActiveItem(std::optional<ItemInfo> spell) { activeItem_ = std::move(spell); }
    void addSpellToChooseList(std::int32_t spellId) { chooseSpells_.push_back(spellId); }
};

}  // namespace tavix::battle
