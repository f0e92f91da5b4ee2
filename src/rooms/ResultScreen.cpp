/*
 * Shows the outcome of a match: a mirrored background, a title and a row per player with name,
 * level, experience, money, a win or lose mark and rewards. The constructor builds it from the
 * registry's winner and loser lists and starts a timer that closes the board after kShowSeconds.
 * The background is made of sprites under this node, while the title and rows are views added to
 * the game view, so the destructor has to take those out. Closing tells the target, if it is
 * alive, and then removes the node.
 */
#include "rooms/ResultScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "handlers/LoginLoadingView.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/DarkPlate.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr const char* kCloseKey = "close-result";
constexpr Color4B kOwnName{13, 99, 106, 255};
constexpr Color4B kOtherName{182, 0, 9, 255};
constexpr Color4B kLevelColour{247, 227, 121, 255};  // the game's gold: tan on the dark plate did not read
constexpr Color4B kStoneColour{20, 56, 60, 255};
constexpr Color4B kAmountColour{16, 62, 84, 255};
constexpr Color4B kTitleShadow{70, 40, 16, 255};
constexpr float kAmountWidening = 8;

Rect location(const char* key) { return GameController::getResourceRectByKey(key); }
Point locationPoint(const char* key) { return GameController::getResourcePositionByKey(key); }

std::shared_ptr<ImageView> pictureAt(const Image& image, Point at) {
    auto view = make<ImageView>(Rect(at, image.size()));
    view->setImage(image);
    return view;
}

std::shared_ptr<Label> label(const Rect& frame, float size, Color4B colour, TextAlign alignment = TextAlign::Center) {
    auto made = views::gameLabel(frame, "", size, colour);
    made->setTextAlignment(alignment);
    return made;
}

Rect truncated(const Rect& rect) {
    return Rect(std::trunc(rect.minX()), std::trunc(rect.minY()), std::trunc(rect.size.width),
                std::trunc(rect.size.height));
}

}  // namespace

// ---- one reward

Size ItemView::fittedSize(Size picture, Size box) {
    // The longer side takes the box's length and the other keeps the ratio, in whole points: 60 by
    // 40 in a 30 by 30 box gives 30 by 20, and 40 by 60 gives 20 by 30. A square picture goes by
    // the height.
    const float bw = std::trunc(box.width), bh = std::trunc(box.height);
    float w = std::trunc(picture.width), h = std::trunc(picture.height);
    // An empty picture ends here, before its zero side would become a divisor.
    if (w <= 0 || h <= 0) return Size{};
    if (w > h) {
        h = std::trunc(h * (bw / w));
        w = bw;
    } else {
        w = std::trunc(w * (bh / h));
        h = bh;
    }
    return Size(w, h);
}

ItemView::ItemView(const Rect& frame, const Bonus& bonus, int kind) : View(frame) {
    setBackgroundColor(views::kClear);
    // Kind 0 is stone, 1 experience, and any other value gold; the amount below is chosen by the
    // same rule.
    const char* name = kind == 0 ? "i_iconStone.png" : kind == 1 ? "i_exp_new_nhan_thuong.png" : "i_iconGold.png";
    const std::int32_t amount = kind == 0 ? bonus.stone() : kind == 1 ? bonus.exp() : bonus.gold();
    // Fitted, and shown at that size in the middle of the icon's place.
    const Image image = views::picture(name);
    const Rect place = location(kIconPlace);
    const Size fitted = fittedSize(image.size(), place.size);
    itemIcon_ = make<ImageView>(Rect(place.midX() - fitted.width / 2, place.midY() - fitted.height / 2, fitted.width,
                                     fitted.height));
    itemIcon_->setImage(image);
    addSubview(itemIcon_);
    Rect number = location("RESULT_ITEM_VIEW_NUM");
    // Widened on both sides, so the centre stays: x 20 and width 30 become 12 and 46, both centred
    // on 35.
    number = Rect(number.minX() - kAmountWidening, number.minY(), number.size.width + 2 * kAmountWidening,
                  number.size.height);
    lbNumber_ = label(number, 12, kAmountColour);
    lbNumber_->setText(std::to_string(amount));
    addSubview(lbNumber_);
}

ItemView::ItemView(const Rect& frame, const BonusItem& item) : View(frame) {
    setBackgroundColor(views::kClear);
    // The item's picture, read for an item's place off the main thread, is stretched over the
    // whole place; the place is empty until it has been read.
    itemIcon_ = make<ImageView>(location(kIconPlace));
    views::showItemPicture(*itemIcon_, GameResources::getItemObject(item.imageId()));
    addSubview(itemIcon_);
    lbNumber_ = label(location("RESULT_ITEM_VIEW_NUM"), 12, kAmountColour);
    lbNumber_->setText(std::to_string(item.numItems()));
    addSubview(lbNumber_);
}

// ---- one row

ResultItemView::ResultItemView(const Rect& frame, const Player& player, bool line) : View(frame) {
    setBackgroundColor(views::kClear);
    setUserInteractionEnabled(false);
    // Without own info, no row counts as the player's own. isMine_ has to be set before the two
    // init calls, which choose the highlight and the name's colour by it, and setInfoWithPlayer
    // comes last since it fills the labels they make.
    const auto me = UIController::myInfo();
    isMine_ = me != nullptr && me->IDDB() == player.IDDB();
    initBackground(line);
    initInfoUI();
    setInfoWithPlayer(player);
}

void ResultItemView::initBackground(bool line) {
    const float width = frame().size.width, height = frame().size.height;
    if (isMine_) {
        const Image image = views::picture(kMineImage);
        const Size size = image.size();
        mine_ = pictureAt(image, Point(std::trunc(width / 2 - size.width / 2), std::trunc(height / 2 - size.height / 2)));
        addSubview(mine_);
    }
    // The line lies along the row's top edge; drawPlayerList asks for it on the rows after the
    // first, so it parts neighbours.
    if (line) {
        const Image image = views::layoutPicture("RESULT_LINE_IMAGE");
        line_ = pictureAt(image, Point(std::trunc(width / 2 - image.size().width / 2), 0));
        addSubview(line_);
    }
}

void ResultItemView::initInfoUI() {
    lbName_ = label(location("RESULT_ITEM_NAME_RECT"), 14, isMine_ ? kOwnName : kOtherName);
    addSubview(lbName_);

    auto plate = pictureAt(views::picture(kLevelPlate), locationPoint("RESULT_ITEM_LEVEL_BG_POS"));
    addSubview(plate);
    lbLevel_ = label(plate->frame(), 13, kLevelColour);
    addSubview(lbLevel_);

    const Rect fill = location("RESULT_ITEM_EXP_1");
    // Kept as the width at 100 percent, because setInfoWithPlayer narrows the fill's frame. The
    // fill goes in before its border and the text, which are drawn over it.
    expWidth_ = views::imageSize(kExpFill, {}).width;
    expInfoImageview_ = make<ImageView>(Rect(fill.minX(), fill.minY(), expWidth_, fill.size.height));
    expInfoImageview_->setImage(views::picture(kExpFill));
    addSubview(expInfoImageview_);
    const Rect bar = location("RESULT_ITEM_EXP");
    auto frameView = make<ImageView>(Rect(bar.minX(), bar.minY(), views::imageSize(kExpFrame, {}).width, bar.size.height));
    frameView->setImage(views::picture(kExpFrame));
    addSubview(frameView);
    lbExp_ = label(frameView->frame(), 10, views::kWhite);
    addSubview(lbExp_);

    auto stone = make<ImageView>(location("RESULT_ITEM_STONE_ICON"));
    stone->setImage(views::picture(kStoneIcon));
    addSubview(stone);
    lbStone_ = label(location("RESULT_ITEM_STONE_TEXT"), 13, kStoneColour, TextAlign::Left);
    addSubview(lbStone_);

    winIcon_ = pictureAt(views::layoutPicture("RESULT_WIN_ICON"), locationPoint("RESULT_VIEW_WIN_POS"));
    addSubview(winIcon_);
    // A loser's mark stands where a winner's cup would, centred in its place: every row tells
    // whether its player won or lost, also where the board has no winner to show (a boss won).
    const Image lost = views::layoutPicture("RESULT_LOSE_ICON");
    loseIcon_ = pictureAt(lost, locationPoint("RESULT_VIEW_WIN_POS") +
                                    Point(std::trunc((winIcon_->frame().size.width - lost.size().width) / 2),
                                          std::trunc((winIcon_->frame().size.height - lost.size().height) / 2)));
    addSubview(loseIcon_);
    levelUpIcon_ = pictureAt(views::layoutPicture("RESULT_LEVEL_ICON"), locationPoint("RESULT_VIEW_LEVELUP_POS"));
    addSubview(levelUpIcon_);
}

void ResultItemView::setInfoWithPlayer(const Player& player) {
    lbName_->setText(player.username());
    const LevelDetail& level = player.level();
    // The share of expRemain in the sum of both: 30 and 70 give 30.00% and, with a fill 200 wide,
    // 60 points. A sum of 0 gives 0 instead of a division by zero.
    const double sum = double(level.expRemain()) + double(level.expRequire());
    const float percent = sum == 0 ? 0.0f : float(double(level.expRemain()) * 100 / sum);
    char text[48];
    std::snprintf(text, sizeof text, "%.2f%%", double(percent));
    lbExp_->setText(text);
    Rect fill = expInfoImageview_->frame();
    fill.size.width = std::clamp(percent / 100 * expWidth_, 0.0f, expWidth_);  // never past the bar
    expInfoImageview_->setFrame(fill);
    lbLevel_->setText("Lv " + std::to_string(level.lv()));
    lbStone_->setText(std::to_string(player.gameMoney()));

    // A player without a bonus is shown from a default Bonus, so the marks and reward slots still
    // have values to read.
    const Bonus bonus = player.bonus().value_or(Bonus{});
    winIcon_->setHidden(!bonus.isWin());
    loseIcon_->setHidden(bonus.isWin());
    levelUpIcon_->setHidden(!bonus.isLevelUp());

    const Rect slot = truncated(location("RESULT_ITEM_BONUS_RECT"));
    const auto place = [&slot, this] {
        // slot.minX() serves as the gap between rewards, not as a position: with 5 and a width of
        // 40, the third reward starts 90 points after kFirstSlotX. The count is read before add
        // appends the view.
        const float x = kFirstSlotX + float(rewards_.size()) * (slot.minX() + slot.size.width);
        return Rect(x, slot.minY(), slot.size.width, slot.size.height);
    };
    const auto add = [this](std::shared_ptr<ItemView> view) {
        addSubview(view);
        rewards_.push_back(std::move(view));
    };
    // Stone and experience are shown even at 0; gold takes a slot when it is not 0, and otherwise
    // the items move up into its place.
    add(make<ItemView>(place(), bonus, 0));
    add(make<ItemView>(place(), bonus, 1));
    if (bonus.gold() != 0) add(make<ItemView>(place(), bonus, 2));
    for (const BonusItem& item : bonus.arrItems()) add(make<ItemView>(place(), item));
}

// ---- the board

ResultScreen::ResultScreen(const LifeGuard& target, std::function<void()> close)
    : targetClose_(target), closeAction_(std::move(close)) {
    initBackground();
    lbTitle_ = label(location("RESULT_ITEM_TITLE_RECT"), 15, views::kWhite);
    lbTitle_->setText(GameResources::textOf("TITLE_RESULT"));
    lbTitle_->setShadowColor(kTitleShadow);
    lbTitle_->setShadowOffset({1, 1});
    views::standOnDarkPlate(*lbTitle_, 12);  // white on the board's light paper does not read
    views::glView().addSubview(lbTitle_);
    drawPlayerList();
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    scheduleOnce(kCloseKey, [this](float) { removeResultView(); }, kShowSeconds);
}

ResultScreen::~ResultScreen() {
    for (const auto& row : arrayItemsView_) row->removeFromSuperview();
    if (lbTitle_) lbTitle_->removeFromSuperview();
}

void ResultScreen::initBackground() {
    auto left = GameResources::createSprite(kBackgroundKey);
    addChild(left, 0);
    auto right = GameResources::createSpriteFlipX(true, kBackgroundKey);
    // Set one picture width to the right of the left half, at the same height: with a width of 240
    // and the left half at x 120, this one goes to 360.
    right->setPosition(left->getPosition().x + right->getContentSize().width, left->getPosition().y);
    addChild(right, 0);
}

void ResultScreen::drawPlayerList() {
    // The rect's x and size are used as they stand, but its y is the distance from one row to the
    // next. With 50, rows start at kTopMargin, then 50 and 100 below it.
    const Rect pitch = location("RESULT_ITEM_RECT");
    const auto& registry = ObjectRegistry::getInstance();
    int i = 0;
    // The count runs on through both lists, so losers follow straight below the winners. A null
    // entry takes no row and leaves no gap.
    for (const auto* list : {&registry.playerWinList(), &registry.playerLoseList()}) {
        for (const auto& player : *list) {
            if (!player) continue;
            const Rect frame(pitch.minX(), kTopMargin + float(i) * pitch.minY(), pitch.size.width, pitch.size.height);
            auto row = make<ResultItemView>(frame, *player, i != 0);
            views::glView().addSubview(row);
            arrayItemsView_.push_back(std::move(row));
            ++i;
        }
    }
}

void ResultScreen::removeResultView() {
    // Stops the timer first, so a close that comes before it fires is not followed by a second
    // one.
    unschedule(kCloseKey);
    // The board goes once the room has been told; the room may take it away itself meanwhile.
    auto self = shared_from_this();
    // self keeps this object alive should closeAction_ drop the last other reference;
    // removeFromParent still needs it.
    if (closeAction_ && targetClose_.alive()) closeAction_();
    removeFromParent(true);
}

// The part of this class's interface that only the tests use.

Image ItemView::scaleImage(const Image& image) {
    return views::redrawnPicture(image, fittedSize(image.size(), location(kIconPlace).size));
}

}  // namespace tavix::rooms
