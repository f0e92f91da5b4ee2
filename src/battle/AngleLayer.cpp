/*
 * Turns finger drags around a character into an aim that eases into place frame by frame. The
 * touch handlers only record a wanted angle in newAngle_; update moves nowAngle_ towards it, turns
 * the character when the target lies on the other side, and redraws the needle and number. Both
 * angles are measured against the ground, and deltaAngle_ converts between them and the map's
 * angles. A drag changes the aim only while allowTouch_, which claimTouch sets, and isRadian_,
 * which touchesBegan sets, both hold.
 */
#include "battle/AngleLayer.h"

#include "physics/units/UnitCharacter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tavix::battle {

using platform::Point;

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr Point kNumberRight{-20, -20};  // the number below the character, away from the aim
constexpr Point kNumberLeft{20, -20};
constexpr float kNumberSize = 14, kNumberSmallest = 9;
constexpr float kNumberMargin = 8;  // of the plate's width, its rims and a gap beside the digits
}  // namespace

// The touch square is not placed here but in setPos, so update has to run once before touches are
// tested against it.
AngleLayer::AngleLayer(platform::Size touchSize, Point position, const std::shared_ptr<UnitCharacter>& character)
    : touchSize_(touchSize), myCharacter_(character) {
    setTouchEnabled(true);
    angleSpr_ = platform::Sprite::create("vongtron_goc.png");
    angleSpr_->setScale(kRestScale);
    angleSpr_->setAnchorPoint({0.5f, 0.5f});
    angleSpr_->setPosition(position);
    // The needle's two pictures, while dragged and at rest (the same picture here, shown larger
    // while dragged).
    kimTextClick_ = platform::TextureCache::addImage(kNeedlePicture);
    kimTextNormal_ = platform::TextureCache::addImage(kNeedlePicture);
    kim_ = platform::Sprite::createWithTexture(kimTextNormal_);
    kim_->setScale(kRestScale);
    kim_->setAnchorPoint({0, 0.5f});  // it turns about its left end
    kim_->setPosition(position);
    angleNumberBG_ = platform::Sprite::create("khung_thoi_gian.png");
    angleNumberBG_->setScale(kRestScale);
    angleNumberBG_->setPosition(position + kNumberRight);
    angleNumber_ = platform::LabelTTF::create("0", "Windsor", kNumberSize);
    angleNumber_->setPosition(position + kNumberRight);
    addChild(angleSpr_);
    addChild(kim_);
    addChild(angleNumberBG_);
    addChild(angleNumber_);
}

// ---- the frame

void AngleLayer::update(float) {
    const auto character = myCharacter_.lock();
    if (character == nullptr || (character->shooter() != nullptr && character->shooter()->isDie())) {
        // Gone for the rest of the battle, even if the character is reborn.
        removeFromParent(true);
        isDead_ = true;
        return;
    }
    // The character was turned from outside the dial, so the aim is mirrored: 30 on the right
    // becomes a target of 150, which the needle then eases to.
    if (character->faceDir() == 0 && !isFaceLeft_) {
        leftFace();
        newAngle_ = 180 - nowAngle_;
    } else if (character->faceDir() == 1 && isFaceLeft_) {
        rightFace();
        newAngle_ = 180 - nowAngle_;
    }
    if (nowAngle_ != newAngle_) {
        // The target picks the side, not the needle. A drag's target can pass 360 or drop below 0
        // once the tilt is added, and both still count as right.
        const bool right = newAngle_ <= 90 || newAngle_ > 270;
        if (right) {
            rightFace();
        } else {
            leftFace();
        }
        moveAngle(nowAngle_, newAngle_, right);
    }
    const platform::Size size = character->getContentSize();
    setPos(character->getPosition() + Point(size.width / 2, size.height / 2));

    const Vector2& slope = character->player().mDirection();
    if (slope.x() == 0 && slope.y() == 0) return;
    // The quotient drops the sign of the direction, so (2, 1) and (-2, -1) both give 26.57 degrees
    // and a tilt of -26.
    const float degrees = std::atan(slope.y() / slope.x()) * kDegreesPerRadian;
    if (std::isnan(degrees)) return;  // a slope that is not a number leaves the needle as it is
    const int tilt = -int(std::trunc(degrees));
    if (tilt == deltaAngle_) return;
    deltaAngle_ = tilt;
    angleSpr_->setRotation(float(deltaAngle_));
    // The aim against the ground is kept, so the firing angle shifts with the slope.
    rotateTo(nowAngle_);
}

// ---- sides, place, needle

void AngleLayer::leftFace() {
    minAngle_ = kLeftMin;
    maxAngle_ = kLeftMax;
    angleSpr_->setFlipX(true);
    if (const auto character = myCharacter_.lock()) character->flipToLeft();
    isFaceLeft_ = true;
}

void AngleLayer::rightFace() {
    minAngle_ = kRightMin;
    maxAngle_ = kRightMax;
    angleSpr_->setFlipX(false);
    if (const auto character = myCharacter_.lock()) character->flipToRight();
    isFaceLeft_ = false;
}

void AngleLayer::setPos(Point point) {
    touchRect_ = {point.x - touchSize_.width, point.y - touchSize_.height, 2 * touchSize_.width, 2 * touchSize_.height};
    angleSpr_->setPosition(point);
    kim_->setPosition(point);
    const Point number = point + (isFaceLeft_ ? kNumberLeft : kNumberRight);
    angleNumberBG_->setPosition(number);
    angleNumber_->setPosition(number);
}

void AngleLayer::moveAngle(int now, int target, bool faceRight) {
    int clamped = target;
    if (faceRight) {
        if (clamped > 270) clamped -= 360;  // below the ground on the right aims along it
        clamped = clamped < minAngle_ ? minAngle_ : (clamped > maxAngle_ ? maxAngle_ : clamped);
    } else {
        clamped = clamped < kLeftMin ? kLeftMin : (clamped > kLeftMax ? kLeftMax : clamped);
    }
    const int gap = clamped - now;
    // The step is a whole number: from 0 to 60 the needle goes to 12, then 21. A gap above
    // kSnapGap moves it by at least 1, so it cannot stall.
    now = std::abs(gap) > kSnapGap ? now + gap / kEasingDivisor : clamped;
    nowAngle_ = now;
    // Storing the clamped target lets update stop easing once the needle arrives; a target outside
    // the arc would never be reached.
    newAngle_ = clamped;
    rotateTo(nowAngle_);
}

void AngleLayer::rotateTo(int angle) {
    // This equals minus getDegree: with a tilt of -26 and an aim of 30, the firing angle is 56 and
    // the rotation -56.
    kim_->setRotation(float(deltaAngle_ - angle));
    const int degree = getDegree();
    // The elevation above the horizontal on either side.
    const std::string number = std::to_string(degree > 90 && degree < 270 ? 180 - degree : degree);
    if (number == angleNumber_->getString()) return;
    angleNumber_->setString(number);
    // A smaller size where the number would reach the plate's rims ("-32").
    const float room = angleNumberBG_->getContentSize().width * kRestScale - kNumberMargin;
    // Each new number starts again at the full size, so a short one regains it after a long one.
    // The smallest size is taken even if it does not fit.
    for (float size = kNumberSize;; size -= 1) {
        angleNumber_->setFontSize(size);
        if (size <= kNumberSmallest || angleNumber_->getContentSize().width <= room) break;
    }
}

std::optional<int> AngleLayer::getAngel(Point mapPoint) const {
    const Point d = mapPoint - kim_->getPosition();
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(length > 0)) return std::nullopt;
    // Rounding could push the quotient just past 1, where acos gives no number. acos covers only 0
    // to 180, so the sign comes from y: (3, -4) gives -53.
    float angle = std::acos(std::clamp(d.x / length, -1.0f, 1.0f)) * kDegreesPerRadian;
    if (d.y < 0) angle = -angle;
    return int(std::trunc(angle));
}

Point AngleLayer::calLocation(const platform::Touch& touch) const { return inParent(touch.location()); }

bool AngleLayer::claimTouch(Point enginePoint) {
    if (isDead_) return false;
    allowTouch_ = touchAngel(inParent(enginePoint));
    return allowTouch_;
}

// With the parent at (-200, 0) and scale 2, (100, 50) becomes (150, 25). Only the direct parent is
// taken off, and its scale must not be 0.
Point AngleLayer::inParent(Point at) const {
    const platform::Node* parent = getParent();
    if (parent == nullptr) return at;
    const Point origin = parent->getPosition();
    const float scale = parent->getScale();
    return {(at.x - origin.x) / scale, (at.y - origin.y) / scale};
}

// ---- dragging

void AngleLayer::touchesBegan(const platform::TouchSet& touches) {
    if (isDead_ || touches.empty()) return;
    if (touchAngel(calLocation(*touches.front()))) {
        isRadian_ = true;
        begin_ = true;
    }
}

void AngleLayer::touchesMoved(const platform::TouchSet& touches) {
    if (isDead_ || !isRadian_ || !allowTouch_ || touches.empty()) return;
    const auto direction = getAngel(calLocation(*touches.front()));
    if (!direction) return;  // a finger on the pivot points nowhere: the aim stays
    const int angle = *direction < 0 ? *direction + 360 : *direction;
    // Adding the tilt undoes the subtraction in getDegree, turning a map angle into one against
    // the ground. Limits and easing are left to update.
    newAngle_ = angle + deltaAngle_;
    // The picture changes on the first move with a direction, so a mere tap leaves the needle at
    // rest.
    if (begin_) {
        kim_->setTexture(kimTextClick_);
        kim_->setScale(kDragScale);
        begin_ = false;
    }
}

void AngleLayer::touchesEnded(const platform::TouchSet&) {
    // newAngle_ is left alone, so the needle goes on easing to the last target after the finger
    // lifts.
    if (!isRadian_) return;
    kim_->setTexture(kimTextNormal_);
    kim_->setScale(kRestScale);
    isRadian_ = false;
}

void AngleLayer::touchesCancelled(const platform::TouchSet& touches) { touchesEnded(touches); }

// The rest of this class's interface, which the game does not use.

void AngleLayer::setTouchRect(const platform::Rect& rect) { touchRect_ = rect; }

// The flag stops claimTouch, touchesBegan and touchesMoved, but update does not read it.
void AngleLayer::setIsDead(bool dead) { isDead_ = dead; }

}  // namespace tavix::battle
