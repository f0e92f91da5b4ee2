// The bag's grid over a bag of 5,000 staffs, headless with the bundle's layout: listing them (what
// opening the bag or a tab does) against listing a bag of 3, and against a bag of 12 (as many as
// the grid has slots: two pages), each pair taking turns in one loop; and turning its pages one by
// one from the first to the last and back, each turn passing the slots of the page that left to
// the page that comes in.

#include "ShopStage.h"
#include "TakeTurns.h"

#include "core/UIController.h"
#include "core/model/Player.h"
#include "platform/engine/Director.h"
#include "platform/foundation/MainQueue.h"
#include "platform/ui/Window.h"
#include "shop/BagScrollView.h"
#include "views/CustomUIButton.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace tavix;

constexpr int kBigBag = 5000;
constexpr int kSmallBag = 3;
constexpr int kTwoPages = 12;

std::vector<std::shared_ptr<ItemInfo>> staffs(int count) {
    std::vector<std::shared_ptr<ItemInfo>> items;
    for (int i = 0; i < count; ++i) {
        auto staff = std::make_shared<ItemInfo>();
        staff->setInventoryItemId(10000 + i);
        staff->setItemId(81 + i % 16);
        staff->setItemIdForImage(81 + i % 16);
        staff->setItemType(ItemInfo::kStaff);
        staff->setItemGenderRequire(-1);
        staff->setItemLevelRequire(1 + i % 30);
        staff->setItemName("Staff " + std::to_string(i));
        staff->setItemInUsed(i == kBigBag / 2);
        items.push_back(std::move(staff));
    }
    return items;
}

// The director headless, the overlay window, the bundle's layout and a signed-in player.
struct Stage {
    Stage() {
        platform::DirectorOptions options;
        options.headless = true;
        ready = bench::startTheShopsStage(options);
    }
    bool ready = false;
};

Stage& stage() {
    static Stage instance;
    return instance;
}

// A grid in the game view listing `items` as the bag's staffs.
std::shared_ptr<shop::BagScrollView> gridOf(std::vector<std::shared_ptr<ItemInfo>>& items) {
    auto grid = shop::BagScrollView::init();
    platform::ui::Window::shared().engineView().addSubview(grid);
    UIController::myInfo()->itemList().swap(items);
    grid->resetItemUsedListWithGender(1);
    grid->resetItemListWithType(ItemInfo::kStaff, 1);
    UIController::myInfo()->itemList().swap(items);
    return grid;
}

// Listing a bag of 5,000 against a smaller one (`state.range(0)` staffs).
void BM_ListTheBagsStaffs5000Against(benchmark::State& state) {
    if (!stage().ready) return state.SkipWithError("no headless director");
    auto big = staffs(kBigBag), small = staffs(int(state.range(0)));
    auto bigGrid = gridOf(big), smallGrid = gridOf(small);
    const auto list = [](shop::BagScrollView& grid, std::vector<std::shared_ptr<ItemInfo>>& items) {
        UIController::myInfo()->itemList().swap(items);
        grid.resetItemListWithType(ItemInfo::kStaff, 1);
        UIController::myInfo()->itemList().swap(items);
        platform::MainQueue::drain();  // the slots' pictures that came
    };
    const auto times = bench::takeTurns(state, [&] { list(*bigGrid, big); }, [&] { list(*smallGrid, small); });
    state.counters["5000_us"] = times.firstNs / 1000;
    state.counters["smaller_us"] = times.secondNs / 1000;
    state.counters["slots"] = double(bigGrid->buttonList().size());
    bigGrid->removeFromSuperview();
    smallGrid->removeFromSuperview();
}

void BM_TurnEveryPageOf5000(benchmark::State& state) {
    if (!stage().ready) return state.SkipWithError("no headless director");
    auto big = staffs(kBigBag);
    auto grid = gridOf(big);
    const float page = grid->frame().size.width;
    const int pages = (kBigBag - 1) / shop::ItemGridView::kPerPage + 1;
    int at = 0, step = 1;
    for (auto _ : state) {
        if (at + step < 0 || at + step >= pages) step = -step;  // there and back
        at += step;
        grid->setContentOffset({float(at) * page, 0});
        platform::MainQueue::drain();
    }
    state.counters["slots"] = double(grid->buttonList().size());
    state.counters["pages"] = pages;
    grid->removeFromSuperview();
}

}  // namespace

BENCHMARK(BM_ListTheBagsStaffs5000Against)->Arg(kSmallBag)->Arg(kTwoPages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnEveryPageOf5000)->Unit(benchmark::kMicrosecond);
