// Pictures that inflate far past their files. A valid PNG of about 65 KB holds 8192 x 2048
// pixels; as the dressed avatar's hat it was read whole and drawn at its own size, a picture
// of the screen's size and more made and cleared again in every frame. Read for its place (the
// body's 150 x 150 pixels), it is refused at its header, and a picture four times the place's
// side is scaled down to it as it is read. Headless (the software renderer), each pair of frames
// or reads taking turns in one loop, in CPU time of this thread.

#include "TakeTurns.h"

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/MainQueue.h"
#include "support/InflatingPicture.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tavix::platform;

constexpr Size kBodyPixels{150, 150};  // the place of an avatar's item layer

// The pictures, written once: the true one, one four times its side, one inflating far past it.
struct Files {
    Files() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        MainQueue::reset();
        DirectorOptions options;
        options.headless = true;
        ready = Director::instance().start(options);
        folder = std::filesystem::temp_directory_path() / ("tavix-picture-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        write(truePicture, "true.png", 150, 150);
        write(larger, "larger.png", 600, 600);
        write(inflated, "inflated.png", 8192, 2048);
    }
    ~Files() { std::filesystem::remove_all(folder); }
    void write(std::string& path, const char* name, int width, int height) {
        path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << tavix::testing::inflatingPng(width, height);
    }
    bool ready = false;
    std::filesystem::path folder;
    std::string truePicture, larger, inflated;
};

Files& files() {
    static Files made;
    return made;
}

// An item layer as the dressed avatar draws it in the shop: over the body's corner, mirrored,
// in a holder at 0.8.
Node::Ptr avatarLayer(const TexturePtr& picture) {
    auto holder = Node::create();
    holder->setScale(0.8f);
    holder->setPosition(60, 40);
    auto layer = Sprite::createWithTexture(picture);
    layer->setAnchorPoint({0, 0});
    layer->setFlipX(true);
    holder->addChild(layer);
    return holder;
}

// Frames of a scene holding both layers, each showing alone by turns.
void framesTakingTurns(benchmark::State& state, const TexturePtr& first, const TexturePtr& second, const char* firstName,
                       const char* secondName) {
    if (!first || !second) {
        state.SkipWithError("a picture could not be read");
        return;
    }
    Director::instance().reset();
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({40, 40, 60, 255}));
    const auto one = avatarLayer(first), other = avatarLayer(second);
    scene->addChild(one);
    scene->addChild(other);
    Director::instance().runWithScene(scene);
    const auto frameOf = [&](const Node::Ptr& shown, const Node::Ptr& hidden) {
        hidden->setVisible(false);
        shown->setVisible(true);
        Director::instance().drawFrame();
    };
    const auto times = tavix::bench::takeTurns<tavix::bench::ThreadCpuClock>(
        state, [&] { frameOf(one, other); }, [&] { frameOf(other, one); });
    state.counters[std::string(firstName) + "_ms"] = times.firstNs / 1e6;
    state.counters[std::string(secondName) + "_ms"] = times.secondNs / 1e6;
    state.counters["ratio"] = times.firstNs > 0 ? times.secondNs / times.firstNs : 0;
    Director::instance().reset();
    TextureCache::removeAllTextures();
}

// The hat from its true picture against one of four times its side, read for its place.
void BM_AvatarLayerFromALargerPictureReadForItsPlace(benchmark::State& state) {
    auto& f = files();
    if (!f.ready) return state.SkipWithError("no SDL renderer");
    framesTakingTurns(state, TextureCache::tryAddImage(f.truePicture, kBodyPixels),
                      TextureCache::tryAddImage(f.larger, kBodyPixels), "true", "larger");
}

// The hat from its true picture against the inflating one read whole and drawn at its size, as
// the layer drew it before its place bound it (now refused: the layer draws nothing).
void BM_AvatarLayerFromTheInflatedPictureReadWhole(benchmark::State& state) {
    auto& f = files();
    if (!f.ready) return state.SkipWithError("no SDL renderer");
    framesTakingTurns(state, TextureCache::tryAddImage(f.truePicture, kBodyPixels), TextureCache::tryAddImage(f.inflated),
                      "true", "inflated_whole");
}

// Reading the inflating file: for its place (refused once its header and chunks are read)
// against whole (decoded and made a texture), each read anew.
void BM_ReadingTheInflatedPicture(benchmark::State& state) {
    auto& f = files();
    if (!f.ready) return state.SkipWithError("no SDL renderer");
    Director::instance().reset();
    bool refused = true, decoded = true;
    const auto times = tavix::bench::takeTurns<tavix::bench::ThreadCpuClock>(
        state, [&] { refused = refused && !TextureCache::tryAddImage(f.inflated, kBodyPixels); },
        [&] {
            decoded = decoded && TextureCache::tryAddImage(f.inflated);
            TextureCache::removeAllTextures();
        });
    if (!refused || !decoded) state.SkipWithError("the file was not refused for its place, or not read whole");
    state.counters["for_its_place_ms"] = times.firstNs / 1e6;
    state.counters["whole_ms"] = times.secondNs / 1e6;
}

}  // namespace

BENCHMARK(BM_AvatarLayerFromALargerPictureReadForItsPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AvatarLayerFromTheInflatedPictureReadWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingTheInflatedPicture)->Unit(benchmark::kMillisecond);
