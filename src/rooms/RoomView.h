#pragma once
// The chrome both room lists share: a full-screen view with the night backdrop and, once the
// list is to be shown (initOtherThings), the parchment frame, the scroll bar's line and five
// buttons (back, play now, make room, go to room, refresh) with their captions. The buttons only
// report touches: each performs its action while the target lives, and nothing before a target
// is set. Main thread.

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::rooms {

class RoomView : public platform::ui::View {
public:
    static constexpr const char* kBackground = "i_bg_login.png";
    static constexpr const char* kFramePicture = "i_khung_to_nen_room.png";
    static constexpr const char* kScrollTable = "roomScrResource.plist";
    static constexpr const char* kButtonTable = "WaitingBossScreenResources.plist";

    RoomView();  // the backdrop only

    void initOtherThings();  // the frame, the line and the buttons; at most once

    void setTarget(const platform::ui::LifeGuard& target);
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    void setPlayNowAction(std::function<void()> action) { playNowAction_ = std::move(action); }
    void setMakeRoomAction(std::function<void()> action) { makeRoomAction_ = std::move(action); }
    void setGotoRoomAction(std::function<void()> action) { gotoRoomAction_ = std::move(action); }
    void setRefreshRoomAction(std::function<void()> action) { refreshRoomAction_ = std::move(action); }

    void backTouched() { perform(backAction_); }
    void playNowTouched() { perform(playNowAction_); }
    void makeRoomTouched() { perform(makeRoomAction_); }
    void gotoRoomTouched() { perform(gotoRoomAction_); }
    void refreshRoomTouched() { perform(refreshRoomAction_); }

    // A caption: the text centred over the whole frame in gold, 11 points, added to `parent`.
    static void setLabel(const std::shared_ptr<platform::ui::Label>& label, const std::string& text,
                         const platform::Rect& frame, platform::ui::View& parent);

    bool hasOtherThings() const { return backButton_ != nullptr; }

private:
    void initBackground();
    void initBGRoomScrollView();
    void initAllButton();
    void initAllLabel();
    void perform(const std::function<void()>& action) const;

    std::shared_ptr<platform::ui::Button> backButton_;
    std::shared_ptr<platform::ui::Button> playNowBtn_;
    std::shared_ptr<platform::ui::Button> makeRoomBtn_;
    std::shared_ptr<platform::ui::Button> gotoRoomBtn_;
    std::shared_ptr<platform::ui::Button> refreshRoomBtn_;
    platform::ui::LifeGuard target_;
    bool hasTarget_ = false;
    std::function<void()> backAction_;
    std::function<void()> playNowAction_;
    std::function<void()> makeRoomAction_;
    std::function<void()> gotoRoomAction_;
    std::function<void()> refreshRoomAction_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* backButton() const { return backButton_.get(); }
    platform::ui::Button* playNowButton() const { return playNowBtn_.get(); }
    platform::ui::Button* makeRoomButton() const { return makeRoomBtn_.get(); }
    platform::ui::Button* gotoRoomButton() const { return gotoRoomBtn_.get(); }
    platform::ui::Button* refreshButton() const { return refreshRoomBtn_.get(); }
};

}  // namespace tavix::rooms
