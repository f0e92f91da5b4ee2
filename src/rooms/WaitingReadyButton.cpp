/*
 * Builds a button from a two-picture glowing background with a word picture on top. The room
 * drives it from outside: resetText picks the word again after a change of owner, enable and
 * setMineReady steer the glow, and a press runs the stored action if its target is still alive.
 */
#include "rooms/WaitingReadyButton.h"

#include "core/GameController.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "platform/ui/ImageView.h"
#include "views/Widgets.h"

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

WaitingReadyButton::WaitingReadyButton(bool inBoss) {
    setBackgroundColor(views::kClear);
    mBgView_ = views::imageView(kBackground, {0, 0}, {100, 90});
    mBgView_->setAnimationImages({views::picture(kBackground), views::picture(kBackgroundLit)});
    mBgView_->setAnimationDuration(kGlowSeconds);
    mBgView_->startAnimating();
    addSubview(mBgView_);
    const Size size = mBgView_->frame().size;
    // In a normal room a background 100 wide starts at (480 - 100) / 2 = 190. The frame must be
    // set before resetText, which centres the word by it.
    setFrame(Rect(inBoss ? kBossLeft : (480 - size.width) / 2, kTop, size.width, size.height));
    textImgView_ = make<ImageView>();
    textImgView_->setUserInteractionEnabled(false);
    addSubview(textImgView_);
    resetText();
    addTarget(*this, TouchUpInside, [this](Control&) { pressed(); });
}

void WaitingReadyButton::setTarget(const LifeGuard& target, std::function<void()> action) {
    target_ = target;
    action_ = std::move(action);
}

void WaitingReadyButton::pressed() {
    if (action_ && target_.alive()) action_();
}

void WaitingReadyButton::resetText() {
    const auto me = UIController::myInfo();
    // Without a known user the button reads as for a player who is not the owner.
    const bool owner = me && me->IDDB() == GameController::getOwnerID();
    // Another language, or none set, gets the English pictures.
    const bool vietnamese = GameController::getLanguage() == std::optional<std::string>("VNTexts.plist");
    const char* word = owner ? (vietnamese ? "i_button_bat_dau.png" : "i_button_start.png")
                             : (vietnamese ? "i_button_san_sang.png" : "i_button_ready.png");
    const Image picture = views::picture(word);
    textImgView_->setImage(picture);
    const Size size = picture.size();
    textImgView_->setFrame(Rect((frame().size.width - size.width) / 2, kWordLine - size.height / 2, size.width, size.height));
}

void WaitingReadyButton::setMineReady(bool ready) {
    isReady_ = ready;
    enable(!ready);
}

void WaitingReadyButton::enable(bool glow) {
    if (glow) {
        // A glow already running is left alone, so repeated calls do not start its cycle over.
        if (!mBgView_->isAnimating()) mBgView_->startAnimating();
    } else {
        mBgView_->stopAnimating();  // the still picture
    }
}

// The part of this class's interface that only the tests use.

bool WaitingReadyButton::glowing() const { return mBgView_->isAnimating(); }

}  // namespace tavix::rooms
