#pragma once
// The director: owns the window and renderer, shows one scene, and runs the frame.
// Each frame (one fixed step of 1/60 s): MainQueue::drain(), Timers::tick(now), the main run
// loop's default mode (RunLoop), the scheduler, the actions, the overlay's update; then the
// scene is drawn and the overlay above it.
// Headless (offscreen SDL driver, software renderer) runs exactly one step per frame. A held
// frame (holdFrame) takes no step at all.
// While its animation is stopped there are no frames: the window loop waits for an event, a
// post to the main queue or the next timer, and the time that passed goes to the queue, the
// timers and the overlay (idle), with nothing stepped or drawn.
// Main thread only.

#include "platform/engine/Geometry.h"
#include "platform/engine/Touch.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tavix::platform {

class Scene;
class Node;
class OverlayHost;
class Canvas;
namespace detail {
class Renderer;
}

struct DirectorOptions {
    bool headless = false;
    int windowWidth = 960;   // pixels; headless is 480 x 320 unless the size is given
    int windowHeight = 640;
    bool sizeGiven = false;  // the window's size was asked for: headless takes it too
    std::string title = "tavix";
};

class Director {
public:
    static Director& instance();

    // Opens the window and renderer (once); false when SDL cannot, or when a quit was noted
    // meanwhile (TerminationSignals: the opening goes no further than its step). Headless mode is
    // also chosen by the environment variable TAVIX_HEADLESS=1.
    bool start(const DirectorOptions& options = {});
    // Leaves the scene, drops caches, closes the window. Asked while the window loop runs (between
    // windowLoopStarted and windowLoopEnded), it only marks the director as ending: the loop stops
    // after that round and ends the director after it, so that nothing left of the round finds the
    // window or SDL closed under it.
    void end();
    void windowLoopStarted() { looping_ = true; }
    void windowLoopEnded() { looping_ = false; }
    bool isEnding() const { return ending_; }  // end() was asked while the window loop ran
    bool isStarted() const;
    bool isHeadless() const;

    // Scenes. runWithScene shows the first scene at once; replaceScene, pushScene and popScene
    // take effect at the next frame boundary (the last request wins); a replaced or popped
    // scene leaves and is cleaned up, a pushed-over one waits paused.
    void runWithScene(std::shared_ptr<Scene> scene);
    void replaceScene(std::shared_ptr<Scene> scene);
    std::shared_ptr<Scene> getRunningScene() const;

    void disableIdleTimer();  // the screen never dims nor locks while the game runs
    // While paused the scheduler and the actions stand still; queue, timers, input and
    // drawing go on.
    void pause();
    void resume();
    // The animation: while stopped, no frame is stepped or drawn (the window loop idles, see
    // above); started again, frames go on from the time it starts.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // The time that passes before the next frame counts as none (the window loop takes it, once).
    void setNextDeltaTimeZero() { nextDeltaTimeZero_ = true; }
    bool takeNextDeltaTimeZero() { return std::exchange(nextDeltaTimeZero_, false); }

    // Drops cached textures that nothing else holds, sprite frames, animations and fonts.
    void purgeCachedData();

    // The overlay drawn above the scene, which sees input first (not owned; null removes it).
    void setOverlay(OverlayHost* overlay);

    void tick();
    // Before a round's input: what has arrived on the main queue runs, the overlay's views are
    // brought up to date with no time passing, and a scene it asks for comes in while the
    // animation runs, so that the input meets what has arrived.
    void runArrivals();
    // A frame in which the game's time stands still (an input script's until waiting for the
    // client to settle): a scene asked for comes in, the main queue, the timers already due and
    // the main run loop run, and the overlay's views are brought up to date with no time passing
    // (a message stands clear of a dialog come under it); the clock, the scheduler, the actions
    // and the views' animations do not move.
    void holdFrame();
    void render();
    // While the animation is stopped: `seconds` pass on the clock for the main queue, the timers
    // and the overlay's views; the scheduler and the actions do not move, nothing is drawn.
    void idle(double seconds);
    // How long the loop may wait, while stopped, before something is due: the earliest of
    // everything the loop runs on a clock (0 when something is due now; infinity when nothing
    // is waiting for a time: then only an event or a post ends the wait).
    double secondsUntilDue() const;
    // The director's clock: the sum of the steps taken, in seconds.
    double now() const { return clock_; }
    Size getWinSize() const { return {kScreenWidth, kScreenHeight}; }

    // Writes the current frame (the scene and overlay as they stand) to a PNG file; with layout
    // records on, its layout record too, as "<path>.layout.json" (LayoutRecord.h). Records are
    // on from the start when the environment holds TAVIX_LAYOUT_RECORD=1.
    bool saveScreenshot(const std::string& path);

    // Input, in view points (top-left origin). The overlay sees a touch first; a touch it takes
    // never reaches the layers. While input is ignored, new touches, text and keys are dropped.
    void touchesBegan(const std::vector<std::pair<int, Point>>& touches);
    void touchesMoved(const std::vector<std::pair<int, Point>>& touches);
    void touchesEnded(const std::vector<std::pair<int, Point>>& touches);
    void textInput(std::string_view utf8);
    void textEditing(std::string_view composition, int cursor);
    void keyDown(int key);  // a Key code of Overlay.h, modifiers or'ed in
    // The mouse wheel over view point p, in notches (x to the right, y away from the player; a
    // trackpad gives fractions), Ctrl held or not. The overlay sees it first (a scroll view under
    // the point scrolls); Ctrl+wheel over the engine's layers zooms them: each whole notch is one
    // zoom step about the point (TouchDispatcher::dispatchZoom), in when y is positive. A
    // trackpad's pinch comes as Ctrl+wheel, a share of a notch for each of its steps.
    void wheel(Point p, Point notches, bool ctrl);
    void beginIgnoringInput();  // counted; the busy overlay uses it
    void endIgnoringInput();
    bool isIgnoringInput() const { return ignoreInput_ > 0; }

    // Tests: leaves the scene, forgets schedules, actions, touch receivers, timers and queue.
    void reset();

    detail::Renderer* renderer() { return renderer_.get(); }

private:
    Director();
    ~Director();
    void step(double dt);
    void runMainLoop();  // what runs whether or not the animation does: the queue and the timers
    void drawScene();
    void setNextScene();

    std::unique_ptr<detail::Renderer> renderer_;
    std::vector<std::shared_ptr<Scene>> scenes_;  // the stack; the back one runs
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;
    bool pendingReplace_ = false;
    bool popping_ = false;
    OverlayHost* overlay_ = nullptr;
    bool paused_ = false;
    bool animating_ = true;
    bool nextDeltaTimeZero_ = false;
    double clock_ = 0;
    std::uint64_t frames_ = 0;
    int ignoreInput_ = 0;
    float zoomNotches_ = 0;  // Ctrl+wheel notches not yet a whole one
    bool layoutRecords_ = false;
    bool looping_ = false;
    bool ending_ = false;
    std::unordered_set<int> overlayTouches_;
    std::vector<TouchPtr> touches_;  // those the engine's layers see

public:
    // The part of this class's interface that only the tests use.
    void pushScene(std::shared_ptr<Scene> scene);
    void popScene();
    bool isPaused() const { return paused_; }
    Canvas* canvas();  // null before start()

    // One frame: one step, then drawing and presenting. tick() is the step alone (the window
    // loop may take several per drawing when the machine lags), render() the drawing.
    void drawFrame();
    std::uint64_t frameCount() const { return frames_; }
    // Pixels of the engine's view per point its frame is given in: 1. The engine and the
    // overlay's views lay out in the same points; the window's own pixels per point are the
    // renderer's, applied when drawing.
    float contentScaleFactor() const { return 1; }
    void setLayoutRecords(bool on) { layoutRecords_ = on; }
    bool layoutRecords() const { return layoutRecords_; }
    void touchesCancelled(const std::vector<int>& ids);
    // Every picture handed to the renderer as it is given (on): none left out for lying wholly
    // outside the drawing area nor cut to it, and a mirrored picture's scaled copy made unmirrored
    // and mirrored in each draw, as the renderer drew before; for the benchmarks that draw a frame
    // both ways.
    void setDrawsEveryPictureAsGiven(bool on);

    // The rest of this class's interface, which the game does not use.
    OverlayHost* getOverlay() const { return overlay_; }
    Point convertToGL(Point view) const { return viewToEngine(view); }
    Point convertToUI(Point engine) const { return engineToView(engine); }
};

}  // namespace tavix::platform
