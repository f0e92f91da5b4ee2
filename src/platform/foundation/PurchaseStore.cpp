/*
 * Keeps the store of this run and defines two: one fails every payment, the other approves every
 * payment and records it in a file. Both hand outcomes to the observer through one helper that
 * posts to MainQueue. In the test store a payment joins the unfinished list, is saved and is then
 * reported, and it stays listed until finishTransaction removes it. One mutex guards that store's
 * list, number and observer.
 */
#include "platform/foundation/PurchaseStore.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

#include <chrono>
#include <utility>

namespace tavix::platform {
namespace {

// Guards only the pointer below. Callers get a shared_ptr, so a store they already hold stays
// alive after install() replaces it.
std::mutex storeMutex;
std::shared_ptr<PurchaseStore> installedStore;

void deliver(const PurchaseStore::Observer& observer, std::vector<StoreTransaction> transactions) {
    if (!observer || transactions.empty()) return;
    // The observer is captured by copy, so the posted call still works if the store has since been
    // destroyed or given another observer.
    MainQueue::post([observer, transactions = std::move(transactions)] { observer(transactions); });
}

}  // namespace

std::shared_ptr<PurchaseStore> PurchaseStore::installed() {
    std::lock_guard guard(storeMutex);
    // This also serves install(nullptr): the next call makes a fresh store, which has no observer
    // until one is set on it.
    if (!installedStore) installedStore = std::make_shared<UnavailablePurchaseStore>();
    return installedStore;
}

void PurchaseStore::install(std::shared_ptr<PurchaseStore> store) {
    std::lock_guard guard(storeMutex);
    installedStore = std::move(store);
}

// ---- the store that cannot pay

void UnavailablePurchaseStore::setObserver(Observer observer) { observer_ = std::move(observer); }

void UnavailablePurchaseStore::addPayment(const std::string& productIdentifier) {
    StoreTransaction failed;
    failed.productIdentifier = productIdentifier;
    failed.state = StoreTransaction::State::Failed;
    failed.errorCode = kNotAvailable;
    failed.errorDescription = "No payment store is available on this computer.";
    failed.errorTextKey = kNotAvailableKey;
    // The failure has no transaction identifier and is not kept, so there is nothing to finish,
    // and without an observer it is simply dropped.
    deliver(observer_, {std::move(failed)});
}

// ---- the local test store

LocalTestStore::LocalTestStore(std::filesystem::path file) : file_(std::move(file), "The test store") { load(); }

// Called from the constructor, before another thread can reach the store, so it takes no lock.
void LocalTestStore::load() {
    const auto text = file_.read();
    if (!text) return;
    const auto document = Json::parse(*text);
    if (!document || !document->is_object()) {
        // Blank text just means an empty store. Otherwise document separates the two reasons: it
        // parsed but is not an object, or it did not parse at all.
        if (!StoreFile::isBlank(*text)) file_.setAside(document ? "no table of transactions" : "not JSON");
        return;
    }
    // The number is saved apart from the list so identifiers are not reused: with 7 saved, the
    // next payment is "local-8" even if "local-7" was finished long ago.
    lastNumber_ = Json::intAt(*document, "last");
    const auto found = document->find("unfinished");
    if (found == document->end() || !found->is_array()) return;
    for (const auto& entry : *found) {
        if (!entry.is_object()) continue;
        StoreTransaction transaction;
        transaction.transactionIdentifier = Json::stringAt(entry, "transaction");
        transaction.productIdentifier = Json::stringAt(entry, "product");
        transaction.state = StoreTransaction::State::Purchased;
        const std::string receipt = Json::stringAt(entry, "receipt");
        transaction.receipt.assign(receipt.begin(), receipt.end());
        // An entry without an identifier is skipped, as the game would have no name to finish it
        // by.
        if (!transaction.transactionIdentifier.empty()) unfinished_.push_back(std::move(transaction));
    }
}

void LocalTestStore::save() const {
    if (file_.kept()) return;  // the run's transactions stay in memory
    nlohmann::json list = nlohmann::json::array();
    for (const auto& transaction : unfinished_) {
        list.push_back({{"transaction", transaction.transactionIdentifier},
                        {"product", transaction.productIdentifier},
                        {"receipt", std::string(transaction.receipt.begin(), transaction.receipt.end())}});
    }
    const nlohmann::json document{{"last", lastNumber_}, {"unfinished", list}};
    if (!file_.save(Json::dump(document))) consoleWarning("The test store could not keep its transactions");
}

void LocalTestStore::setObserver(Observer observer) {
    std::vector<StoreTransaction> left;
    {
        std::lock_guard guard(mutex_);
        observer_ = std::move(observer);
        left = unfinished_;
    }
    // report() locks the same mutex, which is not recursive, so the block above must end first or
    // this would deadlock. The list is copied, not emptied, so a later observer is told of the
    // same transactions again.
    report(std::move(left));
}

void LocalTestStore::addPayment(const std::string& productIdentifier) {
    StoreTransaction purchased;
    {
        std::lock_guard guard(mutex_);
        purchased.transactionIdentifier = "local-" + std::to_string(++lastNumber_);
        purchased.productIdentifier = productIdentifier;
        purchased.state = StoreTransaction::State::Purchased;
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        const std::string receipt = Json::dump(
            {{"transaction", purchased.transactionIdentifier}, {"product", productIdentifier}, {"time", seconds}});
        purchased.receipt.assign(receipt.begin(), receipt.end());
        // Copied because the original is still needed for the report. Listing and saving come
        // first, so a run that ends before the observer acts can still find the purchase in the
        // file if the save worked.
        unfinished_.push_back(purchased);
        save();
    }
    report({std::move(purchased)});
}

void LocalTestStore::finishTransaction(const std::string& transactionIdentifier) {
    std::lock_guard guard(mutex_);
    // An unknown identifier removes nothing, though the list is still written out.
    std::erase_if(unfinished_, [&](const StoreTransaction& t) { return t.transactionIdentifier == transactionIdentifier; });
    save();
}

void LocalTestStore::report(std::vector<StoreTransaction> transactions) const {
    Observer observer;
    {
        std::lock_guard guard(mutex_);
        // Working from a copy means the lock is free during delivery, and an observer may itself
        // call finishTransaction, which needs it.
        observer = observer_;
    }
    deliver(observer, std::move(transactions));
}

// The part of this class's interface that only the tests use.

std::vector<StoreTransaction> LocalTestStore::unfinished() const {
    std::lock_guard guard(mutex_);
    return unfinished_;
}

}  // namespace tavix::platform
