#pragma once
// The event gift exchange: a row of the gifts the event offers (picture and number), a panel
// with how many of the chosen gift the player owns, OK that asks the server to exchange the
// chosen gift, and an info button opening the event's page. On the dialog frame; made once per
// main menu from EventController's list as it stands then, and reset at every showing (no gift
// chosen, OK disabled). Main thread.

#include "handlers/EventController.h"
#include "platform/ui/Button.h"
#include "views/DialogView.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavix::platform::ui {
class ImageView;
class Label;
class ScrollView;
}  // namespace tavix::platform::ui

namespace tavix::entry {

// One gift of the row: its picture and number; it holds the list's record of the gift.
class GiftButton final : public platform::ui::Button {
public:
    GiftButton(float height, std::shared_ptr<GiftItem> gift);
    // Who is told, with the button, when it becomes the chosen gift (while `target` lives).
    void setTarget(const platform::ui::LifeGuard& target, std::function<void(GiftButton&)> touchAction);
    void setItemSelected(bool chosen);
    bool checked() const { return checked_; }
    const GiftItem& giftItem() const { return *giftItem_; }
    void touched();

private:
    platform::ui::LifeGuard mTarget_;
    std::function<void(GiftButton&)> mTouchAction_;
    bool checked_ = false;
    std::shared_ptr<GiftItem> giftItem_;

public:
    // The rest of this class's interface, which the game does not use.
    const GiftItem& getGiftItem() const { return *giftItem_; }  // the same record
};

class EventView final : public views::DialogView {
public:
    static constexpr platform::Rect kRow{40, 125, 400, 88};
    static constexpr float kGap = 48;

    EventView();

    void addToOpenGLView() override;  // resets, then shows
    void touchItem(GiftButton& button);
    void okTouched();
    void iTouched();
    void resetGiftCountWithId(std::int32_t giftId);
    static std::int32_t countGiftBoxWithId(std::int32_t giftId);  // of the player's own items; 0 without
    void resetGiftNumber(std::int32_t count, std::int32_t imageId);

private:
    void showGiftIcon(const platform::ui::Image& picture);  // beside the count, laid out at its size

    std::shared_ptr<platform::ui::ScrollView> mGifts_;
    std::shared_ptr<platform::ui::Button> mOkBtn_;
    std::shared_ptr<platform::ui::Button> info_;
    std::shared_ptr<platform::ui::Label> mNumberLbl_;
    std::shared_ptr<platform::ui::ImageView> mGiftIcon_;
    std::shared_ptr<platform::ui::ImageView> mBgNumber_;
    std::shared_ptr<platform::ui::Label> mChooseGiftLbl_;
    std::vector<std::shared_ptr<GiftButton>> buttons_;
    std::uint64_t giftIconAsks_ = 0;  // the counts shown so far: a picture read answers only the last

public:
    // The part of this class's interface that only the tests use.
    const std::vector<std::shared_ptr<GiftButton>>& giftButtons() const { return buttons_; }
    platform::ui::Button* okButton() const { return mOkBtn_.get(); }
    platform::ui::Label* numberLabel() const { return mNumberLbl_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::ScrollView* gifts() const { return mGifts_.get(); }
    platform::ui::Button* infoButton() const { return info_.get(); }
    platform::ui::ImageView* giftIcon() const { return mGiftIcon_.get(); }
    platform::ui::Label* chooseGiftLabel() const { return mChooseGiftLbl_.get(); }
};

}  // namespace tavix::entry
