#pragma once
// The one observer of the payment store for the whole run (platform/foundation/PurchaseStore.h),
// made its observer at launch. A purchase is never lost:
//   - a purchased transaction's receipt (Base64) is held until a login has succeeded, then sent
//     to the game server (125 "CS_IN_APP_PAYMENT"); a purchase made while signed in is sent at
//     once;
//   - its transaction is finished only when the server has answered that receipt (success or
//     refusal); until then the store keeps it, on disk, and reports it again at the next launch;
//   - every login sends again whatever the server has not answered (a connection may have been
//     lost with receipts on the way); answers come in the order the receipts went, each within
//     the connection's time-out of the one before (a wait of MoneyWaits), or the connection ends;
//   - the gold a success credits on the client is that of the product the receipt belongs to,
//     as the top-up list showed it when the player chose it (kept on disk per product, so a
//     purchase reported again after a restart credits the same); a product never chosen on this
//     machine credits 0 here, while the server credits what it credits. A products file that is
//     there but cannot be read is told on the console and not written over in that run.
// A failed transaction is finished and announced with the notification "ProductPurchaseFailed"
// (its object the StoreTransaction); a cancelled one is not written to the console; a restored
// one is finished and nothing is sent. No receipt is ever written to a log.
// The purchase the player asked for runs from its payment until the store reports it failed or
// the server has answered its receipt (or its receipt is too long to send); then it has ended,
// either way, and "ProductPurchaseEnded" is posted. Meanwhile the top-up views keep their
// product rows off, so that no second payment goes while one runs.
// Main thread (the store reports there, the handlers' companions run there).

#include "platform/foundation/PurchaseStore.h"
#include "platform/foundation/StoreFile.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class InAppPurchaseHelper {
public:
    static constexpr const char* kPurchaseFailed = "ProductPurchaseFailed";
    static constexpr const char* kPurchaseEnded = "ProductPurchaseEnded";  // the purchase that ran has ended
    static constexpr const char* kProductsFile = "InAppProducts.json";  // product -> gold, in the documents folder

    static InAppPurchaseHelper& sharedHelper();

    // Becomes the observer of the installed store for the run.
    void start();
    // A payment for the product whose row showed `gold`; the store reports the outcome.
    void buyProductIdentifier(const std::string& productIdentifier, std::int32_t gold);
    // The store's report.
    void paymentQueue(const std::vector<platform::StoreTransaction>& transactions);

    void onLoginSucceeded();   // sends every receipt the server has not answered
    void onConnectionEnded();  // nothing more can be sent until the next login
    // The server answered the oldest receipt on the way: its transaction is finished; the gold
    // of its product when `accepted`, else 0 (0 as well when no receipt was on the way).
    std::int32_t onReceiptAnswered(bool accepted);

    std::int32_t goldOfProduct(const std::string& productIdentifier) const;
    bool purchaseRunning() const { return running_.has_value(); }  // a purchase asked for has not ended

    static std::string encode(std::span<const std::uint8_t> bytes);  // encode:length:, RFC 4648 Base64

private:
    struct Receipt {
        std::string transaction;
        std::string product;
        std::string text;  // Base64
    };

    // The purchase under way, from its payment: its product, and its transaction once the store
    // has reported it purchased.
    struct Running {
        std::string product;
        std::string transaction;
    };

    // The store's report of the payment under way, not yet reported: of its product, or one that
    // names none.
    bool reportsRunning(const platform::StoreTransaction& transaction) const;
    void endPurchase();  // the purchase under way has ended: "ProductPurchaseEnded"
    void completeTransaction(const platform::StoreTransaction& transaction);
    void failedTransaction(const platform::StoreTransaction& transaction);
    void restoreTransaction(const platform::StoreTransaction& transaction);
    void sendFrom(std::size_t index);
    void awaitAnswers() const;  // the player waits for the receipts on the way (handlers/MoneyWaits.h)
    void loadProducts();
    void saveProducts() const;

    std::shared_ptr<platform::PurchaseStore> store_;
    std::deque<Receipt> receipts_;  // oldest first; the first sent_ are on the way
    std::size_t sent_ = 0;
    bool signedIn_ = false;
    std::optional<Running> running_;
    std::map<std::string, std::int32_t> productGold_;
    bool productsLoaded_ = false;
    platform::StoreFile productsFile_;  // in the documents folder, once loaded

public:
    // The part of this class's interface that only the tests use.
    static void reset();  // tests: a fresh helper (the store's observer stays until the next start)

    std::size_t heldReceipts() const { return receipts_.size(); }  // not yet answered, sent or not
    std::size_t receiptsOnTheWay() const { return sent_; }
};

}  // namespace tavix
