#pragma once
// The two dialogs through which a player changes a friendship with another player met in a room
// or on the social screen, both on the dialog frame:
//   AddFriendView          a short request text (at most 160 UTF-16 units, "ADD_FRIEND_MESSAGE"
//                          to begin with) sent as a friend request to the chosen player; the
//                          server's answer arrives as a toast.
//   UnFriendConfirmDialog  asks whether a friend is to be removed; OK runs what its host gives it
//                          (the host sends the removal), CANCEL and a touch outside nothing.
// Each host makes its dialog once and fills it again for every later use. Main thread.

#include "platform/ui/TextView.h"
#include "views/DialogView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::views {

class AddFriendView : public DialogView, public platform::ui::TextViewDelegate {
public:
    static constexpr std::size_t kMaxUnits = 160;
    static constexpr int kLift = 100;  // while the text is edited

    explicit AddFriendView(std::int32_t friendId);  // built and filled for the player

    void showWithFriendId(std::int32_t friendId);  // the player's name, the default text, visible
    void okTouch();                                 // sends the request unless the text is empty
    void setFriendName(const std::string& name);
    void setMessage(const std::string& text);
    // The name of the player at the current table with that id; empty when none sits there.
    static std::string getNameWithId(std::int32_t friendId);

    void textViewDidBeginEditing(platform::ui::TextView& view) override;
    bool shouldChangeTextInRange(platform::ui::TextView& view, platform::ui::TextRange range,
                                 const std::string& replacement) override;

private:
    void initBackGround();
    void initOkButton();

    std::int32_t friendId_ = 0;
    std::shared_ptr<platform::ui::Label> friendName_;
    std::shared_ptr<platform::ui::TextView> message_;
    std::shared_ptr<platform::ui::Button> okButton_;

public:
    // The part of this class's interface that only the tests use.
    std::int32_t friendId() const { return friendId_; }
    platform::ui::Label* friendName() const { return friendName_.get(); }
    platform::ui::TextView* message() const { return message_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* okButton() const { return okButton_.get(); }
};

class UnFriendConfirmDialog : public DialogView {
public:
    static constexpr platform::Rect kBackgroundFrame{40, 80, 400, 140};
    static constexpr platform::Rect kQuestion{50, 100, 380, 60};

    // `actionOK` runs while `target` lives when OK is touched, before the dialog closes.
    UnFriendConfirmDialog(platform::ui::LifeGuard target, std::function<void()> actionOK);

    // Keeps the id, asks about the friend of that name; shown unless shown already.
    void showWithPlayerName(const std::string& name, std::int32_t playerId);
    std::int32_t getPlayerId() const { return mPlayerId_; }
    void okTouched();

private:
    void initButtons();
    void resetBGFrame();

    platform::ui::LifeGuard target_;
    std::function<void()> actionOK_;
    std::int32_t mPlayerId_ = 0;
    std::shared_ptr<platform::ui::Label> mainText_;
    std::shared_ptr<platform::ui::Button> ok_, cancel_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mainText() const { return mainText_.get(); }
    platform::ui::Button* okButton() const { return ok_.get(); }
    platform::ui::Button* cancelButton() const { return cancel_.get(); }
};

}  // namespace tavix::views
