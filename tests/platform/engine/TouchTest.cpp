/*
 * Feeds touches, wheel turns, text and keys into the Director and checks who receives them. An
 * overlay, when set, is offered a touch first; what it passes goes to the targeted layers by
 * priority, and what they do not swallow goes on to the standard layers. Recorder and FakeOverlay
 * write events as short strings, so one vector comparison checks receivers, order and grouping
 * together. Positions enter in view points with y down, while nodes are placed and zoomed in
 * engine points with y up.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Overlay.h"

using namespace tavix::platform;
using tavix::platform::test::EngineTest;

namespace {

// A layer that records what reaches it: "<name>:<phase>:<ids>".
class Recorder : public Layer {
public:
    // The log is borrowed and must outlive the layer; several recorders share one, so the order
    // between layers shows. The swallows and claim flags matter only for a targeted layer, which
    // is why the standard ones below pass false for both.
    Recorder(std::vector<std::string>* log, std::string name, bool targeted, int priority, bool swallows, bool claim)
        : log_(log), name_(std::move(name)), targeted_(targeted), priority_(priority), swallows_(swallows),
          claim_(claim) {}
    // The registration decides which callbacks run: a targeted layer gets touches one at a time
    // through touchBegan, a standard layer gets a whole phase as a set through touchesBegan.
    void registerWithTouchDispatcher() override {
        if (targeted_) registerTargeted(priority_, swallows_);
        else registerStandard(priority_);
    }
    // The answer decides whether this layer hears of the touch again: after false it gets neither
    // the moves nor the end.
    bool touchBegan(Touch& t) override {
        log_->push_back(name_ + ":began:" + std::to_string(t.getID()));
        return claim_;
    }
    void touchMoved(Touch& t) override { log_->push_back(name_ + ":moved:" + std::to_string(t.getID())); }
    void touchEnded(Touch& t) override { log_->push_back(name_ + ":ended:" + std::to_string(t.getID())); }
    void touchesBegan(const TouchSet& s) override { log_->push_back(name_ + ":began:" + ids(s)); }
    void touchesMoved(const TouchSet& s) override { log_->push_back(name_ + ":moved:" + ids(s)); }
    void touchesEnded(const TouchSet& s) override { log_->push_back(name_ + ":ended:" + ids(s)); }
    // The centre is logged in engine points cut to whole numbers, so tests should use whole
    // coordinates.
    bool zoomBy(Point centre, int steps) override {
        log_->push_back(name_ + ":zoom:" + std::to_string(steps) + "@" + std::to_string(int(centre.x)) + "," +
                        std::to_string(int(centre.y)));
        return takesZoom;
    }
    // The answer zoomBy gives; true ends the search, so layers of later priority are not asked.
    bool takesZoom = false;

private:
    // Joins the ids without a separator, so touches 1 and 2 read "12". This stays unambiguous only
    // while the tests use single-digit ids.
    static std::string ids(const TouchSet& s) {
        std::string out;
        for (auto& t : s) out += std::to_string(t->getID());
        return out;
    }
    std::vector<std::string>* log_;
    std::string name_;
    bool targeted_;
    int priority_;
    bool swallows_, claim_;
};

// Claims touches and wheel turns by position alone: what begins inside area is taken, the rest is
// passed on. Moves and ends are logged without a position check, so the log shows whether the
// Director keeps sending a taken touch here after it has left the area.
class FakeOverlay : public OverlayHost {
public:
    Rect area{0, 0, 100, 100};  // view points
    std::vector<std::string> log;
    bool touchBegan(int id, Point p) override {
        bool mine = area.contains(p);
        log.push_back("began:" + std::to_string(id) + (mine ? ":taken" : ":passed"));
        return mine;
    }
    void touchMoved(int id, Point) override { log.push_back("moved:" + std::to_string(id)); }
    void touchEnded(int id, Point) override { log.push_back("ended:" + std::to_string(id)); }
    void touchCancelled(int id) override { log.push_back("cancelled:" + std::to_string(id)); }
    void textInput(std::string_view s) override { log.push_back("text:" + std::string(s)); }
    void textEditing(std::string_view, int) override {}
    void keyDown(int key) override { log.push_back("key:" + std::to_string(key)); }
    // The notches are cut toward zero for the log, so -0.5 and -0.75 both read "wheel:0"; the
    // fraction itself is not shown.
    bool wheel(Point p, Point notches, bool ctrl) override {
        const bool mine = area.contains(p);
        log.push_back(std::string(ctrl ? "ctrl+" : "") + "wheel:" + std::to_string(int(notches.y)) + (mine ? ":taken" : ":passed"));
        return mine;
    }
    void update(double) override {}
    void draw(Canvas& canvas) override { canvas.fillRect(area, {0, 0, 255, 255}); }
};

}  // namespace

class TouchTest : public EngineTest {};

TEST_F(TouchTest, TargetedByPriorityThenStandardWithWhatIsLeft) {
    auto scene = runScene();
    std::vector<std::string> log;
    auto add = [&](const char* name, bool targeted, int priority, bool swallows, bool claim) {
        auto layer = std::make_shared<Recorder>(&log, name, targeted, priority, swallows, claim);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        return layer;
    };
    // Added first but served last, so the expected order cannot come from the order of adding.
    // Between "watch" and "skip", which share priority -5, the order of adding does decide.
    add("std", false, 0, false, false);
    add("low", true, 10, true, true);        // claims and swallows what reaches it
    add("watch", true, -5, false, true);     // claims, lets it go on
    add("skip", true, -5, true, false);      // declines: never sees the rest
    auto& d = Director::instance();
    d.touchesBegan({{1, {10, 10}}, {2, {20, 20}}});
    // Each layer gets both touches before the next layer gets any. "skip" is set to swallow, but
    // without a claim that has no effect, so "low" still sees both; "low" claims and swallows
    // them, and nothing is left for "std".
    EXPECT_EQ(log, (std::vector<std::string>{"watch:began:1", "watch:began:2", "skip:began:1", "skip:began:2",
                                             "low:began:1", "low:began:2"}));
    log.clear();
    d.touchesMoved({{1, {11, 11}}});
    d.touchesEnded({{1, {12, 12}}, {2, {20, 20}}});
    EXPECT_EQ(log, (std::vector<std::string>{"watch:moved:1", "low:moved:1", "watch:ended:1", "watch:ended:2",
                                             "low:ended:1", "low:ended:2"}));
}

TEST_F(TouchTest, StandardLayersGetEveryTouchOfAPhaseAtOnceAndStopWhenDisabled) {
    auto scene = runScene();
    std::vector<std::string> log;
    auto a = std::make_shared<Recorder>(&log, "a", false, 0, false, false);
    auto b = std::make_shared<Recorder>(&log, "b", false, 0, false, false);
    a->setTouchEnabled(true);
    b->setTouchEnabled(true);
    scene->addChild(a);
    scene->addChild(b);
    auto& d = Director::instance();
    d.touchesBegan({{1, {10, 10}}, {2, {20, 20}}});
    d.touchesMoved({{2, {25, 25}}});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began:12", "b:began:12", "a:moved:2", "b:moved:2"}));
    log.clear();
    // Switched off while both touches are down: "a" does not even get their end, so a layer
    // disabled in mid-touch must not count on one to clean up.
    a->setTouchEnabled(false);
    d.touchesEnded({{1, {10, 10}}, {2, {20, 20}}});
    EXPECT_EQ(log, (std::vector<std::string>{"b:ended:12"}));
    log.clear();
    scene->removeChild(b);  // leaving the scene unregisters
    d.touchesBegan({{3, {1, 1}}});
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, TheOverlayTakesATouchBeforeTheLayersAndKeepsItToTheEnd) {
    auto scene = runScene();
    std::vector<std::string> log;
    auto layer = std::make_shared<Recorder>(&log, "layer", false, 0, false, false);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    FakeOverlay overlay;
    auto& d = Director::instance();
    d.setOverlay(&overlay);
    // One call is split between two receivers: touch 1 lies in the overlay's 100 x 100 area and is
    // taken, touch 2 is offered, passed, and reaches the layer in a set of its own.
    d.touchesBegan({{1, {50, 50}}, {2, {200, 200}}});
    d.touchesMoved({{1, {300, 300}}, {2, {210, 210}}});  // moving out of the overlay keeps it there
    d.touchesEnded({{1, {300, 300}}, {2, {210, 210}}});
    EXPECT_EQ(overlay.log, (std::vector<std::string>{"began:1:taken", "began:2:passed", "moved:1", "ended:1"}));
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began:2", "layer:moved:2", "layer:ended:2"}));
    // While input is ignored nothing new begins, and text and keys are dropped.
    overlay.log.clear();
    log.clear();
    d.beginIgnoringInput();
    // One touch inside the overlay's area and one outside, so both receivers are shown to be cut
    // off.
    d.touchesBegan({{3, {50, 50}}, {4, {200, 200}}});
    d.textInput("x");
    d.keyDown(KeyReturn);
    d.endIgnoringInput();
    d.textInput("y");
    // Only "y" arrives: the "x" sent while input was ignored is dropped, not held back for later.
    EXPECT_EQ(overlay.log, (std::vector<std::string>{"text:y"}));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, CtrlWheelOutsideTheOverlayZoomsTheLayersAStepAWholeNotch) {
    auto scene = runScene();
    std::vector<std::string> log;
    auto first = std::make_shared<Recorder>(&log, "first", false, -1, false, false);
    auto second = std::make_shared<Recorder>(&log, "second", false, 0, false, false);
    auto last = std::make_shared<Recorder>(&log, "last", false, 5, false, false);
    for (const auto& layer : {first, second, last}) {
        layer->setTouchEnabled(true);
        scene->addChild(layer);
    }
    second->takesZoom = true;
    FakeOverlay overlay;
    auto& d = Director::instance();
    d.setOverlay(&overlay);
    d.wheel({50, 50}, {0, 1}, true);    // over the overlay: its own, never a zoom
    d.wheel({200, 200}, {0, 3}, false);  // a plain wheel over the layers: nothing for them
    // Both notches arrive as one call with 2 steps. The view is 320 high, so y 100 becomes 320 -
    // 100 = 220.
    d.wheel({200, 100}, {0, 2}, true);   // two steps about the pointer (engine points, y up)
    d.wheel({200, 100}, {0, -0.5f}, true);
    // Half a notch gave no step but was kept: -0.5 - 0.75 = -1.25 holds one whole notch, so a
    // single step of -1 is sent.
    d.wheel({200, 100}, {0, -0.75f}, true);  // with the half before, one step back
    EXPECT_EQ(overlay.log, (std::vector<std::string>{"ctrl+wheel:1:taken", "wheel:3:passed", "ctrl+wheel:2:passed",
                                                     "ctrl+wheel:0:passed", "ctrl+wheel:0:passed"}));
    // In priority order until one takes it.
    EXPECT_EQ(log, (std::vector<std::string>{"first:zoom:2@200,220", "second:zoom:2@200,220", "first:zoom:-1@200,220",
                                             "second:zoom:-1@200,220"}));
    log.clear();
    d.beginIgnoringInput();
    d.wheel({200, 100}, {0, 1}, true);
    d.endIgnoringInput();
    TouchDispatcher::instance().setEnabled(false);
    d.wheel({200, 100}, {0, 1}, true);
    // The dispatcher is a singleton, so this switch is not undone when the test's locals go.
    TouchDispatcher::instance().setEnabled(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, MenuCallsTheItemReleasedOnAndSwallowsItsTouches) {
    auto scene = runScene();
    std::vector<std::string> log;
    auto below = std::make_shared<Recorder>(&log, "below", false, 0, false, false);
    below->setTouchEnabled(true);
    scene->addChild(below);
    int okCalls = 0, offCalls = 0;
    auto normal = Sprite::create(), pressed = Sprite::create();
    normal->setContentSize({40, 20});
    pressed->setContentSize({40, 20});
    auto ok = MenuItemSprite::create(normal, pressed, [&](MenuItem*) { ++okCalls; });
    ok->setPosition(100, 100);  // covers x 80..120, y 90..110 (engine points)
    auto offNormal = Sprite::create();
    offNormal->setContentSize({40, 20});
    auto off = MenuItemSprite::create(offNormal, nullptr, [&](MenuItem*) { ++offCalls; });
    off->setPosition(200, 100);
    off->setEnabled(false);
    auto menu = Menu::create({ok, off});
    // With the menu at the origin, the positions of its items are engine points as they stand.
    menu->setPosition(0, 0);
    scene->addChild(menu);
    auto& d = Director::instance();
    // The Director takes view points, so the item's centre is converted: y 100 becomes 220.
    const Point okView = engineToView({100, 100});
    d.touchesBegan({{1, okView}});
    EXPECT_TRUE(ok->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    d.touchesEnded({{1, okView}});
    EXPECT_EQ(okCalls, 1);
    EXPECT_FALSE(ok->isSelected());
    // Sliding off before the release calls nothing; a disabled item is not a target.
    d.touchesBegan({{2, okView}});
    // The touch stays with the menu after leaving the item: the release calls nothing, and "below"
    // sees neither the move nor the end.
    d.touchesMoved({{2, engineToView({300, 300})}});
    d.touchesEnded({{2, engineToView({300, 300})}});
    d.touchesBegan({{3, engineToView({200, 100})}});
    d.touchesEnded({{3, engineToView({200, 100})}});
    EXPECT_EQ(okCalls, 1);
    EXPECT_EQ(offCalls, 0);
    // Touches 1 and 2 began on an enabled item and were swallowed. Touch 3 hit only the disabled
    // one, so the menu did not claim it and it fell through to the layer below.
    EXPECT_EQ(log, (std::vector<std::string>{"below:began:3", "below:ended:3"}));
}
