#pragma once
// The workshop tests' fixture, on the shop's: the player's gear, the workshop opened in a mode
// with its cost answer delivered through the real handlers, the requests it sends read field by
// field, and the top-up view as the payment screens would make it.

#include "ShopFixture.h"

#include "core/ConfigController.h"
#include "core/PurchaseScreen.h"
#include "net/requests/ItemRequests.h"
#include "platform/engine/Menu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shop/UpgradeScreen.h"
#include "support/WorkshopMessages.h"
#include "views/CustomUIButton.h"
#include "views/PopupView.h"

#include <string>
#include <vector>

namespace tavix::shop::test {

namespace ws = tavix::testing::workshop;

// The top-up view as the payment screens would make it: it records what it is told.
class RecordingTopUp final : public PurchaseScreen {
public:
    explicit RecordingTopUp(int openedOn) : PurchaseScreen(platform::Rect(0, 0, 480, 320)), tab(openedOn) {}
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> close) override {
        closeTarget = target;
        closeAction = std::move(close);
    }
    void onSysPaymentData(int kind, const std::string&, const std::string& data) override {
        calls.push_back("payment " + std::to_string(kind) + " " + data);
    }
    void exchangeSuccess() override { calls.push_back("exchange"); }
    void turnToShortfall(int tab) override { calls.push_back("shortfall " + std::to_string(tab)); }
    void back() {
        if (closeAction && closeTarget.alive()) closeAction();
        setHidden(true);
    }
    int tab;
    platform::ui::LifeGuard closeTarget;
    std::function<void()> closeAction;
    std::vector<std::string> calls;
};

// A piece of gear owned by the player, with the level it requires.
inline std::shared_ptr<ItemInfo> gear(std::int32_t inventoryId, std::int32_t itemId, std::int32_t type,
                                      std::int32_t level, std::int32_t gender = -1) {
    auto record = owned(inventoryId, itemId, type, false, gender);
    record->setItemLevelRequire(level);
    return record;
}

class WorkshopTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        ConfigController::getInstance().setGold_to_stone_ratio(3);
        PurchaseScreen::install([this](int tab) {
            auto view = std::make_shared<RecordingTopUp>(tab);
            topUps_.push_back(view);
            return view;
        });
    }
    void TearDown() override {
        ItemRequests::takeSentMagicCard();  // an inlay asked for and never answered
        topUps_.clear();
        ConfigController::reset();
        ShopTest::TearDown();
    }

    // The workshop in `mode`, as the menu opens it; what it asked on opening is forgotten.
    UpgradeScreen& openWorkshop(int mode) {
        scene_ = UpgradeScreen::scene(mode);
        platform::Director::instance().replaceScene(scene_);
        frames(2);
        requests();
        return workshop();
    }
    static UpgradeScreen& workshop() { return *dynamic_cast<UpgradeScreen*>(GameController::getUpgradeScreen()); }

    // Taps on what the workshop shows.
    static void tapCell(UpgradeScreen& screen, std::size_t index) { tap(*screen.itemCells().at(index)); }
    static void tapAction(UpgradeScreen& screen) {
        ASSERT_TRUE(screen.actionEnabled()) << "the action button is off";
        screen.actionButton()->activate();
    }
    // The pop-up's button: OK (-1) or the choice with that tag.
    static void tapPopup(UpgradeScreen& screen, int choice = -1) {
        ASSERT_NE(screen.popup(), nullptr);
        platform::ui::Button* button = choice < 0 ? screen.popup()->okButton() : screen.popup()->confirmButton(choice);
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->isHidden());
        tap(*button);
    }
    static std::string popupText(const UpgradeScreen& screen) {
        return screen.popup() && screen.popup()->textLabel() ? screen.popup()->textLabel()->text() : std::string();
    }

    std::vector<std::shared_ptr<RecordingTopUp>> topUps_;
};

}  // namespace tavix::shop::test
