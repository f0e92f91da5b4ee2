#pragma once
// The way to the game's support: the chooser (FeedbackView) offers a telephone call to the
// support line and the feedback form (FeedBackMailView), whose text goes to the support
// account as a private message. Both stand on the dialog frame and close on a touch outside
// their inner area. The settings dialog and the room lists open the chooser; its close action
// (not owned) runs whenever it closes. The form belongs to its chooser, made on the first touch
// of the mail button and shown again with its text on later touches. Main thread.

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "views/DialogView.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::views {

class FeedBackMailView final : public DialogView,
                               public platform::ui::TextViewDelegate,
                               public platform::ui::TextFieldDelegate {
public:
    static constexpr std::size_t kMaxMessage = 1000;  // UTF-16 units of the message
    static constexpr int kLift = 120;                  // the form's lift while the message is edited

    FeedBackMailView();

    void okTouch();    // sends the message to the support account and closes, or says it is empty
    void doBack();     // closes, keeping the text
    void comeBackAnimation() override;  // ends editing, then slides back

    // The text the support account receives for a message.
    static std::string feedbackText(const std::string& message);

    // TextViewDelegate
    void textViewDidBeginEditing(platform::ui::TextView& view) override;
    bool shouldChangeTextInRange(platform::ui::TextView& view, platform::ui::TextRange range,
                                 const std::string& replacement) override;
    // TextFieldDelegate: the subject's Return ends its editing.
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    void txtSubjectEditDone(platform::ui::TextField& field);

private:
    std::shared_ptr<platform::ui::TextView> message_;
    std::shared_ptr<platform::ui::TextField> txtSubject_;
    std::shared_ptr<platform::ui::Button> okButton_;
    std::shared_ptr<platform::ui::Button> backButton_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::TextView* messageView() const { return message_.get(); }
    platform::ui::TextField* subjectField() const { return txtSubject_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* okButton() const { return okButton_.get(); }
    platform::ui::Button* backButton() const { return backButton_.get(); }
};

class FeedbackView final : public DialogView {
public:
    // The support line's number: the setting kSupportLineKey when present, else the default.
    static constexpr const char* kSupportLineKey = "SUPPORT_LINE";
    static constexpr const char* kSupportLineDefault = "5550100";

    FeedbackView();
    ~FeedbackView() override;  // the form goes with its chooser

    void setCloseTarget(const platform::ui::LifeGuard& target, std::function<void()> closeAction);
    void closeDialog() override;  // runs the close action first
    // The support line through the desktop's program for telephone links (it asks the player
    // before it calls); without one, or without a number, an alert says calls are not possible.
    void touchPhone();
    void touchMail();             // the form, and the chooser closes

    static std::string supportLine();

private:
    std::shared_ptr<platform::ui::Button> resetButton(const char* key, const std::string& text, const std::string& normal,
                                                      const std::string& pressed, std::function<void()> action,
                                                      bool enabled, platform::Color4B colour);

    platform::ui::LifeGuard targetClose_;
    std::function<void()> actionClose_;
    std::shared_ptr<FeedBackMailView> feedBackMailView_;
    std::shared_ptr<platform::ui::Button> phone_;
    std::shared_ptr<platform::ui::Button> mail_;

public:
    // The part of this class's interface that only the tests use.
    FeedBackMailView* feedBackMailView() const { return feedBackMailView_.get(); }
    platform::ui::Button* phoneButton() const { return phone_.get(); }
    platform::ui::Button* mailButton() const { return mail_.get(); }
};

}  // namespace tavix::views
