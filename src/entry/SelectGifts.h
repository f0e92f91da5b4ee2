#pragma once
// The gift choice inside the reward scene: the gifts of the server's list dealt face down as
// cards in random order. The first tap chooses a card; every card turns over at once, so the
// player also sees what he did not take; 2.0 s later the choice goes to the server and the
// panel performs its close operation (at once when the player touches the screen under the
// turned cards: the reward scene then holds the wait and sends it). Later taps change nothing. Every gift of the list is
// dealt, however many; an empty list has nothing to choose and closes at once. Main thread.

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tavix {
class GiftBonusItem;
}  // namespace tavix

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::entry {

using GiftList = std::vector<std::shared_ptr<GiftBonusItem>>;

// One card: face down until turned over, then its gift's picture and amount.
class GiftUIButton final : public platform::ui::Button {
public:
    static constexpr float kAmountFontSize = 10;
    static constexpr float kAmountReach = 2;  // of the amount's plate past the card's sides

    GiftUIButton(const platform::Rect& frame, std::shared_ptr<GiftBonusItem> gift);
    void setImageInfo();  // turns it over; it takes no touches from then on
    // Places the icon (drawn at its size) at the origin of `oringinImage` and the gift's amount
    // below it, across a card of `sizeButton`.
    using platform::ui::Button::setImage;
    void setImage(platform::ui::Image image, const platform::Rect& oringinImage, const platform::Size& sizeButton,
                  const GiftBonusItem& itemInfo);

private:
    std::shared_ptr<GiftBonusItem> itemInfoCurrent_;
    std::shared_ptr<platform::ui::ImageView> icon_;
    std::shared_ptr<platform::ui::Label> amount_;
    bool turned_ = false;

public:
    // The part of this class's interface that only the tests use.
    bool turned() const { return turned_; }
    platform::ui::ImageView* icon() const { return icon_.get(); }
    platform::ui::Label* amount() const { return amount_.get(); }
    // The picture redrawn, stretched, into a new transparent picture of `size` points at the
    // screen's two pixels a point; empty while nothing can be drawn (no window). (The cards show
    // their icons at their size in views of their own instead.)
    static platform::ui::Image scaleWithImage(const platform::ui::Image& image, const platform::Size& size);

    // The rest of this class's interface, which the game does not use.
    const std::shared_ptr<GiftBonusItem>& itemInfoCurrent() const { return itemInfoCurrent_; }
};

class SelectGifts final : public platform::ui::View {
public:
    static constexpr double kSendDelay = 2.0;
    static constexpr float kFirstX = 69;
    static constexpr float kStep = 60;
    static constexpr float kTop = 48;
    static constexpr float kTopOfPanel = 70;
    using Random = std::function<std::uint32_t()>;

    // `selector` runs on `target` (while it lives) once the choice has gone out; `random` deals the
    // cards (empty: the engine's random source).
    SelectGifts(GiftList gifts, std::int32_t giftType, const platform::ui::LifeGuard& target,
                std::function<void()> selector, Random random = {});
    ~SelectGifts() override;

    void giftSelected(GiftUIButton& card);  // a card's action
    void choseGift(GiftUIButton& card);     // 2.0 s after the first tap
    // Once a card is chosen: holdChoice stops the 2.0 s wait, sendNow sends the choice at once
    // (a touch on the screen under the turned cards); each does nothing before a choice or
    // after the choice went out.
    void holdChoice();
    void sendNow();

    bool theFirstSelect() const { return theFirstSelect_; }

private:
    void initBackground();
    void resetFrame();  // the panel's frame: the background's size, centred across the screen
    void initItemList(Random& random);

    std::shared_ptr<platform::ui::ImageView> leftBg_, rightBg_;
    std::shared_ptr<platform::ui::Label> lbNotification_;
    std::int32_t bonusType_;
    GiftList itemList_;
    std::vector<std::shared_ptr<GiftUIButton>> btnList_;
    platform::ui::LifeGuard target_;
    std::function<void()> selector_;
    bool theFirstSelect_ = false;
    std::uint64_t sendTimer_ = 0;
    std::weak_ptr<platform::ui::View> chosen_;  // the chosen card until the choice goes out

public:
    // The part of this class's interface that only the tests use.
    const std::vector<std::shared_ptr<GiftUIButton>>& btnList() const { return btnList_; }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Label* notification() const { return lbNotification_.get(); }
};

}  // namespace tavix::entry
