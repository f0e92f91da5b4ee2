/*
 * Shows the shop's five type tabs and reports a change of tab to the owner. A tab's index ties
 * together its row in the look table, its button, its touch method and its stored action, so those
 * lists must keep one order. A touch or the default type moves the selected look, records the
 * shown type and then runs the owner's action, provided the owner is still alive.
 */
#include "shop/MarketSelectType.h"

#include "core/model/ItemInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "views/Widgets.h"

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

namespace {

struct TabLook {
    std::int32_t type;
    const char* normal;
    const char* selected;
    Point corner;  // top-left, in the owner's view
};

// In the order the tabs are made.
constexpr TabLook kTabLooks[] = {
    {ItemInfo::kHat, "i_icon_non.png", "i_icon_non_click.png", {346, 252}},
    {ItemInfo::kClothes, "i_icon_ao.png", "i_icon_ao_click.png", {389, 252}},
    {ItemInfo::kStaff, "i_icon_gay.png", "i_icon_gay_click.png", {430, 252}},
    {ItemInfo::kHair, "i_icon_toc.png", "i_icon_toc_click.png", {346, 285}},
    {ItemInfo::kMagicStone, "i_icon_da1.png", "i_icon_da1_click.png", {389, 285}},
};

// Used when a tab's picture has no size, so that the button still has an area.
constexpr Size kTabFallback{40, 32};

}  // namespace

// The origin is set first because resetButton subtracts it from each corner.
MarketSelectType::MarketSelectType() {
    resetPos(kOrigin);
    constexpr void (MarketSelectType::*kActions[kTabs])() = {&MarketSelectType::hatTouched, &MarketSelectType::clothesTouched,
                                                             &MarketSelectType::wardTouched, &MarketSelectType::hairTouched,
                                                             &MarketSelectType::magicTouched};
    std::shared_ptr<Button>* fields[kTabs] = {&hatBtn_, &clothesBtn_, &wardBtn_, &hairBtn_, &magicBtn_};
    for (int tab = 0; tab < kTabs; ++tab) {
        const TabLook& look = kTabLooks[tab];
        *fields[tab] = make<Button>();
        resetButton(**fields[tab], views::picture(look.normal), views::picture(look.selected), look.corner, kActions[tab]);
    }
    // As wide as the staff tab reaches and as high as the hair tab reaches.
    setFrame(Rect(kOrigin, Size(wardBtn_->frame().maxX(), hairBtn_->frame().maxY())));
    // No tab is shown yet, so the first touch is not taken for a repeat.
    showType_ = -1;
}

void MarketSelectType::resetButton(Button& button, const Image& normalImg, const Image& hightlightImg, Point pos,
                                   void (MarketSelectType::*action)()) {
    addSubview(button.shared_from_this());
    button.setBackgroundImage(normalImg, Normal);
    button.setBackgroundImage(hightlightImg, Highlighted);
    // The same picture as while pressed, so a chosen tab keeps that look after release.
    button.setBackgroundImage(hightlightImg, Selected);
    button.setAdjustsImageWhenHighlighted(false);
    button.addTarget(*this, TouchUpInside, [this, action](Control&) { (this->*action)(); });
    const Size size = normalImg.size().empty() ? kTabFallback : normalImg.size();
    // From the owner's coordinates to this view's: with the view at (340, 250), a corner of (346,
    // 252) becomes (6, 2).
    button.setFrame(Rect(pos.x - frame().origin.x, pos.y - frame().origin.y, size.width, size.height));
}

Button& MarketSelectType::buttonOf(Tab tab) const {
    const std::shared_ptr<Button>* fields[kTabs] = {&hatBtn_, &clothesBtn_, &wardBtn_, &hairBtn_, &magicBtn_};
    return **fields[tab];
}

const MarketSelectType::Action& MarketSelectType::actionOf(Tab tab) const {
    const Action* actions[kTabs] = {&hatAction_, &clothesAction_, &wardAction_, &hairAction_, &magicAction_};
    return *actions[tab];
}

void MarketSelectType::resetPos(Point origin) { setFrame(Rect(origin, Size(0, 0))); }

void MarketSelectType::setTarget(const LifeGuard& target, Action hatAction, Action clothesAction, Action wardAction,
                                 Action hairAction, Action magicAction) {
    target_ = target;
    hatAction_ = std::move(hatAction);
    clothesAction_ = std::move(clothesAction);
    wardAction_ = std::move(wardAction);
    hairAction_ = std::move(hairAction);
    magicAction_ = std::move(magicAction);
}

// Call after setTarget: without an action the tab is still marked as shown, and touching it again
// then does nothing. A type without a tab changes nothing.
void MarketSelectType::setDefaultType(std::int32_t type) {
    for (int tab = 0; tab < kTabs; ++tab) {
        if (kTabLooks[tab].type == type) {
            touched(static_cast<Tab>(tab));
            return;
        }
    }
}

// The type is recorded before the action runs, so a call for the same tab from within the action
// returns at once.
void MarketSelectType::touched(Tab tab) {
    const std::int32_t type = kTabLooks[tab].type;
    if (showType_ == type) return;
    setAllUnselectedBut(&buttonOf(tab));
    buttonOf(tab).setSelected(true);
    showType_ = type;
    if (target_.alive() && actionOf(tab)) actionOf(tab)();
}

// Compares addresses, so a null button would unselect all the tabs.
void MarketSelectType::setAllUnselectedBut(const Button* button) {
    for (int tab = 0; tab < kTabs; ++tab)
        if (&buttonOf(static_cast<Tab>(tab)) != button) buttonOf(static_cast<Tab>(tab)).setSelected(false);
}

// The part of this class's interface that only the tests use.

Button* MarketSelectType::tabOfType(std::int32_t type) const {
    for (int tab = 0; tab < kTabs; ++tab)
        if (kTabLooks[tab].type == type) return &buttonOf(static_cast<Tab>(tab));
    return nullptr;
}

}  // namespace tavix::shop
