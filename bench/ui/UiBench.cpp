// A frame of the game with the overlay: an engine scene (background, a band of sprites) with
// 100 views over it (a dialog of labels, buttons, image views, a text field and a scroll view
// of rows), drawn headless. Also the same scene without views, and the views' update alone.

#include "TakeTurns.h"

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MutableTexture.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/MainQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

using namespace tavix::platform;
using namespace tavix::platform::ui;

namespace {

TexturePtr checker() {
    auto pixels = MutableTexture::create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels->setPixelAt(x, y, ((x / 8 + y / 8) % 2) ? Color4B{200, 60, 40, 255} : Color4B{250, 200, 60, 255});
    return pixels->texture();
}

// Starts the director headless with an engine scene; `views` adds the overlay's views.
bool setUp(bool views) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MainQueue::reset();
    auto& director = Director::instance();
    DirectorOptions options;
    options.headless = true;
    if (!director.start(options)) return false;
    director.reset();
    Window::shared().reset();
    director.setOverlay(&Window::shared());

    auto texture = checker();
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({40, 120, 60, 255}));
    for (int i = 0; i < 20; ++i) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setPosition({float(12 + i * 24), 40});
        scene->addChild(sprite);
    }
    director.runWithScene(scene);
    director.tick();
    if (!views) return true;

    View& gl = Window::shared().engineView();
    int count = 0;
    auto add = [&](View& parent, std::shared_ptr<View> v) {
        parent.addSubview(std::move(v));
        ++count;
    };
    auto dialog = make<View>(Rect{20, 10, 440, 300});
    dialog->setBackgroundColor(Color4B{235, 225, 200, 255});
    dialog->setCornerRadius(10);
    dialog->setBorderWidth(2);
    add(gl, dialog);
    auto title = make<Label>(Rect{20, 8, 400, 28}, "A dialog of one hundred views");
    title->setFont(gameFont(18));
    title->setTextAlignment(TextAlign::Center);
    add(*dialog, title);
    auto field = make<TextField>(Rect{20, 40, 400, 28});
    field->setBorderStyle(BorderStyle::RoundedRect);
    field->setText("typed text");
    add(*dialog, field);
    Image image = Image::fromTexture(texture);
    for (int i = 0; i < 12; ++i) {
        auto button = make<Button>(Rect{float(20 + (i % 6) * 68), float(76 + (i / 6) * 40), 62, 34});
        button->setBackgroundImage(image);
        std::string caption = std::to_string(i);
        caption.insert(0, 1, 'B');
        button->setTitle(caption);
        button->setTitleFont(gameFont(13));
        add(*dialog, button);
    }
    for (int i = 0; i < 10; ++i) {
        auto icon = make<ImageView>(Image::fromTexture(texture));
        icon->setFrame({float(20 + i * 40), 160, 32, 32});
        add(*dialog, icon);
    }
    auto list = make<ScrollView>(Rect{20, 200, 400, 90});
    list->setContentSize({400, 30 * 25});
    list->setBackgroundColor(Color4B{255, 255, 255, 255});
    add(*dialog, list);
    for (int row = 0; count < 100; ++row) {
        auto cell = make<View>(Rect{0, float(row * 30), 400, 30});
        cell->setBackgroundColor(row % 2 ? Color4B{240, 240, 250, 255} : Color4B{255, 255, 255, 255});
        add(*list, cell);
        if (count >= 100) break;
        auto label = make<Label>(Rect{10, 0, 300, 30}, "Row " + std::to_string(row) + " of the list");
        label->setFont(gameFont(13));
        add(*cell, label);
    }
    return true;
}

void frame(benchmark::State& state, bool views) {
    if (!setUp(views)) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    for (auto _ : state) Director::instance().drawFrame();
    Window::shared().reset();
    Director::instance().reset();
}

void BM_FrameWithHundredViews(benchmark::State& state) { frame(state, true); }
void BM_FrameWithoutViews(benchmark::State& state) { frame(state, false); }

void BM_UpdateHundredViews(benchmark::State& state) {
    if (!setUp(true)) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    for (auto _ : state) Window::shared().update(kFrameStep);
    Window::shared().reset();
    Director::instance().reset();
}

// Laying out by measured width: one line, and wrapped to a width.
void BM_MeasureText(benchmark::State& state) {
    if (!setUp(false)) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    const Font font = gameFont(13);
    const std::string line = "Ti\xE1\xBA\xBFn v\xC3\xA0o ph\xC3\xB2ng 12";
    const std::string paragraph =
        "The others will have to find a new player, and the bet you placed stays with the room until it ends.";
    for (auto _ : state) {
        benchmark::DoNotOptimize(sizeOfText(line, font));
        benchmark::DoNotOptimize(sizeOfText(paragraph, font, 200));
    }
    Director::instance().reset();
}

// Twenty item pictures in slots with rounded corners (a bag page), drawn clipped to their corners
// and plain, the two frames taking turns in one loop: the cost of the rounded clip once its
// masked copies are made.
void BM_FrameTwentyRoundedPictures(benchmark::State& state) {
    if (!setUp(false)) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    const Image picture = Image::fromTexture(checker());
    std::vector<std::shared_ptr<ImageView>> slots;
    for (int i = 0; i < 20; ++i) {
        auto slot = make<ImageView>(Rect{float(20 + (i % 5) * 90), float(20 + (i / 5) * 70), 60, 60});
        slot->setImage(picture);
        slot->setCornerRadius(5);
        Window::shared().engineView().addSubview(slot);
        slots.push_back(slot);
    }
    auto drawWith = [&](bool clipped) {
        for (auto& slot : slots) slot->setClipsToBounds(clipped);
        const auto start = std::chrono::steady_clock::now();
        Director::instance().drawFrame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    drawWith(true);  // the masked copies are made once
    double rounded = 0, plain = 0;
    for (auto _ : state) {
        rounded += drawWith(true);
        plain += drawWith(false);
    }
    const double frames = double(state.iterations());
    state.counters["rounded_ms"] = rounded / frames;
    state.counters["plain_ms"] = plain / frames;
    state.counters["ratio"] = plain > 0 ? rounded / plain : 0;
    Window::shared().reset();
    Director::instance().reset();
}

// The town's frame as far as its picture goes: the bundle's town picture (960 x 640) in an image
// view over the whole screen, under the corner buttons, drawn two ways taking turns in one loop,
// in CPU time of this thread: scaled once to the screen's pixels (as the town draws it) and
// scaled in every frame (as it was drawn before).
void BM_FrameTownPicture(benchmark::State& state) {
    if (!setUp(false)) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    auto town = TextureCache::tryAddImage(std::string(TAVIX_BUNDLE_DIR) + "/background.jpg");
    if (!town) {
        state.SkipWithError("no town picture");
        return;
    }
    const auto view = [&](bool scaledOnce) {
        auto shown = make<View>(Rect{0, 0, kScreenWidth, kScreenHeight});
        auto picture = make<ImageView>(Rect{0, 0, kScreenWidth, kScreenHeight});
        picture->setImage(Image::fromTexture(town));
        picture->setKeepsScaledCopy(scaledOnce);
        shown->addSubview(picture);
        for (int i = 0; i < 3; ++i) {
            auto corner = make<ImageView>(Rect{float(370 + (i % 2) * 58), float(i == 0 ? 14 : 278), 40, 40});
            corner->setImage(Image::fromTexture(checker()));
            shown->addSubview(corner);
        }
        Window::shared().engineView().addSubview(shown);
        return shown;
    };
    const auto once = view(true), everyFrame = view(false);
    const auto frameOf = [&](const std::shared_ptr<View>& shown, const std::shared_ptr<View>& hidden) {
        hidden->setHidden(true);
        shown->setHidden(false);
        Director::instance().drawFrame();
    };
    frameOf(once, everyFrame);  // the copy is made
    const auto times = tavix::bench::takeTurns<tavix::bench::ThreadCpuClock>(
        state, [&] { frameOf(once, everyFrame); }, [&] { frameOf(everyFrame, once); });
    state.counters["once_ms"] = times.firstNs / 1e6;
    state.counters["every_frame_ms"] = times.secondNs / 1e6;
    state.counters["every_frame_per_once"] = times.firstNs > 0 ? times.secondNs / times.firstNs : 0;
    Window::shared().reset();
    Director::instance().reset();
}

}  // namespace

BENCHMARK(BM_FrameTownPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTwentyRoundedPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithHundredViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithoutViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateHundredViews)->Unit(benchmark::kMicrosecond);
