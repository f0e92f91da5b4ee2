#pragma once
// A headless director for engine tests: opened once per test binary, reset before each test.

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavix::platform::test {

class EngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DirectorOptions options;
        options.headless = true;
        ASSERT_TRUE(Director::instance().start(options));
    }
    void SetUp() override { Director::instance().reset(); }
    void TearDown() override { Director::instance().reset(); }

    // A running scene to hang nodes on.
    std::shared_ptr<Scene> runScene() {
        auto scene = Scene::create();
        Director::instance().runWithScene(scene);
        return scene;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().drawFrame();
    }
};

}  // namespace tavix::platform::test
