// In-app purchases through the store's one observer: receipts held until a login, sent then,
// finished only when the server has answered them, each success crediting the gold of its own
// product; failures announced, restored purchases only finished.

#include "handlers/InAppPurchaseHelper.h"
#include "handlers/items/ItemFakes.h"
#include "net/GlobalService.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "support/RecordingClient.h"
#include "support/TempRoot.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace tavix::testing::items {
namespace {

using platform::StoreTransaction;
using State = platform::StoreTransaction::State;

class InAppPurchaseTest : public ItemHandlerTest {
protected:
    void SetUp() override {
        ItemHandlerTest::SetUp();
        GlobalService::getInstance().setSession(&client);
        platform::NotificationCenter::reset();
        platform::PurchaseStore::install(store);
        InAppPurchaseHelper::reset();
        helper().start();
    }
    void TearDown() override {
        InAppPurchaseHelper::reset();
        platform::PurchaseStore::install(nullptr);
        platform::NotificationCenter::reset();
        GlobalService::getInstance().setSession(nullptr);
        ItemHandlerTest::TearDown();
    }

    static InAppPurchaseHelper& helper() { return InAppPurchaseHelper::sharedHelper(); }

    // The receipts sent so far, decoded back to their bytes.
    std::vector<std::string> receiptsSent() {
        std::vector<std::string> out;
        for (Message m : client.sent) {
            EXPECT_EQ(m.commandId(), 125);
            const auto bytes = platform::Base64::decode(m.readUTF());
            out.push_back(bytes ? std::string(bytes->begin(), bytes->end()) : "<not Base64>");
        }
        return out;
    }

    RecordingClient client;
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
};

TEST_F(InAppPurchaseTest, AReceiptWaitsForALoginAndItsTransactionForTheAnswer) {
    helper().buyProductIdentifier("org.tavix.client.gold100", 100);
    EXPECT_EQ(store->payments, std::vector<std::string>{"org.tavix.client.gold100"});
    store->report({ScriptedStore::purchased("t1", "org.tavix.client.gold100", "receipt one")});
    EXPECT_TRUE(client.sent.empty()) << "not signed in yet";
    EXPECT_EQ(helper().heldReceipts(), 1u);

    helper().onLoginSucceeded();
    EXPECT_EQ(receiptsSent(), std::vector<std::string>{"receipt one"});
    EXPECT_TRUE(store->finished.empty()) << "finished only once the server has answered";

    me().setGold(3'000'000'000LL);
    deliver(Msg(125).byte(1));
    EXPECT_EQ(store->finished, std::vector<std::string>{"t1"});
    EXPECT_EQ(me().gold(), 3'000'000'100LL);
    EXPECT_EQ(helper().heldReceipts(), 0u);
    EXPECT_EQ(notices->toasts, std::vector<std::string>{text("INAPP_SUCCESS")});
}

TEST_F(InAppPurchaseTest, EachAnswerCreditsTheProductOfItsOwnReceipt) {
    helper().onLoginSucceeded();
    helper().buyProductIdentifier("gold100", 100);
    helper().buyProductIdentifier("gold500", 500);
    // The player then chooses a cheaper row and cancels: no answer may credit that row's gold.
    class Row : public InAppButton {
    public:
        int gold() const override { return 20; }
    } row;
    GameController::setInAppCurrent(&row);
    store->report({ScriptedStore::purchased("t1", "gold100", "a"), ScriptedStore::purchased("t2", "gold500", "b")});
    store->report({ScriptedStore::purchased("t1", "gold100", "a")});  // reported twice: held once
    EXPECT_EQ(receiptsSent(), (std::vector<std::string>{"a", "b"}));

    me().setGold(0);
    // While receipts are on the way the player waits for their answers (one wait, each answer
    // within the connection's time-out of the one before).
    EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 1u);
    EXPECT_TRUE(MoneyWaits::waiting(MoneyAction::inAppReceipts));
    deliver(Msg(125).byte(0));  // the first refused: finished, nothing credited
    EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 1u) << "the second still on its way";
    deliver(Msg(125).byte(1));
    EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 0u);
    EXPECT_FALSE(MoneyWaits::waiting(MoneyAction::inAppReceipts));
    EXPECT_EQ(me().gold(), 500);
    EXPECT_EQ(store->finished, (std::vector<std::string>{"t1", "t2"}));
    deliver(Msg(125).byte(1));  // nothing on the way: nothing credited
    EXPECT_EQ(me().gold(), 500);
}

TEST_F(InAppPurchaseTest, ALostConnectionSendsTheUnansweredReceiptAgainAtTheNextLogin) {
    helper().buyProductIdentifier("gold100", 100);
    helper().onLoginSucceeded();
    store->report({ScriptedStore::purchased("t1", "gold100", "a")});
    EXPECT_EQ(receiptsSent(), std::vector<std::string>{"a"});
    GlobalMessageHandler::getInstance().onDisconnected();  // the connection ends
    platform::MainQueue::drain();
    EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 0u) << "nothing is awaited from a connection gone";
    deliver(Msg(125).byte(1));  // an answer of no connection of ours credits nothing
    EXPECT_TRUE(store->finished.empty());

    store->report({ScriptedStore::purchased("t2", "gold100", "b")});
    EXPECT_EQ(client.sent.size(), 1u) << "held while signed out";
    helper().onLoginSucceeded();
    EXPECT_EQ(receiptsSent(), (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_EQ(helper().receiptsOnTheWay(), 2u);
}

TEST_F(InAppPurchaseTest, TheGoldOfAProductOutlivesTheRun) {
    helper().buyProductIdentifier("gold500", 500);
    InAppPurchaseHelper::reset();  // the next launch
    helper().start();
    store->report({ScriptedStore::purchased("t9", "gold500", "z")});
    helper().onLoginSucceeded();
    me().setGold(10);
    deliver(Msg(125).byte(1));
    EXPECT_EQ(me().gold(), 510);
    EXPECT_EQ(helper().goldOfProduct("never chosen here"), 0);
}

TEST_F(InAppPurchaseTest, AProductsFileThatCannotBeReadIsToldAndNotSavedOverInThatRun) {
    // The golds chosen on this machine are not lost to a file the launch could not read (here one
    // past its bound): the run credits what it chose from memory and leaves the file as it was.
    const TempRoot root;
    const auto file = platform::Paths::documents() / InAppPurchaseHelper::kProductsFile;
    const std::string kept = "{\"gold100\": 100, \"pad\": \"" + std::string(1u << 20, 'x') + "\"}";
    std::ofstream(file, std::ios::binary) << kept;
    InAppPurchaseHelper::reset();  // a launch
    ::testing::internal::CaptureStderr();
    helper().start();
    helper().buyProductIdentifier("gold500", 500);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find(file.string() + " could not be read: "), std::string::npos) << console;
    store->report({ScriptedStore::purchased("t9", "gold500", "z")});
    helper().onLoginSucceeded();
    me().setGold(10);
    deliver(Msg(125).byte(1));
    EXPECT_EQ(me().gold(), 510);
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == kept) << "left as it was";
}

TEST_F(InAppPurchaseTest, FailuresAreAnnouncedAndFinishedRestoredOnesOnlyFinished) {
    std::vector<std::string> announced;
    platform::NotificationCenter::Registration watch(InAppPurchaseHelper::kPurchaseFailed,
                                                    [&](const platform::Notification& n) {
        const auto& t = std::any_cast<const StoreTransaction&>(n.object);
        announced.push_back(t.transactionIdentifier + " " + std::to_string(t.errorCode));
    });
    StoreTransaction cancelled;
    cancelled.transactionIdentifier = "t1";
    cancelled.state = State::Failed;
    cancelled.errorCode = platform::PurchaseStore::kPaymentCancelled;
    StoreTransaction failed = cancelled;
    failed.transactionIdentifier = "t2";
    failed.errorCode = 5;
    StoreTransaction restored = ScriptedStore::purchased("t3", "gold100", "r");
    restored.state = State::Restored;
    StoreTransaction purchasing = ScriptedStore::purchased("t4", "gold100", "p");
    purchasing.state = State::Purchasing;
    helper().onLoginSucceeded();
    store->report({cancelled, failed, restored, purchasing});
    EXPECT_EQ(announced, (std::vector<std::string>{"t1 2", "t2 5"}));
    EXPECT_EQ(store->finished, (std::vector<std::string>{"t1", "t2", "t3"}));
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(InAppPurchaseTest, AReceiptTooLongForTheWireStaysWithTheStore) {
    helper().onLoginSucceeded();
    store->report({ScriptedStore::purchased("t1", "gold100", std::string(Message::maxUTFBytes, 'r'))});
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(helper().heldReceipts(), 0u);
    EXPECT_TRUE(store->finished.empty());
}

// The purchase the player asked for runs from its payment until it has ended either way: the
// store reports it failed (cancelled or not), the server answers its receipt (accepted or
// refused), or its receipt cannot be sent. The answer to an earlier receipt, or a failure of
// another product, does not end it.
TEST_F(InAppPurchaseTest, APurchaseRunsUntilItHasEndedEitherWay) {
    helper().onLoginSucceeded();
    int ended = 0;
    platform::NotificationCenter::Registration watch(InAppPurchaseHelper::kPurchaseEnded,
                                                    [&](const platform::Notification&) { ++ended; });
    const auto failure = [](const char* product, int code) {
        StoreTransaction t;
        t.transactionIdentifier = std::string("f-") + product;
        t.productIdentifier = product;
        t.state = State::Failed;
        t.errorCode = code;
        return t;
    };
    struct Case {
        const char* what;
        std::vector<StoreTransaction> reports;  // after the payment, and after an earlier receipt on its way
        std::vector<std::int8_t> answers;       // to the receipts on the way, oldest first
        int endedAfterReports;                  // 1: ended by the reports alone
    };
    const Case cases[] = {
        {"cancelled", {failure("gold100", platform::PurchaseStore::kPaymentCancelled)}, {1}, 1},
        {"failed", {failure("other", 5), failure("gold100", 5)}, {1}, 1},
        {"accepted", {ScriptedStore::purchased("t1", "gold100", "a")}, {1, 1}, 0},
        {"refused", {ScriptedStore::purchased("t2", "gold100", "b")}, {1, 0}, 0},
        {"too long", {ScriptedStore::purchased("t3", "gold100", std::string(Message::maxUTFBytes, 'r'))}, {1}, 1},
    };
    int earlier = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ended = 0;
        // An earlier purchase's receipt is on its way (sent again at a login, say).
        store->report({ScriptedStore::purchased("e" + std::to_string(++earlier), "gold500", "earlier")});
        EXPECT_FALSE(helper().purchaseRunning());
        helper().buyProductIdentifier("gold100", 100);
        EXPECT_TRUE(helper().purchaseRunning());
        store->report({failure("other", 5)});  // another product's failure
        EXPECT_TRUE(helper().purchaseRunning());
        store->report(c.reports);
        EXPECT_EQ(ended, c.endedAfterReports);
        EXPECT_EQ(helper().purchaseRunning(), c.endedAfterReports == 0);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            deliver(Msg(125).byte(c.answers[i]));
            if (i + 1 < c.answers.size()) EXPECT_TRUE(helper().purchaseRunning()) << "the earlier receipt's answer";
        }
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(helper().purchaseRunning());
        EXPECT_EQ(helper().receiptsOnTheWay(), 0u);
    }
}

TEST_F(InAppPurchaseTest, ReceiptsAreStandardBase64WithPadding) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{{0x4d, 0x61, 0x6e}, "TWFu"}, {{0x4d, 0x61, 0x6e, 0x21}, "TWFuIQ=="},
                                           {{0xfb, 0xff}, "+/8="}, {{}, ""}})
        EXPECT_EQ(InAppPurchaseHelper::encode(c.bytes), c.text);
}

}  // namespace
}  // namespace tavix::testing::items
