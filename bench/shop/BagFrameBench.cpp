// The bag on its hats tab in a window of 960 x 640 pixels with the software renderer (SDL's
// offscreen video driver): its frame's CPU time on this thread, drawn two ways taking turns in one
// loop. Now: the bag as it draws itself (its backdrop, a picture without an alpha channel over the
// whole screen, drawn without blending and without the mirror it would hide; every picture
// wholly outside the drawing area left out; a mirrored picture drawn plain from a copy made
// mirrored). Before: the hidden mirror drawn under it, mirrored by the renderer in every frame,
// the backdrop blended, every picture handed to the renderer as it is given.
// TAVIX_BENCH_SCREENSHOT_NOW and _BEFORE name PNG files for one frame drawn both ways.

#include "ShopStage.h"
#include "TakeTurns.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/ItemInfo.h"
#include "core/model/Player.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/MainQueue.h"
#include "platform/ui/Button.h"
#include "shop/BagScreen.h"
#include "shop/MarketSelectType.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace tavix;

constexpr const char* kTable = "ShopResourceList.plist";
constexpr platform::Point kMirrorCentre{360, 160};  // where the shop lays its backdrop's mirror

// The director in a window of 960 x 640 pixels on the software renderer, the overlay window, the
// bundle's layout and a signed-in player with a hat in the bag.
struct Stage {
    Stage() {
        setenv("SDL_RENDER_DRIVER", "software", 1);
        platform::DirectorOptions options;
        options.headless = false;
        options.windowWidth = 960;
        options.windowHeight = 640;
        ready = bench::startTheShopsStage(options);
        auto hat = std::make_shared<ItemInfo>();
        hat->setInventoryItemId(903);
        hat->setItemId(63);
        hat->setItemIdForImage(63);
        hat->setItemType(ItemInfo::kHat);
        hat->setItemGenderRequire(1);
        hat->setItemLevelRequire(1);
        hat->setItemName("Hat");
        UIController::myInfo()->itemList() = {hat};
    }
    bool ready = false;
};

void screenshotIfAsked(const char* variable) {
    if (const char* shot = std::getenv(variable)) platform::Director::instance().saveScreenshot(shot);
}

void BM_BagsHatsTabInASoftwareWindowNowAndBefore(benchmark::State& state) {
    static Stage stage;
    if (!stage.ready) return state.SkipWithError("no window on the offscreen driver");
    auto& director = platform::Director::instance();
    GameController::setGoToBagByScreen(shop::BagScreen::kFromShop);
    auto scene = shop::BagScreen::scene();
    director.runWithScene(scene);
    director.drawFrame();
    auto* bag = dynamic_cast<shop::BagScreen*>(scene->getChildren().front().get());
    if (!bag) return state.SkipWithError("no bag");
    if (auto* hats = bag->selectTypeView()->tabOfType(ItemInfo::kHat))
        hats->sendActionsForControlEvents(platform::ui::TouchUpInside);
    // The backdrop as the bag lays it, and the mirror it no longer draws.
    platform::Sprite* backdrop = nullptr;
    for (const auto& child : bag->getChildren())
        if (auto* sprite = dynamic_cast<platform::Sprite*>(child.get()); sprite && sprite->isOpaque())
            backdrop = sprite;
    if (!backdrop) return state.SkipWithError("no opaque backdrop");
    auto mirror = GameResources::createSpriteFlipX(true, shop::BagScreen::kBackgroundKey, kTable);
    mirror->setPosition(kMirrorCentre);
    bag->addChild(mirror, -1);
    const auto drawnAs = [&](bool before) {
        mirror->setVisible(before);
        backdrop->setOpaque(!before);
        director.setDrawsEveryPictureAsGiven(before);
    };
    const auto frameOf = [&](bool before) {
        drawnAs(before);
        director.drawFrame();
    };
    for (int i = 0; i < 30; ++i) {  // the slots' pictures read off the main thread come in
        platform::MainQueue::drain();
        frameOf(false);
    }
    screenshotIfAsked("TAVIX_BENCH_SCREENSHOT_NOW");
    drawnAs(true);  // the same frame drawn again, as before
    screenshotIfAsked("TAVIX_BENCH_SCREENSHOT_BEFORE");
    const auto times =
        bench::takeTurns<bench::ThreadCpuClock>(state, [&] { frameOf(false); }, [&] { frameOf(true); });
    director.setDrawsEveryPictureAsGiven(false);
    state.counters["now_ms"] = times.firstNs / 1e6;
    state.counters["before_ms"] = times.secondNs / 1e6;
    state.counters["before_per_now"] = times.firstNs > 0 ? times.secondNs / times.firstNs : 0;
}

}  // namespace

BENCHMARK(BM_BagsHatsTabInASoftwareWindowNowAndBefore)->Unit(benchmark::kMillisecond);
