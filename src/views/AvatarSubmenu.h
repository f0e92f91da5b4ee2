#pragma once
// The round pop-up menu beside another player's avatar in a waiting room: a slowly turning ring
// with up to four round buttons on it: kick at the top (only for the table's owner), add friend
// at the right (unfriend when the player already is a friend), the player's information at the
// bottom, trade at the left. Each button runs its action on the owner's target, then the menu
// closes; the actions read the player from getPlayerId, which still holds him while they run.
// A touch on the menu beside the buttons closes it. It knows nothing of rooms or the server.
// Made once, reopened for each avatar. Main thread.

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tavix::platform::ui {
class Button;
class ImageView;
}  // namespace tavix::platform::ui

namespace tavix::views {

class AvatarSubmenu : public platform::ui::View {
public:
    static constexpr const char* kRingImage = "i_nen_menu_style.png";
    static constexpr float kMargin = 7;            // round the ring, into which the buttons reach
    static constexpr double kTurnSeconds = 5.0;    // one turn of the ring
    static constexpr double kOpenSeconds = 0.2;    // from 0.1 to 1.2 of its size
    static constexpr double kSettleSeconds = 0.08; // back to its size
    static constexpr double kCloseSeconds = 0.2;
    static constexpr float kSmallest = 0.1f;
    static constexpr float kLargest = 1.2f;

    // The menu with its top-left corner at `position` (game view coordinates), visible and at
    // its size; its owner lays it on the game view and opens it with showWithKickButton.
    static std::shared_ptr<AvatarSubmenu> initWithPostion(platform::Point position);
    explicit AvatarSubmenu(platform::Point position);

    // What the five buttons run, while `target` lives; each takes no argument and asks
    // getPlayerId whom it concerns.
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> kickAction,
                   std::function<void()> showInfoAction, std::function<void()> addFriendAction,
                   std::function<void()> unFriendAction, std::function<void()> tradeAction);
    void resetPosition(platform::Point position, std::int32_t playerId);  // moves it, then setPlayerId
    void setPlayerId(std::int32_t playerId);  // and the friend button the friends store calls for
    std::int32_t getPlayerId() const { return playerId_; }
    void showWithKickButton(bool kick);       // shows it with its opening effect
    void hide();                              // the closing effect; then hidden, player id -1
    // The buttons' actions: each runs its action on the target, then closes the menu.
    void kickButtonAction();
    void addFriendButtonAction();
    void unFriendButtonAction();
    void showInfoButtonAction();
    void tradeButtonAction();

    void touchesBegan(const platform::ui::ViewTouch& touch) override;

private:
    void initBg();
    void initKickButton();      // top
    void initAddFriend();       // right
    void initUnFriendButton();  // right, in the add-friend button's place
    void initShowInfoButton();  // bottom
    void initTrade();           // left
    // A button of its pictures at half their size, at the point `place` gives for that size,
    // running `action` when touched.
    std::shared_ptr<platform::ui::Button> initButtonWithFrame(const std::function<platform::Point(platform::Size)>& place,
                                                              const char* normal, const char* pressed,
                                                              void (AvatarSubmenu::*action)());
    void perform(std::function<void()> AvatarSubmenu::*action);  // a button's action, then the menu closes
    void showAppearEffect();
    void animateSelectSmall();

    platform::ui::LifeGuard targetForAction_;
    std::function<void()> actionKick_, actionAddFriend_, actionUnFriend_, actionShowInfo_, actionTrade_;
    std::shared_ptr<platform::ui::Button> kickButton_, addFriendButton_, unFriendButton_, showInfoButton_, mTradeButton_;
    std::int32_t playerId_ = -1;
    std::shared_ptr<platform::ui::ImageView> mBgView_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* kickButton() const { return kickButton_.get(); }
    platform::ui::Button* addFriendButton() const { return addFriendButton_.get(); }
    platform::ui::Button* unFriendButton() const { return unFriendButton_.get(); }
    platform::ui::Button* showInfoButton() const { return showInfoButton_.get(); }
    platform::ui::Button* tradeButton() const { return mTradeButton_.get(); }
    platform::ui::ImageView* ring() const { return mBgView_.get(); }

    // The rest of this class's interface, which the game does not use.
    void sendMailButtonAction() { hide(); }   // only closes: no button runs it
};

}  // namespace tavix::views
