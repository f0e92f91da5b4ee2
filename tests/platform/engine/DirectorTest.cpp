#include "EngineTestSupport.h"

using namespace tavix::platform;
using tavix::platform::test::EngineTest;

namespace {
class Probe : public Scene {
public:
    explicit Probe(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + " enter");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(name_ + " exit");
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
};
}  // namespace

class DirectorTest : public EngineTest {
protected:
    std::vector<std::string> log;  // outlives the scenes, which leave at tear-down
};

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheFrameBoundaryAndTheLastRequestWins) {
    auto& d = Director::instance();
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    auto c = std::make_shared<Probe>(&log, "c");
    d.runWithScene(a);
    EXPECT_EQ(d.getRunningScene(), a);
    int ticks = 0;
    a->schedule("switch", [&](float) {
        ++ticks;
        d.replaceScene(b);
        d.replaceScene(c);  // the shared empty scene, then the screen: only the last one shows
        EXPECT_EQ(d.getRunningScene(), a);
    });
    frames(3);
    EXPECT_EQ(ticks, 1);  // the old scene was cleaned up when it left
    EXPECT_EQ(d.getRunningScene(), c);
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a exit", "c enter"}));
    EXPECT_FALSE(a->isScheduled("switch"));
}

TEST_F(DirectorTest, APushedOverSceneWaitsPausedAndComesBackOnPop) {
    auto& d = Director::instance();
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    d.runWithScene(a);
    int ticks = 0;
    a->schedule("count", [&](float) { ++ticks; });
    frames(1);
    d.pushScene(b);
    frames(3);
    EXPECT_EQ(ticks, 1);  // a change asked for between frames applies before the next step
    d.popScene();
    frames(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(d.getRunningScene(), a);
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a exit", "b enter", "b exit", "a enter"}));
}
