#pragma once
// Start-up of the flea market, trade and payment screens: the flea market's screen kind, the
// top-up view's maker, the trade pop-up and trade view. (The payment store's observer,
// InAppPurchaseHelper, is made so by the application's start-up, AppDelegate.)
// Main thread, once, after the common views.

namespace tavix::market {

class MarketScreens {
public:
    static void install();
};

}  // namespace tavix::market
