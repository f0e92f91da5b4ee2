#pragma once
// A payment store a test drives: it records the payments asked for and the transactions
// finished, and reports to its observer what the test tells it to.

#include "platform/foundation/PurchaseStore.h"

#include <string>
#include <vector>

namespace tavix::testing {

class ScriptedStore : public platform::PurchaseStore {
public:
    void setObserver(Observer observer) override { observer_ = std::move(observer); }
    void addPayment(const std::string& product) override { payments.push_back(product); }
    void finishTransaction(const std::string& id) override { finished.push_back(id); }

    void report(std::vector<platform::StoreTransaction> transactions) { observer_(transactions); }
    static platform::StoreTransaction purchased(std::string id, std::string product, std::string receipt) {
        platform::StoreTransaction t;
        t.transactionIdentifier = std::move(id);
        t.productIdentifier = std::move(product);
        t.state = platform::StoreTransaction::State::Purchased;
        t.receipt.assign(receipt.begin(), receipt.end());
        return t;
    }

    std::vector<std::string> payments;
    std::vector<std::string> finished;

private:
    Observer observer_;
};

}  // namespace tavix::testing
