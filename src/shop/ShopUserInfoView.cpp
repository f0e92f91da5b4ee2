/*
 * Builds the player panel once and afterwards only rewrites its texts. The constructor settles the
 * panel's size and creates every label, and resetPlayerInfo then fills them from a player as often
 * as needed. Stat lines go through StatPanel's shared helpers, while the two balances are plain
 * labels laid over their boxes.
 */
#include "shop/ShopUserInfoView.h"

#include "core/GameResources.h"
#include "core/model/Player.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shop/StatLines.h"
#include "views/Widgets.h"

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

ShopUserInfoView::ShopUserInfoView(Point parentPos, Point position) {
    parentPos_ = parentPos;
    w_ = views::imageSize(kTitlePlate, Size(124, 12)).width;
    h_ = kHeight;
    // With the parent at (300, 200) and a position of (310, 230), the panel's origin becomes (10,
    // 30).
    setFrame(Rect(position.x - parentPos.x, position.y - parentPos.y, w_, h_));
    initAllIcon();
    initAllText();
    setUserInteractionEnabled(false);
}

void ShopUserInfoView::initAllIcon() {
    // The list holds the members' addresses, so the loop fills the members themselves and not
    // copies. The labels must exist before resetLabel, which dereferences them.
    for (auto* line : {&attackPlayer_, &defendPlayer_, &hpPlayer_, &strengPlayer_, &accuracyPlayer_, &evadePlayer_})
        *line = make<Label>();
    // The stats stand in two columns, with text at x 16 and 72 and icons centred on x 11 and 64,
    // in rows 14 points apart. The returned icon views are not kept, as their pictures do not
    // change afterwards.
    resetLabel(attackPlayer_, "UPGRADE_INFO_ATTACK_ICON", 16, 15, 11);
    resetLabel(defendPlayer_, "UPGRADE_INFO_DEFEND_ICON", 16, 29, 11);
    resetLabel(hpPlayer_, "UPGRADE_INFO_HP_ICON", 16, 43, 11);
    resetLabel(strengPlayer_, "UPGRADE_INFO_STRENGTH_ICON", 72, 43, 64);
    resetLabel(accuracyPlayer_, "UPGRADE_INFO_ACCURACY_ICON", 72, 15, 64);
    resetLabel(evadePlayer_, "UPGRADE_INFO_AVADE_ICON", 72, 29, 64);
    initStonePlayer();
    initGoldPlayer();
}

void ShopUserInfoView::initAllText() { initStatLbl(); }

std::shared_ptr<Label> ShopUserInfoView::balanceOver(const char* box, float y) {
    auto boxView = views::imageView(box, Point(9, y), Size(100, 24));
    addSubview(boxView);
    // The label starts from the frame the box really has, so it follows the box in size and height
    // on the panel. It is added after the box so that the number is drawn over the picture.
    Rect frame = boxView->frame();
    frame.origin.x += kBalanceIndent;
    auto label = make<Label>(frame);
    label->setFont(stat_lines::font());
    label->setTextColor(stat_lines::kPlateColour);
    label->setBackgroundColor(views::kClear);
    label->setUserInteractionEnabled(false);
    addSubview(label);
    return label;
}

void ShopUserInfoView::initStonePlayer() { stonePlayer_ = balanceOver(kStoneBox, 63); }

void ShopUserInfoView::initGoldPlayer() { goldPlayer_ = balanceOver(kGoldBox, 86); }

void ShopUserInfoView::initStatLbl() {
    auto plate = views::imageView(kTitlePlate, Point(0, 0), views::imageSize(kTitlePlate, Size(124, 12)));
    addSubview(plate);
    Rect titleFrame = plate->frame();
    titleFrame.origin.y += 1;
    statLbl_ = views::gameLabel(titleFrame, GameResources::textOf("STAT"), 9, stat_lines::kPlateColour);
    statLbl_->setBackgroundColor(views::kClear);
    addSubview(statLbl_);
}

// Stat lines are resized to their new text, whereas the balances keep the frame taken from their
// boxes. An extra of -1 shows the bare number.
void ShopUserInfoView::resetPlayerInfo(const Player& player) {
    setLabel(*attackPlayer_, player.attack(), player.extraAttack());
    setLabel(*defendPlayer_, player.defend(), player.extraDefend());
    setLabel(*hpPlayer_, player.hp(), player.extraHp());
    setLabel(*strengPlayer_, player.streng(), player.extraSrength());
    setLabel(*accuracyPlayer_, player.accurcy(), player.extraAccuaracy());
    setLabel(*evadePlayer_, player.evade(), player.extraAvade());
    stonePlayer_->setText(std::to_string(player.gameMoney()));
    goldPlayer_->setText(std::to_string(player.gold()));
}

// The part of this class's interface that only the tests use.

Label* ShopUserInfoView::line(Line which) const {
    // The order must match the enum Line, whose values index this array: kHp is 2 and picks
    // hpPlayer_. kLines itself is out of range and gives nullptr.
    const std::shared_ptr<Label>* lines[kLines] = {&attackPlayer_, &defendPlayer_, &hpPlayer_, &strengPlayer_,
                                                   &accuracyPlayer_, &evadePlayer_};
    return which >= 0 && which < kLines ? lines[which]->get() : nullptr;
}

// The rest of this class's interface, which the game does not use.

Point ShopUserInfoView::convertPos(Point point) const {
    return Point(point.x - parentPos_.x, point.y - frame().origin.y);
}

}  // namespace tavix::shop
