#pragma once
// The owner's invitation list: the players the server offers for invitation, one row each with
// the name, the level and an invite button; a toggle narrows the list to friends, a refresh
// button asks for a new list. An invite sends one invitation and takes the row out at once; the
// dialog stays open. The list comes from the room (the answer to its request, and to a
// refresh): the room makes the dialog on the first list with anyone in it and hands it each
// later one. Closed by a touch outside it, kept for the room's life with its toggle. Main thread.

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "views/DialogView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix {
class FriendPlayer;
}

namespace tavix::rooms {

// One row: the name, "Lv n" and the invite button (tagged with the player's id). Touches on the
// row outside its button do nothing.
class InvitePlayerItemView final : public platform::ui::Button {
public:
    static constexpr const char* kBackground = "i_khung_text.png";
    static constexpr const char* kInviteButton = "i_button_doi_ten_phong.png";
    static constexpr const char* kInvitePressed = "i_button_cap_nhat_click.png";
    using InviteAction = std::function<void(platform::ui::Button& inviteButton)>;

    // A row at (0, y); its invite button runs `inviteAction` with itself while `target` lives.
    InvitePlayerItemView(float y, float width, float height, const platform::ui::LifeGuard& target,
                         std::int32_t playerId, bool isFriend, const std::string& name, std::int32_t level,
                         InviteAction inviteAction);

    std::int32_t playerId() const { return _playerId; }
    bool isFriend() const { return _isFriend; }

private:
    std::int32_t _playerId;
    bool _isFriend;
    std::shared_ptr<platform::ui::Label> name_, level_;
    std::shared_ptr<platform::ui::Button> invite_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* inviteButton() const { return invite_.get(); }
    platform::ui::Label* nameLabel() const { return name_.get(); }
    platform::ui::Label* levelLabel() const { return level_.get(); }

    // The rest of this class's interface, which the game does not use.
    void setPlayerId(std::int32_t playerId);  // the invite button's tag follows
    void setIsFriend(bool isFriend) { _isFriend = isFriend; }
};

class InvitePlayerScrollView final : public platform::ui::ScrollView, public platform::ui::ScrollViewDelegate {
public:
    static constexpr platform::Rect kFrame{65, 80, 370, 135};
    static constexpr float itemHeight = 31;
    static constexpr float horizontalDis = 3;
    static constexpr float width = kFrame.size.width;  // the list's width; rows are kRowNarrower less
    static constexpr float kRowNarrower = 25;
    static constexpr float kThumbTravel = 25;  // the list's height less this is how far the thumb goes

    InvitePlayerScrollView();

    void setListPlayer(const std::vector<std::shared_ptr<FriendPlayer>>& players);
    void filterFriendOnly(bool friendsOnly);
    void invitePlayer(platform::ui::Button& button);  // a row's invite button
    void removePlayer(std::int32_t playerId);
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

private:
    void layOutRows();

    std::vector<std::shared_ptr<InvitePlayerItemView>> rows_;
    std::shared_ptr<platform::ui::ImageView> scrollBar_;
    bool friendsOnly_ = false;

public:
    // The part of this class's interface that only the tests use.
    // The rows in the server's order, hidden ones included.
    const std::vector<std::shared_ptr<InvitePlayerItemView>>& rows() const { return rows_; }
    platform::ui::ImageView* scrollBar() const { return scrollBar_.get(); }
};

class InvitePlayerView final : public views::DialogView {
public:
    static constexpr const char* kTrack = "i_thanh_scroll1.png";
    static constexpr const char* kFilterOff = "i_button_huy.png";
    static constexpr const char* kFilterSelected = "i_button_xac_nhan.png";
    static constexpr const char* kFilterOn = "i_button_xac_nhan_setting.png";
    static constexpr const char* kRefresh = "i_button_cap_nhat.png";
    static constexpr const char* kRefreshPressed = "i_button_cap_nhat_click.png";
    static constexpr platform::Point kFilterAt{80, 235};
    static constexpr platform::Point kRefreshAt{280, 235};
    static constexpr float kFilterCaptionInset = 50;

    InvitePlayerView();

    void setListPlayer(const std::vector<std::shared_ptr<FriendPlayer>>& players);
    void filterPlayer();  // the toggle
    void refreshList();   // asks the server for a new list; its answer goes to the room

private:
    std::shared_ptr<InvitePlayerScrollView> scrollView_;
    std::shared_ptr<platform::ui::Button> filter_, refresh_;
    std::shared_ptr<platform::ui::Label> mFilterLbl_, mRefreshLbl_;

public:
    // The part of this class's interface that only the tests use.
    InvitePlayerScrollView* scrollView() const { return scrollView_.get(); }
    platform::ui::Button* filterButton() const { return filter_.get(); }
    platform::ui::Button* refreshButton() const { return refresh_.get(); }
};

}  // namespace tavix::rooms
