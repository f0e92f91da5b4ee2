#pragma once
// The item stats panel: an item's name, the level it requires, its increase-stats level, the
// magic stone set into it (element icon, magic level with its basic and extra percentages) and
// six fighting stats, each a base value with its extra percentage beside an icon ("120 + 15%":
// side by side, never added). Built once, filled as often as records arrive; without a magic
// stone the level group moves to the middle. Layout from the layout tables. Main thread.

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string>

namespace tavix {
class ItemInfo;
}
namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::views {

class InfoView : public platform::ui::View {
public:
    // A deep teal and a deep red: the panel lies on parchment, where brighter ones stand out less than 3:1.
    static constexpr platform::Color4B kStatColour{20, 112, 104, 255};
    static constexpr platform::Color4B kRed{190, 24, 16, 255};
    static constexpr float kFontSize = 10;

    explicit InfoView(const platform::Rect& frame);

    void updateInfoWithItemInfo(const ItemInfo& item);

    // What the panel writes, for every view that shows an item's figures alike: a stat line
    // ("120 + 15%": attack, defence, HP, accuracy, evade, strength by index, the base beside its
    // extra percentage), the icon's layout key of that line, and the magic ("3(10%+5%)": the
    // magic level with its basic and extra percentages).
    static constexpr std::size_t kStatLines = 6;
    static std::string statText(const ItemInfo& item, std::size_t index);
    static const char* statIconKey(std::size_t index);
    static std::string magicText(const ItemInfo& item);

private:
    void initAllInfoIcon();
    void initAllInfoContent();

    std::shared_ptr<platform::ui::Label> lbItemName_;
    std::shared_ptr<platform::ui::Label> lbLevel_;
    std::shared_ptr<platform::ui::Label> lbCuongHoaLevel_;
    std::shared_ptr<platform::ui::Label> lbKhamnamLevel_;
    std::shared_ptr<platform::ui::View> levelView_;
    std::shared_ptr<platform::ui::Label> lbAttack_;
    std::shared_ptr<platform::ui::Label> lbDefend_;
    std::shared_ptr<platform::ui::Label> lbHp_;
    std::shared_ptr<platform::ui::Label> lbAccuracy_;
    std::shared_ptr<platform::ui::Label> lbEvade_;
    std::shared_ptr<platform::ui::Label> lbStrength_;
    std::shared_ptr<platform::ui::ImageView> khamnamIconView_;

    // The six stat lines in the order of the stats: attack, defence, HP, accuracy, evade, strength.
    using StatField = std::shared_ptr<platform::ui::Label> InfoView::*;
    static const std::array<StatField, kStatLines> kStatFields;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* lbItemName() const { return lbItemName_.get(); }
    platform::ui::Label* lbLevel() const { return lbLevel_.get(); }
    platform::ui::Label* lbCuongHoaLevel() const { return lbCuongHoaLevel_.get(); }
    platform::ui::Label* lbKhamnamLevel() const { return lbKhamnamLevel_.get(); }
    platform::ui::View* levelView() const { return levelView_.get(); }
    platform::ui::ImageView* khamnamIconView() const { return khamnamIconView_.get(); }
    // The six stat lines: attack, defence, HP, accuracy, evade, strength.
    platform::ui::Label* statLine(std::size_t index) const { return (this->*kStatFields.at(index)).get(); }
};

}  // namespace tavix::views
