#pragma once
// Runs the director headless with the shared window as its overlay; each test starts from an
// empty window, no animations, no notification observers and an empty texture cache. Input goes
// through the director, so the overlay and the engine's layers see it as they would in the game.

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tavix::platform::ui::test {

// An engine layer that counts the touches it is given.
class RecordingLayer : public Layer {
public:
    RecordingLayer() { setTouchEnabled(true); }
    void touchesBegan(const TouchSet& touches) override { began += int(touches.size()); }
    void touchesEnded(const TouchSet& touches) override { ended += int(touches.size()); }
    int began = 0;
    int ended = 0;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(tavix::testing::emptyTextureCache()) << "a picture read from before still runs";
        auto& director = Director::instance();
        DirectorOptions options;
        options.headless = true;
        ASSERT_TRUE(director.start(options));
        director.reset();
        Animator::reset();
        NotificationCenter::reset();
        window().reset();
        Window::install();
        scene = Scene::create();
        layer = std::make_shared<RecordingLayer>();
        scene->addChild(layer);
        director.runWithScene(scene);
        director.tick();
    }
    void TearDown() override {
        window().reset();
        Animator::reset();
        Director::instance().reset();
        EXPECT_TRUE(tavix::testing::emptyTextureCache()) << "a picture read outlived the test";
    }

    static Window& window() { return Window::shared(); }
    View& gl() { return window().engineView(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().tick();
    }
    static void down(Point p, int id = 1) { Director::instance().touchesBegan({{id, p}}); }
    static void move(Point p, int id = 1) { Director::instance().touchesMoved({{id, p}}); }
    static void up(Point p, int id = 1) { Director::instance().touchesEnded({{id, p}}); }
    static void tap(Point p) {
        down(p);
        up(p);
    }
    // A drag in even steps, one frame apart.
    static void drag(Point from, Point to, int steps, bool release = true) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            move(from + (to - from) * (float(i) / float(steps)));
        }
        if (release) up(to);
    }

    std::shared_ptr<Scene> scene;
    std::shared_ptr<RecordingLayer> layer;
};

}  // namespace tavix::platform::ui::test
