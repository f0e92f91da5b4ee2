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

namespace {

// In the order the lines are made (ShopUserInfoView::Line).
constexpr stat_lines::LineLook kPlayerLineLooks[ShopUserInfoView::kLines] = {
    {"UPGRADE_INFO_ATTACK_ICON", {16, 15}, 11},   {"UPGRADE_INFO_DEFEND_ICON", {16, 29}, 11},
    {"UPGRADE_INFO_HP_ICON", {16, 43}, 11},       {"UPGRADE_INFO_STRENGTH_ICON", {72, 43}, 64},
    {"UPGRADE_INFO_ACCURACY_ICON", {72, 15}, 64}, {"UPGRADE_INFO_AVADE_ICON", {72, 29}, 64},
};

}  // namespace

ShopUserInfoView::ShopUserInfoView(Point parentPos, Point position) : parentPos_(parentPos) {
    w_ = views::imageSize(kTitlePlate, Size(124, 12)).width;
    setFrame(Rect(position.x - parentPos.x, position.y - parentPos.y, w_, kHeight));
    initAllIcon();
    initAllText();
    setUserInteractionEnabled(false);
}

void ShopUserInfoView::initAllIcon() {
    lines_ = stat_lines::placeLines(*this, kPlayerLineLooks);
    initStonePlayer();
    initGoldPlayer();
}

void ShopUserInfoView::initAllText() { initStatLbl(); }

std::shared_ptr<Label> ShopUserInfoView::balanceOver(const char* box, float y) {
    auto boxView = views::imageView(box, Point(9, y), Size(100, 24));
    addSubview(boxView);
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

Point ShopUserInfoView::convertPos(Point point) const {
    return Point(point.x - parentPos_.x, point.y - frame().origin.y);
}

void ShopUserInfoView::resetPlayerInfo(const Player& player) {
    const float half = w_ / 2;
    stat_lines::setLine(*lines_[kAttack], player.attack(), player.extraAttack(), half);
    stat_lines::setLine(*lines_[kDefend], player.defend(), player.extraDefend(), half);
    stat_lines::setLine(*lines_[kHp], player.hp(), player.extraHp(), half);
    stat_lines::setLine(*lines_[kStrength], player.streng(), player.extraSrength(), half);
    stat_lines::setLine(*lines_[kAccuracy], player.accurcy(), player.extraAccuaracy(), half);
    stat_lines::setLine(*lines_[kEvade], player.evade(), player.extraAvade(), half);
    stonePlayer_->setText(std::to_string(player.gameMoney()));
    goldPlayer_->setText(std::to_string(player.gold()));
}

}  // namespace tavix::shop
