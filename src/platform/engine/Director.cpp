/*
 * Runs the game's frames: it swaps scenes, advances the clock, draws, and shares input between the
 * overlay and the engine's layers. Scene requests are only noted in next_ and its flags;
 * setNextScene carries them out at the edges of a tick, so no scene is swapped in the middle of a
 * step. Each step moves clock_ first and then runs the queue, timers and run loop, the scheduler
 * and actions unless paused, and the overlay. A touch belongs either to overlayTouches_ or to
 * touches_ from its beginning, and its later events follow that choice.
 */
#include "platform/engine/Director.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutRecord.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/RenderImpl.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Label.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tavix::platform {

namespace {
constexpr float kMaxZoomSteps = 100;  // zoom steps one wheel event may ask for
}  // namespace

Director& Director::instance() {
    static auto* director = new Director;  // never destroyed: outlives every node at exit
    return *director;
}

Director::Director() {
    if (const char* env = std::getenv("TAVIX_LAYOUT_RECORD"); env && std::strcmp(env, "1") == 0) layoutRecords_ = true;
}
Director::~Director() = default;

// A second call while the renderer is open returns true and ignores its options. After a failure
// renderer_ is null again, so start can be tried anew. The environment can turn headless mode on
// but not off.
bool Director::start(const DirectorOptions& options) {
    if (renderer_ && renderer_->isOpen()) return true;
    bool headless = options.headless;
    if (const char* env = std::getenv("TAVIX_HEADLESS"); env && std::strcmp(env, "1") == 0) headless = true;
    renderer_ = std::make_unique<detail::Renderer>();
    // Headless draws the game's own size unless a size was asked for (a wide window's test).
    const bool ownSize = headless && !options.sizeGiven;
    const int width = ownSize ? int(kScreenWidth) : options.windowWidth;
    const int height = ownSize ? int(kScreenHeight) : options.windowHeight;
    if (!renderer_->open(headless, width, height, options.title.c_str())) {
        renderer_.reset();
        return false;
    }
    return true;
}

void Director::end() {
    if (looping_) {
        ending_ = true;
        return;
    }
    // Reached when no window loop runs, so a call put off by looping_ has to be made again after
    // windowLoopEnded. Scenes and caches let go of their textures before the renderer closes,
    // because SDL textures do not outlive their renderer.
    ending_ = false;
    reset();
    TextureCache::removeAllTextures();
    SpriteFrameCache::removeAllSpriteFrames();
    AnimationCache::removeAll();
    LabelBMFont::purgeCachedData();
    if (renderer_) renderer_->close();
    renderer_.reset();
}

bool Director::isStarted() const { return renderer_ && renderer_->isOpen(); }
bool Director::isHeadless() const { return renderer_ && renderer_->headless(); }

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    // The first scene is put on the stack beforehand, so setNextScene finds it at the back, takes
    // the replacing branch with no old scene to leave, and enters it at once.
    if (scenes_.empty()) {
        scenes_.push_back(scene);
        next_ = scene;
        setNextScene();
    } else {
        replaceScene(std::move(scene));
    }
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    // The null entry holds the bottom place until setNextScene overwrites it, so code that walks
    // scenes_ has to allow for null.
    if (scenes_.empty()) scenes_.push_back(nullptr);
    next_ = scene;
    pendingReplace_ = true;
}

std::shared_ptr<Scene> Director::getRunningScene() const { return running_; }

void Director::setNextScene() {
    // next_ is emptied before any scene callback runs, so a scene asked for inside onExit or
    // onEnter stays noted for the next call instead of being lost.
    auto next = std::move(next_);
    next_.reset();
    if (!next) return;
    auto old = running_;
    if (popping_) {
        popping_ = false;
        if (old) {
            old->onExit();
            old->cleanup();
        }
        scenes_.pop_back();
    } else if (pendingReplace_ || scenes_.empty() || scenes_.back() == next) {
        // Only the top of the stack changes: with A, B on it, replacing by C leaves A, C. When the
        // scene asked for is already running it is neither left nor cleaned up.
        pendingReplace_ = false;
        if (old && old != next) {
            old->onExit();
            old->cleanup();
        }
        if (scenes_.empty()) scenes_.push_back(next);
        else scenes_.back() = next;
    } else {
        // push: the old scene waits, paused, under the new one
        if (old) old->onExit();
        // The old scene was left without cleanup, since it stays on the stack and may be entered
        // again by a pop.
        scenes_.push_back(next);
    }
    running_ = next;
    // Keeps a scene that is already running from being entered twice.
    if (!running_->isRunning()) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::disableIdleTimer() { SDL_DisableScreenSaver(); }

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

// Frames go before textures, so that a texture held only by a dropped frame counts as unused in
// the same call.
void Director::purgeCachedData() {
    LabelBMFont::purgeCachedData();
    SpriteFrameCache::removeUnusedSpriteFrames();
    TextureCache::removeUnusedTextures();
}

void Director::setOverlay(OverlayHost* overlay) {
    overlay_ = overlay;
    // The new overlay has not seen these touches begin. Their later moves and ends match neither
    // list and are dropped.
    overlayTouches_.clear();
}

// Callers that let time pass move clock_ first, so timers that came due in that time fire in this
// call. The run loop keeps its own clock and does not follow clock_.
void Director::runMainLoop() {
    MainQueue::drain();
    Timers::tick(clock_);
    RunLoop::main().runMode(RunLoop::defaultMode);  // its sources (the connection's stream events) and timers
}

// Timers are measured against clock_ and the run loop against RunLoop::Clock, so each is turned
// into seconds from now before they are compared. A timer due at 12.5 with clock_ at 12.0 gives
// 0.5; a run loop timer 0.2 s away then wins. Overdue times come out as 0.
double Director::secondsUntilDue() const {
    double due = std::numeric_limits<double>::infinity();
    if (const auto timer = Timers::nextDue()) due = std::min(due, *timer - clock_);
    if (const auto fire = RunLoop::main().nextFireTime())
        due = std::min(due, std::chrono::duration<double>(*fire - RunLoop::Clock::now()).count());
    return std::max(0.0, due);
}

void Director::idle(double seconds) {
    clock_ += seconds;
    runMainLoop();
    if (overlay_) overlay_->update(seconds);
}

void Director::step(double dt) {
    ++frames_;
    clock_ += dt;
    runMainLoop();
    if (!paused_) {
        Scheduler::instance().tick(dt);
        ActionManager::instance().tick(dt);
    }
    if (overlay_) overlay_->update(dt);
}

// Scenes are swapped on both sides of the step: one asked for between frames gets this step, and
// one asked for during the step is in place before render draws.
void Director::tick() {
    if (next_) setNextScene();
    step(kFrameStep);
    if (next_) setNextScene();
}

void Director::runArrivals() {
    MainQueue::drain();
    if (overlay_) overlay_->update(0);  // a message stands clear of a dialog come under it
    // While the animation is stopped the request stays in next_.
    if (next_ && animating_) setNextScene();
}

void Director::holdFrame() {
    if (next_) setNextScene();
    runMainLoop();
    if (overlay_) overlay_->update(0);
    if (next_) setNextScene();
}

void Director::render() {
    if (!renderer_) return;
    drawScene();
    renderer_->present();
}

void Director::drawScene() {
    renderer_->beginFrame();
    if (running_) running_->visit(*renderer_, AffineTransform{}, 1.0f);
    if (overlay_) overlay_->draw(renderer_->canvas());
}

bool Director::saveScreenshot(const std::string& path) {
    if (!renderer_) return false;
    if (!layoutRecords_) {
        drawScene();
        return renderer_->saveScreenshot(path);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h);
    const auto screen = renderer_->screenTarget();
    // The recorder has to exist before drawScene, as it records the frame while it is drawn. The
    // layout file is written only if the picture was saved.
    LayoutRecorder recorder(w, h, screen.scale, {screen.offsetX, screen.offsetY});
    drawScene();
    return renderer_->saveScreenshot(path) && recorder.write(path + ".layout.json");
}

// Ignoring input stops only new touches. Moves, ends and cancels still pass, so a touch already
// down can finish and its id is freed.
void Director::touchesBegan(const std::vector<std::pair<int, Point>>& touches) {
    if (ignoreInput_ > 0) return;
    TouchSet began;
    for (auto& [id, p] : touches) {
        if (overlayTouches_.count(id) ||
            std::any_of(touches_.begin(), touches_.end(), [id = id](auto& t) { return t->getID() == id; }))
            continue;  // already down
        if (overlay_ && overlay_->touchBegan(id, p)) {
            overlayTouches_.insert(id);
            continue;
        }
        auto touch = std::make_shared<Touch>(id, p);
        touches_.push_back(touch);
        began.push_back(touch);
    }
    TouchDispatcher::instance().dispatch(TouchDispatcher::Phase::Began, began);
}

void Director::touchesMoved(const std::vector<std::pair<int, Point>>& touches) {
    TouchSet moved;
    for (auto& [id, p] : touches) {
        if (overlayTouches_.count(id)) {
            if (overlay_) overlay_->touchMoved(id, p);
            continue;
        }
        for (auto& t : touches_)
            if (t->getID() == id) {
                t->moveTo(p);
                moved.push_back(t);
            }
    }
    TouchDispatcher::instance().dispatch(TouchDispatcher::Phase::Moved, moved);
}

void Director::touchesEnded(const std::vector<std::pair<int, Point>>& touches) {
    TouchSet ended;
    for (auto& [id, p] : touches) {
        // erase both tests for the id and frees it, so the same id may begin again later.
        if (overlayTouches_.erase(id)) {
            if (overlay_) overlay_->touchEnded(id, p);
            continue;
        }
        for (auto it = touches_.begin(); it != touches_.end(); ++it)
            if ((*it)->getID() == id) {
                (*it)->moveTo(p);
                // `ended` keeps the touch alive after its removal, so by the time the receivers
                // hear of it the director no longer counts it as down.
                ended.push_back(*it);
                touches_.erase(it);
                break;
            }
    }
    TouchDispatcher::instance().dispatch(TouchDispatcher::Phase::Ended, ended);
}

void Director::textInput(std::string_view utf8) {
    if (ignoreInput_ == 0 && overlay_) overlay_->textInput(utf8);
}

void Director::textEditing(std::string_view composition, int cursor) {
    if (ignoreInput_ == 0 && overlay_) overlay_->textEditing(composition, cursor);
}

void Director::keyDown(int key) {
    if (ignoreInput_ == 0 && overlay_) overlay_->keyDown(key);
}

void Director::wheel(Point p, Point notches, bool ctrl) {
    if (ignoreInput_ > 0) return;
    if (overlay_ && overlay_->wheel(p, notches, ctrl)) return;
    if (!ctrl) return;
    if ((zoomNotches_ < 0) != (notches.y < 0)) zoomNotches_ = 0;  // turned the other way: afresh
    // Three trackpad shares of 0.4 add up to 0.4, 0.8 and 1.2: the third gives one step and 0.2 is
    // kept. A following -0.5 first clears that rest, then waits at -0.5. trunc cuts towards zero,
    // so both directions need a full notch.
    zoomNotches_ = std::clamp(zoomNotches_ + notches.y, -kMaxZoomSteps, kMaxZoomSteps);
    const float steps = std::trunc(zoomNotches_);
    if (steps == 0) return;
    zoomNotches_ -= steps;
    TouchDispatcher::instance().dispatchZoom(viewToEngine(p), int(steps));
}

void Director::beginIgnoringInput() { ++ignoreInput_; }
void Director::endIgnoringInput() {
    // An end without a matching begin is ignored, so the count cannot go negative and swallow a
    // later begin.
    if (ignoreInput_ > 0) --ignoreInput_;
}

// Leaves the renderer, the loop flags and layoutRecords_ as they are, but drops the overlay, which
// must be set again afterwards.
void Director::reset() {
    next_.reset();
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    for (auto& s : scenes_)
        if (s && s->isRunning()) s->onExit();
    scenes_.clear();
    pendingReplace_ = popping_ = false;
    overlay_ = nullptr;
    overlayTouches_.clear();
    touches_.clear();
    paused_ = false;
    animating_ = true;
    ignoreInput_ = 0;
    zoomNotches_ = 0;
    clock_ = 0;
    frames_ = 0;
    // These follow the scenes' onExit and cleanup, so that anything those calls still schedule or
    // post is dropped too.
    Scheduler::instance().reset();
    ActionManager::instance().reset();
    TouchDispatcher::instance().reset();
    Timers::reset();
    MainQueue::reset();
}

// The part of this class's interface that only the tests use.

void Director::pushScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    next_ = scene;
    // With the flag clear and a scene already on the stack, setNextScene takes the pushing branch;
    // a replacement asked for earlier in the frame gives way.
    pendingReplace_ = false;
}

void Director::popScene() {
    // The bottom scene cannot be popped, as there would be nothing to return to. With A, B on the
    // stack, A becomes next_ and B is removed in setNextScene.
    if (scenes_.size() <= 1) return;
    next_ = scenes_[scenes_.size() - 2];
    popping_ = true;
}

Canvas* Director::canvas() { return renderer_ ? &renderer_->canvas() : nullptr; }

void Director::drawFrame() {
    tick();
    render();
}

void Director::touchesCancelled(const std::vector<int>& ids) {
    TouchSet cancelled;
    for (int id : ids) {
        if (overlayTouches_.erase(id)) {
            if (overlay_) overlay_->touchCancelled(id);
            continue;
        }
        for (auto it = touches_.begin(); it != touches_.end(); ++it)
            if ((*it)->getID() == id) {
                cancelled.push_back(*it);
                touches_.erase(it);
                break;
            }
    }
    TouchDispatcher::instance().dispatch(TouchDispatcher::Phase::Cancelled, cancelled);
}

// Has no effect before start, and the setting is not kept for a renderer opened later.
void Director::setDrawsEveryPictureAsGiven(bool on) {
    if (renderer_) renderer_->setDrawsEveryQuadAsGiven(on);
}

}  // namespace tavix::platform
