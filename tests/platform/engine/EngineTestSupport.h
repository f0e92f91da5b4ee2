#pragma once
// A headless director for engine tests: opened once per test binary, reset before each test.

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RenderTexture.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace tavix::platform::test {

class EngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DirectorOptions options;
        options.headless = true;
        ASSERT_TRUE(Director::instance().start(options));
    }
    // Each test starts with an empty texture cache, whatever ran before it (the tests' picture
    // files share one folder and their names).
    void SetUp() override {
        Director::instance().reset();
        ASSERT_TRUE(tavix::testing::emptyTextureCache()) << "a picture read from before still runs";
    }
    void TearDown() override {
        Director::instance().reset();
        EXPECT_TRUE(tavix::testing::emptyTextureCache()) << "a picture read outlived the test";
    }

    // A running scene to hang nodes on.
    std::shared_ptr<Scene> runScene() {
        auto scene = Scene::create();
        Director::instance().runWithScene(scene);
        return scene;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().drawFrame();
    }
    // Writes a picture of two cellWidth x height cells side by side, `left` then `right`, on a
    // transparent ground; false when the file cannot be written.
    static bool writeTwoCells(const std::filesystem::path& file, int cellWidth, int height, Color4B left,
                              Color4B right) {
        auto rt = RenderTexture::create(2 * cellWidth, height);
        auto first = LayerColor::create(left, float(cellWidth), float(height));
        auto second = LayerColor::create(right, float(cellWidth), float(height));
        second->setPosition(float(cellWidth), 0);
        rt->beginWithClear({0, 0, 0, 0});
        rt->visitNode(*first);
        rt->visitNode(*second);
        rt->end();
        return rt->saveToFile(file.string());
    }
};

}  // namespace tavix::platform::test
