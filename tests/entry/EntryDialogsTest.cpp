// The entry's dialogs and the new player's road without a window: the activation of a new
// account, the settings dialog with its password change and sign-out, feedback, character
// creation, the element choice and the gift deal.

#include "EntryFixture.h"

#include "core/GameResources.h"
#include "core/SettingsKeys.h"
#include "core/model/Player.h"
#include "core/model/Reward.h"
#include "entry/AskActiveDialog.h"
#include "handlers/LoginHandlers.h"
#include "entry/ChoseElementScreen.h"
#include "entry/CreateCharacterScreen.h"
#include "entry/LvUpScene.h"
#include "entry/SelectGifts.h"
#include "entry/SettingView.h"
#include "entry/SmsActivation.h"
#include "net/FeedbackAccount.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SmsComposer.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "views/AlertDialog.h"
#include "views/FeedbackView.h"
#include "support/RecordingScript.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace tavix {
namespace {

using entry::ChoseElementScreen;
using entry::CreateCharacterScreen;
using entry::SettingView;
using platform::ui::Window;

// The tests press real controls and then compare exactly what the shared client_ recorded. Each
// starts in English with an empty record, so an expected list such as {1} covers only what the
// test itself sent from its first line on.
class EntryDialogsTest : public testing::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        GameController::setLanguage("EnglistTexts.plist");
        // Whole command lists are compared below, so a message recorded during the base set-up
        // would make them fail.
        client_.sent.clear();
    }
    void TearDown() override {
        // The composer is installed through a static call and would outlast the test that set it.
        // A later test that expects to have none would then take the composer path instead of the
        // alert.
        platform::SmsComposer::install(nullptr);
        EntryFixture::TearDown();
    }

    // Fires the actions registered on the control instead of calling a handler directly, so a
    // button that was never wired up fails its test.
    static void tap(platform::ui::Control& control) { control.sendActionsForControlEvents(platform::ui::TouchUpInside); }
    // The alert on top of the game view, if the top view is one.
    static views::AlertDialog* topAlert() {
        // The last subview is the topmost. The pointer does not own the alert, and pressing a
        // button may take the alert away, so the tests call topAlert() again after each press
        // instead of keeping the result.
        const auto& views = Window::shared().engineView().subviews();
        return views.empty() ? nullptr : dynamic_cast<views::AlertDialog*>(views.back().get());
    }
    std::vector<int> commands() {
        std::vector<int> out;
        for (const auto& message : client_.sent) out.push_back(message.commandId());
        return out;
    }
    // Signs the form up as "bruna" / "pw" on its own connection.
    void signUpConnected() {
        // The order follows a real sign-up: the form is switched to sign-up, filled in and
        // submitted, and only then does the connection come up and report itself. The final clear
        // drops whatever that sent, so the callers see only what follows the server's answer.
        form().signUpTouched();
        form().idField()->setText("bruna");
        form().passField()->setText("pw");
        form().repassField()->setText("pw");
        form().goTouched();
        client_.connected = true;
        LoginHandlers::onConnectOK();
        client_.sent.clear();
    }
};

// ---- the activation of a new account

TEST(SmsActivationTest, OnlyTheFirstWellFormedTextMessageEntryCounts) {
    // The phone is given as a number or as text and comes back as the digits of a positive number:
    // "+8408785" loses its plus and "08785" its leading zero, while -5 disqualifies the entry.
    // Content that is not text, a wrong type, a data member that is no list and unparsable input
    // each give no message.
    const struct {
        const char* data;
        const char* content;  // nullptr: no message
        const char* phone;
    } cases[] = {
        {R"({"data":[{"type":"card"},{"type":"sms","content":"TX ON 77","phone":8785}]})", "TX ON 77", "8785"},
        {R"({"data":[{"type":"sms","content":"A","phone":"+8408785"},{"type":"sms","content":"B","phone":1}]})", "A", "8408785"},
        {R"({"data":[{"type":"sms","content":"A","phone":"08785"}]})", "A", "8785"},
        {R"({"data":[{"type":"sms","content":"A","phone":-5}]})", nullptr, nullptr},
        {R"({"data":[{"type":"sms","content":7,"phone":8785}]})", nullptr, nullptr},
        {R"({"data":[{"type":"card","content":"A","phone":8785}]})", nullptr, nullptr},
        {R"({"data":{"type":"sms"}})", nullptr, nullptr},
        {R"(not json)", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const auto message = entry::firstActivationMessage(c.data);
        // An assertion that stops the test, because the comparisons below read c.content and
        // c.phone as strings. Once it holds, a present message means that neither pointer is null.
        ASSERT_EQ(message.has_value(), c.content != nullptr);
        if (!message) continue;
        EXPECT_EQ(message->content, c.content);
        EXPECT_EQ(message->phone, c.phone);
    }
}

// Keeps the completion callback instead of calling it, so the test picks both the moment and the
// result. An unset done means that present() has not run since the last reset.
struct RecordingComposer final : platform::SmsComposer {
    bool canSendText() const override { return true; }
    void present(const std::string& body, const std::string& recipient, Done done) override {
        shown.push_back(recipient + ": " + body);
        this->done = std::move(done);
    }
    std::vector<std::string> shown;
    Done done;
};

// The test sets no SIM country, so the activation data in the answer is passed over: no dialog
// appears and the login goes out straight away.
TEST_F(EntryDialogsTest, AnAcceptedSignUpLogsInAtOnceOutsideTheActivationCountry) {
    signUpConnected();
    form().onRegisterInfoSuccessWithJson(R"({"data":[{"type":"sms","content":"TX","phone":8785}]})");
    EXPECT_EQ(form().askActive(), nullptr);
    EXPECT_EQ(commands(), (std::vector<int>{1}));  // the login, on the same connection
}

TEST_F(EntryDialogsTest, TheActivationAlwaysEndsInTheLogin) {
    // This country code is what makes the same kind of answer open the activation dialog. It has
    // to be stored before the answer arrives, since the choice is made while that is handled.
    platform::Settings::setString(settings_keys::SIM_COUNTRY_CODE, "452");
    const char* data = R"({"data":[{"type":"sms","content":"TX ON bruna","phone":8785}]})";
    // Skipped: the login follows.
    signUpConnected();
    form().onRegisterInfoSuccessWithJson(data);
    ASSERT_NE(form().askActive(), nullptr);
    // The progress overlay must be gone here, because the dialog now waits for the player and not
    // for the server.
    EXPECT_FALSE(overlay_->shown);
    form().askActive()->touchesBegan({0, {5, 5}, {5, 5}, {5, 5}});
    EXPECT_TRUE(form().askActive()->isShow()) << "a touch outside leaves it";
    tap(*form().askActive()->skipButton());
    EXPECT_EQ(commands(), (std::vector<int>{1}));

    // No composer here: the number and the text are shown, and their OK logs in.
    client_.sent.clear();
    // The answer is delivered again without a new sign-up. The connection is still up, so each
    // delivery opens a fresh dialog whose way to the login can be followed alone.
    form().onRegisterInfoSuccessWithJson(data);
    tap(*form().askActive()->activateButton());
    // The alert does not appear within the tap itself, so the queue is pumped until it does.
    // Nothing may be sent before its button is pressed, or the player would be logged in while
    // still reading the number.
    testing::pumpUntil([] { return topAlert() != nullptr; });
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_NE(topAlert()->message()->text().find("TX ON bruna"), std::string::npos);
    EXPECT_NE(topAlert()->message()->text().find("8785"), std::string::npos);
    EXPECT_TRUE(client_.sent.empty());
    topAlert()->press(0);
    EXPECT_EQ(commands(), (std::vector<int>{1}));

    // A composer: a sent message asks for the payment first; a cancelled one only logs in.
    auto composer = std::make_shared<RecordingComposer>();
    platform::SmsComposer::install(composer);
    for (auto result : {platform::SmsComposer::Result::Sent, platform::SmsComposer::Result::Cancelled}) {
        client_.sent.clear();
        form().onRegisterInfoSuccessWithJson(data);
        tap(*form().askActive()->activateButton());
        testing::pumpUntil([&] { return composer->done != nullptr; });
        ASSERT_TRUE(composer->done);
        EXPECT_EQ(composer->shown.back(), "8785: TX ON bruna");
        // The callback is taken out and the field reset before the call. Moving alone need not
        // leave the field empty, and a leftover value would end the next round's wait at once with
        // the old callback.
        auto done = std::move(composer->done);
        composer->done = nullptr;
        done(result);
        EXPECT_EQ(commands(), result == platform::SmsComposer::Result::Sent ? (std::vector<int>{56, 1}) : (std::vector<int>{1}));
    }

    // Activation data without a text message: the activate button logs in at once.
    client_.sent.clear();
    // An empty list still opens the dialog, but there is nothing to compose, so the button must
    // not leave the player stuck there.
    form().onRegisterInfoSuccessWithJson(R"({"data":[]})");
    tap(*form().askActive()->activateButton());
    EXPECT_EQ(commands(), (std::vector<int>{1}));
}

// ---- the settings dialog

TEST_F(EntryDialogsTest, TheLoginFormsSettingsHaveNoSignOutAndTheLanguageShowsOnTheFormAtOnce) {
    form().settingTouched();
    auto* settings = form().settingView();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isShow());
    EXPECT_EQ(settings->signOutButton(), nullptr);
    EXPECT_EQ(settings->changePassButton(), nullptr);
    EXPECT_NE(settings->feedbackButton(), nullptr);
    // Unselected stands for English, the language chosen in SetUp; the tap switches to Vietnamese.
    // The dialog's own labels change at once, and the form's label is read after the dialog has
    // closed.
    EXPECT_FALSE(settings->languageButton()->isSelected());
    tap(*settings->languageButton());
    EXPECT_EQ(GameController::getLanguage(), "VNTexts.plist");
    EXPECT_EQ(settings->soundText()->text(), GameResources::textOf("SETTING_MUSIC"));
    settings->closeDialog();
    EXPECT_EQ(form().signInLabel()->text(), GameResources::textOf("LOGIN_SIGNIN"));
    // The comparison above would also hold if both sides were still English, so this one proves
    // that the text really changed.
    EXPECT_NE(form().signInLabel()->text(), "Sign in");
}

TEST_F(EntryDialogsTest, TogglesSaveTheirSettingsOnEachTouch) {
    auto owned = std::make_shared<SettingView>(true);
    auto& settings = *owned;
    sound_->calls.clear();
    tap(*settings.soundButton());
    EXPECT_FALSE(GameController::getSound());
    tap(*settings.soundButton());
    EXPECT_TRUE(GameController::getSound());
    // These are the calls of both taps together. The music has to come last, since a stop after it
    // would leave the game silent with the sound switched on.
    EXPECT_EQ(sound_->calls, (std::vector<std::string>{"stop", "stop", "music nhacnen.mp3 loop"}));
    tap(*settings.invitationButton());
    EXPECT_FALSE(GameController::getAcceptInvitation());
    tap(*settings.chatWorldButton());
    // The default passed here is true, so reading false proves that the tap stored a value; a
    // setting that was never written would read as true.
    EXPECT_FALSE(platform::Settings::getBool(settings_keys::GLOBALMESS, true));
    tap(*settings.vibrateButton());
    EXPECT_FALSE(GameController::getVibrate());
}

TEST_F(EntryDialogsTest, APasswordChangeIsCheckedHereSentOnceQuietsADisconnectAndEmptiesOnceAccepted) {
    auto owned = std::make_shared<SettingView>(true);
    auto& settings = *owned;
    settings.addToOpenGLView();
    tap(*settings.changePassButton());
    EXPECT_TRUE(settings.mainPage()->isHidden());
    EXPECT_FALSE(GameController::getError()) << "opening the page is not yet a change";
    // A 16th character is cut from the old and the new password, not from the retyped one.
    for (auto* field : {settings.oldPassField(), settings.newPassField(), settings.retypeField()}) {
        field->setText("abcdefghijklmno");
        field->insertText("p");
    }
    EXPECT_EQ(settings.oldPassField()->text(), "abcdefghijklmno");
    EXPECT_EQ(settings.newPassField()->text(), "abcdefghijklmno");
    EXPECT_EQ(settings.retypeField()->text(), "abcdefghijklmnop");
    settings.touchOkChangePass();
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->message()->text(), GameResources::textOf("SETTING_CHANGEPASS_DONT_MATCH"));
    topAlert()->press(0);
    // An empty retyped field also differs from the new password, yet the player is told that
    // something is missing. The check for empty fields therefore has to come before the
    // comparison.
    settings.retypeField()->setText("");
    settings.touchOkChangePass();
    EXPECT_EQ(topAlert()->message()->text(), GameResources::textOf("SETTING_CHANGEPASS_MISS"));
    topAlert()->press(0);
    EXPECT_TRUE(client_.sent.empty());

    settings.retypeField()->setText("abcdefghijklmno");
    settings.oldPassField()->setText("old");
    settings.touchOkChangePass();
    ASSERT_EQ(client_.sent.size(), 1u);
    // The fields are read in the order they were written, old password first and new one second;
    // swapping the reads would swap the values.
    Message change = client_.sent[0];
    EXPECT_EQ(change.commandId(), 100);
    EXPECT_EQ(change.readUTF(), "old");
    EXPECT_EQ(change.readUTF(), "abcdefghijklmno");
    EXPECT_EQ(GameController::getNewPassword(), "abcdefghijklmno");
    // The error has two states that must not be confused: set but blank keeps a disconnect quiet,
    // while not set at all, as the EXPECT_FALSE checks require, lets it be reported.
    EXPECT_EQ(GameController::getError(), std::string()) << "a disconnect now is quiet";
    EXPECT_FALSE(settings.changePassPage()->isHidden()) << "the page stays with its fields";
    EXPECT_EQ(settings.oldPassField()->text(), "old");
    // Leaving the page takes the quiet marker back: a later disconnect is told.
    settings.touchCloseChangePassView();
    EXPECT_FALSE(GameController::getError());
    EXPECT_FALSE(settings.mainPage()->isHidden());
    EXPECT_EQ(settings.oldPassField()->text(), "");

    // Accepted: the page empties and gives way to the main page, so nothing is sent again with
    // the old password; a close the server makes now stays quiet until the dialog closes.
    tap(*settings.changePassButton());
    for (auto* field : {settings.oldPassField(), settings.newPassField(), settings.retypeField()}) field->setText("fresh");
    settings.touchOkChangePass();
    // Stands for the server's acceptance. Unlike leaving the page by hand, it keeps the quiet
    // marker although the page is closed, and only closeDialog() takes the marker back.
    settings.passwordChanged();
    EXPECT_TRUE(settings.changePassPage()->isHidden());
    EXPECT_FALSE(settings.mainPage()->isHidden());
    for (auto* field : {settings.oldPassField(), settings.newPassField(), settings.retypeField()})
        EXPECT_EQ(field->text(), "");
    EXPECT_EQ(GameController::getError(), std::string());
    settings.closeDialog();
    EXPECT_FALSE(GameController::getError());
}

TEST_F(EntryDialogsTest, ASignOutAsksFirstThenLogsOutAndEndsTheConnectionWhenTheServerDoesNot) {
    // The password is put in all three places that hold it: the saved login, the saved old
    // password and the running session. Without this, the checks that signing out empties them
    // would pass with nothing to clear.
    GameController::saveLogin("bruna", "pw", true);
    GameController::saveCredential(settings_keys::TAVIX_LOGIN_OLDPASS, "pw");
    GameController::setPassword("pw");
    // The shared pointer keeps the dialog alive after it has left the view tree, so superview()
    // can still be read once the sign-out has closed it.
    auto owned = std::make_shared<SettingView>(true);
    auto& settings = *owned;
    settings.addToOpenGLView();
    // Ticks carry absolute times. Starting the clock at 0 makes the sign-out timer due at exactly
    // kSignOutSeconds.
    platform::Timers::tick(0);
    tap(*settings.signOutButton());
    ASSERT_NE(topAlert(), nullptr);
    topAlert()->press(0);  // cancel
    EXPECT_FALSE(GameController::getError()) << "a cancelled sign-out leaves no quiet marker";
    EXPECT_TRUE(client_.sent.empty());

    client_.connected = true;
    tap(*settings.signOutButton());
    // Button 1 confirms and button 0 cancels. Confirming sends the logout, but the connection is
    // not closed yet: the server gets the chance to do so first.
    topAlert()->press(1);
    EXPECT_EQ(commands(), (std::vector<int>{2}));
    EXPECT_TRUE(overlay_->shown);
    EXPECT_TRUE(GameController::getGameLogout());
    EXPECT_EQ(GameController::savedPassword(), "");
    EXPECT_FALSE(GameController::savedCredential(settings_keys::TAVIX_LOGIN_OLDPASS));
    EXPECT_EQ(GameController::getPassword(), "");
    EXPECT_EQ(GameController::savedUserName(), "bruna") << "the name stays remembered";
    EXPECT_EQ(GameController::getError(), std::string());
    EXPECT_EQ(settings.superview(), nullptr);
    // A tenth of a second before the limit the client must still be waiting; at the limit it
    // closes the connection itself, so a silent server cannot hold the player behind the overlay.
    platform::Timers::tick(SettingView::kSignOutSeconds - 0.1);
    EXPECT_TRUE(client_.calls.empty());
    platform::Timers::tick(SettingView::kSignOutSeconds);
    EXPECT_EQ(client_.calls, (std::vector<std::string>{"close"})) << "the disconnect handling takes over";
}

// ---- feedback

TEST_F(EntryDialogsTest, FeedbackGoesToTheSupportAccountWithTheVersionInFront) {
    auto owned = std::make_shared<SettingView>(false);
    auto& settings = *owned;
    settings.addToOpenGLView();
    tap(*settings.feedbackButton());
    auto* chooser = settings.feedback();
    ASSERT_NE(chooser, nullptr);
    tap(*chooser->mailButton());
    EXPECT_FALSE(chooser->isShow());
    auto* mail = chooser->feedBackMailView();
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->isShow());
    EXPECT_EQ(mail->subjectField()->text(), GameResources::textOf("FEEDBACK_SUBJECT_NIL")) << "nobody signed in yet";

    // The message is still empty, so the touch only brings a notice. The dialog stays open and the
    // same button works once there is text.
    mail->okTouch();
    EXPECT_TRUE(client_.sent.empty());
    EXPECT_EQ(notices_->toasts.back(), GameResources::textOf("FEEDBACK_NOTIFICATION") + "/4");
    mail->messageView()->setText("x");
    mail->okTouch();
    ASSERT_EQ(client_.sent.size(), 1u);
    Message line = client_.sent[0];
    EXPECT_EQ(line.commandId(), 19);
    EXPECT_EQ(line.readByte(), 2);
    EXPECT_EQ(line.readInt(), FeedbackAccount::id());
    EXPECT_EQ(line.readUTF(), FeedbackAccount::name());
    EXPECT_EQ(line.readUTF(), "IOS v:2.6.6 x");
    EXPECT_FALSE(mail->isShow());

    // A message is kept to its length, and the player is told.
    mail->messageView()->setText(std::string(views::FeedBackMailView::kMaxMessage - 1, 'a'));
    mail->messageView()->insertText("bc");
    EXPECT_EQ(mail->messageView()->text().size(), views::FeedBackMailView::kMaxMessage - 1);
    EXPECT_EQ(notices_->toasts.back(), GameResources::textOf("FEEDBACK_TOO_LONG") + "/2");
}

// The phone button, with stand-ins for the desktop's query for a "tel:" program and its opener.
TEST_F(EntryDialogsTest, ThePhoneButtonCallsTheSupportLineThroughTheDesktopsTelephoneProgram) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs that overlap from using each other's scripts and
    // records.
    const fs::path folder = fs::temp_directory_path() / ("tavix-phone-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path opener = folder / "opener", query = folder / "query", record = folder / "opener.out";
    // Records the number of arguments and the first of them, which shows whether the link arrived
    // in one piece.
    testing::writeRecordingScript(opener, "\"$#\" \"$1\"");
    const auto answerQuery = [&](const char* handler) {
        // The temporary stream closes the script at the end of this statement, before the script
        // is made executable and run. Each call replaces the previous answer.
        std::ofstream(query) << "#!/bin/sh\necho '" << handler << "'\n";
        fs::permissions(query, fs::perms::owner_all);
    };
    platform::UrlOpener::setProgram(opener.string());
    platform::UrlOpener::setQueryProgram(query.string());
    // Spaces, brackets, signs and the trailing words must all drop out: 84, 28, 3822 and 1234 join
    // to 842838221234.
    platform::Settings::setString(views::FeedbackView::kSupportLineKey, "+84 (28) 3822-1234; reboot");
    views::FeedbackView chooser;

    answerQuery("");  // the desktop has no program for telephone links
    tap(*chooser.phoneButton());
    ASSERT_TRUE(testing::pumpUntil([] { return topAlert() != nullptr; })) << "its answer comes on the main queue";
    EXPECT_EQ(topAlert()->message()->text(), GameResources::textOf("FEEDBACK_PHONE_NOT_SUPPORT"));
    topAlert()->press(0);
    EXPECT_FALSE(fs::exists(record));

    answerQuery("softphone.desktop");
    tap(*chooser.phoneButton());
    ASSERT_TRUE(testing::pumpUntil([&] { return fs::exists(record); }));
    EXPECT_EQ(testing::waitForRecord(opener, std::chrono::seconds(60)), "1\ntel:842838221234\n") << "the number's digits only, as one argument";
    EXPECT_EQ(topAlert(), nullptr);

    // A query that hangs keeps the game going: the tap returns while the query runs.
    fs::remove(record);
    testing::HeldScript stalled(query);
    platform::UrlOpener::setQueryProgram(stalled.path().string());
    tap(*chooser.phoneButton());
    EXPECT_EQ(topAlert(), nullptr) << "the tap did not wait for the query's answer";
    // Waits until the query has really started, so that releasing it below ends a running query
    // and the alert comes from its blank answer.
    EXPECT_FALSE(testing::waitForRecord(query, std::chrono::seconds(60)).empty()) << "the query runs";
    stalled.release();  // it answers nothing: no program
    ASSERT_TRUE(testing::pumpUntil([] { return topAlert() != nullptr; }));
    EXPECT_EQ(topAlert()->message()->text(), GameResources::textOf("FEEDBACK_PHONE_NOT_SUPPORT"));
    topAlert()->press(0);
    EXPECT_FALSE(fs::exists(record));

    platform::UrlOpener::setProgram("");
    platform::UrlOpener::setQueryProgram("");
    fs::remove_all(folder);
}

// ---- character creation and the element choice

TEST_F(EntryDialogsTest, TheChosenPortraitIsMarkedConfirmedAndSentWithItsGender) {
    GameController::setUserName("bruna");
    CreateCharacterScreen screen;
    EXPECT_FALSE(screen.chose()->isVisible());
    // Two picks in a row show that the mark and the shadow follow the last one: the mark moves to
    // the girl, her shadow goes and the boy's comes back.
    screen.pickBoyCharacter();
    screen.pickGirlCharacter();
    EXPECT_TRUE(screen.chose()->isVisible());
    EXPECT_FLOAT_EQ(screen.chose()->getPosition().x, screen.girl()->getPosition().x);
    EXPECT_FLOAT_EQ(screen.chose()->getPosition().y, screen.girl()->getPosition().y - 10);
    EXPECT_FALSE(screen.shadowGirl()->isVisible());
    EXPECT_TRUE(screen.shadowBoy()->isVisible());
    ASSERT_NE(screen.confirm(), nullptr);
    EXPECT_EQ(screen.confirm()->message()->text(), GameResources::textOf("SEX_CONFIRM_FEMALE"));
    screen.confirm()->press(0);  // NO
    EXPECT_TRUE(client_.sent.empty());
    // After a NO the same portrait can be picked again and brings up a new question, so confirm()
    // is fetched anew and not kept from before.
    screen.pickGirlCharacter();
    screen.confirm()->press(1);  // YES
    ASSERT_EQ(client_.sent.size(), 1u);
    Message create = client_.sent[0];
    EXPECT_EQ(create.commandId(), 21);
    EXPECT_EQ(create.readUTF(), "bruna");
    EXPECT_EQ(create.readByte(), 0);
    EXPECT_TRUE(overlay_->shown);

    // A refusal leaves the screen usable; the success brings the element choice over it.
    screen.showErrorMessage("Taken");
    EXPECT_FALSE(overlay_->shown);
    EXPECT_EQ(notices_->toasts.back(), "Taken/4");
    EXPECT_TRUE(screen.menuShown());
    // Hiding the menu and turning touches off leaves the element choice as the only thing that
    // reacts while it lies over this screen.
    screen.onCreateCharacterSuccess();
    EXPECT_FALSE(screen.menuShown());
    EXPECT_FALSE(screen.isTouchEnabled());
    EXPECT_NE(screen.choseElement()->superview(), nullptr);
    tap(*screen.choseElement()->button(ChoseElementScreen::kFire));
    tap(*screen.choseElement()->confirmButton());
    EXPECT_TRUE(screen.choseElement()->waitsForAnswer()) << "the player waits for the answer to Pick";
    // A first argument of 0 refuses the choice: the waiting ends, the text is shown and the player
    // may pick again. With 1 the choice is taken and its view goes away.
    screen.onChoseMagicSuccess(0, "Not now");
    EXPECT_FALSE(screen.choseElement()->waitsForAnswer());
    EXPECT_EQ(notices_->toasts.back(), "Not now/4");
    EXPECT_NE(screen.choseElement()->superview(), nullptr) << "the choice stays open";
    screen.onChoseMagicSuccess(1, "");
    EXPECT_EQ(screen.choseElement()->superview(), nullptr) << "on to the main menu";
}

TEST_F(EntryDialogsTest, PickingAnElementLiftsItsVeilAndConfirmSendsItsCode) {
    platform::Timers::tick(0);
    ChoseElementScreen picker({0, 0, 480, 320});
    EXPECT_EQ(picker.confirmButton()->currentTitle(), "Pick");
    picker.doConfirm();
    EXPECT_TRUE(client_.sent.empty()) << "nothing chosen yet";
    // Of two picks only the last counts. Earth's veil moves up by 320, the height of the frame
    // given above, and water's returns to its place, so just one element is uncovered.
    picker.doPick(ChoseElementScreen::kWater);
    picker.doPick(ChoseElementScreen::kEarth);
    EXPECT_EQ(picker.veil(ChoseElementScreen::kEarth)->transform(), platform::ui::ViewTransform::translate(0, -320));
    EXPECT_TRUE(picker.veil(ChoseElementScreen::kWater)->transform().isIdentity());
    EXPECT_EQ(picker.description()->text(), GameResources::textOf("CHOOSE_MAGIC_INFO_WITH_TYPE_104"));
    EXPECT_EQ(picker.description()->contentOffset().y, 0);
    tap(*picker.confirmButton());
    ASSERT_EQ(client_.sent.size(), 1u);
    Message choice = client_.sent[0];
    EXPECT_EQ(choice.commandId(), 111);
    EXPECT_EQ(choice.readByte(), 0);
    // The number sent is the one that also ends the key of the description, 104 for earth, so the
    // text shown and the choice sent belong to the same element.
    EXPECT_EQ(choice.readInt(), 104);
    // The slow scroll: one point a tenth of a second, ending at the text's end.
    ASSERT_TRUE(picker.scrolling());
    // Each step passes an absolute time, so step 3 ticks at 0.3 seconds. The cap of 400 steps, or
    // 40 seconds, ends the loop if the scroll never does, and the check after it then fails.
    for (int step = 1; step <= 400 && picker.scrolling(); ++step) platform::Timers::tick(step * 0.1);
    EXPECT_FALSE(picker.scrolling());
}

TEST_F(EntryDialogsTest, InVietnameseTheElementTitlesAndTheConfirmAreVietnamese) {
    GameController::setLanguage("VNTexts.plist");
    ChoseElementScreen picker({0, 0, 480, 320});
    EXPECT_EQ(picker.confirmButton()->currentTitle(), "Chọn");
}

TEST_F(EntryDialogsTest, TheLevelTitlesWordIsDrawnInTheGamesLanguage) {
    // The picture is asked for again after each language change, so it must not be remembered from
    // the first call. The names are compared by their characters, not by pointer.
    for (const auto& [language, picture] : {std::pair{"EnglistTexts.plist", "chu_level.png"}, std::pair{"VNTexts.plist", "chu_cap.png"}}) {
        GameController::setLanguage(language);
        EXPECT_STREQ(entry::LvlUpLabel::wordPicture(), picture) << language;
    }
}

// ---- the gift deal

std::vector<std::shared_ptr<GiftBonusItem>> giftsOf(std::initializer_list<std::tuple<int, int, int>> list) {
    std::vector<std::shared_ptr<GiftBonusItem>> gifts;
    for (auto [kind, value, count] : list) {
        auto gift = std::make_shared<GiftBonusItem>();
        // Only kind 3 has a picture of its own, and its value doubles as the image id: {3, 204, 1}
        // gets image 204, while {1, 500, 1} gets 0.
        gift->setItemType(kind), gift->setValue(value), gift->setImageId(kind == 3 ? value : 0), gift->setCount(count);
        gifts.push_back(gift);
    }
    return gifts;
}

TEST_F(EntryDialogsTest, TurnedCardsShowTheirGiftsAmounts) {
    const auto gifts = giftsOf({{1, 500, 1}, {3, 204, 1}, {3, 199, 3}, {0, 20, 1}, {2, 150, 1}});
    std::uint32_t next = 0;
    // A plain counter takes the place of the random source, so the deal comes out the same in
    // every run and the amounts below can be tied to fixed cards.
    entry::SelectGifts panel(gifts, 1, platform::ui::LifeGuard(), [] {}, [&] { return next++; });
    ASSERT_EQ(panel.btnList().size(), 5u) << "every gift is dealt";
    EXPECT_EQ(panel.btnList()[0]->currentTitle(), "?");
    std::vector<int> tags;
    for (const auto& card : panel.btnList()) tags.push_back(card->tag());
    // Sorting makes the check independent of the order of the deal: each index from 0 to 4 must
    // occur once, with no gift lost or dealt twice.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_LE(panel.btnList().back()->frame().maxX(), panel.bounds().size.width) << "the five fit the panel";
    // One tap turns all five cards, and none of them reacts afterwards, so no second card can be
    // picked.
    tap(*panel.btnList()[0]);
    const struct {
        int index;
        const char* amount;
        bool shown;
    } cards[] = {{0, "500", true}, {1, "1", false}, {2, "3", true}, {3, "20", true}, {4, "150", true}};
    for (const auto& c : cards) {
        auto* card = panel.btnList()[c.index].get();
        SCOPED_TRACE(c.index);
        ASSERT_NE(card->amount(), nullptr);
        EXPECT_EQ(card->amount()->text(), c.amount);
        EXPECT_EQ(!card->amount()->isHidden(), c.shown);
        EXPECT_TRUE(card->currentTitle().empty()) << "no question mark any more";
        EXPECT_FALSE(card->isUserInteractionEnabled());
    }
}

TEST_F(EntryDialogsTest, AnEmptyOfferClosesTheRewardSceneAndIsDropped) {
    // Set to something other than -1, so that the reset after closing can be seen.
    GameController::setBonusTypeCurrent(1);
    bool closed = false;
    auto host = platform::Layer::create();
    // The callback refers to the local flag, which is declared before the host and the scene and
    // therefore outlives both.
    auto scene = std::make_shared<entry::LvUpScene>(std::vector<std::shared_ptr<GiftBonusItem>>{}, 1, platform::ui::LifeGuard(), [&] { closed = true; });
    host->addChild(scene);
    // The result is checked only after the host has entered and the scheduler has run one frame,
    // which gives a close that is put off to the next tick its chance to run.
    host->onEnter();
    platform::Scheduler::instance().tick(1.0 / 60);
    EXPECT_TRUE(closed);
    EXPECT_EQ(GameController::getBonusTypeCurrent(), -1);
    EXPECT_EQ(scene->mainView()->superview(), nullptr);
    host->onExit();
}

}  // namespace
}  // namespace tavix
