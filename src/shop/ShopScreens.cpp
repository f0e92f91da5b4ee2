#include "shop/ShopScreens.h"

#include "core/ScreenScenes.h"
#include "shop/BagScreen.h"
#include "shop/MarketScreen.h"

namespace tavix::shop {

void ShopScreens::install() {
    ScreenScenes::install(ScreenScenes::Kind::MarketScreen, MarketScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::BagScreen, BagScreen::scene);
}

}  // namespace tavix::shop
