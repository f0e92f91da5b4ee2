#pragma once
// Start-up of the inventory screens: installs the shop's, the bag's and the workshop menu's screen kinds, and
// the shop's booking of purchases for the purchase handler. Main thread, once, after the common views and
// before the first scene is made.

namespace tavix::shop {

class ShopScreens {
public:
    static void install();
};

}  // namespace tavix::shop
