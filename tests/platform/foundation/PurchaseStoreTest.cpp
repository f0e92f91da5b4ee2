// The payment stores: the desktop's, which cannot pay, and the local test store, whose unfinished
// transactions outlive the run that made them.

#include "platform/foundation/Json.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/PurchaseStore.h"
#include "TemporaryRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using tavix::platform::Json;
using tavix::platform::LocalTestStore;
using tavix::platform::MainQueue;
using tavix::platform::PurchaseStore;
using tavix::platform::StoreTransaction;
using tavix::platform::UnavailablePurchaseStore;

namespace {

class PurchaseStoreTest : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::reset(); }
    void TearDown() override {
        PurchaseStore::install(nullptr);
        MainQueue::reset();
    }

    // The observer's reports, one line per transaction.
    PurchaseStore::Observer recorder() {
        return [this](const std::vector<StoreTransaction>& transactions) {
            for (const auto& t : transactions)
                reports.push_back(t.transactionIdentifier + " " + t.productIdentifier + " " +
                                  std::to_string(static_cast<int>(t.state)));
            last = transactions;
        };
    }

    tavix::platform::testing::TemporaryRoot root;
    std::vector<std::string> reports;
    std::vector<StoreTransaction> last;
};

TEST_F(PurchaseStoreTest, TheDesktopStoreFailsEveryPaymentWithoutCallingItACancel) {
    EXPECT_NE(dynamic_cast<UnavailablePurchaseStore*>(PurchaseStore::installed().get()), nullptr);
    auto store = PurchaseStore::installed();
    store->setObserver(recorder());
    store->addPayment("org.tavix.client.gold100");
    EXPECT_TRUE(reports.empty()) << "reported on the main thread's next turn";
    MainQueue::drain();
    ASSERT_EQ(reports, std::vector<std::string>{" org.tavix.client.gold100 2"});
    EXPECT_NE(last[0].errorCode, PurchaseStore::kPaymentCancelled);
    EXPECT_FALSE(last[0].errorDescription.empty());
    EXPECT_TRUE(last[0].receipt.empty());
}

TEST_F(PurchaseStoreTest, TheTestStoreKeepsWhatIsUnfinishedForTheNextRun) {
    const auto file = root.path() / "store.json";
    {
        LocalTestStore store(file);
        store.setObserver(recorder());
        store.addPayment("gold100");
        store.addPayment("gold500");
        MainQueue::drain();
        ASSERT_EQ(reports, (std::vector<std::string>{"local-1 gold100 1", "local-2 gold500 1"}));
        // The receipt names its transaction and product; nothing in it is signed.
        const auto receipt = Json::parse(std::string(last[0].receipt.begin(), last[0].receipt.end()));
        ASSERT_TRUE(receipt);
        EXPECT_EQ(Json::stringAt(*receipt, "transaction"), "local-2");
        EXPECT_EQ(Json::stringAt(*receipt, "product"), "gold500");
        store.finishTransaction("local-1");
    }
    reports.clear();
    // The next run: the one left unfinished is reported as soon as an observer is set, and new
    // transactions do not reuse its name.
    LocalTestStore again(file);
    EXPECT_EQ(again.unfinished().size(), 1u);
    again.setObserver(recorder());
    MainQueue::drain();
    EXPECT_EQ(reports, std::vector<std::string>{"local-2 gold500 1"});
    again.addPayment("gold100");
    again.finishTransaction("local-2");
    again.finishTransaction("local-3");
    MainQueue::drain();
    EXPECT_EQ(reports.back(), "local-3 gold100 1");
    EXPECT_TRUE(LocalTestStore(file).unfinished().empty());
}

TEST_F(PurchaseStoreTest, AFileThatCannotBeReadIsToldAndNotSavedOverInThatRun) {
    // A pipe in the file's place is not waited on; a file past the store's bound is not read. The
    // run's transactions then live in memory only, and the file stays as it was.
    const std::string tooLong = "{\"last\": 7, \"unfinished\": [], \"pad\": \"" + std::string(1u << 20, 'x') + "\"}";
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "longer than the bound");
        const auto file = root.path() / (pipe ? "pipe.json" : "long.json");
        if (pipe)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            tavix::platform::testing::TemporaryRoot::write(file, tooLong);
        ::testing::internal::CaptureStderr();
        LocalTestStore store(file);
        store.addPayment("gold100");
        store.finishTransaction("local-1");
        store.addPayment("gold500");
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find(file.string() + " could not be read: "), std::string::npos) << console;
        EXPECT_EQ(store.unfinished().size(), 1u);
        if (pipe) {
            EXPECT_TRUE(std::filesystem::is_fifo(file));
        } else {
            std::ifstream in(file, std::ios::binary);
            EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == tooLong) << "unchanged";
        }
    }
}

TEST_F(PurchaseStoreTest, ADamagedFileIsSetAsideAndTheStoreHasNothingUnfinished) {
    // Unfinished purchases are what a damaged file may still hold: it goes aside whole, and the
    // store starts anew with nothing unfinished, keeping its new purchases in its own file again.
    const auto file = root.path() / "store.json";
    const std::string damaged = "{\"unfinished\": [7, {\"product\": \"x\"}";
    tavix::platform::testing::TemporaryRoot::write(file, damaged);
    LocalTestStore store(file);
    EXPECT_TRUE(store.unfinished().empty());
    store.setObserver(recorder());
    MainQueue::drain();
    EXPECT_TRUE(reports.empty());

    std::ifstream aside(root.path() / "store.json.damaged", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(aside), {}) == damaged) << "set aside whole";
    store.addPayment("gold100");
    EXPECT_EQ(LocalTestStore(file).unfinished().size(), 1u) << "the new purchase is kept for the next run";
}

}  // namespace
