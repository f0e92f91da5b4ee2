#pragma once
// The flea market, trade and top-up views under test: the common views' headless window and
// director, a signed-in player, a connection that records the requests, a payment store the
// test drives, and fresh payment options, configuration and screen kinds.

#include "views/ViewsFixture.h"

#include "core/ConfigController.h"
#include "core/ObjectRegistry.h"
#include "core/ScreenScenes.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/HandlerFakes.h"
#include "handlers/InAppPurchaseHelper.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/MoneyWaits.h"
#include "market/PaymentController.h"
#include "net/GlobalService.h"
#include "net/Message.h"
#include "platform/foundation/PurchaseStore.h"
#include "platform/foundation/SmsComposer.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/Label.h"
#include "views/AlertDialog.h"
#include "platform/ui/Button.h"
#include "support/LayoutShots.h"
#include "support/MarketMessages.h"
#include "support/RecordingClient.h"
#include "support/ScriptedStore.h"
#include "views/Toast.h"

#include <memory>
#include <string>
#include <vector>

namespace tavix::market::test {

constexpr std::int32_t kMe = 7;

using testing::Msg;
using testing::ScriptedStore;
namespace answers = tavix::testing::market;

// A phone's composer: it can send, records what it is asked to show and answers as told.
class RecordingComposer : public platform::SmsComposer {
public:
    bool canSendText() const override { return true; }
    void present(const std::string& body, const std::string& recipient, Done done) override {
        shown.push_back(recipient + ": " + body);
        pending = std::move(done);
    }
    std::vector<std::string> shown;
    Done pending;
};

class MarketTest : public views::test::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        GlobalService::getInstance().setSession(&client);
        MoneyWaits::endAll();  // none of an earlier test's
        UIController::reset();
        UIController::setMyInfo(nullptr);  // the signed-in player's record
        me().setIDDB(kMe);
        me().setUsername("me");
        ConfigController::reset();
        ObjectRegistry::reset();
        ScreenScenes::reset();
        PaymentController::reset();
        platform::PurchaseStore::install(store);
        InAppPurchaseHelper::reset();
        InAppPurchaseHelper::sharedHelper().start();
        GlobalLogicHandler::install();
        platform::Timers::reset();
    }
    void TearDown() override {
        GlobalMessageHandler::getInstance().setGlobalLogicHandler(nullptr);
        GameController::setTransactionScreen(nullptr);
        GameController::setScreen(nullptr);
        InAppPurchaseHelper::reset();
        platform::PurchaseStore::install(nullptr);
        platform::SmsComposer::install(nullptr);
        PaymentController::reset();
        ScreenScenes::reset();
        ObjectRegistry::reset();
        ConfigController::reset();
        UIController::reset();
        MoneyWaits::endAll();
        GlobalService::getInstance().setSession(nullptr);
        platform::Timers::reset();
        ViewsTest::TearDown();
    }

    static Player& me() { return *UIController::myInfo(); }
    // The server's answer through the real dispatcher and handler, as the client takes it.
    static void deliver(const Msg& message) { tavix::testing::deliver(message); }

    // The requests sent since the last call, in order.
    std::vector<Message> takeRequests() {
        auto sent = std::move(client.sent);
        client.sent.clear();
        return sent;
    }
    static std::string name(const Message& m) {
        return std::to_string(m.commandId()) + (m.data().empty() ? "" : "/" + std::to_string(std::int8_t(m.data()[0])));
    }

    static void press(platform::ui::Control& control) { control.sendActionsForControlEvents(platform::ui::TouchUpInside); }
    // The alert on top of the game view, and pressing one of its buttons.
    static views::AlertDialog* topAlert() {
        const auto& views = gl().subviews();
        for (auto it = views.rbegin(); it != views.rend(); ++it)
            if (auto* alert = dynamic_cast<views::AlertDialog*>(it->get())) return alert;
        return nullptr;
    }
    static std::string alertText() { return topAlert() ? topAlert()->message()->text() : "<no alert>"; }
    static std::string alertTitle() {
        return topAlert() && topAlert()->lblTitle() ? topAlert()->lblTitle()->text() : std::string();
    }
    static void answerAlert(int index) {
        auto* alert = topAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_NE(alert->buttonAt(index), nullptr);
        press(*alert->buttonAt(index));
    }
    static bool toastShows(const std::string& text) { return views::Toast::findSameMessageBefore(text); }
    static std::string text(const char* key) { return GameResources::textOf(key); }

    testing::RecordingClient client;
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
};

inline std::shared_ptr<ItemInfo> item(int inventoryId, int itemId, int type, int gold = 0, int stone = 0) {
    auto i = std::make_shared<ItemInfo>();
    i->setInventoryItemId(inventoryId);
    i->setItemId(itemId);
    i->setItemIdForImage(itemId);
    i->setItemType(type);
    i->setItemFlaeGoldCost(gold);
    i->setItemFlaeStoneCost(stone);
    i->setItemName(tavix::testing::inTestLanguage("item ", "món ") + std::to_string(itemId));
    i->setCount(1);
    return i;
}

}  // namespace tavix::market::test
