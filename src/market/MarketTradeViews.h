#pragma once
// The trade pop-up and the trade view as the trade handlers make them (handlers/MarketCallbacks.h
// TradeViews): laid on the game view, over whatever screen is current. Main thread.

#include "handlers/MarketCallbacks.h"

namespace tavix::market {

class MarketTradeViews final : public TradeViews {
public:
    void showInvitation(int transactionKey, const std::string& content) override;
    void openTrade(int transactionKey, const std::string& partnerName, int partnerId) override;
};

}  // namespace tavix::market
