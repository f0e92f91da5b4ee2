#pragma once
// The trade invitation pop-up (tag -997): a dimmed screen with a panel holding the invitation
// and YES and NO. YES answers accepted, NO and a tap on the dimmed backdrop answer refused
// (126/61 with the trade key); each removes only its own pop-up. Opening it tells the screen
// under it (enterSubView) and answering tells it again (exitFromSubView) where that screen
// answers them. A pop-up removed from outside (GameController::removeInviteTransactionPopup)
// sends nothing. Several may be shown, one over the other; on the desktop each is modal, and
// Escape is NO. Main thread.

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class ImageView;
}  // namespace tavix::platform::ui

namespace tavix::market {

class TransactionController : public platform::ui::View {
public:
    static constexpr float kBackdropAlpha = 0.6f;
    static constexpr float kTitleSize = 14;
    static constexpr float kTextSize = 15;

    // initWithKey:content:
    TransactionController(std::int32_t transactionKey, const std::string& content);

    void acceptTrade();  // YES
    void denyTrade();    // NO
    void exit();         // the dimmed backdrop

private:
    void answer(bool accepted);

    std::int32_t key_;
    std::shared_ptr<platform::ui::ImageView> panel_;
    std::shared_ptr<platform::ui::Button> yes_;
    std::shared_ptr<platform::ui::Button> no_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* yesButton() const { return yes_.get(); }
    platform::ui::Button* noButton() const { return no_.get(); }

    // The rest of this class's interface, which the game does not use.
    std::int32_t key() const { return key_; }
    platform::ui::ImageView* panel() const { return panel_.get(); }
};

}  // namespace tavix::market
