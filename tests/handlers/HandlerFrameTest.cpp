/*
 * Runs a miniature handler through HandlerFrame to pin down the contract handlers rely on. The
 * network half reads a Message and hands typed data over; the companion runs when MainQueue is
 * drained, checks the room and board, and calls the current screen if it answers the callback. The
 * later tests cover waiting hand-overs, arrival marks, notices, text matching and the routing of
 * commands. Queue, controller, notices and the shot counter are shared by the whole program, so
 * the fixture resets them, and a test must drain before it looks at a screen.
 */
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/Screen.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/HandlerFrame.h"
#include "handlers/Notices.h"
#include "net/CommandTable.h"
#include "net/GlobalMessageHandler.h"
#include "net/MessageArrival.h"
#include "platform/foundation/MainQueue.h"
#include "support/Pump.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace tavix {
namespace {

using testing::pumpUntil;

// ---- a handler written the way every handler is: typed data, one interface per callback

struct ShotData {  // what the network half hands to its companion
    int roomId = 0;
    int boardId = 0;
    int power = 0;
};

class OnShotCallback {  // the screen's answer
public:
    virtual void onShot(const ShotData& shot) = 0;

protected:
    // Protected and not virtual: nobody can delete a screen through this interface, so it needs no
    // virtual destructor.
    ~OnShotCallback() = default;
};

std::atomic<int> shotsRecorded{0};  // stands for a shared record written on the reader thread

// Companion half, run from the main queue. The room and board are compared at that moment, not
// when the message was read, and a screen without the callback yields null, so the shot is dropped
// silently.
void onShotController(const ShotData& shot) {
    if (!HandlerFrame::isCurrentBoard(shot.roomId, shot.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnShotCallback>()) screen->onShot(shot);
}

// The order of the reads and the count matters: readInt throws on a short message, so a missing
// power leaves the shot counted but never reaches the hand-over.
void onShot(Message& message) {  // network half
    ShotData shot;
    shot.roomId = message.readInt();
    shot.boardId = message.readInt();
    ++shotsRecorded;
    shot.power = message.readInt();
    // Captured by value, because the local is gone by the time the queue runs the companion.
    HandlerFrame::handOver([shot] { onShotController(shot); });
}

// Being both a Screen and an OnShotCallback is what lets screenAnswering find it once it is
// current.
class BattleScreen : public Screen, public OnShotCallback {
public:
    void onShot(const ShotData& shot) override { powers.push_back(shot.power); }
    std::vector<int> powers;
};

class MenuScreen : public Screen {};  // answers nothing

class RecordingNotices : public Notices {
public:
    void makeText(const std::string& text, int seconds) override { toasts.emplace_back(text, seconds); }
    void showAlert(Alert alert) override { alerts.push_back(std::move(alert)); }
    std::vector<std::pair<std::string, int>> toasts;
    std::vector<Alert> alerts;
};

// Writes the three numbers in the order onShot reads them.
Message shot(int room, int board, int power) {
    Message message(104);
    message.writeInt(room);
    message.writeInt(board);
    message.writeInt(power);
    return message;
}

class HandlerFrameTest : public ::testing::Test {
protected:
    // Room 3 and board 5 become current, so shot(3, 5, ...) passes the companion's check and other
    // pairs fail it.
    void SetUp() override {
        platform::MainQueue::reset();
        GameController::reset();
        GameController::setRoomID(3);
        GameController::setBoardID(5);
        Notices::install(notices);
        shotsRecorded = 0;
    }
    // The screens are locals of the test bodies, so the controller must not keep a pointer to one
    // into the next test.
    void TearDown() override {
        Notices::install(nullptr);
        GameController::setScreen(nullptr);
        platform::MainQueue::reset();
    }

    testing::TempRoot root;
    // Shared with Notices, while the fixture's own reference lets a test read what was recorded.
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
};

TEST_F(HandlerFrameTest, OnlyAScreenThatAnswersTheCallbackIsCalled) {
    MenuScreen menu;
    GameController::setScreen(&menu);
    auto first = shot(3, 5, 40);
    onShot(first);
    platform::MainQueue::drain();
    // An unanswered shot is no error: the player sees neither a toast nor an alert.
    EXPECT_TRUE(notices->toasts.empty());
    EXPECT_TRUE(notices->alerts.empty());

    BattleScreen battle;
    GameController::setScreen(&battle);
    auto second = shot(3, 5, 41);
    onShot(second);
    platform::MainQueue::drain();
    EXPECT_EQ(battle.powers, std::vector<int>{41});
}

TEST_F(HandlerFrameTest, TheCompanionCallsTheScreenCurrentWhenItRuns) {
    MenuScreen menu;
    GameController::setScreen(&menu);
    auto message = shot(3, 5, 60);
    onShot(message);  // handed over while the menu is current
    BattleScreen battle;
    GameController::setScreen(&battle);
    // The shot was queued under the menu, yet the battle screen gets 60, because the screen is
    // looked up only while draining.
    platform::MainQueue::drain();
    EXPECT_EQ(battle.powers, std::vector<int>{60});

    auto again = shot(3, 5, 61);
    onShot(again);
    GameController::setScreen(&menu);  // and back: nobody answers
    platform::MainQueue::drain();
    EXPECT_EQ(battle.powers, std::vector<int>{60});
}

TEST_F(HandlerFrameTest, MessagesForAnotherRoomOrBoardChangeNothingOnScreen) {
    BattleScreen battle;
    GameController::setScreen(&battle);
    // Right room with wrong board, wrong room with right board, and neither: one matching number
    // is not enough.
    for (auto [room, board] : {std::pair{3, 6}, std::pair{4, 5}, std::pair{0, 0}}) {
        auto message = shot(room, board, 1);
        onShot(message);
    }
    platform::MainQueue::drain();
    EXPECT_TRUE(battle.powers.empty());
}

TEST_F(HandlerFrameTest, AMessageCutShortKeepsWhatWasWrittenAndHandsNothingOver) {
    BattleScreen battle;
    GameController::setScreen(&battle);
    Message cut(104);
    cut.writeInt(3);
    cut.writeInt(5);  // the power is missing
    EXPECT_THROW(onShot(cut), MessageRangeError);
    // Two reads succeed, the counter goes to 1, and the third read throws.
    EXPECT_EQ(shotsRecorded, 1);
    auto next = shot(3, 5, 7);
    onShot(next);
    platform::MainQueue::drain();
    // Only 7 arrives, which shows that the cut message left nothing in the queue.
    EXPECT_EQ(battle.powers, std::vector<int>{7});
}

TEST_F(HandlerFrameTest, AWaitingHandOverHoldsTheReaderUntilTheMainThreadRanIt) {
    std::atomic<bool> ran{false}, readerGoesOn{false};
    std::thread reader([&] {
        // The reader copies ran only after the wait returns, so readerGoesOn turns true only if
        // the task had run by then.
        HandlerFrame::handOverAndWait([&] { ran = true; });
        readerGoesOn = ran.load();
    });
    // This thread has to pump before joining, since the reader cannot finish until its task has
    // run.
    ASSERT_TRUE(pumpUntil([&] { return readerGoesOn.load(); }));
    reader.join();

    // Shutting the queue down releases a waiting reader instead of leaving it stuck.
    std::atomic<bool> released{false};
    std::thread stuck([&] {
        HandlerFrame::handOverAndWait([] {});
        released = true;
    });
    while (platform::MainQueue::pending() == 0) std::this_thread::yield();  // the reader waits now
    platform::MainQueue::shutdown();  // the main thread never runs it: shutdown must not leave the reader stuck
    // Returns only if shutdown ended the wait; otherwise the test would hang here.
    stuck.join();
    EXPECT_TRUE(released);
}

// The companion knows when its message reached the machine (a next turn that waited in the
// connection counts from then); the mark is the companion's alone.
TEST_F(HandlerFrameTest, TheCompanionKnowsWhenItsMessageArrived) {
    // Nine seconds back, so the mark cannot be mistaken for the time at which the companion runs.
    const auto arrived = std::chrono::steady_clock::now() - std::chrono::seconds(9);
    // unmarked starts with a value, so it ends up empty only if the second companion really ran
    // and found no mark.
    std::optional<MessageArrival::Time> seen, unmarked = arrived, before;
    std::atomic<bool> handed{false};
    std::thread reader([&] {
        {
            // The scope closes before the second hand-over, so only the first companion carries
            // the mark.
            const MessageArrival::Scope scope(arrived);
            HandlerFrame::handOver([&] { seen = MessageArrival::current(); });
        }
        HandlerFrame::handOver([&] { unmarked = MessageArrival::current(); });
        handed = true;
    });
    reader.join();
    // Both companions are handed over but not yet pumped, so the main thread must show no mark of
    // its own.
    before = MessageArrival::current();
    ASSERT_TRUE(pumpUntil([&] { return handed.load() && platform::MainQueue::pending() == 0; }));
    EXPECT_EQ(seen, arrived);
    EXPECT_FALSE(unmarked.has_value()) << "a message read outside a mark";
    EXPECT_FALSE(before.has_value());
    EXPECT_FALSE(MessageArrival::current().has_value()) << "the main thread's mark ends with the companion";
}

TEST_F(HandlerFrameTest, ToastsLastTwoSecondsAndAlertsHaveAnEmptyTitle) {
    HandlerFrame::toast("Saved");
    HandlerFrame::showAlertViewWithMessage("Changed");
    HandlerFrame::showLinkAlert("New version", "https://example.com/update");
    HandlerFrame::showDialog("Lost");
    EXPECT_EQ(notices->toasts, (std::vector<std::pair<std::string, int>>{{"Saved", 2}}));
    ASSERT_EQ(notices->alerts.size(), 3u);
    for (const auto& alert : notices->alerts) EXPECT_EQ(alert.title, "");
    EXPECT_EQ(notices->alerts[0].buttons.size(), 1u);
    EXPECT_EQ(notices->alerts[1].tag, 10);
    EXPECT_EQ(notices->alerts[1].buttons.size(), 2u);
    // The link of the alert is read back from GameController, where showLinkAlert left it.
    EXPECT_EQ(GameController::getUrlToGo(), "https://example.com/update");
    EXPECT_EQ(notices->alerts[2].tag, 11);
    EXPECT_EQ(notices->alerts[2].buttons, std::vector<std::string>{"OK"});
}

TEST_F(HandlerFrameTest, TheTextFieldAlertAsksForTextUnderItsTitle) {
    HandlerFrame::showAlertViewWithTextField("nhap pass");
    ASSERT_EQ(notices->alerts.size(), 1u);
    const Alert& alert = notices->alerts[0];
    EXPECT_EQ(alert.title, "nhap pass");
    EXPECT_EQ(alert.message, "");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{GameResources::textOf("CANCEL"), GameResources::textOf("OK")}));
    EXPECT_EQ(alert.tag, 12);
    EXPECT_TRUE(alert.textField);
    EXPECT_FALSE(alert.onButton) << "its buttons do nothing more";
}

// Matching minds case unless the third argument is true. Missing text and an empty search text
// both give false, although std::string::find would find an empty text at position 0.
TEST_F(HandlerFrameTest, ContainsTextTable) {
    EXPECT_TRUE(HandlerFrame::string(std::string("account locked"), "account"));
    EXPECT_FALSE(HandlerFrame::string(std::string("Account locked"), "account"));
    EXPECT_TRUE(HandlerFrame::string(std::string("Account locked"), "account", true));
    EXPECT_FALSE(HandlerFrame::string(std::nullopt, "account"));
    EXPECT_FALSE(HandlerFrame::string(std::string("x"), ""));
}

TEST_F(HandlerFrameTest, TwoThreadsAskingForTheHandlerGetTheSameOne) {
    GlobalLogicHandler* seen[2] = {nullptr, nullptr};
    std::thread other([&] { seen[0] = &GlobalLogicHandler::getInstance(); });
    seen[1] = &GlobalLogicHandler::getInstance();
    // Joining first makes the other thread's write to seen[0] visible here without a race.
    other.join();
    EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(HandlerFrameTest, EveryRoutedMessageReachesAHandlerWithoutHarm) {
    GlobalLogicHandler::install();
    auto& dispatcher = GlobalMessageHandler::getInstance();
    for (const auto& route : commandTable()) {
        // An empty body, one too short for a 32-bit number, and one long enough for several
        // fields.
        for (const std::size_t bodyBytes : {0, 3, 40}) {
            Message message(route.command);
            if (route.subCommand != noSubCommand) message.writeByte(static_cast<std::int8_t>(route.subCommand));
            // The pattern wraps into negative bytes as well: i = 4 gives 148, which is stored as
            // -108.
            for (std::size_t i = 0; i < bodyBytes; ++i) message.writeByte(static_cast<std::int8_t>(i * 37));
            try {
                // Only a MessageRangeError is tolerated; an exception of an unrelated type escapes
                // and fails the test.
                dispatcher.onMessage(message);
            } catch (const MessageRangeError&) {
                // a short body: the reader logs it and goes on
            }
            // Drained after each message, even a refused one, so companions run under the message
            // that queued them.
            platform::MainQueue::drain();
        }
    }
    dispatcher.setGlobalLogicHandler(nullptr);
}

}  // namespace
}  // namespace tavix
