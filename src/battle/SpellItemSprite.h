#pragma once
// One spell's entry as an engine sprite: the spell's picture at the size of a spell grid's slot,
// with the chosen slot's frame laid over it while chosen and a dark cover in the picture's shape
// (the grid's dimmed-slot cover) while disabled. A disabled entry keeps its choice; a touch-like
// toggle (setCustomAutoSelected) leaves it alone. The entry shares the spell's record with the
// list that made it. Main thread.
// The game does not use this class (only tests make one): the spell picker chooses on its grids' slots.

#include "core/model/ItemInfo.h"
#include "platform/engine/Sprite.h"
#include "views/CustomUIButton.h"

#include <cstdint>
#include <memory>

namespace tavix::battle {

class SpellItemSprite final : public platform::Sprite {
public:
    static constexpr float kSize = 50;                  // points a side, a spell grid's slot
    // The grid's cover: black at the dimmed slot's alpha (102 of 255).
    static constexpr auto kCoverOpacity = std::uint8_t(views::CustomUIButton::kCoverAlpha * 255 + 0.5f);

    // The entry of `item` (never null): its picture by the spell's image id (read for a spell's
    // place off the main thread, shown once it has come), neither chosen nor disabled.
    static std::shared_ptr<SpellItemSprite> create(std::shared_ptr<ItemInfo> item);
    explicit SpellItemSprite(std::shared_ptr<ItemInfo> item);  // no picture or marks yet: use create

    void setCustomAutoSelected();           // chosen <-> not chosen, unless disabled
    void setCustomSelected(bool selected);  // the choice and its frame
    void setDisable(bool disable);          // the flag and its cover; the choice stays
    bool isDisable() const { return isDisable_; }
    bool isSelected() const { return isSelected_; }
    const std::shared_ptr<ItemInfo>& itemInfo() const { return itemInfo_; }

    // ---- read by tests
    const platform::Sprite::Ptr& selectMark() const { return selectMark_; }
    const platform::Sprite::Ptr& disableMark() const { return disableMark_; }

private:
    void initMarks();
    void showPicture(platform::TexturePtr picture);  // the picture once read, and the marks over it

    std::shared_ptr<ItemInfo> itemInfo_;
    platform::Sprite::Ptr selectMark_;
    platform::Sprite::Ptr disableMark_;
    bool isSelected_ = false;
    bool isDisable_ = false;
};

}  // namespace tavix::battle
