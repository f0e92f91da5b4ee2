#pragma once
// The common views under test: a fresh data root (settings, client log), the bundle's tables
// in English, the director headless with the shared window, and nothing left over from the last
// test (animations, observers, toasts, the busy overlay, fixed text metrics, the pictures it
// cached or was still reading).

#include "core/CoreTestSupport.h"

#include "core/GameResources.h"
#include "core/social/ChatController.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MutableTexture.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Window.h"
#include "support/LayoutShots.h"
#include "support/Pump.h"
#include "views/LoginLoadingView.h"
#include "views/Widgets.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace tavix::views::test {

// An engine layer that counts the touches it is given.
class CountingLayer : public platform::Layer {
public:
    CountingLayer() { setTouchEnabled(true); }
    void touchesBegan(const platform::TouchSet& touches) override { began += int(touches.size()); }
    int began = 0;
};

class ViewsTest : public tavix::testing::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Whatever ran before (a test of another fixture), the texture cache starts empty.
        ASSERT_TRUE(tavix::testing::emptyTextureCache()) << "a picture read from before still runs";
        auto& director = platform::Director::instance();
        platform::DirectorOptions options;
        options.headless = true;
        ASSERT_TRUE(director.start(options));
        director.reset();
        platform::ui::Animator::reset();
        platform::NotificationCenter::reset();
        window().reset();
        platform::ui::Window::install();
        ChatController::reset();
        GameResources::reset();
        GameController::setLanguage(tavix::testing::testLanguage());
        scene = platform::Scene::create();
        layer = std::make_shared<CountingLayer>();
        scene->addChild(layer);
        director.runWithScene(scene);
        director.tick();
    }
    void TearDown() override {
        setTextMeasure({});
        views::LoginLoadingView::reset();
        Notices::install(nullptr);
        ChatController::setWindowMaker({});
        ChatController::setBanner(nullptr);
        ChatController::reset();
        window().reset();
        platform::ui::Animator::reset();
        platform::Director::instance().reset();
        EXPECT_TRUE(tavix::testing::emptyTextureCache()) << "a picture read outlived the test";
        GameResources::reset();
        CoreFixture::TearDown();
    }

    static platform::ui::Window& window() { return platform::ui::Window::shared(); }
    static platform::ui::View& gl() { return window().engineView(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) platform::Director::instance().tick();
    }
    // Frames until `done` holds; false when it has not by the conditions' time-out.
    static bool framesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + tavix::testing::kConditionTimeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            platform::Director::instance().tick();
        }
        return true;
    }
    static void tap(platform::Point p) {
        platform::Director::instance().touchesBegan({{1, p}});
        platform::Director::instance().touchesEnded({{1, p}});
    }
    // Every animation to its end (a minute of frame steps).
    static void settle() {
        for (int i = 0; i < 3600 && platform::ui::Animator::running() > 0; ++i) platform::ui::Animator::update(1.0 / 60);
    }

    // Fixed text metrics: 7 points a character, 17 points a line.
    static void fixedMetrics() {
        setTextMeasure([](std::string_view text, const platform::Font&) {
            return platform::Size{7.0f * float(platform::ui::utf8::length(text)), 17.0f};
        });
    }

    // A plain picture of the given pixel size (shown at half of it).
    static platform::ui::Image solidPicture(int width, int height, platform::Color4B colour) {
        auto picture = platform::MutableTexture::create(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) picture->setPixelAt(x, y, colour);
        return platform::ui::Image::fromTexture(picture->texture());
    }

    // The frame as drawn now, kept among the test's artefacts (in the folder of its language)
    // with its layout checked, and read back from its PNG. The pictures asked for so far that are
    // read off the main thread (an avatar's item pictures, an item slot's) are in place first.
    static platform::MutableTexture::Ptr capture(const std::string& name) {
#ifdef TAVIX_ARTEFACT_DIR
        const auto path = tavix::testing::shotFolder(TAVIX_ARTEFACT_DIR) / name;
#else
        const auto path = tavix::testing::shotFolder(std::filesystem::path(::testing::TempDir()) / "screens") / name;
#endif
        EXPECT_TRUE(tavix::testing::pumpUntilPicturesShown()) << "the pictures of " << name << " never arrived";
        platform::Director::instance().drawFrame();
        if (!tavix::testing::saveCheckedScreenshot(path)) return nullptr;
        return platform::MutableTexture::createFromImage(path.string());
    }

    std::shared_ptr<platform::Scene> scene;
    std::shared_ptr<CountingLayer> layer;
};

}  // namespace tavix::views::test
