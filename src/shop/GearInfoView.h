#pragma once
// The gear stats panel of the shop's and the bag's item panel: the item's name on its plate, a
// summary row (ItemInfoView: the level the item requires, its strengthen level and its inlaid
// magic), its six stats each with its extra percentage, and its prices in stone and gold. It
// shows the record as it is, compares nothing and takes no touches. Main thread.

#include "platform/ui/View.h"
#include "shop/StatLines.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tavix {
class ItemInfo;
}
namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::shop {

// The summary row: "Lv n", the strengthen icon and level, the element icon and the magic
// "level(basic%+extra%)". A level of -1 means there is none.
class ItemInfoView : public platform::ui::View {
public:
    static constexpr platform::Color4B kColour{161, 17, 14, 255};
    static constexpr const char* kStrengthenImage = "i_icon_cuong_hoa_nho.png";

    ItemInfoView(float x, float y, float width);  // initAtX:atY:width:

    // `fontSize` is accepted and not applied: the row keeps its 10-point font.
    void resetWithLevel(std::int32_t level, std::int32_t statIncrease, std::int32_t magicLevel, std::int32_t magicBasic,
                        std::int32_t magicExtra, std::int32_t magicType, float fontSize = 11);

private:
    void initText();  // the level, strengthen and magic labels, one line high
    // Both icons as large as `strengthen`, centred on the row's line, until the first reset places them.
    void initImageView(const platform::ui::Image& strengthen);

    std::shared_ptr<platform::ui::Label> itemLevelLabel_;
    std::shared_ptr<platform::ui::Label> itemIncreaseStat_;
    std::shared_ptr<platform::ui::Label> itemMagicStat_;
    std::shared_ptr<platform::ui::ImageView> inscreaseStat_;
    std::shared_ptr<platform::ui::ImageView> magicImageView_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* itemLevelLabel() const { return itemLevelLabel_.get(); }
    platform::ui::Label* itemIncreaseStat() const { return itemIncreaseStat_.get(); }
    platform::ui::Label* itemMagicStat() const { return itemMagicStat_.get(); }
    platform::ui::ImageView* inscreaseStat() const { return inscreaseStat_.get(); }  // the strengthen icon
    platform::ui::ImageView* magicImageView() const { return magicImageView_.get(); }
};

class GearInfoView : public StatPanel {
public:
    static constexpr const char* kNamePlate = "i_khung_ten.png";
    static constexpr float kFontSize = 11;  // handed to the summary row

    // The stat lines in the order they are made.
    enum Line { kAttack, kDefend, kHp, kStrength, kAccuracy, kEvade, kStone, kGold, kLines };

    // initShowExtra:parentPos:pos: — `position` is the panel's top-left in its parent.
    GearInfoView(bool showExtra, platform::Point parentPos, platform::Point position);

    void resetItemInfo(const ItemInfo* item);  // nullptr hides the panel
    void setNilItemInfo();
    void setItemName(const std::string& name);

private:
    void initAllIcon();
    void initAllText();    // the name plate, then the name and the summary row over it
    void initItemName();   // the name label over the name plate

    std::shared_ptr<platform::ui::Label> attackItem_, defendItem_, hpItem_, strengItem_, accuracyItem_, evadeItem_;
    std::shared_ptr<platform::ui::Label> stoneItem_, goldItem_;  // the shop's prices
    std::shared_ptr<platform::ui::ImageView> namePlate_;
    std::shared_ptr<platform::ui::Label> itemNameLabel_;
    std::shared_ptr<ItemInfoView> itemInfoView_;
    float fontSize_ = kFontSize;  // handed to the summary row, which does not apply it
    bool showExtra_ = false;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* line(Line which) const;
    platform::ui::Label* itemNameLabel() const { return itemNameLabel_.get(); }

    // The rest of this class's interface, which the game does not use.
    ItemInfoView* itemInfoView() const { return itemInfoView_.get(); }
    bool showExtra() const { return showExtra_; }
    platform::Point convertPos(platform::Point point) const;  // minus the parent's position
};

}  // namespace tavix::shop
