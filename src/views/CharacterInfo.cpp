/*
 * Lays out a player card, fills its labels from a Player and slides it in and out at the bottom of
 * the game view. Showing and hiding both go through slide, whose completion callback does the
 * follow-up work, such as leaving the superview or returning with another player. isShow_ decides
 * whether a new request shows the card directly or first sends the old one out. pendingHide_ holds
 * the single timer behind the automatic hide, and the delayed callbacks use weak pointers so they
 * do not keep the card alive.
 */
#include "views/CharacterInfo.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"


namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

// A label of the card centred over its whole width, at the layout rectangle's height.
std::shared_ptr<Label> centred(std::string_view key, float cardWidth, Color4B colour) {
    // Only the width is replaced; x, y and height stay as the layout gives them, so the text is
    // centred on the card when the rectangle's x is 0.
    Rect frame = GameController::getResourceRectByKey(key);
    frame.size.width = cardWidth;
    auto label = CharacterInfo::initLabelWithFrame(frame);
    label->setTextAlignment(TextAlign::Center);
    label->setTextColor(colour);
    return label;
}

}  // namespace

CharacterInfo::CharacterInfo(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);  // touches reach what lies below
    // The background takes the picture's own size, not that of `frame`. It is added before the
    // labels so that they are drawn over it.
    const Image card = layoutPicture(kBackgroundKey);
    auto background = make<ImageView>(Rect({0, 0}, card.size()));
    background->setImage(card);
    background->setUserInteractionEnabled(false);
    addSubview(background);
    // Pointers to the members let one loop create each label and store it where setPlayerData
    // later finds it.
    const std::pair<std::shared_ptr<Label>*, const char*> stats[] = {
        {&mAttack_, "CHARACTOR_INFO_ATTACT_RECT"},     {&mDefend_, "CHARACTOR_INFO_DEFEND_RECT"},
        {&mHp_, "CHARACTOR_INFO_HP_RECT"},             {&mAccuracy_, "CHARACTOR_INFO_ACCURACY_RECT"},
        {&mEvade_, "CHARACTOR_INFO_AVADE_RECT"},       {&mStrength_, "CHARACTOR_INFO_STRENGTH_RECT"},
    };
    for (const auto& [label, key] : stats) {
        *label = initLabelWithFrame(GameController::getResourceRectByKey(key));
        addSubview(*label);
    }
    const float width = frame.size.width;
    mName_ = centred("CHARACTOR_INFO_NAME_RECT", width, kNameColour);
    addSubview(mName_);
    mLevel_ = centred("CHARACTOR_INFO_LEVEL_RECT", width, kLevelColour);
    addSubview(mLevel_);
    // No member keeps the caption: its text is set once and the card's subview list holds it.
    auto caption = centred("CHARACTOR_INFO_WINRATE_RECT", width, kLevelColour);
    caption->setText(GameResources::textOf("WINRATE"));
    addSubview(caption);
    mWinRate_ = centred("CHARACTOR_INFO_WINRATE_VALUE_RECT", width, kNameColour);
    addSubview(mWinRate_);
}

CharacterInfo::~CharacterInfo() { cancelHide(); }

std::shared_ptr<Label> CharacterInfo::initLabelWithFrame(const Rect& frame) {
    auto label = make<Label>(frame);
    label->setTextColor(kStatColour);
    label->setFont({"Windsor", kFontSize});
    label->setTextAlignment(TextAlign::Left);
    label->setBackgroundColor(kClear);
    label->setUserInteractionEnabled(false);
    return label;
}

std::string CharacterInfo::statText(std::int32_t base, std::int32_t extra) {
    return std::to_string(base) + "+" + std::to_string(extra) + "%";
}

// The tavix:: prefix is needed, because inside the class the plain name finds this one-argument
// member instead of the shared function.
std::string CharacterInfo::winRateText(float winRate) { return tavix::winRateText(winRate, " %"); }

// Copies the values into label texts and keeps no reference to the player, so a later change in
// the record shows only after another call.
void CharacterInfo::setPlayerData(const Player& player) {
    mAttack_->setText(statText(player.attack(), player.extraAttack()));
    mDefend_->setText(statText(player.defend(), player.extraDefend()));
    mHp_->setText(statText(player.hp(), player.extraHp()));
    mAccuracy_->setText(statText(player.accurcy(), player.extraAccuaracy()));
    mEvade_->setText(statText(player.evade(), player.extraAvade()));
    mStrength_->setText(statText(player.streng(), player.extraSrength()));
    mName_->setText(player.username());
    mLevel_->setText(GameResources::textOf("LEVEL") + " " + std::to_string(player.level().lv()));
    mWinRate_->setText(winRateText(player.winRate()));
    playerId_ = player.IDDB();
}

// Moves only y, from wherever the card is now. In a game view 320 high, a card 100 high rests at
// 320 - 100 = 220 when in and at 320, just below the edge, when out. For a visible rise the caller
// must place the card at the bottom edge first.
void CharacterInfo::slide(bool in, std::function<void()> done) {
    const float bottom = glView().bounds().size.height;
    AnimationOptions options;
    options.duration = kSlideSeconds;
    options.allowUserInteraction = true;
    // The end runs even when a newer slide takes over, so every showing and hiding completes.
    animate(
        options,
        [this, in, bottom] {
            Rect frame = this->frame();
            frame.origin.y = in ? bottom - frame.size.height : bottom;
            setFrame(frame);
        },
        [done = std::move(done)](bool) {
            if (done) done();
        });
}

// Zeroing the id lets this be called again, or with no timer waiting, without cancelling anything
// twice.
void CharacterInfo::cancelHide() {
    if (pendingHide_ != 0) Timers::cancel(pendingHide_);
    pendingHide_ = 0;
}

void CharacterInfo::showWithAnimation() {
    glView().addSubview(shared_from_this());
    isShow_ = true;
    slide(true, nullptr);
    cancelHide();  // one wait at a time: a fresh 4 s from this slide
    std::weak_ptr<View> weak = weak_from_this();
    // The wait is counted from the start of the slide, so the card rests in place for about 3.8 of
    // the 4 s.
    pendingHide_ = Timers::after(kShownSeconds, [weak] {
        if (auto card = std::static_pointer_cast<CharacterInfo>(weak.lock())) {
            // The timer has fired, so its id is cleared before anything could try to cancel it.
            card->pendingHide_ = 0;
            card->hide();
        }
    });
}

// A null player changes nothing. A card that is down is filled and placed before it slides in; one
// that is up must leave first, so that its texts do not change in view.
void CharacterInfo::showWithPlayer(const std::shared_ptr<const Player>& player, const Rect& frame) {
    if (!player) return;
    if (!isShow_) {
        setPlayerData(*player);
        setFrame(frame);
        showWithAnimation();
        return;
    }
    // The old player's timer must not start a hide in the middle of the exchange.
    cancelHide();
    std::weak_ptr<View> weak = weak_from_this();
    // isShow_ stays true during this slide, so another request arriving meanwhile also takes this
    // path. The captured shared pointer keeps the next player alive until the card has read it.
    slide(false, [weak, next = player, frame] {
        auto card = std::static_pointer_cast<CharacterInfo>(weak.lock());
        if (!card) return;
        card->setPlayerData(*next);
        card->isShow_ = false;
        card->removeFromSuperview();
        // The frame goes back to its starting place before showWithAnimation, which adds the card
        // to the game view again and starts a new timer.
        card->setFrame(frame);
        card->showWithAnimation();
    });
}

// Starts no timer and joins no view, unlike showWithAnimation.
void CharacterInfo::show_social() {
    isShow_ = true;
    slide(true, nullptr);
}

// isShow_ turns false only when the slide ends, not at the call. The locked pointer keeps the card
// alive through removeFromSuperview, even if the superview held the last other reference.
void CharacterInfo::hide() {
    std::weak_ptr<View> weak = weak_from_this();
    slide(false, [weak] {
        auto card = std::static_pointer_cast<CharacterInfo>(weak.lock());
        if (!card) return;
        card->isShow_ = false;
        card->removeFromSuperview();
    });
}

}  // namespace tavix::views
