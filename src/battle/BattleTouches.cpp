// The own turn on the battle layer: the shot sent with the dial's angle and the HUD's power,
// the battle field's touches (a drag moves the map, a touch on the own character aims with its
// dial, two fingers zoom, a touch during a followed shot stops the camera following it), the
// desktop's pinch without fingers (Ctrl+wheel, which stops the following too), and the voice
// clips of the table.

#include "battle/AngleLayer.h"
#include "battle/BatleScreen.h"
#include "battle/CameraView.h"
#include "battle/HUDLayer.h"
#include "battle/PinchZoom.h"
#include "core/GameController.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/model/ServerBounds.h"
#include "net/GlobalService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavix::battle {

using platform::Point;

void BatleScreen::doFire() {
    const HUDLayer* display = hud();
    if (display == nullptr || angleLayer_ == nullptr) return;
    timeline_.requestGoesOut();  // a shot let go as the window comes back: its answer came after the gap
    GlobalService::getInstance().requestFireWithRoomId(GameController::getRoomID(), GameController::getBoardID(),
                                                       angleLayer_->getDegree(), display->firePower());
}

bool BatleScreen::touchesOnMainCharacter(Point point) { return angleLayer_ != nullptr && angleLayer_->claimTouch(point); }

void BatleScreen::touchesBegan(const platform::TouchSet& touches) {
    if (isFiring) cancelCamera = true;  // the camera stops following the shot until the finger lifts
    if (const HUDLayer* display = hud(); display != nullptr && display->hudStatus() != HUDLayer::kIdle) return;
    if (touches.size() == 1 && !isTouched) {
        firstTouchOnMainCharacter = touchesOnMainCharacter(touches.front()->location());
        isTouched = true;
    }
}

void BatleScreen::touchesMoved(const platform::TouchSet& touches) {
    if (isFiring) cancelCamera = true;
    const HUDLayer* display = hud();
    if (display == nullptr || display->hudStatus() == HUDLayer::kIdle) {
        if (touches.size() == 1) {
            if (!firstTouchOnMainCharacter) {
                const platform::Touch& touch = *touches.front();
                setPosition(getPosition() + (touch.location() - touch.previousLocation()));
            }
        } else if (touches.size() == 2) {
            // No zoom is no clamp either.
            if (!pinchLayer(*this, *touches[0], *touches[1], {mapWidth_, mapHeight_}, {MIN_ZOOM, MAX_ZOOM, true})) return;
            resetPlayerScaleRatio();  // does nothing here: the fighters zoom with the layer
        }
    }
    checkCamera();
}

bool BatleScreen::zoomBy(Point centre, int steps) {
    // As a pinch does, a zoom during a followed shot ends the camera's following of that shot (no
    // finger stays down to hold camera requests off afterwards).
    if (isFiring) cameraWillFollowBullet = false;
    const HUDLayer* display = hud();
    if (display == nullptr || display->hudStatus() == HUDLayer::kIdle) {
        if (!zoomLayer(*this, centre, steps, {mapWidth_, mapHeight_}, {MIN_ZOOM, MAX_ZOOM, true})) return true;
        resetPlayerScaleRatio();  // does nothing here: the fighters zoom with the layer
    }
    checkCamera();
    char line[32];
    std::snprintf(line, sizeof line, "BATTLE ZOOM %.2f", double(getScale()));
    GameController::writeCLog(line);  // the scale at rest, for whoever watches the log
    return true;
}

void BatleScreen::touchesEnded(const platform::TouchSet&) {
    firstTouchOnMainCharacter = false;
    isTouched = false;
    cancelCamera = false;
}

void BatleScreen::touchesCancelled(const platform::TouchSet& touches) { touchesEnded(touches); }

void BatleScreen::onChatVoice(const std::vector<std::uint8_t>& sound, int userId, const std::string&) {
    const auto me = UIController::myInfo();
    if (me != nullptr && userId == me->IDDB()) return;  // the own clip was heard as it was spoken
    if (auto* display = hud()) display->playVoice(sound);
}

// The part of this class's interface that only the tests use.

void BatleScreen::scale(float newScale, Point scaleCenter) {
    if (!std::isfinite(newScale)) return;
    const float before = getScale();
    const float after = std::clamp(newScale, MIN_ZOOM, MAX_ZOOM);
    setScale(after);
    resetPlayerScaleRatio();  // does nothing here: the fighters zoom with the layer
    // The point showed at position + centre x before and would now show at position + centre x
    // after; the camera moves half the distance it is given, so it gets twice the way back.
    const Point back = scaleCenter * ((before - after) * 2);
    CameraView::moveCamera(back, bounds::withinInt(std::llround(mapWidth_ * after)),
                           bounds::withinInt(std::llround(mapHeight_ * after)), *this);
}

Point BatleScreen::convertWithCamera(Point point) const { return point - getPosition(); }

bool BatleScreen::isTouchedBy(const platform::Touch& touch) const {
    const Point corner = getPosition() + CameraView::getCameraOffset();
    return platform::Rect(corner, getContentSize()).contains(touch.location());
}

}  // namespace tavix::battle
