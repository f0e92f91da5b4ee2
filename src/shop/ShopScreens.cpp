/*
 * Hands over the function that books purchases and one scene function for each of three screen
 * kinds. The functions are passed, not called, so no screen is built at this point.
 */
#include "shop/ShopScreens.h"

#include "core/ScreenScenes.h"
#include "handlers/ItemCallbacks.h"
#include "shop/BagScreen.h"
#include "shop/MarketScreen.h"
#include "shop/UpgradeMenuScreen.h"

namespace tavix::shop {

void ShopScreens::install() {
    ShopBooking::install(MarketScreen::addBuyItemsToInventory);  // purchases are booked, shop shown or not
    ScreenScenes::install(ScreenScenes::Kind::MarketScreen, MarketScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::BagScreen, BagScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::UpgradeMenuScreen, UpgradeMenuScreen::scene);
}

}  // namespace tavix::shop
