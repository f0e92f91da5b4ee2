#pragma once
// The workshop's entrance, from the main menu's gate: the workshop's hall with its chain and its
// slowly turning gear, five picture buttons for the workshop's modes and one for the top-up
// view, and back to the main menu. A mode's button has its keeper explain the mode in a
// dialog whose OK opens the workshop in that mode (a touch outside closes it and opens nothing).
// The menu holds the current-screen and workshop slots while it is open, so the payment and
// exchange answers reach its top-up view. Main thread.

#include "core/ScreenLayer.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/MarketCallbacks.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace tavix {
class PurchaseScreen;
}
namespace tavix::platform {
class Scene;
}
namespace tavix::platform::ui {
class Button;
class ImageView;
class View;
}  // namespace tavix::platform::ui
namespace tavix::views {
class NPCWithTextDialog;
}

namespace tavix::shop {

class UpMenuSceneBtn;

class UpgradeMenuScreen final : public ScreenLayer, public ExchangeSuccess, public OnSysPaymentData {
public:
    static constexpr double kModeDelay = 0.01;     // the busy overlay is drawn before the workshop opens
    static constexpr double kSwitchDelay = 0.016;  // and before the top-up view or the main menu
    static constexpr double kGearTurnSeconds = 7;
    static constexpr const char* kBackground = "khunghiencuu_bg.png";

    // The six buttons, in the order they are made (the modes', then the top-up's, in between).
    enum class Entry { TransferClothes, AddMagic, TransferLevel, IncreaseStats, Recharge, ResetItem };
    static constexpr std::size_t kEntries = 6;

    UpgradeMenuScreen();
    ~UpgradeMenuScreen() override;
    static std::shared_ptr<platform::Scene> scene();

    // ---- the server's callbacks: passed to the top-up view once it exists
    void exchangeSuccess() override;
    void onSysPaymentData(int kind, const std::string& thumpUrl, const std::string& data) override;

    // ---- the buttons
    void shapeTouched();    // transfer clothes
    void addMagicTouched();
    void lvTouched();       // transfer level
    void incStatTouched();
    void resetTouched();
    void purchaseTouched();
    void backTouched();
    void okAlert();         // the explanation's OK: the workshop in that mode
    // The explanation's text and title, the menu's okAlert as its OK; then it shows.
    void openAlertWithMessage(const std::string& text, const std::string& title, void (UpgradeMenuScreen::*ok)());
    // The workshop in each mode, once the overlay is drawn.
    void moveToUpgradeClothesScreen();
    void moveToUpgradeLevelScreen();
    void moveToUpgradeCuongHoaScreen();
    void moveToUpgradeKhamHoaScreen();
    void moveToUpgradeResetScreen();
    void purchaseHandle();
    void moveToMainScene();

private:
    // The busy overlay, then `action` once, `delay` later.
    void afterOverlay(const char* key, double delay, std::function<void()> action);
    void openExplanation(int mode);  // the dialog made on first use, the mode's keeper and tag

    std::shared_ptr<platform::ui::View> mainView_;
    std::array<std::shared_ptr<UpMenuSceneBtn>, kEntries> buttons_;
    std::shared_ptr<platform::ui::Button> back_;
    std::shared_ptr<platform::ui::ImageView> gear_;
    std::shared_ptr<views::NPCWithTextDialog> mDialog_;
    std::shared_ptr<PurchaseScreen> pur_;

public:
    // The part of this class's interface that only the tests use.
    UpMenuSceneBtn* button(Entry entry) const { return buttons_.at(static_cast<std::size_t>(entry)).get(); }
    platform::ui::Button* backButton() const { return back_.get(); }
    views::NPCWithTextDialog* dialog() const { return mDialog_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::View* mainView() const { return mainView_.get(); }
    platform::ui::ImageView* gear() const { return gear_.get(); }
    PurchaseScreen* purchase() const { return pur_.get(); }
};

}  // namespace tavix::shop
