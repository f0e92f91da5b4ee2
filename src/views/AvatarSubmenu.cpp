/*
 * Builds a pop-up menu of buttons round a turning ring and passes each tap to a callback its owner
 * supplied. The ring is made first, because the button places and the menu's own size are worked
 * out from its frame. A tap goes through that button's action method to perform, which runs the
 * stored callback while its target lives and then starts hide. Opening and closing animate the
 * scale of the whole menu, and one instance is reused by giving it a new position and player id.
 */
#include "views/AvatarSubmenu.h"

#include "core/social/FriendController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "views/Widgets.h"

#include <numbers>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr Size kButtonFallback{36, 36};
constexpr Size kRingFallback{110, 110};
}  // namespace

std::shared_ptr<AvatarSubmenu> AvatarSubmenu::initWithPostion(Point position) {
    auto menu = make<AvatarSubmenu>(position);
    // The ring turns for as long as the menu lives, shown or not.
    AnimationOptions turn;
    turn.duration = kTurnSeconds;
    turn.curve = AnimationCurve::Linear;
    turn.repeatCount = AnimationOptions::kForever;
    turn.allowUserInteraction = true;
    ImageView& ring = *menu->mBgView_;
    // Each cycle covers a whole turn at constant speed, so the end of one meets the start of the
    // next without a visible jump.
    animate(turn, [&ring] { ring.setTransform(ViewTransform::rotate(-2 * std::numbers::pi_v<float>)); });
    return menu;
}

// The order matters: initBg must come first because the other steps read the ring's frame, and
// initAddFriend must precede initUnFriendButton, which copies its place. With a ring of 110 x 110
// the menu becomes 110 + 2 * 7 = 124 on each side.
AvatarSubmenu::AvatarSubmenu(Point position) {
    initBg();
    initKickButton();
    initAddFriend();
    initUnFriendButton();
    initShowInfoButton();
    initTrade();
    const Size ring = mBgView_->frame().size;
    setFrame(Rect(position.x, position.y, ring.width + 2 * kMargin, ring.height + 2 * kMargin));
}

void AvatarSubmenu::initBg() {
    mBgView_ = imageView(kRingImage, {kMargin, kMargin}, kRingFallback);
    addSubview(mBgView_);  // first: the buttons lie above it
}

// The buttons sit on the ring's edge, reaching into the margin round it: W x H is the ring's size.
void AvatarSubmenu::initKickButton() {
    const Size ring = mBgView_->frame().size;
    // Centred across the ring, at the menu's top edge: a 36-wide button on a 110-wide ring gets x
    // = (110 - 36) / 2 + 7 = 44.
    kickButton_ = initButtonWithFrame([&](Size b) { return Point{(ring.width - b.width) / 2 + kMargin, 0}; },
                                      "i_icon_kick_ban.png", "i_icon_kick_ban_click.png", &AvatarSubmenu::kickButtonAction);
}

void AvatarSubmenu::initAddFriend() {
    const Size ring = mBgView_->frame().size;
    // The right side of the button meets the menu's right edge: x = 110 - 36 + 14 = 88, and 88 +
    // 36 = 124.
    addFriendButton_ = initButtonWithFrame(
        [&](Size b) { return Point{ring.width - b.width + 2 * kMargin, (ring.height - b.height) / 2 + kMargin}; },
        "i_icon_them_ban.png", "i_icon_them_ban_click.png", &AvatarSubmenu::addFriendButtonAction);
}

void AvatarSubmenu::initUnFriendButton() {
    // In the add-friend button's place: only one of the two shows at a time.
    const Point friendAt = addFriendButton_->frame().origin;
    // The size is ignored: the two friend buttons share a top-left corner, not a centre, so
    // pictures of different sizes would line up by that corner.
    unFriendButton_ = initButtonWithFrame([&](Size) { return friendAt; }, "i_icon_unfriend.png", "i_icon_unfriend_click.png",
                                          &AvatarSubmenu::unFriendButtonAction);
}

void AvatarSubmenu::initShowInfoButton() {
    const Size ring = mBgView_->frame().size;
    showInfoButton_ = initButtonWithFrame(
        [&](Size b) { return Point{(ring.width - b.width) / 2 + kMargin, ring.height - b.height + 2 * kMargin}; },
        "i_icon_thong_tin.png", "i_icon_thong_tin_click.png", &AvatarSubmenu::showInfoButtonAction);
}

void AvatarSubmenu::initTrade() {
    const Size ring = mBgView_->frame().size;
    mTradeButton_ = initButtonWithFrame([&](Size b) { return Point{0, (ring.height - b.height) / 2 + kMargin}; },
                                        "i_icon_giao_dich.png", "i_icon_giao_dich_click.png", &AvatarSubmenu::tradeButtonAction);
}

// Measures the picture before the button exists, since the place depends on the size. `place` is
// called here and not kept, which is why callers can hand in lambdas that capture their locals by
// reference.
std::shared_ptr<Button> AvatarSubmenu::initButtonWithFrame(const std::function<Point(Size)>& place, const char* normal,
                                                           const char* pressed, void (AvatarSubmenu::*action)()) {
    const Size size = imageSize(normal, kButtonFallback);
    auto button = imageButton(normal, pressed, place(size), kButtonFallback);
    // The handler captures a plain `this`; a shared pointer would make the menu and its button
    // keep each other alive.
    button->addTarget(*this, TouchUpInside, [this, action](Control&) { (this->*action)(); });
    addSubview(button);
    return button;
}

// These hand over a pointer to the member, not the function in it, so perform reads whatever
// setTarget stored last at the moment of the tap.
void AvatarSubmenu::kickButtonAction() { perform(&AvatarSubmenu::actionKick_); }
void AvatarSubmenu::addFriendButtonAction() { perform(&AvatarSubmenu::actionAddFriend_); }
void AvatarSubmenu::unFriendButtonAction() { perform(&AvatarSubmenu::actionUnFriend_); }
void AvatarSubmenu::showInfoButtonAction() { perform(&AvatarSubmenu::actionShowInfo_); }
void AvatarSubmenu::tradeButtonAction() { perform(&AvatarSubmenu::actionTrade_); }

void AvatarSubmenu::perform(std::function<void()> AvatarSubmenu::*action) {
    auto keep = shared_from_this();  // the action may let go of the menu
    const auto run = this->*action;  // a copy: the action may set new ones
    // An empty std::function would throw when called, and a dead target must not be reached; in
    // both cases the tap simply closes the menu.
    if (run && targetForAction_.alive()) run();
    hide();
}

// All five callbacks have the same type, so the compiler does not notice swapped arguments: the
// order is kick, info, add friend, unfriend, trade. Each call replaces the whole set, and an empty
// function leaves its button only closing the menu.
void AvatarSubmenu::setTarget(const LifeGuard& target, std::function<void()> kickAction,
                              std::function<void()> showInfoAction, std::function<void()> addFriendAction,
                              std::function<void()> unFriendAction, std::function<void()> tradeAction) {
    targetForAction_ = target;
    actionKick_ = std::move(kickAction);
    actionShowInfo_ = std::move(showInfoAction);
    actionAddFriend_ = std::move(addFriendAction);
    actionUnFriend_ = std::move(unFriendAction);
    actionTrade_ = std::move(tradeAction);
}

void AvatarSubmenu::resetPosition(Point position, std::int32_t playerId) {
    Rect frame = this->frame();
    frame.origin = position;
    setFrame(frame);
    setPlayerId(playerId);
}

// Leaves exactly one of the two friend buttons visible. The constructor hides neither, so an id
// has to be set before the menu is first shown.
void AvatarSubmenu::setPlayerId(std::int32_t playerId) {
    playerId_ = playerId;
    // Asked once: a friend list that changes while the menu is open changes it at the next id.
    const bool isFriend = FriendController::getInstance().checkIsFriendWithPlayerId(playerId);
    unFriendButton_->setHidden(!isFriend);
    addFriendButton_->setHidden(isFriend);
}

// The kick button is set on every opening, so a reused menu does not carry over the last choice.
// The player id is not touched here and has to be set beforehand.
void AvatarSubmenu::showWithKickButton(bool kick) {
    kickButton_->setHidden(!kick);
    setHidden(false);
    showAppearEffect();
}

void AvatarSubmenu::showAppearEffect() {
    // Set outside animate, so the growth starts from a tenth of the size whatever scale an earlier
    // effect left.
    setTransform(ViewTransform::scale(kSmallest));
    std::weak_ptr<View> weak = weak_from_this();
    animate(kOpenSeconds, [this] { setTransform(ViewTransform::scale(kLargest)); }, [weak](bool finished) {
        auto menu = std::static_pointer_cast<AvatarSubmenu>(weak.lock());
        // An interrupted opening skips the settling step, which would otherwise scale the menu
        // back up against a close already under way.
        if (menu && finished) menu->animateSelectSmall();
    });
}

void AvatarSubmenu::animateSelectSmall() {
    animate(kSettleSeconds, [this] { setTransform(ViewTransform::scale(1)); });
}

// The menu stays visible and keeps its player id until the closing effect ends, 0.2 s later. The
// completion holds only a weak pointer, so it does not prolong the menu's life.
void AvatarSubmenu::hide() {
    std::weak_ptr<View> weak = weak_from_this();
    animate(kCloseSeconds, [this] { setTransform(ViewTransform::scale(kSmallest)); }, [weak](bool finished) {
        // A reopening meanwhile takes over: the menu stays open for its new player.
        auto menu = std::static_pointer_cast<AvatarSubmenu>(weak.lock());
        if (!menu || !finished) return;
        menu->setHidden(true);
        menu->playerId_ = -1;
        // Back to full scale once hidden, so that resetPosition next works on the frame of an
        // unscaled menu.
        menu->setTransform(ViewTransform::scale(1));
    });
}

void AvatarSubmenu::touchesBegan(const ViewTouch&) {
    // Only touches that miss every button reach the menu itself.
    hide();
}

}  // namespace tavix::views
