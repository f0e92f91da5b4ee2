#include "core/PurchaseScreen.h"

namespace tavix {

namespace {
PurchaseScreen::Maker& installedMaker() {
    static PurchaseScreen::Maker maker;
    return maker;
}
}  // namespace

void PurchaseScreen::install(Maker maker) { installedMaker() = std::move(maker); }

std::shared_ptr<PurchaseScreen> PurchaseScreen::initWithTab(int tab) {
    const Maker& maker = installedMaker();
    return maker ? maker(tab) : nullptr;
}

}  // namespace tavix
