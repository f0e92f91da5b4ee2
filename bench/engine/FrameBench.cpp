// One headless frame (step and software drawing of 480 x 320) with 300 sprites and 20 labels,
// against the 16.7 ms budget of a 60 Hz frame.

#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MutableTexture.h"
#include "platform/engine/Sprite.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace tavix::platform;

namespace {

// Keeps hold of the labels so that a benchmark can change their texts once the scene is built.
struct Stage {
    std::vector<LabelTTF::Ptr> labels;
};

Stage build(bool rotate) {
    DirectorOptions options;
    options.headless = true;
    Director::instance().start(options);
    Director::instance().reset();
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({30, 60, 90, 255}));
    auto pixels = MutableTexture::create(64, 64);
    // In each row 16 of the 64 pixels are fully transparent, those where (x + y) % 64 is 48 or
    // more, so the drawing meets both visible and empty pixels.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels->setPixelAt(x, y, {std::uint8_t(x * 4), std::uint8_t(y * 4), 128, std::uint8_t((x + y) % 64 < 48 ? 255 : 0)});
    auto texture = pixels->texture();
    for (int i = 0; i < 300; ++i) {
        auto s = Sprite::createWithTexture(texture);
        s->setScale(0.5f);
        // 37 shares no factor with 480, so no two of the 300 sprites have the same x: sprite 13
        // stands at (1, 49).
        s->setPosition(float((i * 37) % 480), float((i * 53) % 320));
        // Runs from 128 to 255 and starts again (sprite 127 has 255, sprite 128 has 128), so the
        // sum fits the byte.
        s->setOpacity(std::uint8_t(128 + i % 128));
        // Either action repeats without end, so the sprites still move however many frames are
        // measured. The move goes 4 out and 4 back, which keeps them near their places.
        if (rotate) s->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        else s->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {4, 0}), MoveBy::create(0.5f, {-4, 0})})));
        scene->addChild(s);
    }
    Stage stage;
    for (int i = 0; i < 20; ++i) {
        auto l = LabelTTF::create("Label " + std::to_string(i) + ": 12345", "Windsor", 13);
        // Four columns by five rows, from (60, 20) to (420, 260).
        l->setPosition(float(60 + (i % 4) * 120), float(20 + (i / 4) * 60));
        scene->addChild(l);
        stage.labels.push_back(l);
    }
    Director::instance().runWithScene(scene);
    // The first frame is drawn here, outside the timed loop, so that its one-off work is not
    // counted.
    Director::instance().drawFrame();
    return stage;
}

// Axis-aligned sprites moving, labels unchanged: the common screen.
void BM_HeadlessFrame(benchmark::State& state) {
    auto stage = build(false);
    for (auto _ : state) Director::instance().drawFrame();
    Director::instance().reset();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

// Every sprite turning and every label's text changing each frame: the worst case.
void BM_HeadlessFrameRotatedSpritesAndNewTexts(benchmark::State& state) {
    auto stage = build(true);
    int n = 0;
    for (auto _ : state) {
        // The number grows with each frame, so a label never gets the text it already has.
        ++n;
        for (auto& l : stage.labels) l->setString("Score " + std::to_string(n));
        Director::instance().drawFrame();
    }
    Director::instance().reset();
}
BENCHMARK(BM_HeadlessFrameRotatedSpritesAndNewTexts)->Unit(benchmark::kMillisecond);

}  // namespace
