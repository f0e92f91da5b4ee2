// The HUD's elements, their showing per turn, the notices (wind, seconds, banner, bonuses, the
// tutorial's bubble), the leave question and the teardown. The controls are in HUDControls.cpp,
// the chat in HUDChat.cpp.

#include "battle/HUDLayer.h"

#include "battle/ChatText.h"
#include "battle/LeaveGameDialog.h"
#include "battle/StoneIngame.h"
#include "battle/sSpellList.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Log.h"
#include "views/Recorder.h"
#include "views/TextControls.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::battle {

using platform::Point;
using platform::Rect;
using platform::Size;
using platform::Sprite;

namespace {

// A sprite of a picture at half its size (the pictures are drawn at twice their size in points),
// scaled once rather than in every frame.
Sprite::Ptr halfSprite(const std::string& name, Point anchor, Point at) {
    auto sprite = Sprite::create(name);
    sprite->setScale(0.5f);
    sprite->setKeepsScaledCopy(true);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    return sprite;
}

Point layout(const char* key) { return GameController::getResourcePositionByKey(key); }

}  // namespace

// The constructor builds nothing, so a HUD has to come from here: methods such as showHud and
// resetWind use the elements without testing them for null.
std::shared_ptr<HUDLayer> HUDLayer::initAt(Point position, Size size) {
    auto hud = std::make_shared<HUDLayer>();
    hud->setTouchEnabled(true);
    hud->setPosition(position);
    hud->setContentSize(size);
    hud->height_ = size.height;
    hud->width_ = size.width;
    hud->initHudItem();
    return hud;
}

HUDLayer::HUDLayer() = default;

// The textures go out of the cache while the sprites still exist, because some of them are found
// only through their sprite. removeViews runs here as well as in onExit, which covers a HUD that
// is destroyed without having left a scene.
HUDLayer::~HUDLayer() {
    platform::consoleDebug(" -= Dealloced: HUDLayer =-");
    removeAllTexture();
    removeViews();
}

void HUDLayer::removeAllTexture() {
    // The pointers are null when the HUD was made but its elements were not, hence the test here
    // and in the next loop.
    for (const auto& texture : {btnRightText_, btnRightTouchText_, btnFireText_, btnFireTouchText_})
        if (texture != nullptr) platform::TextureCache::removeTexture(texture);
    // The HUD keeps no texture pointer for these, so each is read off its sprite. The list holds
    // addresses of the members, which avoids copying the shared pointers.
    for (const auto* sprite : {&wind_, &time_, &powerRect_, &powerFire_, &spellsSprite_, &vachLuc_, &mana_})
        if (*sprite != nullptr && (*sprite)->getTexture() != nullptr) platform::TextureCache::removeTexture((*sprite)->getTexture());
    // The fighters' bars and rings, which the units load.
    for (const char* key : {"BATTLE_HEAL_FRAME", "BATTLE_HEAL_BAR", "BATTLE_CHARACTER_NUMBER", "BATTLE_CHARACTER_CIRCLE",
                            "BATTLE_CHARACTER_CIRCLE_DEGREE", "BATTLE_CHARACTER_ANGLE"})
        if (const auto name = GameResources::getImageNameOf(key)) platform::TextureCache::removeTextureForKey(*name);
}

void HUDLayer::registerWithTouchDispatcher() { registerStandard(kTouchPriority); }

void HUDLayer::initHudItem() {
    const Point windAt = layout("HUD_WIND");
    wind_ = halfSprite("gio_ingame.png", {0.5f, 0.5f}, windAt);
    addChild(wind_);
    windPower_ = platform::LabelTTF::create("", "Windsor", 15);
    windPower_->setPosition(windAt);
    addChild(windPower_);

    time_ = halfSprite("khung_thoi_gian.png", {1, 1}, layout("HUD_TIME"));
    time_->setVisible(false);  // the box shows with its seconds: never empty (while the battle loads)
    addChild(time_);
    timeCount_ = platform::LabelTTF::create("", "Windsor", 16);
    timeCount_->setColor({255, 0, 0});
    // time_ must be scaled and placed by now. Its anchor is the top right corner, so the layout
    // point itself would put the number on that corner. A box drawn 40 x 20 with its corner at
    // (470, 70) gives a middle of (450, 60).
    const Rect frame = controlRect(*time_);
    timeCount_->setPosition(frame.midX(), frame.midY());  // in the middle of its frame
    timeCount_->setVisible(false);
    addChild(timeCount_);

    initControl();

    spellsSprite_ = halfSprite("icon-_bua_ki_nang.png", {0.5f, 0.5f}, layout("HUD_SPELL"));
    addChild(spellsSprite_);

    auto chat = platform::MenuItemImage::create("chat.png", "chat_click.png", [this](platform::MenuItem*) { showChat(); });
    auto back = platform::MenuItemImage::create("i_back.png", "i_back_click.png", [this](platform::MenuItem*) { quit(); });
    chat->setScale(0.5f);
    back->setScale(0.5f);
    chat->setPosition(layout("HUD_CHAT"));
    back->setPosition(layout("HUD_BACK"));
    menu_ = platform::Menu::create({chat, back});
    menu_->setPosition(0, 0);
    addChild(menu_);

    // Across the screen, its rim wholly on it.
    tutorial_ = ChatText::initWithTutorialSize({kSize.width - 2 * kLessonMargin, 100}, "Windsor", 20);
    // The shift leaves on the left the margin that the width leaves on the right: 480 - 2 x 8 =
    // 464, so with a layout x of 0 the bubble runs from 8 to 472.
    tutorial_->setPosition(layout("TUTORIAL_DIALOG") + Point{kLessonMargin, 0});
    addChild(tutorial_);

    // With no language set, or any other than this one, the banner is your_turn.png.
    const bool vietnamese = GameController::getLanguage().value_or("") == "VNTexts.plist";
    myTurn_ = halfSprite(vietnamese ? "den_luot_ban.png" : "your_turn.png", {0.5f, 0.5f}, {});
    // The content size is the unscaled one, twice what is drawn. A picture of 400 x 100, drawn 200
    // x 50 about its centre, is put at (-400, -100) and reaches no further than (-300, -75).
    const Size banner = myTurn_->getContentSize();
    myTurn_->setPosition(-banner.width, -banner.height);  // off screen until the own turn
    addChild(myTurn_);

    initParticleFire();
    initContentChat();
    initVoice();
    initSpellList();
}

void HUDLayer::initSpellList() { spellList_ = sSpellList::initWithPosition({100, 10}); }

void HUDLayer::initControl() {
    btnRightText_ = platform::TextureCache::addImage("trai-phai.png");
    btnRightTouchText_ = platform::TextureCache::addImage("trai-phai_click.png");
    btnFireText_ = platform::TextureCache::addImage("nut-ban.png");
    btnFireTouchText_ = platform::TextureCache::addImage("nut-ban_click.png");

    // Both walk buttons use one texture, the left one mirrored, so removeAllTexture has a single
    // picture to drop for the two.
    btnLeft_ = Sprite::createWithTexture(btnRightText_);
    btnLeft_->setFlipX(true);
    btnRight_ = Sprite::createWithTexture(btnRightText_);
    btnLeft_->setPosition(layout("HUD_BTN_LEFT"));
    btnRight_->setPosition(layout("HUD_BTN_RIGHT"));
    btnFire_ = Sprite::createWithTexture(btnFireText_);
    btnFire_->setAnchorPoint({1, 1});
    btnFire_->setPosition(layout("HUD_BTN_FIRE"));
    btnFire_->setVisible(false);
    for (const auto& button : {btnLeft_, btnRight_, btnFire_}) {
        button->setScale(0.5f);
        button->setKeepsScaledCopy(true);
        addChild(button);
    }
    // The ring that turns on the fire button, once a second.
    auto ring = Sprite::create("xoay.png");
    ring->setAnchorPoint({0.5f, 0.5f});
    // The ring is a child of the button, so it moves, shrinks and hides with it. Its place is
    // given in the button's unscaled points: for a content size of 100 x 100 the middle is (50,
    // 50), although the button is drawn 50 x 50.
    const Size fireSize = btnFire_->getContentSize();
    ring->setPosition(fireSize.width / 2, fireSize.height / 2);
    ring->runAction(platform::RepeatForever::create(platform::RotateBy::create(1.0f, -360)));
    btnFire_->addChild(ring);

    // All six parts share one corner and anchor, so their pictures lie exactly over each other and
    // the bar moves as a whole with kBarAt.
    powerRect_ = halfSprite("khung_big.png", {0, 0}, kBarAt);
    powerFire_ = halfSprite("khung_luc.png", {0, 0}, kBarAt);
    mana_ = halfSprite("khung_mana.png", {0, 0}, kBarAt);
    powerCount_ = halfSprite("khung_vach.png", {0, 0}, kBarAt);
    powerLimit_ = halfSprite("thanh-chi-luc.png", {0, 0}, kBarAt);
    vachLuc_ = halfSprite("vach_luc.png", {0, 0}, kBarAt);
    vachLuc_->setVisible(false);
    // Read before setPower(0) sets the width of the fill, while both rectangles still cover their
    // whole pictures.
    powerFireFull_ = powerFire_->getTextureRect().size;
    manaFull_ = mana_->getTextureRect().size;
    setPower(0);
    for (const auto& part : {powerRect_, powerFire_, mana_, powerCount_, powerLimit_, vachLuc_}) addChild(part);
}

void HUDLayer::initVoice() {
    // The recorder is a view over the game view and not a child of this layer, which is why its
    // point counts from the top and why removeViews has to take it away. Its two actions reach it
    // through voice_, which is set only once make has returned.
    const Point at = layout("HUD_VOICE");  // screen points from the top left
    auto guard = platform::ui::LifeGuard(*this);
    voice_ = platform::ui::make<views::Recorder>(
        int(at.x), int(at.y), guard, [this] { voice_->recordAudio(); }, [this] { voice_->stop(); },
        !platform::VoiceRecorder::captureAvailable());
    views::glView().addSubview(voice_);
}

void HUDLayer::onExit() {
    // The overlay views hang on the game view, so the layer's own exit would leave them on the
    // screen over the next scene.
    removeViews();
    platform::Layer::onExit();
}

// May run more than once, since the pointers are kept and onExit and the destructor both call it.
// Each view is tested because some may not exist: the leave dialog, for one, is made at the first
// press of the back button.
void HUDLayer::removeViews() {
    if (content_ != nullptr) {
        // The field gives up the keyboard before it goes, so that the keyboard does not stay up
        // for a field no longer on the screen.
        if (content_->isFirstResponder()) content_->resignFirstResponder();
        content_->removeFromSuperview();
    }
    if (tvReceiveChat_ != nullptr) tvReceiveChat_->removeFromSuperview();
    if (voice_ != nullptr) voice_->removeFromSuperview();
    if (leaveGameDialog_ != nullptr) leaveGameDialog_->removeFromSuperview();
    if (spellList_ != nullptr) spellList_->removeFromSuperview();
}

// ---- targets

void HUDLayer::setTarget(const platform::ui::LifeGuard& target, std::function<void()> leaveGame,
                         std::function<void()> fire) {
    targetLeaveGame_ = target;
    actionLeaveGame_ = std::move(leaveGame);
    actionFire_ = std::move(fire);
}

void HUDLayer::leaveGame() {
    // finishGame clears both the action and the target, so a leave question still open when the
    // battle ends does nothing here when answered with OK.
    if (actionLeaveGame_ && targetLeaveGame_.alive()) actionLeaveGame_();
}

void HUDLayer::fire() {
    if (actionFire_ && targetLeaveGame_.alive()) actionFire_();
}

void HUDLayer::finishGame() {
    // The controls go; a charge under way ends without a shot, a walk without its report.
    showHud(false);
    targetLeaveGame_ = {};
    actionLeaveGame_ = nullptr;
    actionFire_ = nullptr;
    // Set last, because showHud returns at once when this is true: set any earlier, the controls
    // would stay on the screen and a charge would go on.
    isFinishGame_ = true;
}

// ---- showing per turn

void HUDLayer::showHud(bool shown) {
    if (isFinishGame_) return;
    // Hidden, the controls end what they served: its turn is over.
    if (!shown) endControls();
    shown_ = shown;
    btnLeft_->setVisible(shown);
    btnRight_->setVisible(shown);
    // hideFireButton only sets a flag; the button follows it here and in showMyTurn, so a change
    // made during a turn shows at the next of these calls.
    btnFire_->setVisible(shown && !isHideFireBtn_);
    powerCount_->setVisible(shown);
    mana_->setVisible(shown);
    vachLuc_->setVisible(shown);
    spellsSprite_->setVisible(shown && !tutorialHud_);  // the tutorial offers no spells
    allowTouch_ = shown;
    if (!shown) fire_->stopSystem();
    if (!shown) hideSpells();
    // While this is set, resetTime ignores every call. Left over from a charge, it would keep the
    // clock frozen through the following turns.
    stopTime_ = false;
    // Also when showing: a control held across the change has to be pressed again.
    hudStatus_ = kIdle;
}

// Brings only the banner, the empty bar and the fire button. The walk buttons, the strength and
// the last shot's mark are shown by showHud(true).
void HUDLayer::showMyTurn() {
    if (isFinishGame_) return;
    allowTouch_ = true;
    // The banner comes in from the left, rests in the middle for half a second and leaves right.
    const Size window = platform::Director::instance().getWinSize();
    // The drawn width, unlike the content size. With a window 480 wide and a banner drawn 200
    // wide, its centre goes from -200 to 240 and on to 680, out of sight at both ends, in 0.25 +
    // 0.5 + 0.25 = 1 second.
    const float width = myTurn_->getContentSize().width * myTurn_->getScale();
    const float y = window.height / 2;
    // A pass still running from an earlier call would go on moving the banner against the new one.
    myTurn_->stopAllActions();
    myTurn_->setPosition(-width, y);
    myTurn_->runAction(platform::Sequence::create(
        {platform::MoveTo::create(kBannerInSeconds, {window.width / 2, y}), platform::DelayTime::create(kBannerPauseSeconds),
         platform::MoveTo::create(kBannerInSeconds, {window.width + width, y})}));
    setPower(0);
    btnFire_->setVisible(!isHideFireBtn_);
}

void HUDLayer::setTutorialHud() {
    // Hiding the elements once is not enough: showHud, resetTime and showSpells read this flag so
    // that they do not bring the icon, the box or the list back.
    tutorialHud_ = true;
    reportsWalks_ = false;  // the tutorial walks on this machine only
    menu_->setVisible(false);
    time_->setVisible(false);
    spellsSprite_->setVisible(false);
    if (voice_ != nullptr) voice_->setHidden(true);
}

// ---- notices

void HUDLayer::resetWind(int force, int angle) {
    windForce_ = force;
    windAngle_ = angle;
    windPower_->setString(std::to_string(force));
    wind_->setRotation(float(angle));
}

void HUDLayer::resetTime(int seconds) {
    // A frozen clock drops the new value altogether, so seconds_ also stays at the last number
    // shown.
    if (stopTime_) return;
    seconds_ = seconds;
    timeCount_->setString(std::to_string(seconds));
    // Zero is still shown; -1 hides the number and its box.
    timeCount_->setVisible(seconds >= 0);
    time_->setVisible(seconds >= 0 && !tutorialHud_);
}

void HUDLayer::countDownSpellList() {
    ++spellCountDowns_;
    if (spellList_) spellList_->countDown();
}

void HUDLayer::onUseItemSuccess(int itemId) {
    lastSpellUsed_ = itemId;
    if (spellList_) spellList_->useSpellSuccess(itemId);
}

void HUDLayer::showSpells() {
    // allowTouch_ is set by showHud(true) and showMyTurn and cleared by showHud(false), which also
    // closes the list, so an open list does not outlast the turn.
    if (allowTouch_ && !isFinishGame_ && !tutorialHud_ && spellList_) spellList_->show();
}

void HUDLayer::hideSpells() {
    if (spellList_) spellList_->hide();  // nothing is sent
}

bool HUDLayer::isSpellListShown() const { return spellList_ && spellList_->isShow(); }

Rect HUDLayer::spellsRect() const {
    // Twice the drawn icon: the picture's own size, centred on it.
    const Size size = spellsSprite_->getContentSize();
    // The icon's anchor is its centre, so half the size is taken off. An icon of 60 x 40 at (400,
    // 30) gives a rectangle from (370, 10) to (430, 50), while it is drawn only 30 x 20.
    const Point at = spellsSprite_->getPosition();
    return {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
}

void HUDLayer::showBonusWithType(int type, int number, int userId) {
    const auto me = UIController::myInfo();
    // Bonuses of other players are dropped, and so is every bonus while the own player's data is
    // not there.
    if (me == nullptr || userId != me->IDDB()) return;
    std::shared_ptr<StoneIngame> label;
    Point at;
    if (type == 0) {
        label = StoneIngame::initWithStone(number);
        at = layout("HUD_SHOW_STONE");
    } else if (type == 1) {
        label = StoneIngame::initWithExp(number);
        at = layout("HUD_SHOW_EXP");
    } else {
        // An unknown type leaves before label is used, which is still null here.
        return;
    }
    label->setPosition(at);
    addChild(label);
}

void HUDLayer::showChatTutorialWithContent(const std::string& text) {
    tutorial_->setText(text);
    // Set even while the bubble is held, so that letting go shows the latest text: after a hold,
    // text A, text B and a release, B appears.
    tutorialShown_ = true;
    if (!tutorialHeld_) tutorial_->showAndDontRelease();
}

// Letting go before any text has come shows nothing, as tutorialShown_ is still false and the
// bubble would be empty.
void HUDLayer::holdTutorialBubble(bool held) {
    tutorialHeld_ = held;
    if (held)
        tutorial_->hide();
    else if (tutorialShown_)
        tutorial_->showAndDontRelease();
}

void HUDLayer::playVoice(std::span<const std::uint8_t> clip) {
    if (voice_ != nullptr) voice_->playAudioWithData(clip);
}

// ---- leaving

void HUDLayer::quit() {
    // The in-battle spell list, while open, keeps the back button from asking; a battle that is
    // over has nothing left to leave (its board comes by itself).
    if (isSpellListShown() || isFinishGame_) return;
    // Made once and shown again on later presses. Its action calls leaveGame, which looks up the
    // target at that moment, so a later setTarget also counts for a dialog already made.
    if (!leaveGameDialog_) {
        leaveGameDialog_ = std::make_shared<LeaveGameDialog>(platform::ui::LifeGuard(*this), [this] { leaveGame(); });
    }
    leaveGameDialog_->addToOpenGLView();
}

// The rest of this class's interface, which the game does not use.

void HUDLayer::setSpellList(std::shared_ptr<sSpellList> list) {
    // Without this, passing the current list would take it off the game view only to lay it there
    // again, closing it for the player if it was open.
    if (list == spellList_) return;
    if (spellList_ != nullptr) spellList_->removeFromSuperview();
    spellList_ = std::move(list);
    // A list that already lies in some view is left there. With a null list the spells icon simply
    // opens nothing, since each use of spellList_ tests it.
    if (spellList_ != nullptr && spellList_->superview() == nullptr) views::glView().addSubview(spellList_);
}

void HUDLayer::releaseTurn(platform::Node& node) { removeChild(&node, true); }

void HUDLayer::enableTouches() { unschedule("enableTouches"); }

void HUDLayer::debug_drawRect(const Rect& rect) {
    // The rectangle is in the layer's points, as spellsRect and controlRect give it. The four
    // marks are not kept, so each call adds four more.
    for (const Point corner : {Point{rect.minX(), rect.minY()}, Point{rect.maxX(), rect.minY()},
                               Point{rect.minX(), rect.maxY()}, Point{rect.maxX(), rect.maxY()}})
        addChild(halfSprite("no2.png", {0.5f, 0.5f}, corner));
}

}  // namespace tavix::battle
