/*
 * Shows the players who can be invited as rows in a scrolling list, with a friends toggle and a
 * refresh button. New players, the toggle and a sent invitation all end in layOutRows, which
 * closes the gaps, sets the content height and moves the thumb. A row passes its invite button to
 * the list, which reads the player's id from the button's tag, sends the invitation and drops the
 * row. The filter setting lives in the list, so a new set of players comes up filtered too.
 */
#include "rooms/InvitePlayerView.h"

#include "core/GameResources.h"
#include "core/social/SocialRecords.h"
#include "net/GlobalService.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr float kRowFontSize = 16;
// Measured from the row's right edge: a row is 370 - 25 = 345 points wide, so the level starts at
// 155 and the invite button at 230.
constexpr float kLevelFromRight = 190;
constexpr float kLevelWidth = 80;
constexpr float kInviteFromRight = 115;
constexpr float kNameLeft = 10;

}  // namespace

// ---- one row

InvitePlayerItemView::InvitePlayerItemView(float y, float width, float height, const LifeGuard& target,
                                           std::int32_t playerId, bool isFriend, const std::string& name,
                                           std::int32_t level, InviteAction inviteAction)
    : Button(Rect(0, y, width, height)), _playerId(playerId), _isFriend(isFriend) {
    setBackgroundColor(views::kClear);
    addSubview(views::imageView(kBackground, Point{}, {210, 26}));
    name_ = views::gameLabel(Rect(kNameLeft, 0, width, height), name, kRowFontSize, views::kGold);
    name_->setTextAlignment(TextAlign::Left);
    addSubview(name_);
    level_ = views::gameLabel(Rect(width - kLevelFromRight, 0, kLevelWidth, height), "Lv " + std::to_string(level),
                              kRowFontSize, views::kGold);
    level_->setTextAlignment(TextAlign::Left);
    addSubview(level_);
    const Size button = views::imageSize(kInviteButton, {115, 30});
    invite_ = make<Button>(Rect(width - kInviteFromRight, 2, button.width, button.height));
    views::dressButton(*invite_, kInviteButton, kInvitePressed, GameResources::textOf("INVITE_DONE_BUTTON"),
                       {"Windsor", 14}, views::kWhite);
    invite_->setTag(playerId);
    invite_->addTarget(target, TouchUpInside, [action = std::move(inviteAction)](Control& sender) {
        if (action) action(static_cast<Button&>(sender));
    });
    addSubview(invite_);
}

// ---- the list

InvitePlayerScrollView::InvitePlayerScrollView() : ScrollView(kFrame) {
    setBackgroundColor(views::kClear);
    setShowsVerticalScrollIndicator(false);
    setDelegate(this);
    // The thumb is a subview of the list and so moves with its content; scrollViewDidScroll,
    // called because the list is its own delegate, sets it back into the visible part.
    scrollBar_ = make<ImageView>();
    scrollBar_->setImage(views::layoutPicture("SCROLLBAR_BAR"));
    scrollBar_->setUserInteractionEnabled(false);
    GameResources::resetUI(*scrollBar_, "WAITING_ITEM", "INVITE", "SCROLLBAR");
    addSubview(scrollBar_);
}

void InvitePlayerScrollView::setListPlayer(const std::vector<std::shared_ptr<FriendPlayer>>& players) {
    for (const auto& row : rows_) row->removeFromSuperview();
    rows_.clear();
    const float step = itemHeight + horizontalDis;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const auto& player = players[i];
        // A null player gets no row. The y given below leaves a gap for it, which layOutRows
        // closes at the end.
        if (!player) continue;
        auto row = make<InvitePlayerItemView>(step * float(i), width - kRowNarrower, itemHeight, *this,
                                              player->IDDB(), player->friendType() != FriendTypeStranger,
                                              player->name(), player->level(),
                                              [this](Button& invite) { invitePlayer(invite); });
        insertSubviewBelow(row, scrollBar_.get());  // under the thumb
        rows_.push_back(std::move(row));
    }
    layOutRows();
}

void InvitePlayerScrollView::filterFriendOnly(bool friendsOnly) {
    friendsOnly_ = friendsOnly;
    layOutRows();
}

// Hidden rows stay in rows_ but take no place. With the filter on, a stranger followed by two
// friends puts the friends at y 0 and 34 and makes the content 68 high, at 31 + 3 a row.
void InvitePlayerScrollView::layOutRows() {
    const float step = itemHeight + horizontalDis;
    int shown = 0;
    for (const auto& row : rows_) {
        const bool visible = !friendsOnly_ || row->isFriend();
        row->setHidden(!visible);
        if (!visible) continue;
        Rect frame = row->frame();
        frame.origin.y = step * float(shown++);
        row->setFrame(frame);
    }
    setContentSize(Size(width, step * float(shown)));
    // The content height may have changed without any scrolling, so the thumb is placed by a
    // direct call.
    scrollViewDidScroll(*this);
}

void InvitePlayerScrollView::invitePlayer(Button& button) {
    // Copied before removePlayer, which drops the row holding this button; the button is not used
    // after that. A tag of -1 sends nothing.
    const std::int32_t playerId = button.tag();
    if (playerId == -1) return;
    GlobalService::getInstance().inviteJoinRoomWithPlayerId(playerId);
    removePlayer(playerId);
}

void InvitePlayerScrollView::removePlayer(std::int32_t playerId) {
    // Goes through the whole list, so duplicate rows for one player go together; erase returns the
    // next row, hence no ++ in that case.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if ((*it)->playerId() != playerId) {
            ++it;
            continue;
        }
        (*it)->removeFromSuperview();
        it = rows_.erase(it);
    }
    layOutRows();
}

void InvitePlayerScrollView::scrollViewDidScroll(ScrollView&) {
    // With ten rows the content is 340 and the list 135 high. At the end the offset is 205, so the
    // thumb is at 205 + 205 * 110 / 205 = 315, 25 points above the content's foot. Content no
    // taller than the list skips the division, which would be by zero at equal heights.
    const float height = frame().size.height;
    const float content = contentSize().height;
    const float offset = contentOffset().y;
    Rect thumb = scrollBar_->frame();
    // Inside the visible part: from its top while the content is at its top, to its foot at the end.
    thumb.origin.y = content > height ? offset + offset * (height - kThumbTravel) / (content - height) : offset;
    scrollBar_->setFrame(thumb);
}

// ---- the dialog

InvitePlayerView::InvitePlayerView() {
    setTitle(GameResources::textOf("INVITE_FRIEND_TITLE"));
    auto track = make<ImageView>();
    track->setImage(views::picture(kTrack));
    track->setUserInteractionEnabled(false);
    GameResources::resetUI(*track, "WAITING_ITEM", "INVITE", "LINE");
    addSubview(track);

    scrollView_ = make<InvitePlayerScrollView>();
    addSubview(scrollView_);

    const Size filter = views::imageSize(kFilterOff, {150, 30});
    filter_ = make<Button>(Rect(kFilterAt, filter));
    filter_->setBackgroundImage(views::picture(kFilterOff));
    filter_->setBackgroundImage(views::picture(kFilterSelected), Selected);
    filter_->addTarget(*this, TouchUpInside, [this](Control&) { filterPlayer(); });
    addSubview(filter_);
    mFilterLbl_ = views::gameLabel(Rect(kFilterAt.x + kFilterCaptionInset, kFilterAt.y,
                                        filter.width - kFilterCaptionInset, filter.height),
                                   GameResources::textOf("INVITE_FRIEND_ONLY"), 13, views::kGold);
    addSubview(mFilterLbl_);

    const Size refresh = views::imageSize(kRefresh, {115, 30});
    refresh_ = make<Button>(Rect(kRefreshAt, refresh));
    refresh_->setBackgroundImage(views::picture(kRefresh));
    refresh_->setBackgroundImage(views::picture(kRefreshPressed), Highlighted);
    refresh_->addTarget(*this, TouchUpInside, [this](Control&) { refreshList(); });
    addSubview(refresh_);
    mRefreshLbl_ = views::gameLabel(Rect(kRefreshAt, refresh), GameResources::textOf("ROOM_REFRESH"), 13, views::kGold);
    addSubview(mRefreshLbl_);

    scrollView_->setListPlayer({});
}

void InvitePlayerView::setListPlayer(const std::vector<std::shared_ptr<FriendPlayer>>& players) {
    scrollView_->setListPlayer(players);
}

void InvitePlayerView::filterPlayer() {
    // The button's selected state holds the toggle; the list is given the same value, so the two
    // agree.
    const bool on = !filter_->isSelected();
    filter_->setBackgroundImage(views::picture(on ? kFilterOn : kFilterOff));
    filter_->setSelected(on);
    scrollView_->filterFriendOnly(on);
}

void InvitePlayerView::refreshList() { GlobalService::getInstance().getListUserOnline(); }

// The rest of this class's interface, which the game does not use.

void InvitePlayerItemView::setPlayerId(std::int32_t playerId) {
    // Id and tag have to match: invitePlayer sends the tag, and removePlayer looks for it among
    // the rows' ids.
    _playerId = playerId;
    invite_->setTag(playerId);
}

}  // namespace tavix::rooms
