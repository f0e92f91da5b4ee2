#include "shop/MarketSelectType.h"

#include "core/model/ItemInfo.h"
#include "platform/ui/Button.h"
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

constexpr Size kTabFallback{40, 32};

}  // namespace

MarketSelectType::MarketSelectType() {
    resetPos(kOrigin);
    for (int tab = 0; tab < kTabs; ++tab) {
        const TabLook& look = kTabLooks[tab];
        auto button = make<Button>();
        button->setBackgroundImage(views::picture(look.normal), Normal);
        button->setBackgroundImage(views::picture(look.selected), Highlighted);
        button->setBackgroundImage(views::picture(look.selected), Selected);
        button->setAdjustsImageWhenHighlighted(false);
        const Size size = views::imageSize(look.normal, kTabFallback);
        button->setFrame(Rect(look.corner.x - kOrigin.x, look.corner.y - kOrigin.y, size.width, size.height));
        button->addTarget(*this, TouchUpInside, [this, tab](Control&) { touched(static_cast<Tab>(tab)); });
        addSubview(button);
        buttons_[tab] = std::move(button);
    }
    // As wide as the staff tab reaches and as high as the hair tab reaches.
    setFrame(Rect(kOrigin, Size(buttons_[kWard]->frame().maxX(), buttons_[kHair]->frame().maxY())));
    showType_ = -1;
}

void MarketSelectType::resetPos(Point origin) { setFrame(Rect(origin, Size(0, 0))); }

void MarketSelectType::setTarget(const LifeGuard& target, Action hatAction, Action clothesAction, Action wardAction,
                                 Action hairAction, Action magicAction) {
    target_ = target;
    actions_ = {std::move(hatAction), std::move(clothesAction), std::move(wardAction), std::move(hairAction),
                std::move(magicAction)};
}

void MarketSelectType::setDefaultType(std::int32_t type) {
    for (int tab = 0; tab < kTabs; ++tab) {
        if (kTabLooks[tab].type == type) {
            touched(static_cast<Tab>(tab));
            return;
        }
    }
}

Button* MarketSelectType::tabOfType(std::int32_t type) const {
    for (int tab = 0; tab < kTabs; ++tab)
        if (kTabLooks[tab].type == type) return buttons_[tab].get();
    return nullptr;
}

void MarketSelectType::touched(Tab tab) {
    const std::int32_t type = kTabLooks[tab].type;
    if (showType_ == type) return;
    setAllUnselectedBut(buttons_[tab].get());
    buttons_[tab]->setSelected(true);
    showType_ = type;
    if (target_.alive() && actions_[tab]) actions_[tab]();
}

void MarketSelectType::setAllUnselectedBut(const Button* button) {
    for (const auto& other : buttons_)
        if (other.get() != button) other->setSelected(false);
}

}  // namespace tavix::shop
