#pragma once
// The platform's payment store for in-app purchases: the game adds a payment for a product, the
// store takes the money and reports each transaction (purchased with its receipt, failed,
// restored) to the one observer of the run; a transaction stays unfinished, and is reported
// again at the next launch, until the game finishes it.
//
// The desktop has no payment store: the store installed by default cannot pay, and reports every
// payment as failed (not as cancelled) with words that say so, and with their key in the game's
// text tables, which the game shows in the player's language (this layer has no text tables).
// Tests and the local stand-in install the local test store, which approves every payment with
// an unsigned receipt. Observers are called on the main thread, through MainQueue.

#include "platform/foundation/StoreFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tavix::platform {

struct StoreTransaction {
    enum class State { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3 };

    std::string transactionIdentifier;
    std::string productIdentifier;
    State state = State::Purchasing;
    int errorCode = 0;                  // a failure's code; kPaymentCancelled when the player cancelled
    std::string errorDescription;       // a failure in the store's own words (in English for this program's own stores)
    // A failure of this program's own store: the key of its words in the game's text tables, for
    // the game to show them in the player's language; empty where the store's words stand.
    std::string errorTextKey;
    std::vector<std::uint8_t> receipt;  // a purchase's proof, for the game server to check
};

class PurchaseStore {
public:
    static constexpr int kPaymentCancelled = 2;
    using Observer = std::function<void(const std::vector<StoreTransaction>& transactions)>;

    virtual ~PurchaseStore() = default;

    // The observer for the rest of the run; the transactions an earlier run left unfinished are
    // reported to it at once.
    virtual void setObserver(Observer observer) = 0;
    // Asks the store to sell one of the product; the outcome reaches the observer.
    virtual void addPayment(const std::string& productIdentifier) = 0;
    // The game has dealt with the transaction: the store forgets it.
    virtual void finishTransaction(const std::string& transactionIdentifier) = 0;
    // A payment added here may go through (false for the desktop's store, which fails them all).
    virtual bool canPay() const { return true; }

    // The store of this run: the one that cannot pay unless another was installed.
    static std::shared_ptr<PurchaseStore> installed();
    static void install(std::shared_ptr<PurchaseStore> store);  // nullptr: back to the one that cannot pay
};

// The desktop's store: no payment can be made.
class UnavailablePurchaseStore final : public PurchaseStore {
public:
    static constexpr int kNotAvailable = 0;
    static constexpr const char* kNotAvailableKey = "STORE_NOT_AVAILABLE";  // its failure's words in the game's texts

    void setObserver(Observer observer) override;
    void addPayment(const std::string& productIdentifier) override;
    void finishTransaction(const std::string& transactionIdentifier) override {}
    bool canPay() const override { return false; }

private:
    Observer observer_;
};

// A store for tests and the local stand-in: every payment is approved at once with an unsigned
// receipt (JSON: transaction, product, time), and the transactions not yet finished are kept in
// `file` (written atomically), so the next run that uses the same file reports them again; a
// file that is there but cannot be read is told on the console and not written over in that run.
// It takes no money; a real game server refuses its receipts.
class LocalTestStore final : public PurchaseStore {
public:
    explicit LocalTestStore(std::filesystem::path file);

    void setObserver(Observer observer) override;
    void addPayment(const std::string& productIdentifier) override;
    void finishTransaction(const std::string& transactionIdentifier) override;

private:
    void load();
    void save() const;  // with the lock held
    void report(std::vector<StoreTransaction> transactions) const;

    StoreFile file_;
    mutable std::mutex mutex_;
    std::vector<StoreTransaction> unfinished_;
    std::int64_t lastNumber_ = 0;
    Observer observer_;

public:
    // The part of this class's interface that only the tests use.
    std::vector<StoreTransaction> unfinished() const;  // in the order they were made
};

}  // namespace tavix::platform
