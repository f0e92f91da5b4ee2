#pragma once
// The workshop's board of the item being worked on: its name, a centred row with the level it
// requires (in red), the strengthen icon and level and, for an item with inlaid magic, the
// element's icon with the magic level and its basic and extra percentages, and six stat lines
// ("120 + 15%", the base beside the extra, never added), each beside its stat's icon. Made once
// by the workshop, filled whenever the item it shows changes; the row is rebuilt each time. It
// takes no touches. Layout from "ResourceLocation.plist" (the board's own coordinates). Main thread.

#include "platform/ui/View.h"

#include <array>
#include <memory>

namespace tavix {
class ItemInfo;
}
namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::shop {

class UpgradeInfo : public platform::ui::View {
public:
    static constexpr platform::Color4B kNameColour{253, 227, 158, 255};
    static constexpr platform::Color4B kStatColour{45, 163, 149, 255};
    // A light red: pure red stands out from the panel's dark wood less than 3:1.
    static constexpr platform::Color4B kRed{255, 140, 120, 255};
    static constexpr float kNameSize = 13;
    static constexpr float kFontSize = 10;
    static constexpr float kGap = 2;  // between the row's pieces

    // The board over `background` shown at half its pixel size; `frame`'s size is that.
    UpgradeInfo(const platform::Rect& frame, const platform::ui::Image& background);

    void updateWithItemInfo(const ItemInfo& item);

    // A label of the board: the game font at 10 points, left-aligned, on a clear background.
    static std::shared_ptr<platform::ui::Label> initLabelWithFrame(const platform::Rect& frame, platform::Color4B colour);

private:
    void appendText(const std::string& text, platform::Color4B colour, float& width, bool first);
    void appendIcon(const platform::ui::Image& icon, float& width);
    void centreRow(float width);

    std::shared_ptr<platform::ui::Label> lbName_;
    std::shared_ptr<platform::ui::View> levelView_;
    std::array<std::shared_ptr<platform::ui::Label>, 6> stats_;  // attack, defence, HP, accuracy, evade, strength

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* lbName() const { return lbName_.get(); }
    platform::ui::View* levelView() const { return levelView_.get(); }
    // The six lines: attack, defence, HP, accuracy, evade, strength.
    platform::ui::Label* statLine(std::size_t index) const { return stats_.at(index).get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Label* attack() const { return statLine(0); }
    platform::ui::Label* defend() const { return statLine(1); }
    platform::ui::Label* hp() const { return statLine(2); }
    platform::ui::Label* acuracy() const { return statLine(3); }
    platform::ui::Label* evade() const { return statLine(4); }
    platform::ui::Label* streng() const { return statLine(5); }
};

}  // namespace tavix::shop
