#pragma once
// The battle's camera: it moves the battle layer so that the 480 x 320 screen shows the part of
// the map that matters, never anything beyond the map's edges. It centres the view on a map
// point, either one easing step at a time (following a walker or a bullet, once a frame) or by
// a quarter-second slide (the turn's shooter); it moves the view by half a distance (the zoom);
// it remembers which layer coordinate lies at the screen's corner; and it tells whether a slide
// is running, while which the battle holds its characters still.
//
// There is one camera: class-level state, never reset between battles (tests reset it). Callers
// pass points and sizes already multiplied by the layer's zoom. Main thread.

#include "platform/engine/Geometry.h"

namespace tavix::platform {
class Node;
}

namespace tavix::battle {

class CameraView {
public:
    CameraView() = delete;

    static constexpr float kScreenWidth = 480;
    static constexpr float kScreenHeight = 320;
    static constexpr float kEasing = 0.05f;       // of the remaining distance, per easing step
    static constexpr float kSlideSeconds = 0.25f;

    // Centres the view on the point: one easing step when realTime, else a 0.25 s slide.
    static void setViewpointCenter(platform::Point point, int mapWidth, int mapHeight, platform::Node& layer,
                                   bool realTime);
    // current + (target - current) * smooth, never beyond the target.
    static float smoothXToY(float current, float target, float smooth);
    static bool isFinish();  // no slide is running (false until the first centring of the run)
    static void endMove();   // a slide's end
    // The battle layers' own use of it, for a layer that shows a map of `map` points at its scale
    // (its anchor at its lower-left corner): centres the view on a map point ((0, 0) is no point
    // and changes nothing), and keeps the layer where the map covers the screen (a map narrower
    // or lower than the screen is drawn against its right or top edge).
    static void centreOn(platform::Point mapPoint, platform::Size map, platform::Node& layer, bool realTime);
    static void keepOnMap(platform::Size map, platform::Node& layer);

private:
    static inline int cameraOffsetX = 0;  // the layer's coordinates at the screen's lower-left corner,
    static inline int cameraOffsetY = 0;  // of the last view asked for
    static inline bool cameraMoveFinish = false;  // false while a slide runs, and before the first centring

public:
    // The part of this class's interface that only the tests use.
    static platform::Point getCameraOffset();

    static void reset();  // tests: the state of a fresh run
    // Moves the view by half the distance, kept on the map.
    static void moveCamera(platform::Point distance, int mapWidth, int mapHeight, platform::Node& layer);

    // The rest of this class's interface, which the game does not use.
    static void setCameraOffset(platform::Point offset);  // truncated to whole points
    // Puts the layer at the point as it is (the sizes and the flag are not used).
    static void moveCameraToPoint(platform::Point point, int mapWidth, int mapHeight, platform::Node& layer,
                                  bool realTime);
};

}  // namespace tavix::battle
