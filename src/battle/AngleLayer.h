#pragma once
// The aiming dial around the own character: a ring tilted with the ground under the character,
// a needle for the firing angle and a small framed number. The player drags a finger around
// the character to aim; the needle eases towards the dragged direction frame by frame, stays
// inside the arc of the side the character faces (0 to 60 degrees on the right, 120 to 180 on
// the left, measured against the ground) and turns the character when the drag crosses to the
// other side. It follows the character every frame, re-tilts when the slope under it changes,
// mirrors itself when the character turns by walking, and removes itself for good when the
// character dies.
//
// Angles are whole degrees, counter-clockwise from the map's x axis. nowAngle, newAngle and the
// arc are measured against the ground (the ring's frame); the firing angle, getDegree, is
// nowAngle - deltaAngle, deltaAngle being minus the ground's slope.
//
// It is a child of the layer that holds the terrain and the characters (the battle layer or the
// tutorial layer), whose position and scale the camera changes; it takes every touch as a
// standard receiver beside that layer, which decides per touch whether the dial may aim with
// it (setAllowTouch). The owner calls update once a frame while isDead is false. Main thread.

#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"

#include <memory>
#include <optional>

namespace tavix {
class UnitCharacter;
}

namespace tavix::battle {

class AngleLayer : public platform::Layer {
public:
    static constexpr int kRightMin = 0, kRightMax = 60;
    static constexpr int kLeftMin = 120, kLeftMax = 180;
    static constexpr int kSnapGap = 5;         // a gap this small or smaller is closed at once
    static constexpr int kEasingDivisor = 5;   // else the needle moves a fifth of the gap a frame
    static constexpr float kRestScale = 0.25f;
    static constexpr float kDragScale = 0.75f;
    static constexpr const char* kNeedlePicture = "angle_bar.png";

    // initWithSize:pos:character: half the touch square's width and height (40 x 40 in a battle,
    // 50 x 50 in the tutorial), the character's body centre, the own character.
    AngleLayer(platform::Size touchSize, platform::Point position, const std::shared_ptr<UnitCharacter>& character);

    void update(float dt) override;          // death, facing, easing, place, slope
    int getDegree() const { return nowAngle_ - deltaAngle_; }  // the firing angle
    bool touchAngel(platform::Point mapPoint) const { return touchRect_.contains(mapPoint); }
    // The direction from the needle's pivot to a map point, -179 .. 180; nothing for the pivot
    // itself, which has no direction.
    std::optional<int> getAngel(platform::Point mapPoint) const;
    platform::Point calLocation(const platform::Touch& touch) const;  // the touch in the parent's map points
    // Whether a touch beginning at an engine point lies in the touch square (the parent layer's
    // position and scale taken off): the dial aims with that touch only then. A dead dial takes none.
    bool claimTouch(platform::Point enginePoint);

    void leftFace();
    void rightFace();
    void setPos(platform::Point point);
    void rotateTo(int angle);
    void moveAngle(int now, int target, bool faceRight);  // one easing step

    // ---- touches
    void touchesBegan(const platform::TouchSet& touches) override;
    void touchesMoved(const platform::TouchSet& touches) override;
    void touchesEnded(const platform::TouchSet& touches) override;
    void touchesCancelled(const platform::TouchSet& touches) override;

    // ---- state (the battle scene reads and sets it; tests read it)
    bool isDead() const { return isDead_; }

private:
    platform::Point inParent(platform::Point enginePoint) const;  // less the parent's position, over its scale

    bool isRadian_ = false;
    bool isFaceLeft_ = false;
    platform::Size touchSize_;
    platform::Sprite::Ptr kim_;
    platform::Sprite::Ptr angleSpr_;
    platform::Sprite::Ptr angleNumberBG_;
    platform::LabelTTF::Ptr angleNumber_;
    platform::TexturePtr kimTextClick_;
    platform::TexturePtr kimTextNormal_;
    int minAngle_ = kRightMin;
    int maxAngle_ = kRightMax;
    int nowAngle_ = 0;
    int newAngle_ = 0;
    int deltaAngle_ = 0;
    bool begin_ = false;
    std::weak_ptr<UnitCharacter> myCharacter_;  // not owned: a character that is gone counts as dead
    platform::Rect touchRect_;
    bool allowTouch_ = false;
    bool isDead_ = false;

public:
    // The part of this class's interface that only the tests use.
    platform::Rect touchRect() const { return touchRect_; }
    bool isFaceLeft() const { return isFaceLeft_; }
    int nowAngle() const { return nowAngle_; }
    int newAngle() const { return newAngle_; }
    int deltaAngle() const { return deltaAngle_; }
    const platform::Sprite::Ptr& needle() const { return kim_; }
    const platform::LabelTTF::Ptr& number() const { return angleNumber_; }
    const platform::TexturePtr& kimTextClick() const { return kimTextClick_; }    // the needle while dragged
    const platform::TexturePtr& kimTextNormal() const { return kimTextNormal_; }  // the needle at rest

    // The rest of this class's interface, which the game does not use.
    bool allowTouch() const { return allowTouch_; }
    void setAllowTouch(bool allow) { allowTouch_ = allow; }
    bool isDragging() const { return isRadian_; }
    int minAngle() const { return minAngle_; }
    int maxAngle() const { return maxAngle_; }
    const platform::Sprite::Ptr& ring() const { return angleSpr_; }
    // The fields alone: the dial keeps its place and stays in its parent (setPos and the death
    // in update change them with the look).
    void setTouchRect(const platform::Rect& rect);
    void setIsDead(bool dead);
};

}  // namespace tavix::battle
