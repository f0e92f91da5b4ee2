// The first-run screen, the login scene and the login form without a window: a recording
// connection, busy overlay and notices, and scene makers that record what opens next.

#include "EntryFixture.h"
#include "support/Pump.h"
#include "support/ResourceHost.h"

#include "core/GameResources.h"
#include "core/resources/ResourceCache.h"
#include "core/resources/ResourceUpdate.h"
#include "core/ScreenScenes.h"
#include "core/SettingsKeys.h"
#include "core/model/Player.h"
#include "entry/AskRegisterDialog.h"
#include "entry/EntryNetwork.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "entry/InformationScreen.h"
#include "entry/LoginPaperView.h"
#include "entry/LoginScreen.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/LoginHandlers.h"
#include "net/GlobalService.h"
#include "net/IMobileClient.h"
#include "net/Message.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scheduler.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace tavix {
namespace {

using entry::InformationScreen;
using entry::LoginPaperView;
using entry::LoginScreen;

using EntryTest = testing::EntryFixture;

// ---- the login form

TEST_F(EntryTest, EveryFieldKeepsItsFirstFifteenCharacters) {
    for (auto* field : {form().idField(), form().passField(), form().repassField()}) {
        field->setText("ắbcdefghijklmn");  // 14 characters, one of them two bytes long
        field->insertText("o");
        EXPECT_EQ(field->text(), "ắbcdefghijklmno");
        field->insertText("p");
        EXPECT_EQ(field->text(), "ắbcdefghijklmno") << "a 16th character is cut";
    }
    EXPECT_TRUE(form().passField()->isSecureTextEntry());
    EXPECT_TRUE(form().repassField()->isSecureTextEntry());
}

TEST_F(EntryTest, AFormGoneBeforeItsEntranceEndsStartsNothingMore) {
    form();         // the entrance takes a second, then the back columns' shadow moves
    form_.reset();  // the login screen gave way sooner (a quick sign-in)
    for (int frame = 0; frame < 120; ++frame) platform::ui::Animator::update(1.0 / 60);
    EXPECT_EQ(platform::ui::Animator::running(), 0u);
}

TEST_F(EntryTest, TabsShowTheRepeatFieldOnSignUpAndTheHintOnSignIn) {
    EXPECT_TRUE(form().isSignInActive());
    EXPECT_TRUE(form().repassField()->isHidden());
    EXPECT_FALSE(form().hint()->isHidden());
    form().signUpTouched();
    EXPECT_FALSE(form().isSignInActive());
    EXPECT_FALSE(form().repassField()->isHidden());
    EXPECT_FALSE(form().repassFrame()->isHidden());
    EXPECT_TRUE(form().hint()->isHidden());
    runAnimations();
    form().signUpTouched();  // already active: no switch animation
    EXPECT_EQ(platform::ui::Animator::running(), 0u);
    form().signInTouched();
    EXPECT_TRUE(form().isSignInActive());
    EXPECT_TRUE(form().repassField()->isHidden());
}

TEST_F(EntryTest, TheSignUpTabStartsEmptyAndEachTabKeepsWhatWasTypedOnIt) {
    GameController::saveLogin("alpha8", "", true);
    form_.reset();
    EXPECT_EQ(form().idField()->text(), "alpha8") << "sign-in shows the remembered name";
    form().passField()->insertText("pw");

    form().signUpTouched();
    EXPECT_EQ(form().idField()->text(), "") << "no remembered name to type after";
    EXPECT_EQ(form().passField()->text(), "");
    EXPECT_EQ(form().repassField()->text(), "");
    form().idField()->insertText("beta8");
    form().passField()->insertText("new");
    form().repassField()->insertText("new");

    form().signInTouched();
    EXPECT_EQ(form().idField()->text(), "alpha8");
    EXPECT_EQ(form().passField()->text(), "pw");
    form().signUpTouched();
    EXPECT_EQ(form().idField()->text(), "beta8");
    EXPECT_EQ(form().passField()->text(), "new");

    // Go signs up with what the sign-up tab holds.
    form().goTouched();
    client_.connected = true;
    LoginHandlers::onConnectOK();
    EXPECT_EQ(sent(), (std::vector<std::string>{"16 eng", "102 beta8 new "}));
}

TEST_F(EntryTest, ALoginWithoutNameOrPasswordDoesNothing) {
    const std::pair<const char*, const char*> cases[] = {{"", "pw"}, {"alice", ""}, {"", ""}};
    for (const auto& [name, pass] : cases) {
        form().loginWithName(name, pass);
        EXPECT_FALSE(overlay_->shown) << name << "/" << pass;
    }
    EXPECT_TRUE(client_.calls.empty());
    EXPECT_TRUE(client_.sent.empty());
}

TEST_F(EntryTest, GoConnectsThenSendsTheLanguageAndTheLoginAndKeepsThePasswordInMemoryOnly) {
    form().idField()->setText("alice");
    form().passField()->setText("secret");
    form().goTouched();
    EXPECT_TRUE(overlay_->shown);
    EXPECT_EQ(client_.calls, (std::vector<std::string>{"connect 127.0.0.1:4000"}));
    EXPECT_TRUE(client_.sent.empty()) << "nothing before the server accepts the client";
    EXPECT_EQ(GameController::getPassword(), "secret");
    EXPECT_EQ(GameController::savedPassword(), "") << "stored only once the server accepts the login";

    client_.connected = true;
    LoginHandlers::onConnectOK();
    EXPECT_EQ(sent(), (std::vector<std::string>{"16 eng", "1 alice secret 2.6.6"}));
    EXPECT_TRUE(form().isConnectedToServer());
    EXPECT_FALSE(platform::Settings::getString(settings_keys::PASSWORD));

    form().loginWithName("alice", "other");  // the form's own connection: at once, no new connect
    EXPECT_EQ(sent().back(), "1 alice other 2.6.6");
    EXPECT_EQ(client_.calls.size(), 1u);
}

TEST_F(EntryTest, ALeftoverConnectionIsClosedSilentlyBeforeConnectingAnew) {
    client_.connected = true;
    form().loginWithName("alice", "secret");
    EXPECT_EQ(client_.calls, (std::vector<std::string>{"manual disconnect", "connect 127.0.0.1:4000"}));
}

TEST_F(EntryTest, NoCharacterRequestWithTheLanguageBeforeASignIn) {
    // A record left by a lost connection names nobody.
    UIController::setMyInfo(nullptr);
    UIController::myInfo()->resetPlayer();
    form().loginWithName("alice", "secret");
    client_.connected = true;
    LoginHandlers::onConnectOK();
    EXPECT_EQ(sent(), (std::vector<std::string>{"16 eng", "1 alice secret 2.6.6"}));
}

// The screen of the scene the game changes to next, kept by the scene replacer.
struct NextScreen {
    NextScreen() {
        GameController::setSceneReplacer([this](std::shared_ptr<platform::Scene> next) {
            if (next && !next->getChildren().empty()) scene = std::move(next);
        });
    }
    InformationScreen* firstRun() const {
        return scene ? dynamic_cast<InformationScreen*>(scene->getChildren().front().get()) : nullptr;
    }
    std::shared_ptr<platform::Scene> scene;
};

TEST_F(EntryTest, AFailedConnectionGoesToTheFirstRunScreenWhichSaysTheServerCannotBeReached) {
    GameController::setLanguage("EnglistTexts.plist");
    platform::Reachability::setOverride(true);
    NextScreen next;
    // The connection attempt failed (nothing answered, or the server refused the client), or no
    // usable address came with the resources and none was tried.
    const std::pair<std::string, int> cases[] = {{"127.0.0.1", 4000}, {"", 4000}, {"127.0.0.1", 0},
                                                 {"127.0.0.1", 65536}, {"127.0.0.1", -1}};
    for (const auto& [host, port] : cases) {
        SCOPED_TRACE(host + ":" + std::to_string(port));
        next.scene.reset();
        client_.calls.clear();
        form_.reset();
        GlobalService::getInstance().setHostName(host);
        GlobalService::getInstance().setHostPort(port);
        form().loginWithName("alice", "secret");
        EXPECT_TRUE(overlay_->shown);
        if (!client_.calls.empty()) GlobalLogicHandler::getInstance().onConnectFail();  // as the connection reports it
        EXPECT_TRUE(testing::pumpUntil([&] { return next.scene != nullptr; }));
        auto* screen = next.firstRun();
        ASSERT_NE(screen, nullptr) << "the first-run screen replaces the login";
        EXPECT_EQ(screen->txtWarning()->text(), GameResources::getText("CONNECT_SERVER_FAIL").value())
            << "the player is told, not warned of data charges";
        EXPECT_FALSE(screen->btnOk()->isHidden());
        EXPECT_EQ(screen->btnOk()->tag(), InformationScreen::kGoOn);
        EXPECT_FALSE(overlay_->shown);
        EXPECT_TRUE(notices_->toasts.empty());
        // Its OK leads to a new login scene, whose form connects anew.
        opened_.clear();
        screen->touchYes();
        EXPECT_EQ(opened_, (std::vector<ScreenScenes::Kind>{ScreenScenes::Kind::LoginScreen}));
    }
    EXPECT_NE(clientLogText().find("CONNECT FAIL"), std::string::npos);

    // Without a network the screen's own warning says what is wrong.
    platform::Reachability::setOverride(false);
    InformationScreen offline(true);
    EXPECT_EQ(offline.txtWarning()->text(), GameResources::textOf("NETWORK_SETTINGS"));
    // Checked again with the network back: the server's failure is what it says. A first run
    // still warns of data charges.
    platform::Reachability::setOverride(true);
    offline.touchYes();
    EXPECT_EQ(offline.txtWarning()->text(), GameResources::textOf("CONNECT_SERVER_FAIL"));
    InformationScreen firstRun;
    EXPECT_EQ(firstRun.txtWarning()->text(), GameResources::textOf("INFORSCREEN_FIRST_WARNING"));
}

// After "did not answer" and its OK, the new login form shows the names the player typed, each
// on its tab, not the remembered one; once a connection is made, a later form shows the
// remembered name again.
TEST_F(EntryTest, AfterTheServerDidNotAnswerTheFormShowsTheNamesTyped) {
    GameController::setLanguage("EnglistTexts.plist");
    platform::Reachability::setOverride(true);
    GameController::saveLogin("bob", "", true);
    NextScreen next;
    const auto failAndComeBack = [&] {
        next.scene.reset();
        form().passField()->setText("pw");
        form().repassField()->setText("pw");
        form().goTouched();
        GlobalLogicHandler::getInstance().onConnectFail();  // as the connection reports it
        ASSERT_TRUE(testing::pumpUntil([&] { return next.scene != nullptr; }));
        ASSERT_NE(next.firstRun(), nullptr);
        next.firstRun()->touchYes();
        form_.reset();  // the new login scene's form
    };
    struct Case {
        const char* what;
        bool signUp;
        std::string signInName, signUpName;  // what the new form's tabs show
    };
    const Case cases[] = {{"signing in", false, "alice", ""}, {"signing up", true, "bob", "carol"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form_.reset();
        ASSERT_EQ(form().idField()->text(), "bob") << "the remembered name";
        if (c.signUp) form().signUpTouched();
        form().idField()->setText(c.signUp ? "carol" : "alice");
        ASSERT_NO_FATAL_FAILURE(failAndComeBack());
        EXPECT_TRUE(form().isSignInActive());
        EXPECT_EQ(form().idField()->text(), c.signInName);
        EXPECT_EQ(form().passField()->text(), "") << "the password is typed again";
        form().signUpTouched();
        EXPECT_EQ(form().idField()->text(), c.signUpName);
        form().signInTouched();
        // A second failure keeps them.
        ASSERT_NO_FATAL_FAILURE(failAndComeBack());
        EXPECT_EQ(form().idField()->text(), c.signInName);

        form().passField()->setText("pw");
        form().goTouched();
        client_.connected = true;
        LoginHandlers::onConnectOK();  // a connection made: the next form is as ever
        client_.connected = false;
        form_.reset();
        EXPECT_EQ(form().idField()->text(), "bob");
    }
}

// With a remembered name and password, the automatic login signs in only the account the form
// shows. After "did not answer" the new form shows the name the player typed: another name than
// the remembered one leaves the form waiting for that account's password (none shown), and the
// login then names that account; the remembered name typed again signs in by itself. With the
// sign-up tab open, nothing signs in by itself either.
TEST_F(EntryTest, TheRememberedLoginSignsInOnlyTheAccountTheFormShows) {
    GameController::setLanguage("EnglistTexts.plist");
    platform::Reachability::setOverride(true);
    NextScreen next;
    const struct {
        const char* typed;
        bool remembered;  // the remembered account signs in by itself
    } cases[] = {{"alice", false}, {"bob", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        GameController::saveLogin("bob", "kept", true);
        form_.reset();
        ASSERT_EQ(form().idField()->text(), "bob");
        form().idField()->setText(c.typed);
        form().passField()->setText("typed");
        next.scene.reset();
        form().goTouched();
        GlobalLogicHandler::getInstance().onConnectFail();  // as the connection reports it
        ASSERT_TRUE(testing::pumpUntil([&] { return next.scene != nullptr; }));
        ASSERT_NE(next.firstRun(), nullptr);
        next.firstRun()->touchYes();
        form_.reset();  // the new login scene's form, its update done
        client_.calls.clear();
        client_.sent.clear();
        form().setHidden(true);
        form().checkSaveLogin();
        EXPECT_EQ(form().idField()->text(), c.typed) << "the name shown";
        EXPECT_EQ(form().passField()->text(), "") << "no password that was not saved";
        EXPECT_EQ(!client_.calls.empty(), c.remembered);
        EXPECT_EQ(form().isHidden(), c.remembered) << "the form waits for the player otherwise";
        if (!c.remembered) {
            form().passField()->setText("alices");
            form().goTouched();
        }
        client_.connected = true;
        LoginHandlers::onConnectOK();
        client_.connected = false;
        EXPECT_EQ(sent().back(), c.remembered ? "1 bob kept 2.6.6" : "1 alice alices 2.6.6") << "the account shown";
    }
    // A form on its sign-up tab (a later login scene shows its input face during the update).
    GameController::saveLogin("bob", "kept", true);
    form_.reset();
    client_.calls.clear();
    form().signUpTouched();
    form().checkSaveLogin();
    EXPECT_TRUE(client_.calls.empty());
    EXPECT_FALSE(form().isHidden());
}

TEST_F(EntryTest, AServerThatRefusesTheClientIsLeftWithoutAWord) {
    platform::Reachability::setOverride(true);
    NextScreen next;
    form().loginWithName("alice", "secret");
    client_.connected = true;  // the server answered the client information with a refusal
    client_.calls.clear();
    GlobalLogicHandler::getInstance().onConnectFail();
    EXPECT_TRUE(testing::pumpUntil([&] { return next.scene != nullptr; }));
    EXPECT_EQ(client_.calls, (std::vector<std::string>{"manual disconnect"})) << "no lost connection follows";
    EXPECT_NE(next.firstRun(), nullptr);
}

TEST_F(EntryTest, ARefusedLoginForgetsEveryStoredPassword) {
    GameController::saveLogin("bob", "old", true);
    GameController::saveCredential(settings_keys::TAVIX_LOGIN_OLDPASS, "old");
    form().loginWithName("alice", "typed");
    form().idField()->setText("alice");
    form().onLoginFail();
    EXPECT_FALSE(overlay_->shown);
    EXPECT_FALSE(GameController::savedCredential(settings_keys::PASSWORD));
    EXPECT_FALSE(GameController::savedCredential(settings_keys::TAVIX_LOGIN_OLDPASS));
    EXPECT_EQ(GameController::getPassword(), "");
    EXPECT_EQ(form().idField()->text(), "bob") << "the name of the last successful login";
    // The prompt offers to sign up; its sign-up button switches the form to the sign-up tab.
    ASSERT_NE(form().askRegister(), nullptr);
    EXPECT_TRUE(form().askRegister()->isShow());
    form().askRegister()->signUpButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_FALSE(form().askRegister()->isShow());
    EXPECT_FALSE(form().isSignInActive());
}

TEST_F(EntryTest, TheRememberedLoginSignsInOnlyWithARealNameAndAPassword) {
    GameController::setLanguage("EnglistTexts.plist");
    struct Case {
        const char* name;
        const char* pass;
        bool logsIn;
    } cases[] = {{"alice", "secret", true}, {"alice", "", false}, {"", "secret", false}, {"User name", "secret", false}};
    for (const auto& c : cases) {
        client_.calls.clear();
        form_.reset();
        GameController::saveLogin(c.name, c.pass, true);
        form().setHidden(true);
        form().checkSaveLogin();
        EXPECT_EQ(!client_.calls.empty(), c.logsIn) << c.name << "/" << c.pass;
        EXPECT_EQ(form().isHidden(), c.logsIn) << "the form waits for the player otherwise";
    }
}

TEST_F(EntryTest, ShowInputEndsOnTheInputFaceEvenWhenCalledTwice) {
    form().showLoading();
    EXPECT_FALSE(form().updateFace()->isHidden());
    EXPECT_TRUE(form().inputFace()->isHidden());
    form().showInput();
    platform::ui::Animator::update(0.2);
    form().showInput();
    runAnimations();
    EXPECT_TRUE(form().updateFace()->isHidden());
    EXPECT_FALSE(form().inputFace()->isHidden());
    EXPECT_TRUE(form().inputFace()->transform().isIdentity());
}

TEST_F(EntryTest, AFailedUpdateShowsItsFailureAndRetries) {
    int retries = 0;
    form().setRetryAction([&] { ++retries; });
    form().showLoading();
    form().showUpdateFailed("failed");
    EXPECT_FALSE(form().retryButton()->isHidden());
    form().retryButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(form().retryButton()->isHidden());
}

TEST_F(EntryTest, AFailureDuringTheChangeToTheInputFaceShowsAtOnceAndTakesTheRetry) {
    // A login scene shows the input face while its update runs; an update that fails at once
    // fails while that change is under way.
    form().showLoading();
    form().showInput();
    platform::ui::Animator::update(0.1);
    form().showUpdateFailed("failed");
    EXPECT_FALSE(form().updateFace()->isAnimating()) << "no longer shrinking away";
    EXPECT_TRUE(form().updateFace()->presentedTransform().isIdentity());
    EXPECT_FALSE(form().retryButton()->isHidden());
    EXPECT_EQ(form().updateFace()->hitTest({240, 268}), form().retryButton()) << "the retry takes a touch";
    runAnimations();
    EXPECT_FALSE(form().updateFace()->isHidden());
    EXPECT_TRUE(form().inputFace()->isHidden());
}

// ---- the login scene

TEST_F(EntryTest, WithoutNetworkTheLoginSceneGivesWayToTheFirstRunScreenOnTheNextFrame) {
    platform::Reachability::setOverride(false);
    auto scene = LoginScreen::scene();
    scene->onEnter();  // as the director runs it
    EXPECT_TRUE(opened_.empty());
    platform::Scheduler::instance().tick(1.0 / 60);
    EXPECT_EQ(opened_, (std::vector<ScreenScenes::Kind>{ScreenScenes::Kind::InformationScreen}));
    scene->onExit();
}

TEST_F(EntryTest, AfterASignOutTheLoginSceneRunsNoUpdate) {
    platform::Reachability::setOverride(true);
    GameController::setGameLogout(true);
    GameController::setAlreadyShowWelcome(1);
    auto screen = std::make_shared<LoginScreen>();
    EXPECT_FALSE(screen->updateRunning());
    EXPECT_TRUE(screen->loginView()->updateFace()->isHidden() || screen->loginView()->updateFace()->isAnimating());
    screen->showErrorMessage("refused");
    EXPECT_EQ(notices_->toasts, (std::vector<std::string>{"refused/2"}));
    EXPECT_FALSE(overlay_->shown);
}

TEST_F(EntryTest, AFailedUpdateShowsItsFailureAndARetryBringsTheForm) {
    testing::ResourceHost host;  // on this machine: reachable without any network
    platform::Settings::setString("RESOURCE_HOST_EN", host.host());
    platform::Settings::setString("RESOURCE_HOST_VN", host.host());
    host.setIndexStatus(500);
    auto scene = LoginScreen::scene();
    scene->onEnter();
    auto* screen = dynamic_cast<LoginScreen*>(GameController::getScreen());
    ASSERT_NE(screen, nullptr);
    auto* form = screen->loginView();
    EXPECT_FALSE(form->updateFace()->isHidden());
    ASSERT_TRUE(testing::pumpUntil([&] { return !form->retryButton()->isHidden(); }, std::chrono::seconds(20)));
    EXPECT_FALSE(screen->updateRunning());

    host.setIndexStatus(200);
    host.setIndex("{\"source\":\"" + host.source() + "\",\"magic\":{\"id\":\"1\",\"version\":1}}");
    host.setAddressFile("game|127.0.0.1:4100|");
    host.setFile("demo/1.png", "picture");
    form->retryButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    ASSERT_TRUE(testing::pumpUntil(
        [&] {
            platform::Scheduler::instance().tick(LoginScreen::kProgressInterval);
            return screen->loadResourceCompleted();
        },
        std::chrono::seconds(20)));
    EXPECT_EQ(GlobalService::getInstance().hostName(), "127.0.0.1");
    EXPECT_EQ(GlobalService::getInstance().hostPort(), 4100);
    runAnimations();
    EXPECT_FALSE(form->inputFace()->isHidden());
    EXPECT_EQ(GameController::getAlreadyShowWelcome(), 1);
    ASSERT_FALSE(sound_->calls.empty());
    EXPECT_EQ(sound_->calls.back(), "music nhacnen.mp3 loop");  // the theme, on the first hand-over
    scene->onExit();
}

TEST_F(EntryTest, TheProgressLineShowsNoShareTheUpdateHasNotReached) {
    // The bundle's archive is unpacked at once, so the caches folder holds as many entries as
    // the archive while the index is still on its way: that is no share of the update done.
    testing::ResourceHost host;
    platform::Settings::setString("RESOURCE_HOST_EN", host.host());
    platform::Settings::setString("RESOURCE_HOST_VN", host.host());
    host.setAddressFile("game|127.0.0.1:4100|");
    host.setIndex("{\"source\":\"" + host.source() + "\"}");
    host.setIndexSlow();
    auto scene = LoginScreen::scene();
    scene->onEnter();
    auto* screen = dynamic_cast<LoginScreen*>(GameController::getScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(testing::pumpUntil([] {
        return platform::Files::exists(ResourceCache::getResourceFolder() / "CachesVersion.txt");
    }));
    for (int poll = 0; poll < 3; ++poll) platform::Scheduler::instance().tick(LoginScreen::kProgressInterval);
    EXPECT_EQ(screen->loginView()->txtPercent()->text(), ResourceUpdate::progressText(GlobalService::VERSION(), 2));
    EXPECT_FALSE(screen->loadResourceCompleted());
    host.releaseSlowAnswers();
    ASSERT_TRUE(testing::pumpUntil(
        [&] {
            platform::Scheduler::instance().tick(LoginScreen::kProgressInterval);
            return screen->loadResourceCompleted();
        },
        std::chrono::seconds(20)));
    scene->onExit();
}

TEST_F(EntryTest, ALaterLoginSceneShowsAFailedUpdateAndAMissingFileHandsOver) {
    // After a disconnect the login scene shows the input face at once while its update runs.
    GameController::setAlreadyShowWelcome(1);
    testing::ResourceHost host;
    platform::Settings::setString("RESOURCE_HOST_EN", host.host());
    platform::Settings::setString("RESOURCE_HOST_VN", host.host());
    host.setAddressFile("game|127.0.0.1:4100|");
    host.setIndexStatus(500);
    auto scene = LoginScreen::scene();
    scene->onEnter();
    auto* screen = dynamic_cast<LoginScreen*>(GameController::getScreen());
    ASSERT_NE(screen, nullptr);
    auto* form = screen->loginView();
    ASSERT_TRUE(testing::pumpUntil([&] { return !form->retryButton()->isHidden(); }, std::chrono::seconds(20)));
    runAnimations();
    // The failure is on show, with its retry, in place of the form and the progress line.
    EXPECT_FALSE(form->updateFace()->isHidden());
    EXPECT_TRUE(form->inputFace()->isHidden());
    EXPECT_TRUE(form->txtPercent()->isHidden());
    EXPECT_FALSE(screen->loadResourceCompleted());

    // The retry reads an index whose one file the host does not have: the file falls back and
    // the form comes, without a poll that never ends.
    host.setIndexStatus(200);
    host.setIndex("{\"source\":\"" + host.source() + "\",\"magic\":{\"id\":\"1\",\"version\":1}}");
    host.setStatus("demo/1.png", 404);
    form->retryButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_FALSE(form->txtPercent()->isHidden());
    ASSERT_TRUE(testing::pumpUntil([&] { return screen->loadResourceCompleted(); }, std::chrono::seconds(20)));
    runAnimations();
    EXPECT_FALSE(form->inputFace()->isHidden());
    EXPECT_TRUE(form->updateFace()->isHidden());
    EXPECT_EQ(ResourceCache::getItemObject(1), ResourceCache::kFallback);
    EXPECT_EQ(host.requestCount("demo/1.png"), 1);
    scene->onExit();
}

// ---- the first-run screen

TEST_F(EntryTest, TheWarningFollowsTheNetwork) {
    GameController::setLanguage("EnglistTexts.plist");
    struct Case {
        bool reachable;
        const char* text;
        int okTag;
    } cases[] = {{true, "INFORSCREEN_FIRST_WARNING", InformationScreen::kGoOn},
                 {false, "NETWORK_SETTINGS", InformationScreen::kCheckAgain}};
    for (const auto& c : cases) {
        opened_.clear();
        platform::Reachability::setOverride(c.reachable);
        InformationScreen screen;
        EXPECT_EQ(screen.txtWarning()->text(), GameResources::textOf(c.text));
        EXPECT_FALSE(screen.btnOk()->isHidden());
        EXPECT_EQ(screen.btnOk()->tag(), c.okTag);
        EXPECT_TRUE(screen.btnUseWifi()->isHidden());
        EXPECT_EQ(screen.lbOk()->text(), "OK");
        screen.touchYes();
        EXPECT_EQ(opened_.size(), c.reachable ? 1u : 0u);
        // The carrier network leads on to the warning with its OK when the internet is there.
        screen.networkSelected(InformationScreen::kCarrier);
        EXPECT_EQ(screen.txtWarning()->text(), GameResources::textOf(c.text));
    }
}

TEST_F(EntryTest, TheLanguagePickerComesOnlyOnTheFirstRunWithoutALanguage) {
    platform::Reachability::setOverride(true);
    {
        InformationScreen screen;
        ASSERT_NE(screen.lang(), nullptr);
        EXPECT_NE(screen.lang()->superview(), nullptr) << "shown over the warning";
        EXPECT_FALSE(GameController::isNotFirstTime());
        screen.lang()->touchVN();
        EXPECT_EQ(GameController::getLanguage(), "VNTexts.plist");
        EXPECT_EQ(screen.lang()->superview(), nullptr);
        EXPECT_EQ(screen.lbUseWifi()->text(), GameResources::textOf("WIFI"));
        EXPECT_EQ(screen.txtWarning()->text(), GameResources::getText("INFORSCREEN_FIRST_WARNING"));
        EXPECT_EQ(screen.lbOk()->text(), "Đồng ý") << "the OK caption speaks the language chosen";
    }
    {
        InformationScreen screen;  // a language is chosen: no picker
        EXPECT_EQ(screen.lang(), nullptr);
    }
    platform::Settings::remove(settings_keys::LANGUAGE);
    GameController::reset();
    GameController::setNotFirstTime(true, true);
    {
        InformationScreen screen;  // opened because the network failed: made, not shown
        ASSERT_NE(screen.lang(), nullptr);
        EXPECT_EQ(screen.lang()->superview(), nullptr);
    }
}

TEST(EntryNetworkTest, LoopbackLinksAreRecognised) {
    const std::pair<const char*, bool> cases[] = {{"http://127.0.0.1:8080", true}, {"http://localhost", true},
                                                  {"http://127.0.0.10", false}, {"http://localhost.example", false},
                                                  {"http://example.com/127.0.0.1", false}, {"", false}};
    for (const auto& [link, loopback] : cases) EXPECT_EQ(entry::isLoopbackLink(link), loopback) << link;
}

}  // namespace
}  // namespace tavix
