/*
 * Shows an item's figures in a small panel: stat lines, two prices, a name plate, and a summary
 * row with level, strengthening and magic. The constructors build the views once; resetItemInfo
 * then refills them, or hides the whole panel for a null item. The summary row lays its parts out
 * from left to right by measured text widths and hides those the item lacks. For that row -1 means
 * that there is no strengthen level or no magic, and resetItemInfo derives the latter from the
 * item's magic type.
 */
#include "shop/GearInfoView.h"

#include "core/GameResources.h"
#include "core/model/ItemInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shop/StatLines.h"
#include "views/Widgets.h"

#include <cmath>
#include <cstdio>

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

namespace {

std::string format(const char* pattern, std::int32_t a, std::int32_t b = 0, std::int32_t c = 0) {
    // snprintf ignores surplus arguments, so one helper serves patterns with one number or three.
    // The longest text made here, three numbers of up to 11 characters and 5 signs, takes 38
    // characters and fits the 64.
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// Drops the fraction, 40.7 to 40, so that measured widths leave the parts at whole coordinates.
float cut(float value) { return std::trunc(value); }

std::shared_ptr<Label> rowLabel() {
    auto label = make<Label>();
    label->setFont(stat_lines::font());
    label->setTextColor(ItemInfoView::kColour);
    label->setBackgroundColor(views::kClear);
    label->setUserInteractionEnabled(false);
    return label;
}

}  // namespace

// ---- the summary row

ItemInfoView::ItemInfoView(float x, float y, float width) {
    initText();
    setFrame(Rect(x, y, width, stat_lines::lineHeight()));
    initImageView(views::picture(kStrengthenImage));
    setUserInteractionEnabled(false);
}

void ItemInfoView::initText() {
    const float height = stat_lines::lineHeight();
    itemLevelLabel_ = rowLabel();
    itemLevelLabel_->setFrame(Rect(0, 0, 0, height));
    itemIncreaseStat_ = rowLabel();
    itemIncreaseStat_->setFrame(Rect(0, 0, 0, height));
    itemMagicStat_ = rowLabel();
    itemMagicStat_->setFrame(Rect(67, 0, 100, height));
    for (const auto& label : {itemLevelLabel_, itemIncreaseStat_, itemMagicStat_}) addSubview(label);
}

void ItemInfoView::initImageView(const Image& strengthen) {
    const float height = stat_lines::lineHeight();
    const Size icon = strengthen.size();
    inscreaseStat_ = make<ImageView>(Rect(42, (height - icon.height) / 2, icon.width, icon.height));
    inscreaseStat_->setImage(strengthen);
    magicImageView_ = make<ImageView>(Rect(55, (height - icon.height) / 2, icon.width, icon.height));
    for (const auto& view : {inscreaseStat_, magicImageView_}) {
        view->setUserInteractionEnabled(false);
        addSubview(view);
    }
}

void ItemInfoView::resetWithLevel(std::int32_t level, std::int32_t statIncrease, std::int32_t magicLevel,
                                  std::int32_t magicBasic, std::int32_t magicExtra, std::int32_t magicType, float) {
    // rowLabel gives the three labels the same font, so measuring with this one fits them all.
    const Font& font = itemLevelLabel_->font();
    const float width = bounds().size.width;
    const float height = bounds().size.height;
    const std::string levelText = format("Lv %d", level);
    const std::string increaseText = format("%d", statIncrease);
    const std::string magicText = format("%d(%d%%+%d%%)", magicLevel, magicBasic, magicExtra);
    const float levelWidth = views::measureText(levelText, font).width;
    const float increaseWidth = views::measureText(increaseText, font).width;
    const float magicWidth = views::measureText(magicText, font).width;
    const auto moveIcon = [](ImageView& icon, float x) {
        Rect frame = icon.frame();
        frame.origin.x = x;
        icon.setFrame(frame);
    };

    if (magicLevel != -1) {
        // With magic the row is filled from the left edge. For a level text 30 wide, a strengthen
        // icon 10 wide and an increase text 12 wide: the level starts at 5, the icon at 35, x
        // becomes 44 and the increase starts at 46; the element icon follows at 44 + 12 + 5 = 61
        // and, if it is 12 wide, the magic text at 75.
        itemLevelLabel_->setFrame(Rect(5, 0, levelWidth, height));
        float x = cut(levelWidth + 5);
        moveIcon(*inscreaseStat_, x);
        x = cut(x + inscreaseStat_->frame().size.width - 1);
        itemIncreaseStat_->setFrame(Rect(x + 2, 0, increaseWidth, height));
        itemIncreaseStat_->setText(increaseText);
        x = cut(x + increaseWidth + 5);
        moveIcon(*magicImageView_, x);
        const Image element = views::layoutPicture("UPGRADE_INFO_MAGIC_ITEM_ICON_" + std::to_string(magicType));
        magicImageView_->setImage(element);
        // Without a picture the icon keeps its last size, and the text after it is placed by that.
        if (!element.empty()) {
            const Size size = element.size();
            magicImageView_->setFrame(Rect(x, (height - size.height) / 2, size.width, size.height));
        }
        x = cut(x + magicImageView_->frame().size.width + 2);
        itemMagicStat_->setFrame(Rect(x, 0, magicWidth, height));
        itemMagicStat_->setText(magicText);
        // Shown again after an item without a strengthen level hid them.
        inscreaseStat_->setHidden(false);
        itemIncreaseStat_->setHidden(false);
        magicImageView_->setHidden(false);
        itemMagicStat_->setHidden(false);
    } else if (statIncrease != -1) {
        const float iconWidth = inscreaseStat_->frame().size.width;
        // Without magic the remaining three parts are centred as one block. In a row 124 wide,
        // widths of 30, 10 and 12 make 52, so the level starts at 62 - 26 = 36, the icon at 66 and
        // the increase at 75, one point under the icon's edge.
        float x = cut(width / 2 - (levelWidth + increaseWidth + iconWidth) / 2);
        itemLevelLabel_->setFrame(Rect(x, 0, levelWidth, height));
        x = cut(x + levelWidth);
        moveIcon(*inscreaseStat_, x);
        x = cut(x + iconWidth - 1);
        itemIncreaseStat_->setFrame(Rect(x, 0, increaseWidth, height));
        itemIncreaseStat_->setText(increaseText);
        inscreaseStat_->setHidden(false);
        itemIncreaseStat_->setHidden(false);
        magicImageView_->setHidden(true);
        itemMagicStat_->setHidden(true);
    } else {
        // The level alone is centred: 30 wide in a row of 124, it starts at 62 - 15 = 47.
        itemLevelLabel_->setFrame(Rect(cut(width / 2 - levelWidth / 2), 0, levelWidth, height));
        inscreaseStat_->setHidden(true);
        itemIncreaseStat_->setHidden(true);
        magicImageView_->setHidden(true);
        itemMagicStat_->setHidden(true);
    }
    itemLevelLabel_->setText(levelText);
}

// ---- the panel

GearInfoView::GearInfoView(bool showExtra, Point parentPos, Point position) : showExtra_(showExtra) {
    parentPos_ = parentPos;
    initAllIcon();
    initAllText();
    setUserInteractionEnabled(false);
    // initAllText sets w_ and h_, so the frame can be given only after it.
    setFrame(Rect(position, Size(w_, h_)));
}

void GearInfoView::initAllIcon() {
    for (auto* line : {&attackItem_, &defendItem_, &hpItem_, &strengItem_, &accuracyItem_, &evadeItem_, &stoneItem_, &goldItem_})
        *line = make<Label>();
    resetLabel(attackItem_, "UPGRADE_INFO_ATTACK_ICON", 16, 25, 11);
    resetLabel(defendItem_, "UPGRADE_INFO_DEFEND_ICON", 16, 39, 11);
    resetLabel(hpItem_, "UPGRADE_INFO_HP_ICON", 16, 53, 11);
    resetLabel(strengItem_, "UPGRADE_INFO_STRENGTH_ICON", 72, 53, 64);
    resetLabel(accuracyItem_, "UPGRADE_INFO_ACCURACY_ICON", 72, 25, 64);
    resetLabel(evadeItem_, "UPGRADE_INFO_AVADE_ICON", 72, 39, 64);
    // The prices start nearer the middle than the stats, so that the dearest price the rule
    // offers (ten digits) ends inside the panel, clear of the buy button beside it.
    resetLabel(stoneItem_, "UPGRADE_STONE_ICON", 63, 68, 55);
    resetLabel(goldItem_, "UPGRADE_MONEY_ICON", 63, 82, 55);
}

void GearInfoView::initAllText() {
    namePlate_ = views::imageView(kNamePlate, Point(0, 0), Size(124, 12));
    addSubview(namePlate_);
    initItemName();
    itemInfoView_ = make<ItemInfoView>(0, 11, namePlate_->frame().size.width);
    addSubview(itemInfoView_);
    w_ = namePlate_->frame().size.width;
    // 82 is the row initAllIcon gives the gold price, the lowest line, so the panel ends one line
    // height below it. Move that line and this number together.
    h_ = 82 + stat_lines::lineHeight();
}

void GearInfoView::initItemName() {
    itemNameLabel_ = views::gameLabel(namePlate_->frame(), "", 10, stat_lines::kPlateColour);
    GameResources::resetUI(*itemNameLabel_, "SHOP_ITEM", "ICON_ITEM", "ITEM_NAME");
    // The layout entry may bring a frame of its own, so the plate's frame is set again after
    // resetUI to keep the name on the plate. The plate must therefore exist before this method
    // runs.
    itemNameLabel_->setFrame(namePlate_->frame());
    itemNameLabel_->setBackgroundColor(views::kClear);
    addSubview(itemNameLabel_);
}

void GearInfoView::setNilItemInfo() { setHidden(true); }

void GearInfoView::setItemName(const std::string& name) { itemNameLabel_->setText(name); }

void GearInfoView::resetItemInfo(const ItemInfo* item) {
    if (!item) {
        setNilItemInfo();
        return;
    }
    setHidden(false);
    setLabel(*attackItem_, item->attack(), item->extraAttack());
    setLabel(*defendItem_, item->defend(), item->extraDefend());
    setLabel(*hpItem_, item->hp(), item->extraHp());
    setLabel(*strengItem_, item->strength(), item->extraStrength());
    setLabel(*accuracyItem_, item->accuracy(), item->extraAccuaracy());
    setLabel(*evadeItem_, item->evade(), item->extraEvade());
    setPrice(*goldItem_, item->itemGoldCost());
    setPrice(*stoneItem_, item->itemCost());
    setItemName(item->itemName());
    // A magic type of 0 is passed on as magic level -1, on which resetWithLevel leaves out the
    // magic part, whatever level the item holds.
    itemInfoView_->resetWithLevel(item->itemLevelRequire(), item->increaseStatsLevel(),
                                  item->magicType() != 0 ? item->magicLevel() : -1, item->magicBasicPoint(),
                                  item->magicExtraPoint(), item->magicType(), fontSize_);
}

// The part of this class's interface that only the tests use.

Label* GearInfoView::line(Line which) const {
    // The enum value is the index here, so this order must follow the enum's; a new line needs its
    // place in both.
    const std::shared_ptr<Label>* lines[kLines] = {&attackItem_, &defendItem_, &hpItem_, &strengItem_,
                                                   &accuracyItem_, &evadeItem_, &stoneItem_, &goldItem_};
    return which >= 0 && which < kLines ? lines[which]->get() : nullptr;
}

// The rest of this class's interface, which the game does not use.

Point GearInfoView::convertPos(Point point) const { return Point(point.x - parentPos_.x, point.y - parentPos_.y); }

}  // namespace tavix::shop
