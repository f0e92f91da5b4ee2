// The top-up view's in-app tab: the store's products with their price and gold; a confirmed row
// is bought through the store's one observer, which never loses the purchase. The rows are off
// while a purchase runs and take touches again once it has ended, either way.

#include "market/PaymentController.h"
#include "market/PurchaseScreen.h"

#include "core/GameResources.h"
#include "handlers/InAppPurchaseHelper.h"
#include "platform/ui/ScrollView.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

#include <cstdio>

namespace tavix::market {

using namespace platform::ui;
using platform::Rect;
using platform::Size;

namespace {

constexpr float kRowTop = 10;
constexpr float kRowStep = 42;

std::string usd(float price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f USD", static_cast<double>(price));
    return text;
}

}  // namespace

void PurchaseScreen::initIn_App_PurchaseView() {
    if (in_app_purchaseView_) in_app_purchaseView_->removeFromSuperview();
    in_app_purchaseView_ = make<ScrollView>(kContent);
    const PriceFile& prices = PaymentController::getInstance().prices();
    float y = kRowTop;
    for (const InAppOption& option : dataInApp_) {
        in_app_purchaseView_->addSubview(initButtonForInAppWithY(y, option.money, inAppGold(prices, option.money), option.code));
        y += kRowStep;
    }
    in_app_purchaseView_->setContentSize({kContent.size.width, y});
    enableAllInappBtn(!InAppPurchaseHelper::sharedHelper().purchaseRunning());  // a list drawn again while one runs
    showContent(in_app_purchaseView_);
}

// One product row, centred: its price in dollars and the gold it brings.
std::shared_ptr<InAppRow> PurchaseScreen::initButtonForInAppWithY(float y, float money, std::int32_t gold,
                                                                  const std::string& content) {
    const Size size = views::imageSize("i_label_normal.png", {300, 37});
    auto row = make<InAppRow>(Rect((kContent.size.width - size.width) / 2, y, size.width, size.height));
    row->setBackgroundImage(views::picture("i_label_normal.png"));
    row->setBackgroundImage(views::picture("i_label_click.png"), Highlighted);
    row->setContent(content);
    row->setMoney(money);
    row->setGold(gold);
    addPriceAndGold(*row, usd(money), gold);
    row->addTarget(*this, TouchUpInside, [this](Control& sender) { touchButtonOnINAPP(static_cast<InAppRow&>(sender)); });
    return row;
}

std::vector<InAppRow*> PurchaseScreen::inAppRows() const {
    std::vector<InAppRow*> rows;
    if (in_app_purchaseView_)
        for (const auto& sub : in_app_purchaseView_->subviews())
            if (auto* row = dynamic_cast<InAppRow*>(sub.get())) rows.push_back(row);
    return rows;
}

void PurchaseScreen::touchButtonOnINAPP(InAppRow& row) {
    setInappbuttonCurrent(row);
    GameController::setInAppCurrent(&row);
    alert("", GameResources::textOf("SEND_IN_APP_PURCHASE_CONFIRM"), kInAppConfirm, true);
}

InAppRow* PurchaseScreen::inappbuttonCurrent() const { return inappCurrentLife_.expired() ? nullptr : inappbuttonCurrent_; }

void PurchaseScreen::setInappbuttonCurrent(InAppRow& row) {
    inappbuttonCurrent_ = &row;
    inappCurrentLife_ = std::static_pointer_cast<InAppRow>(row.shared_from_this());
}

void PurchaseScreen::buyInApp() {
    InAppRow* row = inappbuttonCurrent();
    if (!row) return;  // the list was drawn again meanwhile
    if (InAppPurchaseHelper::sharedHelper().purchaseRunning()) return;  // one at a time
    enableAllInappBtn(false);
    InAppPurchaseHelper::sharedHelper().buyProductIdentifier(row->content(), row->gold());
}

void PurchaseScreen::enableAllInappBtn(bool enabled) {
    for (auto* row : inAppRows()) row->setEnabled(enabled);
}

void PurchaseScreen::productPurchaseFailed(const platform::StoreTransaction& transaction) {
    if (transaction.errorCode == platform::PurchaseStore::kPaymentCancelled) return;
    // The store's own words; this program's own store names them by key, in the player's language.
    const std::string& key = transaction.errorTextKey;
    alert("Error!", key.empty() ? transaction.errorDescription : GameResources::textOf(key), kNoAnswer, false);
}

void PurchaseScreen::productPurchaseEnded() { enableAllInappBtn(true); }

}  // namespace tavix::market
