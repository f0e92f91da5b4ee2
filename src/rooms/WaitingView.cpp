/*
 * Lays out the top bar of a waiting room in the constructor, then changes its texts, pictures and
 * visibility as the room's state is passed in. Every tap runs through perform(), which calls the
 * action stored for that button. The bet button, amount, icon and hint are made only when
 * normalRoom_ is true, so the bet methods return early in the other kind of room. The amount and
 * icon are placed from the bet button's frame, which must therefore exist first.
 */
#include "rooms/WaitingView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Money.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Size kIconFallback{40, 40};
constexpr Color4B kMapNameColour{237, 141, 45, 255};
constexpr Color4B kRoomIdShadow{60, 34, 20, 255};
constexpr float kBetAmountWidth = 80;
// The plate's field for the name: past the map sign at its left (and a gap), short of its
// rounded right end; the name is centred in it.
constexpr float kMapNameLeft = 36;
constexpr float kMapNameRight = 7;
constexpr float kMapTitleSize = 14;
constexpr float kMapTitleSmallest = 8;

// Interaction is off because these labels can lie over a control: the bet amount covers part of
// the bet button.
std::shared_ptr<Label> plainLabel(const Rect& frame, float size, Color4B colour, TextAlign align) {
    auto made = make<Label>(frame);
    made->setFont({"Windsor", size});
    made->setTextColor(colour);
    made->setTextAlignment(align);
    made->setBackgroundColor(views::kClear);
    made->setUserInteractionEnabled(false);
    return made;
}

}  // namespace

WaitingView::WaitingView(bool normalRoom) : normalRoom_(normalRoom) {
    setBackgroundColor(views::kClear);
    auto top = views::imageView(kTopBar, {0, 0}, {480, 56});
    const float topHeight = top->frame().size.height;
    setFrame(Rect(0, 0, 480, topHeight - 1));
    addSubview(top);
    addSubview(views::imageView(kOrnament, {201, -1}, {78, 36}));

    backButton_ = make<Button>();
    // The handler reads backAction_ at the moment of the tap, so the action may be set or replaced
    // after construction.
    GameResources::setButtonPropertiesWithResource(kBackKey, GameResources::kMainTable, *this,
                                                   [this](Control&) { perform(backAction_); }, *backButton_);
    addSubview(backButton_);
    bagButton_ = iconButton("i_icon_tui_do_nho.png", "i_icon_tui_do_nho_click.png", kBagAt, &WaitingView::bagAction_);
    chatButton_ = iconButton("i_icon_chat.png", "i_icon_chat_click.png", kChatAt, &WaitingView::chatAction_);

    if (normalRoom_) {
        // Must come before the labels below, which read roomBetMoney_'s frame.
        initBetButton();
        betMoney_ = plainLabel(Rect(), 10, views::kWhite, TextAlign::Left);
        const Rect bet = roomBetMoney_->frame();
        // The amount starts 50 points into the bet button, beyond its currency icon; it has room
        // for a long amount even where the button is narrower than that.
        betMoney_->setFrame(Rect(bet.minX() + 50, bet.minY(), std::max(bet.size.width - 50, kBetAmountWidth), bet.size.height));
        betMoney_->setText(offeredPriceText(GameController::getBetMoney()));
        addSubview(betMoney_);
        betTypeIcon_ = make<ImageView>(Rect(bet.minX() + 35, bet.minY(), 0, 0));  // empty until the bet is drawn
        addSubview(betTypeIcon_);
        mBetText_ = plainLabel(kBetHint, 10, views::kGold, TextAlign::Center);
        mBetText_->setText(GameResources::textOf("bet_text"));
        mBetText_->setHidden(true);
        addSubview(mBetText_);
    }

    // Gold with a dark edge: the bar's brown leaves a teal number unread.
    roomIdLabel_ = plainLabel(GameController::getResourceRectByKey(kRoomIdKey), 18, views::kGold, TextAlign::Center);
    roomIdLabel_->setShadowColor(kRoomIdShadow);
    roomIdLabel_->setShadowOffset({1, 1});
    addSubview(roomIdLabel_);

    const Image still = views::picture(kMapFrame);
    mBgBtn_ = views::imageView(kMapFrame, kMapAt, {130, 40});
    mBgBtn_->setAnimationImages({still, views::picture(kMapFrameLit)});
    mBgBtn_->setAnimationDuration(kMapFrameSeconds);
    mBgBtn_->startAnimating();
    addSubview(mBgBtn_);
    roomNameBG_ = make<Button>(mBgBtn_->frame());
    roomNameBG_->setTitleColor(kMapNameColour);
    // Shifts the title from the plate's centre to the field's centre: on a plate 130 wide the
    // field runs from 36 to 123, its middle is 79.5 instead of 65, and the offset is 14.5.
    roomNameBG_->setTitleOffset({(kMapNameLeft - kMapNameRight) / 2, 0});
    roomNameBG_->addTarget(*this, TouchUpInside, [this](Control&) { perform(choseMapAction_); });
    addSubview(roomNameBG_);
    // Comes last because setMapName measures roomNameBG_'s frame to choose the font size.
    setMapName(GameResources::textOf(kRandomMapKey));
}

// Takes a pointer to the action member, not the action itself, because the setters fill the
// members only after the buttons are made. An action that is still empty makes the tap do nothing.
std::shared_ptr<Button> WaitingView::iconButton(const char* normal, const char* pressed, Point at,
                                                std::function<void()> WaitingView::*action) {
    auto button = views::imageButton(normal, pressed, at, kIconFallback);
    button->addTarget(*this, TouchUpInside, [this, action](Control&) { perform(this->*action); });
    addSubview(button);
    return button;
}

void WaitingView::initBetButton() {
    roomBetMoney_ = iconButton("i_icon_dat_cuoc.png", "i_icon_dat_cuoc_click.png", kBetAt, &WaitingView::betMoneyAction_);
    // The bar reaches down to the bet button, so the button lies inside it and takes touches.
    Rect frame = this->frame();
    // The height is replaced, not added to: with a button 30 high the bar becomes 54 + 30 = 84.
    frame.size.height = kBetAt.y + roomBetMoney_->frame().size.height;
    setFrame(frame);
}

void WaitingView::setTarget(const LifeGuard& target) {
    target_ = target;
    hasTarget_ = true;
}

// Until setTarget has been called, and again once the target is gone, taps are dropped. The guard
// is checked first because an action may use the target it was made for.
void WaitingView::perform(const std::function<void()>& action) const {
    if (hasTarget_ && target_.alive() && action) action();
}

void WaitingView::setRoomId(std::int32_t roomId) { roomIdLabel_->setText(std::to_string(roomId)); }

void WaitingView::setMapName(const std::string& name) {
    // A long name takes a smaller size, so all of it fits in the plate's field beside the map sign.
    const float room = roomNameBG_->frame().size.width - kMapNameLeft - kMapNameRight;
    roomNameBG_->setTitleFont(views::fittingFont(name, {"Windsor", kMapTitleSize}, room, kMapTitleSmallest));
    roomNameBG_->setTitle(name);
}

// Can be called again whenever ownership changes. The settings button is made the first time the
// player is owner and later only hidden or shown, so repeated calls add no second one. Others see
// the map's name but cannot tap it.
void WaitingView::showOwnerScreen(bool owner) {
    roomNameBG_->setUserInteractionEnabled(owner);
    if (owner && !roomSettingButton_)
        roomSettingButton_ =
            iconButton("i_icon_setting.png", "i_icon_setting_click.png", kSettingAt, &WaitingView::roomSettingAction_);
    if (roomSettingButton_) roomSettingButton_->setHidden(!owner);
    if (normalRoom_ && owner && !roomBetMoney_) initBetButton();
    if (owner) {
        mBgBtn_->startAnimating();
    } else {
        mBgBtn_->stopAnimating();  // the still frame
    }
}

// Refreshes amount and currency without touching visibility: after showFirstBet() the new values
// stay hidden until showFullBet().
void WaitingView::updateBetMoney() {
    if (!normalRoom_) return;
    betMoney_->setText(offeredPriceText(GameController::getBetMoney()));
    // Bet type 1 is gold; every other value shows the stone icon.
    const char* icon = GameController::getBetType() == 1 ? kGoldIcon : kStoneIcon;
    const Image picture = views::picture(icon);
    betTypeIcon_->setImage(picture);
    const Rect bet = roomBetMoney_->frame();
    const Size size = picture.size();
    // The icon takes its picture's own size, centred vertically on the bet button: a picture 20
    // high on a button 30 high starts 5 below its top.
    betTypeIcon_->setFrame(Rect(bet.minX() + 35, bet.minY() + (bet.size.height - size.height) / 2, size.width, size.height));
}

// Amount and hint exclude each other, so all three views switch together; the bet button itself
// stays visible.
void WaitingView::showFirstBet() {
    if (!normalRoom_) return;
    betTypeIcon_->setHidden(true);
    betMoney_->setHidden(true);
    mBetText_->setHidden(false);
}

// Shows whatever was last written and reads no bet itself, so updateBetMoney() must have run for
// the icon to have a picture.
void WaitingView::showFullBet() {
    if (!normalRoom_) return;
    betTypeIcon_->setHidden(false);
    betMoney_->setHidden(false);
    mBetText_->setHidden(true);
}

}  // namespace tavix::rooms
