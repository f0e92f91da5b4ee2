#pragma once
// The shop and bag tests' fixture: the common views' headless director and window, the stand-in
// world's pictures in the caches folder, a recording connection, busy overlay and notices, the
// other subsystems' screens as makers that record what opens, the real handlers, and a signed-in
// player with a few owned items.

#include "views/ViewsFixture.h"

#include "core/PopupSpellList.h"
#include "core/PurchaseScreen.h"
#include "core/ScreenScenes.h"
#include "core/model/Player.h"
#include "core/resources/ResourceCache.h"
#include "platform/engine/Sprite.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/HandlerFakes.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/MoneyWaits.h"
#include "net/GlobalMessageHandler.h"
#include "net/GlobalService.h"
#include "net/IMobileClient.h"
#include "net/Message.h"
#include "platform/engine/Scheduler.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/Control.h"
#include "support/LayoutShots.h"
#include "support/Pump.h"
#include "support/RecordingClient.h"
#include "support/ResourceFolder.h"
#include "support/ScriptedGameServer.h"
#include "shop/MarketScreen.h"
#include "support/ShopMessages.h"
#include "views/CustomUIButton.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavix::shop::test {

using tavix::testing::Msg;

using tavix::testing::RecordingClient;

struct RecordingOverlay final : LoginLoadingView {
    void showLoading() override { shown = true; }
    void hideLoading() override { shown = false; }
    bool shown = false;
};

struct RecordingNotices final : Notices {
    void makeText(const std::string& text, int seconds) override { toasts.push_back(text + "/" + std::to_string(seconds)); }
    void showAlert(Alert alert) override { alerts.push_back(alert.message); }
    std::vector<std::string> toasts, alerts;
};

// A catalogue or owned item.
inline std::shared_ptr<ItemInfo> item(std::int32_t itemId, std::int32_t type, std::int32_t gender = -1) {
    auto record = std::make_shared<ItemInfo>();
    record->setItemId(itemId);
    record->setItemIdForImage(itemId);
    record->setItemType(type);
    record->setItemGenderRequire(gender);
    record->setItemName(tavix::testing::inTestLanguage("item ", "món ") + std::to_string(itemId));
    return record;
}

inline std::shared_ptr<ItemInfo> owned(std::int32_t inventoryId, std::int32_t itemId, std::int32_t type,
                                       bool worn = false, std::int32_t gender = -1) {
    auto record = item(itemId, type, gender);
    record->setInventoryItemId(inventoryId);
    record->setItemInUsed(worn);
    return record;
}

class ShopTest : public views::test::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        fixedMetrics();
        platform::Scheduler::instance().reset();
        platform::Timers::reset();
        tavix::testing::cacheResourceFolder(tavix::testing::standinResourceFolder(), {"item", "magic"});
        GlobalService::getInstance().setSession(&client_);
        MoneyWaits::endAll();  // none of an earlier test's
        LoginLoadingView::install(overlay_);
        Notices::install(notices_);
        GlobalLogicHandler::install();
        ShopBooking::install(MarketScreen::addBuyItemsToInventory);  // as ShopScreens::install does
        ScreenScenes::reset();
        for (auto kind : {ScreenScenes::Kind::MainScreen, ScreenScenes::Kind::RoomScreen,
                          ScreenScenes::Kind::RoomBossScreen, ScreenScenes::Kind::WaitingScreen,
                          ScreenScenes::Kind::WaitingBossScreen, ScreenScenes::Kind::SocialScreen})
            ScreenScenes::install(kind, [this, kind] {
                opened_.push_back(kind);
                return platform::Scene::create();
            });
        GameController::setSceneReplacer([this](std::shared_ptr<platform::Scene> scene) { replaced_.push_back(scene); });
        UIController::setMyInfo(nullptr);
        me().setIDDB(7);
        me().setUsername("Mia");
        me().userProfile().setGender(1);
        me().level().setLv(5);
        me().level().setPercent(42.5f);
        me().setGameMoney(5000);
        me().setGold(300);
        me().setAttack(40);
        me().setDefend(20);
        me().setHp(500);
    }
    void TearDown() override {
        scene_.reset();
        PurchaseScreen::install({});
        PopupSpellList::install({});
        GlobalMessageHandler::getInstance().setGlobalLogicHandler(nullptr);
        ShopBooking::install({});
        GameController::setSceneReplacer({});
        ScreenScenes::reset();
        MoneyWaits::endAll();
        GlobalService::getInstance().setSession(nullptr);
        LoginLoadingView::install(nullptr);
        platform::Timers::reset();
        platform::Scheduler::instance().reset();
        ViewsTest::TearDown();
    }

    static Player& me() { return *UIController::myInfo(); }

    // The picture an avatar's layer wears once the pictures asked for have been read, as the
    // downloaded item picture's file name ("none" for a hidden or missing layer), and the file
    // name of an item's picture.
    static std::string wearing(const platform::Sprite* layer) {
        EXPECT_TRUE(tavix::testing::pumpUntilPicturesShown());
        if (!layer || !layer->isVisible() || !layer->getTexture()) return "none";
        return std::filesystem::path(layer->getTexture()->name()).filename().string();
    }
    static std::string picture(std::int32_t id) {
        return std::filesystem::path(GameResources::getCachedResource(std::to_string(id), "ITEM", "png", kResourceShop))
            .filename()
            .string();
    }

    // A new screen of the scene, shown as the director shows it.
    template <class Screen>
    Screen& open(std::shared_ptr<platform::Scene> scene) {
        scene_ = std::move(scene);
        platform::Director::instance().replaceScene(scene_);
        frames(2);
        return *dynamic_cast<Screen*>(GameController::getScreen());
    }

    // The requests sent since the last look, as "command/sub field field ..." with int fields
    // (CS_LOAD_SHOP's three bytes, CS_BUY_ITEM's entries, and the level transfer's payment and
    // the inlay's card, one byte each after two ints, read as the wire has them).
    std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (Message message : client_.sent) {
            std::string line = std::to_string(message.commandId());
            if (message.available()) line += "/" + std::to_string(message.readByte());
            if (line == "46/1") {
                while (message.available()) line += " " + std::to_string(message.readByte());
            } else if (line == "46/2") {
                const std::int32_t count = message.readInt();
                line += " " + std::to_string(count);
                for (std::int32_t i = 0; i < count && message.available(); ++i) {
                    line += " {" + std::to_string(message.readByte());
                    line += " " + std::to_string(message.readInt());
                    line += " " + std::to_string(message.readInt()) + "}";
                }
            } else if (line == "46/15" || line == "46/17") {
                line += " " + std::to_string(message.readInt());
                line += " " + std::to_string(message.readInt());
                line += " " + std::to_string(message.readByte());
            } else {
                while (message.available()) line += " " + std::to_string(message.readInt());
            }
            out.push_back(line);
        }
        client_.sent.clear();
        return out;
    }

    // The frame as drawn now, kept among the artefacts under `name` with its layout checked, and
    // read back.
    static platform::MutableTexture::Ptr shot(const std::string& name) {
        frames(2);
        return capture(name);
    }
    // Until every slot has its picture (read on worker threads).
    static void picturesIn(const std::vector<std::shared_ptr<views::CustomUIButton>>& slots) {
        EXPECT_TRUE(tavix::testing::pumpUntil([&] {
            for (const auto& slot : slots)
                if (!slot->isLoaded()) return false;
            return true;
        }));
    }

    // Runs the scheduler past a screen's short delays.
    static void later(double seconds = 0.05) { platform::Scheduler::instance().tick(seconds); }
    static void tap(platform::ui::Control& control) { control.sendActionsForControlEvents(platform::ui::TouchUpInside); }
    // The message through the real dispatcher and its companion.
    static void deliver(const Msg& message) { tavix::testing::deliver(message); }

    // A catalogue answer (46/1) of `type` with the given records.
    static Msg catalogue(std::int8_t type, const std::vector<std::shared_ptr<ItemInfo>>& items) {
        std::vector<tavix::testing::shop::Item> records;
        for (const auto& i : items)
            records.push_back({i->itemId(), i->itemType(), i->itemName(), static_cast<std::int8_t>(i->itemGenderRequire()),
                               i->itemLevelRequire(), i->itemGoldCost(), i->itemCost(),
                               {i->attack(), i->defend(), i->accuracy(), i->strength(), i->hp(), i->evade()},
                               i->itemDescription()});
        return tavix::testing::shop::catalogue(type, records);
    }

    RecordingClient client_;
    std::shared_ptr<RecordingOverlay> overlay_ = std::make_shared<RecordingOverlay>();
    std::shared_ptr<RecordingNotices> notices_ = std::make_shared<RecordingNotices>();
    std::vector<ScreenScenes::Kind> opened_;
    std::vector<std::shared_ptr<platform::Scene>> replaced_;
    std::shared_ptr<platform::Scene> scene_;
};

}  // namespace tavix::shop::test
