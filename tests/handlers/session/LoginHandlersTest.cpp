// The login and connection handlers driven through the real dispatcher: what each answer
// writes, which screen it opens and which callbacks the fake screens receive.

#include "core/SettingsKeys.h"
#include "core/model/Player.h"
#include "handlers/session/SessionHandlerFixture.h"
#include "net/ConnectListeners.h"
#include "platform/foundation/CredentialStore.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavix {
namespace {

using testing::session::FakeBattle;
using testing::session::FakeCreateCharacterScreen;
using testing::session::FakeLoginScreen;
using testing::session::FakeMainScreen;
using testing::session::FakeRoomList;
using testing::session::FakeSocial;
using testing::session::FakeWorkshop;
using testing::session::Journal;
using testing::Msg;
using testing::session::SilentScreen;
namespace keys = settings_keys;

// Feeds server answers, built field by field with Msg, to the handlers and checks what they leave
// behind: journal entries from the fake screens, player and credential values, sent requests,
// alerts, toasts and log text. A typical test shows a fake screen on stage_, prepares
// GameController or GlobalService, calls deliver or disconnect, then compares journal_ with the
// exact expected sequence. Msg takes the command number, and the chained calls append the body in
// wire order. Listeners, the stored error and the player record are reached through static or
// singleton access, so tests that register local objects take them out again, and table loops
// reset recorded state between cases.
class LoginHandlersTest : public testing::session::SessionHandlerFixture {};

// Plays both roles with separate counters, so a test can tell a call to the wrong side from a
// missing one, and one call from two.
struct Listener : ConnectOKListener, ConnectFailListener {
    void onConnectOK() override { ++ok; }
    void onConnectFail() override { ++fail; }
    int ok = 0;
    int fail = 0;
};

// Each slot is emptied when its listener is told, while the other slot keeps its pointer. With one
// object in both slots the counts read fail 1, ok 0 after the refusal and ok 1 after two
// acceptances.
TEST_F(LoginHandlersTest, ClientInformationAnswerTellsOneListenerOnce) {
    Listener listener;
    auto& service = GlobalService::getInstance();
    service.setConnectOKListener(&listener);
    service.setConnectFailListener(&listener);

    deliver(Msg(-36).byte(0));  // refused: the fail listener, the OK listener stays
    EXPECT_EQ(listener.fail, 1);
    EXPECT_EQ(listener.ok, 0);
    EXPECT_EQ(service.getConnectOKListener(), &listener);
    EXPECT_EQ(service.getConnectFailListener(), nullptr);

    deliver(Msg(-36).byte(1));  // accepted
    deliver(Msg(-36).byte(1));  // a second acceptance tells nobody
    EXPECT_EQ(listener.ok, 1);
    EXPECT_EQ(service.getConnectOKListener(), nullptr);
    // The listener lives on this stack frame, so the slot must not keep pointing at it. EXPECT
    // does not stop the test, so this also covers a run in which the check above has failed.
    service.setConnectOKListener(nullptr);
}

// The action persists until it is replaced, whereas the listener is dropped once told. The first
// acceptance gives "action", "listener"; the second gives "action" alone; the third comes after
// the action is cleared and adds nothing, which makes three entries.
TEST_F(LoginHandlersTest, TheConnectOKActionIsToldBeforeTheListenerAndEachTime) {
    std::vector<std::string> told;
    // The lambda captures the local vector by reference, so the action has to be cleared before
    // this test returns.
    GlobalService::setConnectOKAction([&] { told.push_back("action"); });
    struct OrderListener final : ConnectOKListener {
        explicit OrderListener(std::vector<std::string>& told) : told(told) {}
        void onConnectOK() override { told.push_back("listener"); }
        std::vector<std::string>& told;
    } listener(told);
    GlobalService::getInstance().setConnectOKListener(&listener);
    deliver(Msg(-36).byte(1));
    deliver(Msg(-36).byte(1));
    GlobalService::setConnectOKAction(nullptr);
    deliver(Msg(-36).byte(1));
    EXPECT_EQ(told, (std::vector<std::string>{"action", "listener", "action"}));
}

TEST_F(LoginHandlersTest, LoginSuccessFillsANewPlayerAndRemembersTheLoginOnlyNow) {
    stage_->show<FakeLoginScreen>("LoginScreen");
    GameController::setUserName("alice");
    GameController::setPassword("pa55-word");
    // The later answer carries just an id, a name and a session key. The password checked
    // afterwards must therefore come from what the client has held since this point.
    GlobalService::getInstance().loginWithUsername("alice", "pa55-word", "2.6.6");
    EXPECT_FALSE(credentials_->get(keys::PASSWORD));  // nothing remembered before the server's answer

    // An empty string is a stored error, not the absence of one: a disconnect that finds it shows
    // no alert. If the login left it in place, the next connection loss would go unnoticed by the
    // player.
    GameController::setError("");  // left by a sign-out of an earlier session
    GameController::setHaveJustLogin(false);
    // One placeholder entry gives the later emptiness check something to prove.
    ObjectRegistry::getInstance().sellingItemList().push_back(std::make_shared<ItemInfo>());
    // Without a record beforehand, the player found after the answer must have been created by it.
    ASSERT_FALSE(UIController::myInfo());

    deliver(Msg(3).i32(4242).utf("alice").utf("session-key-xyz"));

    auto player = UIController::myInfo();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->IDDB(), 4242);
    EXPECT_EQ(player->username(), "alice");
    EXPECT_EQ(player->userProfile().passOld(), "pa55-word");
    EXPECT_EQ(UIController::sessionKey(), "session-key-xyz");
    EXPECT_EQ(GameController::savedUserName(), "alice");
    EXPECT_EQ(credentials_->get(keys::PASSWORD), "pa55-word");
    EXPECT_FALSE(credentials_->get(keys::TAVIX_LOGIN_OLDPASS));  // a copy nothing reads later is not written
    EXPECT_EQ(friends_->resets, 1);
    EXPECT_TRUE(ObjectRegistry::getInstance().sellingItemList().empty());
    EXPECT_TRUE(GameController::getHaveJustLogin());
    EXPECT_FALSE(GameController::getError());  // the old sign-out text is gone
    EXPECT_TRUE(journal_.empty());              // no screen changes on a login success

    // Settings are flushed first, because searching a file that has not been written yet would
    // pass for the wrong reason.
    platform::Settings::synchronize();
    EXPECT_EQ(settingsFileText().find("pa55-word"), std::string::npos);
    EXPECT_EQ(clientLogText().find("pa55-word"), std::string::npos);
    EXPECT_EQ(clientLogText().find("session-key-xyz"), std::string::npos);
}

TEST_F(LoginHandlersTest, WithoutASecretStoreThePasswordIsNotRemembered) {
    // The user name must still be remembered in this state, while the password reads back as an
    // empty string and does not fall back to the settings file.
    platform::CredentialStore::install(nullptr);  // nothing answers: the store keeps nothing
    GameController::setUserName("bob");
    GameController::setPassword("hunter22");
    GlobalService::getInstance().loginWithUsername("bob", "hunter22", "2.6.6");
    deliver(Msg(3).i32(7).utf("bob").utf("k"));
    EXPECT_EQ(GameController::savedUserName(), "bob");
    EXPECT_EQ(GameController::savedPassword(), "");
    platform::Settings::synchronize();
    EXPECT_EQ(settingsFileText().find("hunter22"), std::string::npos);
}

TEST_F(LoginHandlersTest, ShortLoginAnswerChangesNothing) {
    // The id 5 and the name are readable, yet neither may take effect: a cut answer must not leave
    // a half-filled player or set the login flag.
    deliver(Msg(3).i32(5).utf("alice"));  // the session key is missing
    EXPECT_FALSE(UIController::myInfo());
    EXPECT_FALSE(GameController::getHaveJustLogin());
    deliver(Msg(4));  // the next message is handled normally
    EXPECT_EQ(journal_, (Journal{"LoginScreen opened", "LoginScreen.onLoginFail"}));
}

TEST_F(LoginHandlersTest, LoginFailureOpensANewLoginScreenAndTellsIt) {
    // The different name makes a misdirected callback visible, since it would be journaled as
    // "OldLogin.onLoginFail".
    auto& old = stage_->show<FakeLoginScreen>("OldLogin");
    GlobalService::getInstance().loginWithUsername("alice", "wrong-pass", "2.6.6");
    deliver(Msg(4));
    EXPECT_EQ(SessionRequests::loginPassword(), "");  // the refused password is not kept
    EXPECT_EQ(journal_, (Journal{"LoginScreen opened", "LoginScreen.onLoginFail"}));
    // Compares addresses without touching the old screen, so it does not matter whether that
    // screen still exists.
    EXPECT_NE(GameController::getScreen(), &old);
}

TEST_F(LoginHandlersTest, CharacterAnswerLeadsTheWay) {
    // Maps the result byte to its effect. Result 1 leaves the journal empty because its effect is
    // a request, command 61, while an unknown result such as 3 must neither touch a screen nor
    // send anything.
    struct Case {
        const char* what;
        Msg answer;
        Journal journal;
        std::vector<std::int8_t> requests;  // commands sent
    } cases[] = {
        {"no character yet", Msg(21).byte(0), {"CreateCharacterScreen opened"}, {}},
        {"character exists: game type 17", Msg(21).byte(1), {}, {61}},
        {"refused", Msg(21).byte(2).utf("name in use"), {"LoginScreen.showErrorMessage name in use"}, {}},
        {"unknown result", Msg(21).byte(3), {}, {}},
    };
    for (auto& c : cases) {
        journal_.clear();
        // Cleared for each case so that sent[0] below is this case's request and not one left by
        // an earlier case.
        client_.sent.clear();
        // Shown again for every case, because result 0 opens another screen and the refusal needs
        // a login screen to receive its text.
        stage_->show<FakeLoginScreen>("LoginScreen");
        deliver(c.answer);
        EXPECT_EQ(journal_, c.journal) << c.what;
        std::vector<std::int8_t> sent;
        for (const auto& m : client_.sent) sent.push_back(m.commandId());
        EXPECT_EQ(sent, c.requests) << c.what;
        if (!c.requests.empty()) {
            // The game type travels as a 32-bit integer with the high byte first, so 17 becomes 0,
            // 0, 0, 17; the reverse byte order would give 17, 0, 0, 0.
            EXPECT_EQ(client_.sent[0].data(), (std::vector<std::uint8_t>{0, 0, 0, 17}));
        }
    }
}

TEST_F(LoginHandlersTest, GameTypeFillsThePlayerAndOpensTheMainMenuOrTheElementChoice) {
    // Larger than 2,147,483,647, the highest signed 32-bit value, so narrowing the amount anywhere
    // on the way would change it and fail the check.
    const std::int64_t stone = 3'000'000'000;
    const auto gameType = Msg(61).utf("alice").i32(900).i32(5050).i64(stone).i64(5'000'000'000).utf("1_1_301");

    stage_->show<FakeLoginScreen>("LoginScreen");
    deliver(gameType);
    EXPECT_EQ(journal_, (Journal{"LoginScreen.hideMainView", "MainScreen opened"}));
    auto player = UIController::myInfo();
    ASSERT_TRUE(player);
    // The level progress arrives in hundredths of a percent: 5050 becomes 50.5.
    EXPECT_FLOAT_EQ(player->level().percent(), 50.5f);
    EXPECT_EQ(player->gameMoney(), stone);
    EXPECT_EQ(player->chargMoney(), 5'000'000'000);
    EXPECT_EQ(player->avatar(), "1_1_301");

    journal_.clear();
    // The same answer now meets a different current screen. Character creation gets a callback and
    // no main screen is opened, so the current screen decides the route.
    stage_->show<FakeCreateCharacterScreen>("CreateCharacterScreen");
    deliver(gameType);
    EXPECT_EQ(journal_, (Journal{"CreateCharacterScreen.onCreateCharacterSuccess"}));
}

TEST_F(LoginHandlersTest, RegistrationAnswerByStatus) {
    // Status 1 carries a second string, the JSON handed to the success callback, and its first
    // string becomes a toast. Statuses 0 and -1 pass their text to the fail callback without a
    // toast; 2 and 5 must leave no trace.
    struct Case {
        Msg answer;
        Journal journal;
        std::vector<std::string> toasts;
    } cases[] = {
        {Msg(102).byte(1).utf("Registered").utf("{\"sms\":1}"), {"LoginScreen.onRegisterInfoSuccessWithJson {\"sms\":1}"},
         {"Registered (2 s)"}},
        {Msg(102).byte(0).utf("Name taken"), {"LoginScreen.onRegisterInfoFail Name taken"}, {}},
        {Msg(102).byte(-1).utf("Bad name"), {"LoginScreen.onRegisterInfoFail Bad name"}, {}},
        {Msg(102).byte(2).utf("ignored"), {}, {}},
        {Msg(102).byte(5).utf("ignored"), {}, {}},
    };
    stage_->show<FakeLoginScreen>("LoginScreen");
    for (auto& c : cases) {
        journal_.clear();
        // Toasts are reset along with the journal, otherwise the "Registered" toast of the first
        // case would fail the cases that expect none.
        notices_->toasts.clear();
        deliver(c.answer);
        EXPECT_EQ(journal_, c.journal);
        EXPECT_EQ(notices_->toasts, c.toasts);
    }
}

TEST_F(LoginHandlersTest, ElementChoiceAnswerReachesCharacterCreation) {
    stage_->show<FakeCreateCharacterScreen>("CreateCharacterScreen");
    // The first byte selects the element choice answer and the second is its result. No text
    // follows a success, so the callback receives an empty string, which is why the expected
    // journal entry ends in a space after the 1.
    deliver(Msg(111).byte(0).byte(1));
    deliver(Msg(111).byte(0).byte(0).utf("Already chosen"));
    EXPECT_EQ(journal_, (Journal{"CreateCharacterScreen.onChoseMagicSuccess 1 ",
                                 "CreateCharacterScreen.onChoseMagicSuccess 0 Already chosen"}));
    journal_.clear();
    stage_->show<SilentScreen>("Silent");
    deliver(Msg(111).byte(0).byte(1));  // a screen that does not answer gets nothing
    EXPECT_TRUE(journal_.empty());
    EXPECT_TRUE(notices_->alerts.empty());
}

TEST_F(LoginHandlersTest, PasswordChangeStoresTheNewPasswordOnlyWhenAcceptedAndOnlyThenTellsTheMenu) {
    stage_->show<FakeMainScreen>("MainScreen");
    // Gives the refusal an old value to preserve; with an empty store, the check could not tell
    // "kept" from "never written".
    GameController::saveCredential(keys::PASSWORD, "old-pass");
    GameController::setNewPassword("new-pass");
    deliver(Msg(100).byte(0).utf("Wrong password"));
    EXPECT_EQ(credentials_->get(keys::PASSWORD), "old-pass");
    // The pending password survives a refusal and is emptied by the acceptance, when it moves into
    // the credential store.
    EXPECT_EQ(GameController::getNewPassword(), "new-pass");
    EXPECT_TRUE(journal_.empty()) << "a refusal leaves the settings' page as it is";

    deliver(Msg(100).byte(1).utf("Password changed"));
    EXPECT_EQ(credentials_->get(keys::PASSWORD), "new-pass");
    EXPECT_EQ(GameController::getNewPassword(), "");
    EXPECT_EQ(journal_, (Journal{"MainScreen.onChangePassSuccess"})) << "the page empties and closes";

    // Both answers raise an alert, in order of arrival. The assertion also guards the indexing
    // below.
    ASSERT_EQ(notices_->alerts.size(), 2u);
    EXPECT_EQ(notices_->alerts[0].message, "Wrong password");
    EXPECT_EQ(notices_->alerts[1].message, "Password changed");
    EXPECT_EQ(notices_->alerts[1].title, "");
    EXPECT_EQ(notices_->alerts[1].buttons.size(), 1u);
}

// The first registered receiver takes the error and the later ones hear nothing. "one" stops at
// the workshop although the social screen is set too, "two" gives the social screen two callbacks,
// and "three" reaches the room list once both slots are empty.
TEST_F(LoginHandlersTest, ServerErrorGoesToTheWorkshopThenTheSocialScreenThenTheCurrentScreen) {
    auto& room = stage_->show<FakeRoomList>("RoomScreen");
    FakeWorkshop workshop("Workshop", journal_);
    FakeSocial social("Social", journal_);

    // These slots point at objects on this stack frame, so both are set back to null before the
    // test ends.
    GameController::setUpgradeScreen(&workshop);
    GameController::setSocialScreen(&social);
    deliver(Msg(10).utf("one"));
    GameController::setUpgradeScreen(nullptr);
    deliver(Msg(10).utf("two"));
    GameController::setSocialScreen(nullptr);
    deliver(Msg(10).utf("three"));
    (void)room;
    EXPECT_EQ(journal_, (Journal{"Workshop.showErrorMessage one", "Social.socialShowErrorJoinRoom two",
                                 "Social.showErrorMessage two", "RoomScreen.showErrorMessage three"}));
    // The text is also kept as the stored error, the value by which a later disconnect chooses
    // what to show.
    EXPECT_EQ(GameController::getError(), "three");
}

TEST_F(LoginHandlersTest, ServerErrorTextCannotForgeClientLogLines) {
    // Log entries are recognised by a name at the start of a line, so a line break inside server
    // text would make the rest look like an entry of its own.
    deliver(Msg(10).utf("boom\nSC_LOGIN_SUCESS\r\n"));
    const std::string log = clientLogText();
    // Searches for the name directly after a line break; the same word in the middle of a line is
    // allowed.
    EXPECT_EQ(log.find("\nSC_LOGIN_SUCESS"), std::string::npos) << log;
    EXPECT_NE(log.find("SC_SYSTEM_ERROR_MESSAGE"), std::string::npos);
    // The text must still be logged, so dropping the whole message would not satisfy this test.
    EXPECT_NE(log.find("boom"), std::string::npos);
}

TEST_F(LoginHandlersTest, DisconnectIsShownByTheStoredErrorText) {
    const std::string standard = text("DISCONNECT_MESSAGE");
    struct Case {
        const char* what;
        // Three states matter: an empty string means a sign-out, no value means that no reason is
        // known, and other text is a reason that is shown only if it is the time-out text.
        std::optional<std::string> storedError;
        bool roomList;
        Journal journal;
        std::optional<std::string> alert;  // the disconnect alert's text
    } cases[] = {
        {"signed out: silent", "", false, {"LoginScreen opened"}, std::nullopt},
        {"no error text: standard", std::nullopt, false, {}, standard},
        {"time-out text kept", "Your session timeout", false, {}, "Your session timeout"},
        {"other text replaced", "Server restart", false, {}, standard},
        {"room list shows its own dialog", "Server restart", true,
         {"RoomScreen.onDisconnectOnRoomWithMessage " + standard}, std::nullopt},
    };
    for (auto& c : cases) {
        journal_.clear();
        notices_->alerts.clear();
        if (!UIController::myInfo()) UIController::setMyInfo(nullptr);  // creates the record
        // Every disconnect leaves -1 here. Without a new id the check below could pass on the
        // value left by the case before; the flag on the next line is reset for the same reason.
        UIController::myInfo()->setIDDB(99);
        GameController::setHaveJustDisconnect(false);
        if (c.roomList)
            stage_->show<FakeRoomList>("RoomScreen");
        else
            stage_->show<SilentScreen>("MainScreen");
        GameController::setError(c.storedError);

        disconnect();

        EXPECT_EQ(journal_, c.journal) << c.what;
        EXPECT_EQ(UIController::myInfo()->IDDB(), -1) << c.what;
        EXPECT_TRUE(GameController::getHaveJustDisconnect()) << c.what;
        // No value at all is expected, not an empty string, because an empty string would silence
        // the next disconnect.
        EXPECT_FALSE(GameController::getError()) << c.what << ": the text is used once";
        if (c.alert) {
            ASSERT_EQ(notices_->alerts.size(), 1u) << c.what;
            EXPECT_EQ(notices_->alerts[0].message, *c.alert) << c.what;
            EXPECT_EQ(notices_->alerts[0].tag, 11);
            EXPECT_EQ(notices_->alerts[0].buttons, (std::vector<std::string>{"OK"}));
        } else {
            EXPECT_TRUE(notices_->alerts.empty()) << c.what;
        }
    }
}

// The first disconnect uses up the empty error, so the second finds none and falls back to the
// standard text. The just-disconnected flag is not reset in between, so a flag still set must not
// suppress the alert.
TEST_F(LoginHandlersTest, AfterASilentSignOutTheNextConnectionLossIsShown) {
    stage_->show<SilentScreen>("MainScreen");
    GameController::setError("");  // the player signs out
    disconnect();
    EXPECT_TRUE(notices_->alerts.empty());

    stage_->show<SilentScreen>("MainScreen");  // signed in again, without a new login answer
    disconnect();                              // a real loss this time
    ASSERT_EQ(notices_->alerts.size(), 1u);
    EXPECT_EQ(notices_->alerts[0].message, text("DISCONNECT_MESSAGE"));
}

TEST_F(LoginHandlersTest, DisconnectAlertButtonEndsTheBattleAndTheTradeAndReturnsToLogin) {
    auto& root = platform::ui::Window::shared().engineView();  // the game view the trade views lie on
    auto trade = std::make_shared<platform::ui::View>();
    trade->setTag(-999);  // an open trade
    auto invitation = std::make_shared<platform::ui::View>();
    invitation->setTag(-997);  // a pending trade invitation
    // Has no trade tag, so it shows that views are removed by tag and that the game view is not
    // simply emptied.
    auto other = std::make_shared<platform::ui::View>();
    root.addSubview(trade);
    root.addSubview(invitation);
    root.addSubview(other);

    stage_->show<FakeBattle>("BatleScreen");
    disconnect();
    ASSERT_EQ(notices_->alerts.size(), 1u);
    ASSERT_TRUE(notices_->alerts[0].onButton);
    // The fake merely records the alert, so the test calls the button's callback itself, with
    // index 0 for the single OK button.
    notices_->alerts[0].onButton(0);
    EXPECT_EQ(journal_, (Journal{"BatleScreen.finishGameByDisconnect", "LoginScreen opened"}));
    EXPECT_EQ(trade->superview(), nullptr);
    EXPECT_EQ(invitation->superview(), nullptr);
    EXPECT_EQ(other->superview(), &root);
    // The game view belongs to the shared window and outlives this test, so the remaining view is
    // taken out by hand.
    other->removeFromSuperview();
}

TEST_F(LoginHandlersTest, DisconnectFromAnotherThreadRunsOnTheMainThread) {
    stage_->show<SilentScreen>("MainScreen");
    // Selects the silent path, which leaves the opened login screen as the one journal entry to
    // expect.
    GameController::setError("");
    std::thread reporter([] { GlobalLogicHandler::getInstance().onDisconnect(); });
    // Joining first means the call has returned completely, so an empty journal proves that the
    // work was queued and not merely late.
    reporter.join();
    EXPECT_TRUE(journal_.empty());  // nothing happened on the other thread
    platform::MainQueue::drain();
    EXPECT_EQ(journal_, (Journal{"LoginScreen opened"}));
}

TEST_F(LoginHandlersTest, WaitingAnswersHoldTheReaderUntilTheScreenHasRun) {
    stage_->show<FakeLoginScreen>("LoginScreen");
    // Written by the reader thread and read by the main one, hence atomic. It turns true only
    // after onMessage has returned, so false means the reader is still held.
    std::atomic<bool> readerDone{false};
    std::thread reader([&] {
        Message failure(4);
        GlobalMessageHandler::getInstance().onMessage(failure);
        readerDone = true;
    });
    while (platform::MainQueue::pending() == 0) std::this_thread::yield();  // its companion is queued
    EXPECT_FALSE(readerDone);  // and the reader waits for the main thread to run it
    // Running the main queue releases the reader. By then the journal must already hold both
    // entries, since the reader may not go on before the screen has been told.
    ASSERT_TRUE(testing::pumpUntil([&] { return readerDone.load(); }));
    reader.join();
    EXPECT_EQ(journal_, (Journal{"LoginScreen opened", "LoginScreen.onLoginFail"}));
}

}  // namespace
}  // namespace tavix
