// The top-up view's in-app tab: the store's products with their price and gold; a confirmed row
// is bought through the store's one observer, which never loses the purchase.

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
    if (inAppView_) inAppView_->removeFromSuperview();
    inAppView_ = make<ScrollView>(kContent);
    const PriceFile& prices = PaymentController::getInstance().prices();
    float y = kRowTop;
    for (const InAppOption& option : dataInApp_) {
        inAppView_->addSubview(initButtonForInAppWithY(y, option.money, inAppGold(prices, option.money), option.code));
        y += kRowStep;
    }
    inAppView_->setContentSize({kContent.size.width, y});
    showContent(inAppView_);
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
    if (inAppView_)
        for (const auto& sub : inAppView_->subviews())
            if (auto* row = dynamic_cast<InAppRow*>(sub.get())) rows.push_back(row);
    return rows;
}

void PurchaseScreen::touchButtonOnINAPP(InAppRow& row) {
    inappbuttonCurrent_ = &row;
    inappCurrentLife_ = std::static_pointer_cast<InAppRow>(row.shared_from_this());
    GameController::setInAppCurrent(&row);
    alert("", GameResources::textOf("SEND_IN_APP_PURCHASE_CONFIRM"), kInAppConfirm, true);
}

void PurchaseScreen::buyInApp() {
    if (inappCurrentLife_.expired()) return;  // the list was drawn again meanwhile
    enableAllInappBtn(false);
    InAppPurchaseHelper::sharedHelper().buyProductIdentifier(inappbuttonCurrent_->content(), inappbuttonCurrent_->gold());
}

void PurchaseScreen::enableAllInappBtn(bool enabled) {
    for (auto* row : inAppRows()) row->setEnabled(enabled);
}

void PurchaseScreen::productPurchaseFailed(const platform::StoreTransaction& transaction) {
    if (transaction.errorCode != platform::PurchaseStore::kPaymentCancelled)
        alert("Error!", transaction.errorDescription, kNoAnswer, false);  // the store's own words
    enableAllInappBtn(true);
}

}  // namespace tavix::market
