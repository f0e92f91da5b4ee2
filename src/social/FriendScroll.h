#pragma once
// The partner strip at the top of the private tab: one name tab per partner that can be chatted
// with (every friend-list entry that is online, and every temporary partner), in the friend
// list's order, scrolling sideways with a thumb of its own. Touching a name tab selects that
// partner: the strip keeps the id, highlights the tab, centres it and tells its owner. Each tab
// carries a small button that deletes the whole conversation with that partner on the server,
// once the player has said yes to the question it asks. While the owner waits for a history the strip is locked: touches on name tabs are
// ignored (the delete buttons still work). Main thread.

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {
class ImageView;
}

namespace tavix {
class FriendPlayer;
}

namespace tavix::social {

// One name tab of the strip.
class FriendButton : public platform::ui::Button {
public:
    static constexpr float kFontSize = 13;
    static constexpr const char* kImage = "i_khung_ten_nguoi_chat.png";
    static constexpr const char* kSelectedImage = "i_khung_ten_nguoi_chat_click.png";
    static constexpr const char* kDeleteImage = "i_delete_chat_the_gioi.png";
    static constexpr const char* kDeletePressedImage = "i_delete_chat_the_gioi_click.png";

    // A tab at (x, 0) the size of its picture, wider when the name needs it.
    FriendButton(float x, const std::string& playerName, std::int32_t playerId);

    void setTarget(platform::ui::LifeGuard target, std::function<void(FriendButton&)> action);
    void setCustomSelected(bool selected);  // the selected picture as its normal background
    void askDeleteAll(const std::string& playerName);  // the delete button: asks the player first
    void deleteAllMess();                   // the whole conversation, on the server
    std::int32_t mId() const { return id_; }

private:
    void touchAction();
    void initDeleteAllBtn(const std::string& playerName);

    std::int32_t id_;
    platform::ui::LifeGuard mTarget_;
    std::function<void(FriendButton&)> mAction_;
    std::shared_ptr<platform::ui::Button> delete_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* deleteButton() const { return delete_.get(); }
};

class FriendScroll : public platform::ui::ScrollView, public platform::ui::ScrollViewDelegate {
public:
    static constexpr platform::Rect kFrame{0, 0, 400, 35};
    static constexpr float kGap = 10;          // after every tab
    static constexpr float kTrackStart = 60;   // the thumb's travel along x
    static constexpr float kTrackEnd = 317;
    static constexpr platform::Point kThumbOrigin{60, 20};

    FriendScroll();

    void setTarget(platform::ui::LifeGuard target, std::function<void()> selectPlayer);
    void createData();                                      // every tab anew from the store
    void addFriend(const FriendPlayer& entry);              // one tab at the end
    bool showWithFriendId(std::int32_t playerId);           // rebuilt, unlocked, that tab selected
    void btnTouched(FriendButton& tab);                     // a selection
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;  // its own delegate: moves the thumb

    std::int32_t pId() const { return pId_; }               // the selected partner; 0 before any
    void setMDisable(bool disabled) { disabled_ = disabled; }
    FriendButton* mLastTouch() const { return lastTouch_.get(); }
    std::vector<FriendButton*> tabs() const;                // in their order

private:
    void initScrollBar();  // the thumb
    // Where the strip scrolls to for `tab`: centred, but with no tab cut at the strip's left
    // edge (a name cut there reads as another name).
    float offsetFor(const FriendButton& tab) const;

    std::int32_t pId_ = 0;
    bool disabled_ = false;
    platform::ui::WeakRef<FriendButton> lastTouch_;
    float mNowX_ = 0;
    std::shared_ptr<platform::ui::ImageView> thumb_;
    platform::ui::LifeGuard target_;
    std::function<void()> selectPlayer_;

public:
    // The part of this class's interface that only the tests use.
    bool mDisable() const { return disabled_; }

    // The rest of this class's interface, which the game does not use.
    platform::ui::ImageView* mScrollBar() const { return thumb_.get(); }
};

}  // namespace tavix::social
