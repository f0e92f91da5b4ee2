/*
 * Turns payment store reports into receipts queued for the game server, and server answers into
 * finished transactions and gold amounts. A purchased transaction enters paymentQueue, is encoded
 * and joins the back of receipts_; it goes out at once when signed in, otherwise at the next
 * onLoginSucceeded. Answers carry no identifier here, so onReceiptAnswered matches them purely by
 * order: the front sent_ entries are the ones on the way. running_ follows the one purchase the
 * player asked for, separately from that queue, which may also hold receipts of earlier runs.
 */
#include "handlers/InAppPurchaseHelper.h"

#include "handlers/MoneyWaits.h"
#include "net/GlobalService.h"
#include "net/Message.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/StoreFile.h"

#include <algorithm>

namespace tavix {
namespace {

// Handed out as the pointer itself so that reset can swap the helper; a reference taken from
// sharedHelper before a swap dangles afterwards.
std::unique_ptr<InAppPurchaseHelper>& instance() {
    static std::unique_ptr<InAppPurchaseHelper> helper = std::make_unique<InAppPurchaseHelper>();
    return helper;
}

}  // namespace

InAppPurchaseHelper& InAppPurchaseHelper::sharedHelper() { return *instance(); }

void InAppPurchaseHelper::start() {
    loadProducts();
    store_ = platform::PurchaseStore::installed();
    // The observer captures no helper and looks it up at each report, so it stays valid after the
    // instance has been replaced.
    store_->setObserver([](const std::vector<platform::StoreTransaction>& transactions) {
        sharedHelper().paymentQueue(transactions);
    });
}

void InAppPurchaseHelper::buyProductIdentifier(const std::string& productIdentifier, std::int32_t gold) {
    // Must precede the assignment: a later load would put the file's older gold over the new one,
    // and saving an unloaded map would drop the file's other products.
    loadProducts();
    productGold_[productIdentifier] = gold;
    saveProducts();
    if (!store_) store_ = platform::PurchaseStore::installed();
    // Set before the payment is added, so that a report arriving during addPayment already finds
    // its purchase.
    running_ = Running{productIdentifier, {}};
    store_->addPayment(productIdentifier);
}

// Once running_ holds a transaction, this is false for every report, so a later failure of the
// same product cannot end a purchase that awaits its receipt's answer.
bool InAppPurchaseHelper::reportsRunning(const platform::StoreTransaction& transaction) const {
    return running_ && running_->transaction.empty() &&
           (transaction.productIdentifier.empty() || transaction.productIdentifier == running_->product);
}

void InAppPurchaseHelper::endPurchase() {
    // Cleared before posting, so whoever handles the notification reads purchaseRunning() as
    // false.
    running_.reset();
    platform::NotificationCenter::post(kPurchaseEnded, {});
}

void InAppPurchaseHelper::paymentQueue(const std::vector<platform::StoreTransaction>& transactions) {
    using State = platform::StoreTransaction::State;
    for (const auto& transaction : transactions) {
        switch (transaction.state) {
            case State::Purchased: completeTransaction(transaction); break;
            case State::Failed: failedTransaction(transaction); break;
            case State::Restored: restoreTransaction(transaction); break;
            default: break;  // still purchasing
        }
    }
}

void InAppPurchaseHelper::completeTransaction(const platform::StoreTransaction& transaction) {
    const bool known = std::any_of(receipts_.begin(), receipts_.end(),
                                   [&](const Receipt& r) { return r.transaction == transaction.transactionIdentifier; });
    if (known) return;  // reported twice: it is held already
    const bool running = reportsRunning(transaction);
    std::string text = encode(transaction.receipt);
    // The encoded length counts, not the raw one: Base64 turns 3 bytes into 4 characters, so a
    // 3000-byte receipt takes 4000.
    if (text.size() > Message::maxUTFBytes) {
        // The wire cannot carry it whole; the store keeps the transaction for a later version.
        platform::consoleWarning("Transaction error: the receipt is too long to send");
        if (running) endPurchase();
        return;
    }
    if (running) running_->transaction = transaction.transactionIdentifier;  // ends with its receipt's answer
    receipts_.push_back({transaction.transactionIdentifier, transaction.productIdentifier, std::move(text)});
    // While signed in, everything before the new entry has gone already: with two on the way, the
    // third is sent from index 2 and sent_ becomes 3.
    if (signedIn_) sendFrom(receipts_.size() - 1);
}

void InAppPurchaseHelper::failedTransaction(const platform::StoreTransaction& transaction) {
    if (transaction.errorCode != platform::PurchaseStore::kPaymentCancelled)
        platform::consoleWarning("Transaction error: " + transaction.errorDescription);
    platform::NotificationCenter::post(kPurchaseFailed, transaction);
    if (store_ && !transaction.transactionIdentifier.empty()) store_->finishTransaction(transaction.transactionIdentifier);
    if (reportsRunning(transaction)) endPurchase();
}

void InAppPurchaseHelper::restoreTransaction(const platform::StoreTransaction& transaction) {
    if (store_) store_->finishTransaction(transaction.transactionIdentifier);
}

// The index must not lie beyond sent_, or the skipped receipts would count as sent and shift the
// matching of answers.
void InAppPurchaseHelper::sendFrom(std::size_t index) {
    for (std::size_t i = index; i < receipts_.size(); ++i) GlobalService::getInstance().requestReceiptString(receipts_[i].text);
    sent_ = receipts_.size();
    awaitAnswers();
}

void InAppPurchaseHelper::awaitAnswers() const {
    // From now on, the oldest receipt on the way must be answered within the connection's time-out.
    MoneyWaits::end(MoneyAction::inAppReceipts);
    if (sent_ > 0) MoneyWaits::send(MoneyAction::inAppReceipts, [] { return Sent::out(); });  // its requests have gone already
}

void InAppPurchaseHelper::onLoginSucceeded() {
    signedIn_ = true;
    sendFrom(0);  // a new connection: whatever went on the last one is sent again
}

// The receipts stay queued; with sent_ at 0, an answer before the next login is ignored.
void InAppPurchaseHelper::onConnectionEnded() {
    signedIn_ = false;
    sent_ = 0;
}

std::int32_t InAppPurchaseHelper::onReceiptAnswered(bool accepted) {
    if (sent_ == 0 || receipts_.empty()) return 0;
    // Copied, because the entry is popped before its transaction and product are used.
    const Receipt answered = receipts_.front();
    receipts_.pop_front();
    --sent_;
    awaitAnswers();
    if (store_) store_->finishTransaction(answered.transaction);
    // An answer to a receipt from an earlier run leaves the current purchase running.
    if (running_ && running_->transaction == answered.transaction) endPurchase();
    return accepted ? goldOfProduct(answered.product) : 0;
}

std::int32_t InAppPurchaseHelper::goldOfProduct(const std::string& productIdentifier) const {
    const auto found = productGold_.find(productIdentifier);
    return found == productGold_.end() ? 0 : found->second;
}

std::string InAppPurchaseHelper::encode(std::span<const std::uint8_t> bytes) { return platform::Base64::encode(bytes); }

void InAppPurchaseHelper::loadProducts() {
    if (productsLoaded_) return;
    // Set before reading, so a missing or unreadable file is not tried again by this helper.
    productsLoaded_ = true;
    productsFile_ = platform::StoreFile(platform::Paths::documents() / kProductsFile, "In-app products");
    const auto text = productsFile_.read();
    if (!text) return;
    const auto document = platform::Json::parse(*text);
    if (!document || !document->is_object()) {
        if (!platform::StoreFile::isBlank(*text)) productsFile_.setAside(document ? "no table of products" : "not JSON");
        return;
    }
    // Entries whose value is not an integer, such as 12.5 or a string, are skipped and the rest
    // still load.
    for (const auto& [product, gold] : document->items())
        if (gold.is_number_integer()) productGold_[product] = static_cast<std::int32_t>(gold.get<std::int64_t>());
}

void InAppPurchaseHelper::saveProducts() const {
    if (productsFile_.kept()) return;  // the golds chosen in this run serve it from memory
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [product, gold] : productGold_) document[product] = gold;
    productsFile_.save(platform::Json::dump(document));
}

// The part of this class's interface that only the tests use.

void InAppPurchaseHelper::reset() { instance() = std::make_unique<InAppPurchaseHelper>(); }

}  // namespace tavix
