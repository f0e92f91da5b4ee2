/*
 * Handles both trade events alike: a new view is built from the trade's key and added to the game
 * view, and no pointer to it is kept here.
 */
#include "market/MarketTradeViews.h"

#include "market/TransactionController.h"
#include "market/TransactionScreen.h"
#include "views/Widgets.h"

namespace tavix::market {

void MarketTradeViews::showInvitation(int transactionKey, const std::string& content) {
    views::glView().addSubview(std::make_shared<TransactionController>(transactionKey, content));
}

void MarketTradeViews::openTrade(int transactionKey, const std::string& partnerName, int partnerId) {
    views::glView().addSubview(std::make_shared<TransactionScreen>(transactionKey, partnerName, partnerId));
}

}  // namespace tavix::market
