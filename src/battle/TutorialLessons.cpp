// The tutorial's lessons: the ask dialog, the texts every 4 s, the walking, aiming and shooting
// lessons with their hints and checks, the retry and the fall, the report and the closing text.

#include "battle/TutorialScreen.h"

#include "battle/AngleLayer.h"
#include "battle/HUDLayer.h"
#include "battle/TutorialDialog.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "net/GlobalService.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Action.h"
#include "platform/foundation/Log.h"

#include <array>
#include <string>

namespace tavix::battle {

using platform::Point;

namespace {

constexpr const char* kTextTimerKey = "updateMission";
constexpr const char* kCheckKeys[] = {"checkMission_1", "checkMission_2", "checkMission_3"};
constexpr const char* kClosingKey = "closingText";
constexpr const char* kLessonKey = "startLesson";
constexpr Point kWalkHandAt{90, 60};   // on the HUD, by the walk buttons

// The lessons' texts, each in Vietnamese and in English; the language setting picks one.
constexpr std::array<const char*, 22> kMissionTexts = {
    "Chào tân pháp sư!",
    "Hello new wizard!",
    "Đầu tiên bạn sẽ học cách di chuyển",
    "First you will learn how to move",
    "Bạn hãy sử dụng hai phím bấm phía dưới bên trái, di chuyển đến vùng sáng màu đỏ!",
    "Now, use two buttons on the left bottom of screen to move to the red light!",
    "Hãy di chuyển đến vùng sáng màu đỏ nhé!",
    "Now, try to reach the red light on screen!",
    "Làm tốt lắm!",
    "Good job!",
    "Sao chạy qua chạy lại hoài vậy, làm lại nào!",
    "No no no, try it again!",
    "Bạn hãy chạm vào nhân vật rồi kéo mũi tên để chỉnh một góc trên 35 độ, số độ sẽ hiện sau lưng nhân vật!",
    "Touch the white arrow and drag to make a 35 or higher angle! The angle is displayed behind character",
    "Chạm vào nhân vật rồi kéo mũi tên để chỉnh góc trên 35 độ!",
    "Touch the white arrow and drag to make a 35 or higher angle!",
    "Đúng rồi, bạn làm tốt lắm.",
    "Yes, that's it",
    "Bạn hãy giữ nút bắn phía bên dưới góc phải, canh lực và bắn trúng nhân vật phía bên phải",
    "Now, hold shoot button on the right bottom to shoot the guy on the right!",
    "Bây giờ bạn hãy bắn trúng nhân vật phía bên phải",
    "Now, try to shoot the guy on the right!",
};

constexpr int kRetryPair = 5;
constexpr int kGoodJobPair = 4;

}  // namespace

// ---- opening

void TutorialScreen::initMission() {
    missionArray_.assign(kMissionTexts.begin(), kMissionTexts.end());
    nowMission_ = 0;
    updateChatMission(nowMission_);
    missionType_ = kWalking;
}

void TutorialScreen::updateChatMission(int entry) {
    const bool vietnamese = GameController::getLanguage().value_or("") == "VNTexts.plist";
    const int index = entry + (vietnamese ? 0 : 1);
    if (entry < 0 || index >= int(missionArray_.size())) return;
    if (auto* display = hud()) display->showChatTutorialWithContent(missionArray_[std::size_t(index)]);
}

void TutorialScreen::initTutorialDialog() {
    if (tutorialDialog_) return;
    tutorialDialog_ = std::make_shared<TutorialDialog>(
        *this, [this] { okTouchedAskTut(); }, [this] { cancelTouchedAskTut(); }, [this] { okTouchOnFinishTutDialog(); },
        [this] { resetTutorial(); });
    keepView(tutorialDialog_);
}

void TutorialScreen::showAskTutorial() {
    initTutorialDialog();
    holdBubbleUnderDialog();
    tutorialDialog_->showAskGotoTutorial();
}

void TutorialScreen::holdBubbleUnderDialog() {
    // The bubble spans the screen's width, the dialog does not: its ends would peek out beside
    // the dialog. Only OK on the question brings it back; the other answers leave the lessons.
    if (auto* display = hud()) display->holdTutorialBubble(true);
}

void TutorialScreen::okTouchedAskTut() {
    if (auto* display = hud()) display->holdTutorialBubble(false);
    running_ = true;
    schedule(kTextTimerKey, [this](float) { updateMission(); }, kTextSeconds);
    scheduleUpdate();
}

void TutorialScreen::cancelTouchedAskTut() { skipTutorial(); }

void TutorialScreen::skipTutorial() {
    // Reported only where a server listens; the play-tutorial flag stays as it is.
    if (GlobalService::isConnected() && !lostConnection_) GlobalService::getInstance().doSendTutorialStatus(0);
    leave();
}

// ---- the texts and the lessons' starts

void TutorialScreen::updateMission() {
    nowMission_ += 2;
    static constexpr int kLessonEntry[] = {6, 14, 20};  // the text that starts each lesson
    if (missionType_ < kWalking || missionType_ > kShooting || nowMission_ != kLessonEntry[missionType_]) {
        updateChatMission(nowMission_);
        return;
    }
    unschedule(kTextTimerKey);
    // The turn first: its banner passes over the middle of the screen, where the character and
    // its dial stand. The lesson's text and hint ask only once it has gone, so that nothing
    // covers what they ask the player to touch; meanwhile the bubble, whose last text may ask it
    // already, waits hidden.
    if (auto* display = hud()) display->holdTutorialBubble(true);
    resetTurn();
    if (missionType_ == kAiming)
        if (auto* display = hud()) display->showHud(false);  // no walking, no firing meanwhile
    scheduleOnce(kLessonKey, [this](float) { startLesson(); }, HUDLayer::kBannerSeconds);
}

void TutorialScreen::startLesson() {
    const int lesson = missionType_;
    static constexpr const char* kLessonLine[] = {"TUTORIAL LESSON walking", "TUTORIAL LESSON aiming",
                                                  "TUTORIAL LESSON shooting"};
    if (auto* display = hud()) display->holdTutorialBubble(false);
    updateChatMission(nowMission_);
    settledLines_.push_back(kLessonLine[lesson]);
    showMission();
    schedule(kCheckKeys[lesson], [this, lesson](float) {
        if (lesson == kWalking) checkMission_1();
        else if (lesson == kAiming) checkMission_2();
        else checkMission_3();
    });
    if (lesson == kAiming) allowMoveDegree_ = true;  // for the rest of the tutorial
}

void TutorialScreen::showMission() {
    HUDLayer* display = hud();  // the turn was given as the lesson's text came (updateMission)
    switch (missionType_) {
        case kWalking:
            if (display != nullptr) startHand(*display, kWalkHandAt, 0.5f, 1.0f);
            firePar_ = platform::ParticleSystem::createSun(20);
            firePar_->setPosition(kRedLight);
            firePar_->positionType = platform::ParticleSystem::PositionType::Relative;
            firePar_->autoRemoveOnFinish = true;
            addChild(firePar_);
            break;
        case kAiming:
            if (display != nullptr) display->showHud(false);
            if (const auto& ring = myCharacter_->background()) ring->setVisible(true);
            startAimingHand();
            break;
        case kShooting: {
            if (display != nullptr) startHand(*display, GameController::getResourcePositionByKey("TUTORIAL_HAND_3"), 0.5f, 1.0f);
            sndCha_ = UnitCharacter::initwithPlayerID(kTargetId, Vector2(kTargetFoot.x, kTargetFoot.y), kBodyRadius,
                                                      kFootLength, true);
            sndCha_->initShooter("0");
            sndCha_->player().setHeal(kHitPoints);
            sndCha_->player().setStrength(kStrength);
            sndCha_->setElementType(0);
            sndCha_->setBossType(0);
            addChild(sndCha_);
            sndCha_->addPlayerToMap();
            sndCha_->setName(kTargetName);
            break;
        }
        default: break;
    }
}

// ---- the hints

void TutorialScreen::startHand(platform::Node& parent, Point at, float upSeconds, float downSeconds) {
    removeHand();
    hand_ = platform::Sprite::createWithTexture(hand_up_);
    hand_->setScale(0.5f);
    hand_->setPosition(at);
    parent.addChild(hand_);
    // The hand may stand on the HUD, which need not go with this screen.
    const platform::ui::LifeGuard self(*this);
    hand_->runAction(platform::RepeatForever::create(platform::Sequence::create(
        {platform::CallFunc::create([self, this] { if (self.alive()) touch_up(); }), platform::DelayTime::create(upSeconds),
         platform::CallFunc::create([self, this] { if (self.alive()) touch_down(); }),
         platform::DelayTime::create(downSeconds)})));
}

void TutorialScreen::touch_up() {
    if (hand_ != nullptr) hand_->setTexture(hand_up_);
}

void TutorialScreen::touch_down() {
    if (hand_ != nullptr) hand_->setTexture(hand_down_);
}

void TutorialScreen::resetPosition() {
    // A quarter of the hand's size beside the own body's centre: the finger on the character.
    if (hand_ == nullptr) return;
    const platform::Size size = hand_->getContentSize();
    const Point centre = bodyCentre(*myCharacter_);
    hand_->setPosition(centre.x + size.width / 4, centre.y + size.height / 4);
}

void TutorialScreen::startAimingHand() {
    // A finger presses the character and drags the arrow up: 2.25 s a round.
    startHand(*this, {}, 0.25f, 0.25f);
    hand_->stopAllActions();
    resetPosition();
    const platform::ui::LifeGuard self(*this);
    hand_->runAction(platform::RepeatForever::create(platform::Sequence::create(
        {platform::CallFunc::create([self, this] { if (self.alive()) touch_up(); }), platform::DelayTime::create(0.25f),
         platform::CallFunc::create([self, this] { if (self.alive()) touch_down(); }), platform::DelayTime::create(0.25f),
         platform::MoveBy::create(0.5f, {60, 10}), platform::MoveBy::create(0.5f, {0, 20}),
         platform::MoveBy::create(0.5f, {0, -40}), platform::CallFunc::create([self, this] { if (self.alive()) touch_up(); }),
         platform::DelayTime::create(0.25f),
         platform::CallFunc::create([self, this] { if (self.alive()) resetPosition(); })})));
}

void TutorialScreen::removeHand() {
    if (hand_ == nullptr) return;
    hand_->stopAllActions();
    hand_->removeFromParent(true);
    hand_ = nullptr;
}

// ---- the checks, every frame of a lesson

bool TutorialScreen::checkMove() {
    if (myCharacter_->player().strength() < 1) {
        resetTurn();
        updateChatMission(2 * kRetryPair);
    }
    const bool fell = myCharacter_->player().mPosition().y() < 0 ||
                      (sndCha_ != nullptr && sndCha_->player().mPosition().y() < 0);
    if (fell) {
        initTutorialDialog();
        if (!tutorialDialog_->isShow()) {
            holdBubbleUnderDialog();
            tutorialDialog_->showDieInTutorial();
        }
    }
    return !fell;
}

void TutorialScreen::checkMission_1() {
    checkMove();
    if (!(bodyCentre(*myCharacter_).x > kWalkGoal)) return;
    updateChatMission(nowMission_ + 2);
    unschedule(kCheckKeys[0]);
    nowMission_ = 10;
    missionType_ = kAiming;
    removeHand();
    schedule(kTextTimerKey, [this](float) { updateMission(); }, kTextSeconds);
    if (auto* display = hud()) display->showHud(false);
    if (firePar_ != nullptr) {
        firePar_->stopSystem();
        firePar_->removeFromParent(true);
        firePar_ = nullptr;
    }
}

void TutorialScreen::checkMission_2() {
    checkMove();
    if (angleLayer_ == nullptr || angleLayer_->getDegree() < kAimGoal) return;
    updateChatMission(nowMission_ + 2);
    unschedule(kCheckKeys[1]);
    nowMission_ = 16;
    missionType_ = kShooting;
    removeHand();
    schedule(kTextTimerKey, [this](float) { updateMission(); }, kTextSeconds);
    if (auto* display = hud()) display->showHud(false);
}

void TutorialScreen::checkMission_3() {
    checkMove();
    if (!doneTutorial_) return;
    updateChatMission(2 * kGoodJobPair);
    unschedule(kCheckKeys[2]);
    missionType_ = kFinished;
    removeHand();
    if (auto* display = hud()) display->showHud(false);
    finishLessons();
}

// ---- the report and the closing text

void TutorialScreen::finishLessons() {
    if (reported_) return;
    reported_ = true;
    if (!GlobalService::isConnected() || lostConnection_) {
        showClosingText(GameResources::textOf("TUTORIAL_DONE"));  // no server to answer
        return;
    }
    GlobalService::getInstance().doSendTutorialStatus(1);
    scheduleOnce(kClosingKey, [this](float) {
        if (!closed_) showClosingText(GameResources::textOf("TUTORIAL_DONE"));
    }, kClosingSeconds);
}

void TutorialScreen::showClosingText(const std::string& text) {
    closed_ = true;
    initTutorialDialog();
    holdBubbleUnderDialog();
    tutorialDialog_->showResultTutorial(text);
    GameController::writeCLog("TUTORIAL CLOSING TEXT");
}

void TutorialScreen::onFinishTutorial(const std::string& text) {
    unschedule(kClosingKey);
    showClosingText(text);
}

void TutorialScreen::okTouchOnFinishTutDialog() {
    GameController::setDoTutorial(false);
    leave();
}

// The part of this class's interface that only the tests use.

std::string TutorialScreen::missionText(int pair) {
    if (pair < 0 || 2 * pair + 1 >= int(kMissionTexts.size())) return {};
    const bool vietnamese = GameController::getLanguage().value_or("") == "VNTexts.plist";
    return kMissionTexts[std::size_t(2 * pair + (vietnamese ? 0 : 1))];
}

}  // namespace tavix::battle
