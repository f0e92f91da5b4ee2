#pragma once
// The five item-type tabs of the shop and the bag: hat, clothes and staff in the upper row,
// hair and magic stone below them. Exactly one tab is selected once the first is chosen; its
// number is the item type the owner's grid shows (0 staff, 1 clothes, 2 hat, 3 hair, 4 magic
// stone). Choosing a tab that is not selected yet runs its action after showType has changed;
// choosing the selected one again does nothing. Main thread.

#include "platform/ui/View.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace tavix::platform::ui {
class Button;
}

namespace tavix::shop {

class MarketSelectType : public platform::ui::View {
public:
    static constexpr platform::Point kOrigin{346, 252};  // the bar's place in its owner's view
    using Action = std::function<void()>;

    MarketSelectType();

    // The owner and the tabs' actions, in the order hat, clothes, staff, hair, magic stone.
    void setTarget(const platform::ui::LifeGuard& target, Action hatAction, Action clothesAction, Action wardAction,
                   Action hairAction, Action magicAction);
    // As a touch on the tab of that type; any other value does nothing.
    void setDefaultType(std::int32_t type);
    std::int32_t showType() const { return showType_; }  // -1 before the first choice

    void hatTouched() { touched(kHat); }
    void clothesTouched() { touched(kClothes); }
    void wardTouched() { touched(kWard); }
    void hairTouched() { touched(kHair); }
    void magicTouched() { touched(kMagic); }

    platform::ui::Button* tabOfType(std::int32_t type) const;  // nullptr for an unknown type

private:
    enum Tab { kHat, kClothes, kWard, kHair, kMagic, kTabs };
    void touched(Tab tab);
    void setAllUnselectedBut(const platform::ui::Button* button);
    void resetPos(platform::Point origin);

    std::array<std::shared_ptr<platform::ui::Button>, kTabs> buttons_;
    std::array<Action, kTabs> actions_;
    platform::ui::LifeGuard target_;
    std::int32_t showType_ = -1;
};

}  // namespace tavix::shop
