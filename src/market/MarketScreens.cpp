/*
 * Registers makers for the market screen and the top-up view, plus one shared trade-views object,
 * so callers elsewhere can open them without including their classes.
 */
#include "market/MarketScreens.h"

#include "core/ScreenScenes.h"
#include "market/FlaeMarketScreen.h"
#include "market/MarketTradeViews.h"
#include "market/PurchaseScreen.h"

namespace tavix::market {

void MarketScreens::install() {
    ScreenScenes::install(ScreenScenes::Kind::FlaeMarketScreen, FlaeMarketScreen::scene);
    tavix::PurchaseScreen::install([](int tab) { return std::make_shared<PurchaseScreen>(tab); });
    TradeViews::install(std::make_shared<MarketTradeViews>());
}

}  // namespace tavix::market
