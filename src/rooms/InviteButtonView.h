#pragma once
// The owner's invite icons over the empty seats of a waiting room: a transparent band across the
// bottom of the screen that holds one small lamp with an invite icon above it for each seat no
// present player sits in. Any icon asks the room for the players it may invite (the same action
// for every seat); only the icons take touches, so the figures under the band stay touchable.
// InviteButtonView serves the normal table (two teams of two), InviteButtonBossView the boss
// table (four seats side by side, a narrower band). A seat's view is made the first time the seat
// shows as free and hidden or shown after that. Main thread.

#include "platform/ui/Button.h"

#include <array>
#include <functional>
#include <memory>

namespace tavix::rooms {

// One seat: the lamp with the invite icon centred above it.
class EmptySlotInviteView final : public platform::ui::View {
public:
    static constexpr const char* kLamp = "i_bong_den.png";
    static constexpr const char* kIcon = "i_icon_moi_ban.png";
    static constexpr const char* kIconPressed = "i_icon_moi_ban_click.png";
    static constexpr float kLampTop = 68;

    // `invite` runs on a touch of the icon while `target` lives.
    EmptySlotInviteView(const platform::ui::LifeGuard& target, std::function<void()> invite, float x, float y);

    void setXPos(float x);  // y and size stay

    platform::ui::View* hitTest(platform::Point local) override;  // the icon only

private:
    std::shared_ptr<platform::ui::Button> icon_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* icon() const { return icon_.get(); }
};

class InviteButtonView : public platform::ui::Button {
public:
    static constexpr platform::Rect kFrame{0, 197, 480, 120};
    static constexpr std::array<float, 4> kSeatX{31, 120, 280, 370};

    InviteButtonView();

    // The room and its request for the list; the action runs while the room lives.
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> inviteAction);
    void inviteTouched();

    void showOwnerScreen(bool owner) { showInviteButton(owner); }
    // Shown exactly for the table's owner.
    void resetEmptySlotInvite();
    // With `shown`, every seat that no present player's figure holds shows its icon; without,
    // none does.
    void showInviteButton(bool shown);
    virtual void showSlotEmpty(int seat, bool shown);  // seat 0 to 3

    EmptySlotInviteView* emptySlot(int seat) const;  // null until the seat first shows as free

    platform::ui::View* hitTest(platform::Point local) override;  // the icons only

private:
    static std::shared_ptr<EmptySlotInviteView> InviteButtonView::*slotField(int seat);  // seat 0 to 3

    platform::ui::LifeGuard target_;
    std::function<void()> inviteAction_;
    std::shared_ptr<EmptySlotInviteView> emptySlot1_;
    std::shared_ptr<EmptySlotInviteView> emptySlot2_;
    std::shared_ptr<EmptySlotInviteView> emptySlot3_;
    std::shared_ptr<EmptySlotInviteView> emptySlot4_;

public:
    // The rest of this class's interface, which the game does not use.
    const std::shared_ptr<EmptySlotInviteView>& emptySlot1() const { return emptySlot1_; }
    const std::shared_ptr<EmptySlotInviteView>& emptySlot2() const { return emptySlot2_; }
    const std::shared_ptr<EmptySlotInviteView>& emptySlot3() const { return emptySlot3_; }
    const std::shared_ptr<EmptySlotInviteView>& emptySlot4() const { return emptySlot4_; }
    // Another view for the seat, which the bar then shows and hides (it does not add it).
    void setEmptySlot1(std::shared_ptr<EmptySlotInviteView> view) { emptySlot1_ = std::move(view); }
    void setEmptySlot2(std::shared_ptr<EmptySlotInviteView> view) { emptySlot2_ = std::move(view); }
    void setEmptySlot3(std::shared_ptr<EmptySlotInviteView> view) { emptySlot3_ = std::move(view); }
    void setEmptySlot4(std::shared_ptr<EmptySlotInviteView> view) { emptySlot4_ = std::move(view); }

    void showSlot1Empty(bool shown) { showSlotEmpty(0, shown); }
    void showSlot2Empty(bool shown) { showSlotEmpty(1, shown); }
    void showSlot3Empty(bool shown) { showSlotEmpty(2, shown); }
    void showSlot4Empty(bool shown) { showSlotEmpty(3, shown); }
};

class InviteButtonBossView final : public InviteButtonView {
public:
    static constexpr float kWidth = 400;
    static constexpr std::array<float, 4> kSeatX{30, 120, 210, 300};

    InviteButtonBossView();
    void showSlotEmpty(int seat, bool shown) override;
};

}  // namespace tavix::rooms
