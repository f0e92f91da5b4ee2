/*
 * Forwards a request for a top-up view to the single installed maker, held in a function-local
 * static; an empty maker yields nullptr.
 */
#include "core/PurchaseScreen.h"

namespace tavix {

namespace {
PurchaseScreen::Maker& purchaseScreenMaker() {
    static PurchaseScreen::Maker maker;
    return maker;
}
}  // namespace

void PurchaseScreen::install(Maker maker) { purchaseScreenMaker() = std::move(maker); }

std::shared_ptr<PurchaseScreen> PurchaseScreen::initWithTab(int tab) {
    const Maker& maker = purchaseScreenMaker();
    return maker ? maker(tab) : nullptr;
}

}  // namespace tavix
