#pragma once
// The price file "payments1.json" for the whole run: fetched once, from the resource host's
// base link (GameController::getServerUrl, which ends with "/"), on a worker thread with a
// time-out and a size limit, so the game never waits on it. A file that cannot be fetched or
// read leaves every list empty and both numbers 0, and is not fetched again in the run.
// Main thread (the fetch hands its result to the main thread).

#include "market/PaymentOptions.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavix::market {

// The price file's six fields (paymentSMS .. exchangeRate) are the controller's own, through its
// base; the views read them together through prices().
class PaymentController : private PriceFile {
public:
    static constexpr const char* kFileName = "payments1.json";
    static constexpr double kTimeoutSeconds = 10;
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    // The one controller; its first use starts the fetch.
    static PaymentController& getInstance();

    bool isLoaded() const { return loaded_; }
    // Runs `done` once the file has been fetched (or failed): at once when it has.
    void whenLoaded(std::function<void()> done);
    const PriceFile& prices() const { return *this; }
    // The file's top-level object. Numbers may come as numeric text; the texts compared ("name",
    // "thumb", the face values' "money") must be JSON strings, else they read as empty. Unknown
    // keys are ignored; anything else malformed reads as nothing. Each list keeps its first 500
    // entries (bounds::kListRows), a network its first 500 face values.
    static PriceFile parsePaymentData(const nlohmann::json& dictionary);

    // Tests and the fetch: the file's contents, and the waiting callbacks run.
    void loadPaymentData(PriceFile prices);

    PaymentController() = default;

private:
    void fetch();

    bool loaded_ = false;
    bool fetching_ = false;
    std::vector<std::function<void()>> waiting_;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);

public:
    // The part of this class's interface that only the tests use.
    static void reset();  // tests: a fresh controller on next use (a fetch on the way is dropped)

    // The rest of this class's interface, which the game does not use.
    // The file's lists and numbers, read only (the views read them through prices()).
    const std::vector<SmsPrice>& paymentSMS() const { return PriceFile::paymentSMS; }
    const std::vector<CardNetwork>& paymentCard() const { return PriceFile::paymentCard; }
    const std::vector<CardValue>& paymentCardValues() const { return PriceFile::paymentCardValues; }
    const std::vector<InAppPrice>& paymentINAPP() const { return PriceFile::paymentINAPP; }
    std::int32_t activeMoney() const { return PriceFile::activeMoney; }
    std::int32_t exchangeRate() const { return PriceFile::exchangeRate; }
};

}  // namespace tavix::market
