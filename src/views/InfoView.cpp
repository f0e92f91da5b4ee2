/*
 * Builds an item's stats panel once from the layout tables, then refills it for each item. One
 * table pairs every fighting stat's layout keys with the two ItemInfo getters that feed it, so
 * icons, labels and texts are all made by walking it by index. The constructor creates all the
 * views; an update only changes texts, pictures, frames and visibility, and starts by undoing what
 * the previous item may have moved. The static text helpers need no panel, so other views can
 * write the same figures.
 */
#include "views/InfoView.h"

#include "core/GameController.h"
#include "core/model/ItemInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

// The getters are member pointers, so one loop can serve six differently named stats; base is
// shown as a plain number and extra as a percentage.
struct Stat {
    const char* icon;
    const char* iconPosition;
    const char* line;
    std::int32_t (ItemInfo::*base)() const;
    std::int32_t (ItemInfo::*extra)() const;
};

// The row number is the index used by statText, statIconKey and kStatFields. Keep as many rows as
// kStatLines: the icon loop walks the whole table but the label loop stops at kStatLines, so a
// seventh row would get an icon and no text.
const Stat kStats[] = {
    {"UPGRADE_INFO_ATTACK_ICON", "UPGRADE_RESET_ATTACK_POS", "UPGRADE_RESET_ATTACK_CONTENT_RECT", &ItemInfo::attack,
     &ItemInfo::extraAttack},
    {"UPGRADE_INFO_DEFEND_ICON", "UPGRADE_RESET_DEFEND_POS", "UPGRADE_RESET_DEFEND_CONTENT_RECT", &ItemInfo::defend,
     &ItemInfo::extraDefend},
    {"UPGRADE_INFO_HP_ICON", "UPGRADE_RESET_HP_POS", "UPGRADE_RESET_HP_CONTENT_RECT", &ItemInfo::hp, &ItemInfo::extraHp},
    {"UPGRADE_INFO_ACCURACY_ICON", "UPGRADE_RESET_ACCURACY_POS", "UPGRADE_RESET_ACCURACY_CONTENT_RECT",
     &ItemInfo::accuracy, &ItemInfo::extraAccuaracy},
    {"UPGRADE_INFO_AVADE_ICON", "UPGRADE_RESET_AVADE_POS", "UPGRADE_RESET_AVADE_CONTENT_RECT", &ItemInfo::evade,
     &ItemInfo::extraEvade},
    {"UPGRADE_INFO_STRENGTH_ICON", "UPGRADE_RESET_STRENGTH_POS", "UPGRADE_RESET_STRENGTH_CONTENT_RECT",
     &ItemInfo::strength, &ItemInfo::extraStrength},
};

std::shared_ptr<Label> styled(const Rect& frame, Color4B colour, TextAlign align) {
    auto label = make<Label>(frame);
    label->setFont({"Windsor", InfoView::kFontSize});
    label->setTextColor(colour);
    label->setTextAlignment(align);
    return label;
}

// An icon of a layout key at a position, half its picture's size.
std::shared_ptr<ImageView> icon(const std::string& key, Point origin) {
    const Image image = layoutPicture(key);
    auto view = make<ImageView>(Rect(origin, image.size()));
    view->setImage(image);
    return view;
}

std::string magicIconKey(std::int32_t element) { return "UPGRADE_INFO_MAGIC_ITEM_ICON_" + std::to_string(element); }

}  // namespace

// Rectangle, icon and text all come from kStats by the same index, so this order only decides
// which member holds which line; keep it equal to the table's so that lbAttack_ really holds
// attack.
const std::array<InfoView::StatField, InfoView::kStatLines> InfoView::kStatFields{
    &InfoView::lbAttack_, &InfoView::lbDefend_, &InfoView::lbHp_, &InfoView::lbAccuracy_, &InfoView::lbEvade_, &InfoView::lbStrength_};

InfoView::InfoView(const Rect& frame) : View(frame) {
    initAllInfoIcon();
    initAllInfoContent();
    lbItemName_ = styled(Rect(0, 0, frame.size.width, 24), kRed, TextAlign::Center);
    addSubview(lbItemName_);
    // The level, its icon and the increase level are children of one view, so moving levelView_
    // carries all three along.
    levelView_ = make<View>();
    lbLevel_ = styled(GameController::getResourceRectByKey("UPGRADE_RESET_LEVEL_LABEL_INFO_RECT"), kRed, TextAlign::Center);
    levelView_->addSubview(lbLevel_);
    levelView_->addSubview(icon("UPGRADE_INFO_CUONGHOA_ICON", GameController::getResourcePositionByKey("UPGRADE_RESET_INCREASE_ICON_POS")));
    lbCuongHoaLevel_ =
        styled(GameController::getResourceRectByKey("UPGRADE_RESET_INCREASE_LEVEL_RECT"), kRed, TextAlign::Center);
    levelView_->addSubview(lbCuongHoaLevel_);
    levelView_->setFrame(GameController::getResourceRectByKey("UPGRADE_RESET_LEVEL_VIEW_RECT"));
    addSubview(levelView_);
    // The 101 picture only stands in until the first update hides the view or swaps the picture;
    // the origin set here is the one later pictures keep.
    khamnamIconView_ = icon(magicIconKey(101), GameController::getResourcePositionByKey("UPGRADE_RESET_MAGIC_ICON_POS"));
    addSubview(khamnamIconView_);
    lbKhamnamLevel_ = styled(GameController::getResourceRectByKey("UPGRADE_RESET_MAGIC_LEVEL_RECT"), kRed, TextAlign::Center);
    addSubview(lbKhamnamLevel_);
}

void InfoView::initAllInfoIcon() {
    for (const Stat& stat : kStats) addSubview(icon(stat.icon, GameController::getResourcePositionByKey(stat.iconPosition)));
}

void InfoView::initAllInfoContent() {
    for (std::size_t i = 0; i < kStatLines; ++i) {
        // A reference to the member pointer itself, so the assignment below stores the label in
        // the panel and not in a local copy.
        auto& line = this->*kStatFields[i];
        line = styled(GameController::getResourceRectByKey(kStats[i].line), kStatColour, TextAlign::Left);
        addSubview(line);
    }
}

void InfoView::updateInfoWithItemInfo(const ItemInfo& item) {
    lbItemName_->setText(item.itemName());
    lbLevel_->setText("Lv " + std::to_string(item.itemLevelRequire()));
    lbCuongHoaLevel_->setText(std::to_string(item.increaseStatsLevel()));
    // The frame goes back to the layout's first, because an earlier item without magic may have
    // left the group centred.
    levelView_->setFrame(GameController::getResourceRectByKey("UPGRADE_RESET_LEVEL_VIEW_RECT"));
    // Type 0 means no magic stone. The icon and its label are then hidden with their old contents,
    // and no picture is looked up for type 0.
    const bool hasMagic = item.magicType() != 0;
    khamnamIconView_->setHidden(!hasMagic);
    lbKhamnamLevel_->setHidden(!hasMagic);
    if (!hasMagic) {
        // Only x changes: in a panel 200 wide the group's centre goes to x 100 and keeps the y of
        // its layout frame.
        levelView_->setCenter({frame().size.width / 2, levelView_->center().y});
    } else {
        const Image image = layoutPicture(magicIconKey(item.magicType()));
        khamnamIconView_->setImage(image);
        // Pictures may differ in size, so the frame takes the new size while its top left corner
        // stays put.
        khamnamIconView_->setFrame(Rect(khamnamIconView_->frame().origin, image.size()));
        lbKhamnamLevel_->setText(magicText(item));
    }
    for (std::size_t i = 0; i < kStatLines; ++i) (this->*kStatFields[i])->setText(statText(item, i));
}

// The index must be below kStatLines.
std::string InfoView::statText(const ItemInfo& item, std::size_t index) {
    const Stat& stat = kStats[index];
    return std::to_string((item.*stat.base)()) + " + " + std::to_string((item.*stat.extra)()) + "%";
}

const char* InfoView::statIconKey(std::size_t index) { return kStats[index].icon; }

std::string InfoView::magicText(const ItemInfo& item) {
    return std::to_string(item.magicLevel()) + "(" + std::to_string(item.magicBasicPoint()) + "%+" +
           std::to_string(item.magicExtraPoint()) + "%)";
}

}  // namespace tavix::views
