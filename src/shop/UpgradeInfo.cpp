/*
 * Lays out an item board once and refills it for each item. The constructor makes the fixed parts:
 * the board's picture, the name, an empty row view and six pairs of icon and line.
 * updateWithItemInfo then sets the texts and rebuilds the row piece by piece. The append methods
 * share one running width, by which they place a piece, which they enlarge and which they hand to
 * centreRow, so the order of the calls is the order from left to right.
 */
#include "shop/UpgradeInfo.h"

#include "core/GameController.h"
#include "core/model/ItemInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/InfoView.h"
#include "views/Widgets.h"

#include <cmath>
#include <string>

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr float kIconGap = 2;  // between a stat's icon and its line

// The six lines in the stats panel's order (attack, defence, HP, accuracy, evade, strength).
const char* const kLines[views::InfoView::kStatLines] = {
    "UPGRADE_INFO_ATTACT_RECT",   "UPGRADE_INFO_DEFEND_RECT", "UPGRADE_INFO_HP_RECT",
    "UPGRADE_INFO_ACCURACY_RECT", "UPGRADE_INFO_AVADE_RECT",  "UPGRADE_INFO_STRENGTH_RECT",
};

Rect levelRect() { return GameController::getResourceRectByKey("UPGRADE_INFO_LEVEL_RECT"); }

}  // namespace

std::shared_ptr<Label> UpgradeInfo::initLabelWithFrame(const Rect& frame, Color4B colour) {
    auto label = make<Label>(frame);
    label->setFont({"Windsor", kFontSize});
    label->setTextColor(colour);
    label->setTextAlignment(TextAlign::Left);
    label->setBackgroundColor(views::kClear);
    label->setUserInteractionEnabled(false);
    return label;
}

UpgradeInfo::UpgradeInfo(const Rect& frame, const Image& background) : View(frame) {
    setUserInteractionEnabled(false);
    auto board = make<ImageView>(Rect(0, 0, background.size().width, background.size().height));
    board->setImage(background);
    addSubview(board);
    lbName_ = views::gameLabel(Rect(0, 10, background.size().width, 20), "", kNameSize, kNameColour);
    addSubview(lbName_);
    levelView_ = make<View>(levelRect());
    levelView_->setBackgroundColor(std::nullopt);
    addSubview(levelView_);
    // The layout key, the icon and later the text of a line are all found by the same index, so
    // kLines must keep the stat order of InfoView.
    for (std::size_t i = 0; i < stats_.size(); ++i) {
        const Rect line = GameController::getResourceRectByKey(kLines[i]);
        // The stat's icon at the line's left, so the bare figures say what they count.
        const Image image = views::layoutPicture(views::InfoView::statIconKey(i));
        const Size size = image.size();
        // The icon ends 2 points before the line and is centred on its height: for a line at (40,
        // 100) and 14 high, a 12 by 12 icon goes to (26, 101).
        auto icon = make<ImageView>(Rect(line.origin.x - size.width - kIconGap,
                                         line.origin.y + (line.size.height - size.height) / 2, size.width, size.height));
        icon->setImage(image);
        addSubview(icon);
        stats_[i] = initLabelWithFrame(line, kStatColour);
        addSubview(stats_[i]);
    }
}

void UpgradeInfo::appendText(const std::string& text, Color4B colour, float& width, bool first) {
    const Font font{"Windsor", kFontSize};
    const Size size = views::measureText(text, font);
    const float rowHeight = levelView_->frame().size.height;
    // The first label goes to 0, yet `width` still grows from its starting value. With a start of
    // 20 and a text 15 wide, the next piece goes to 20 + 15 + 2 = 37.
    auto label = initLabelWithFrame(Rect(first ? 0 : width, rowHeight / 2 - size.height / 2, size.width, size.height), colour);
    label->setText(text);
    levelView_->addSubview(label);
    width += size.width + kGap;
    centreRow(width);
}

void UpgradeInfo::appendIcon(const Image& icon, float& width) {
    const Size size = icon.size();  // half the picture's pixels
    const float rowHeight = levelView_->frame().size.height;
    auto view = make<ImageView>(Rect(width, rowHeight / 2 - size.height / 2, size.width, size.height));
    view->setImage(icon);
    levelView_->addSubview(view);
    width += size.width + kGap;
    centreRow(width);
}

void UpgradeInfo::centreRow(float width) {
    Rect row = levelView_->frame();
    // A row 80 wide on a board 200 wide starts at 60. The gap after the last piece counts as part
    // of the width; the row's top and height stay as they were.
    row.origin.x = frame().size.width / 2 - width / 2;
    row.size.width = width;
    levelView_->setFrame(row);
}

void UpgradeInfo::updateWithItemInfo(const ItemInfo& item) {
    lbName_->setText(item.itemName());
    if (!levelView_->subviews().empty()) {
        // A copy of the list, because removing a piece changes the row's own list during the loop.
        const auto pieces = levelView_->subviews();
        for (const auto& piece : pieces) piece->removeFromSuperview();
        // centreRow has stretched the row for the item before, and the new width starts from this
        // frame. Without the reset the row would grow with every update.
        levelView_->setFrame(levelRect());
    }
    // The row's running width starts at the layout entry's width: the gap after the level.
    float width = levelView_->frame().size.width;
    appendText("Lv" + std::to_string(item.itemLevelRequire()), kRed, width, true);
    appendIcon(views::layoutPicture("UPGRADE_INFO_CUONGHOA_ICON"), width);
    appendText(std::to_string(item.increaseStatsLevel()), kNameColour, width, false);
    if (item.magicType() != 0) {
        appendIcon(views::layoutPicture("UPGRADE_INFO_MAGIC_ITEM_ICON_" + std::to_string(item.magicType())), width);
        appendText(views::InfoView::magicText(item), kNameColour, width, false);
    }
    for (std::size_t i = 0; i < stats_.size(); ++i) stats_[i]->setText(views::InfoView::statText(item, i));
}

}  // namespace tavix::shop
