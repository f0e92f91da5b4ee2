#pragma once
// The top-up view: the payment screens' full-screen view (480 x 320) with the payment options,
// SMS, phone cards, in-app purchase and the exchange of gold and stone. The shop and the
// workshop lay it over the game view and pass the payment and exchange answers on to it; the
// payment screens' library installs its maker at start-up. Main thread.

#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix {

class PurchaseScreen : public platform::ui::View {
public:
    static constexpr int kTopUpTab = 0;     // the first of SMS, in-app purchase and exchange that is offered and can pay here
    static constexpr int kExchangeTab = 1;  // the exchange of gold and stone
    // A gold shortfall's: the top-up tab, with the exchange paying stone for gold, the way that
    // gives what is missing (the other two open it paying gold for stone).
    static constexpr int kGoldTopUpTab = 2;

    using platform::ui::View::View;

    // setTarget:action: — the back button runs `actionClose` while `target` (the host) lives, then
    // hides the view.
    virtual void setTarget(const platform::ui::LifeGuard& target, std::function<void()> actionClose) = 0;
    virtual void onSysPaymentData(int paymentType, const std::string& thumpUrl, const std::string& data) = 0;
    virtual void exchangeSuccess() = 0;
    // A shortfall shows the view again on the tab a new view asked for `tab` opens on (the first
    // that can pay here; the exchange for kExchangeTab), whatever tab the player left open; its
    // exchange from now on gives what the purchase lacks: gold (kGoldTopUpTab, paying stone) or
    // stone (the other two, paying gold), its fields emptied when it turns.
    virtual void turnToShortfall(int tab) = 0;

    using Maker = std::function<std::shared_ptr<PurchaseScreen>(int tab)>;
    static void install(Maker maker);  // an empty maker uninstalls
    // A new top-up view on `tab`; nullptr while no payment screens are installed.
    static std::shared_ptr<PurchaseScreen> initWithTab(int tab);
};

}  // namespace tavix
