#pragma once
// The five item-type tabs of the shop and the bag: hat, clothes and staff in the upper row,
// hair and magic stone below them. Exactly one tab is selected once the first is chosen; its
// number is the item type the owner's grid shows (0 staff, 1 clothes, 2 hat, 3 hair, 4 magic
// stone). Choosing a tab that is not selected yet runs its action after showType has changed;
// choosing the selected one again does nothing. Main thread.

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tavix::platform::ui {
class Button;
class Image;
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

private:
    enum Tab { kHat, kClothes, kWard, kHair, kMagic, kTabs };
    void touched(Tab tab);
    void setAllUnselectedBut(const platform::ui::Button* button);
    void resetPos(platform::Point origin);
    // One tab: added to the bar, its pictures for the normal and the lit states, at `pos` (in
    // the owner's view), running the tab's operation `action` on a touch up inside.
    void resetButton(platform::ui::Button& button, const platform::ui::Image& normalImg,
                     const platform::ui::Image& hightlightImg, platform::Point pos, void (MarketSelectType::*action)());
    platform::ui::Button& buttonOf(Tab tab) const;
    const Action& actionOf(Tab tab) const;

    std::shared_ptr<platform::ui::Button> hatBtn_, clothesBtn_, wardBtn_, hairBtn_, magicBtn_;
    platform::ui::LifeGuard target_;
    Action hatAction_, clothesAction_, wardAction_, hairAction_, magicAction_;
    std::int32_t showType_ = -1;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* tabOfType(std::int32_t type) const;  // nullptr for an unknown type

    // The rest of this class's interface, which the game does not use.
    void setShowType(std::int32_t type) { showType_ = type; }  // the selection as it is: no tab is lit by it
};

}  // namespace tavix::shop
