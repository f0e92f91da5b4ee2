/*
 * Lays chat lines one under another in a scroll view and draws its own scroll bar beside them.
 * addChat places a line at contentHeight_, adds that line's height and scrolls to the end once the
 * total passes the frame; drawListChatWith starts from zero and feeds a whole log through it. The
 * thumb and track are subviews of the scrolled content, so scrollViewDidScroll has to move them
 * with the offset. A touched line goes through touchItem to the receiver given in setTarget.
 */
#include "social/NowChat.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "social/ChatItemView.h"
#include "social/ThumbRule.h"
#include "views/Widgets.h"

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

NowChat::NowChat() : ScrollView(kFrame) {
    setDelegate(this);  // its own scroll delegate
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(std::nullopt);
    thumb_ = views::imageView("i_thanh_scroll2.png", {0, 0}, {6, 30});
    const Size thumb = thumb_->frame().size;
    thumb_->setFrame({kFrame.size.width - thumb.width, 0, thumb.width, thumb.height});
    const float trackWidth = views::imageSize("i_thanh_scroll1.png", {4, 100}).width;
    track_ = views::imageView("i_thanh_scroll1.png", {0, 0}, {4, 100});
    // The track is centred on the thumb: with a 6 by 30 thumb and a track 4 wide it starts at x
    // 395 and y 22 and is 161 high.
    track_->setFrame({thumb_->frame().minX() + thumb.width / 2 - trackWidth / 2, kTrackTop + thumb.height / 2, trackWidth,
                      kFrame.size.height - 14 - thumb.height / 2});
    addSubview(track_);
    addSubview(thumb_);
    checkShowScroll();
}

std::vector<ChatItemView*> NowChat::lineViews() const {
    std::vector<ChatItemView*> lines;
    for (const auto& view : subviews())
        if (auto* line = dynamic_cast<ChatItemView*>(view.get())) lines.push_back(line);
    return lines;
}

void NowChat::drawListChatWith(const ChatLog& lines) {
    for (auto* line : lineViews()) line->removeFromSuperview();
    contentHeight_ = 0;
    countMess_ = 0;
    setContentSize(kFrame.size);
    setContentOffset({0, 0});
    for (const auto& line : lines) addChat(line, false);
    checkShowScroll();
}

void NowChat::addChat(const std::shared_ptr<const ChatMessage>& line, bool animated) {
    auto view = make<ChatItemView>();
    view->setChatMessage(line, getColorWithPlayerId(line->fromId()), kLineWidth, contentHeight_, false, *this, false,
                         [this](ChatItemView& touched) { touchItem(touched); });
    // Below the track, so that the bar stays in front of the lines.
    insertSubviewBelow(view, track_.get());
    contentHeight_ += float(view->nRow() * view->mHeightRow());
    ++countMess_;
    // At exactly 190 nothing scrolls yet; at 200 the offset becomes 10, which shows the last line
    // whole.
    if (contentHeight_ > kFrame.size.height) {
        setContentSize({kFrame.size.width, contentHeight_});
        setContentOffset({0, contentHeight_ - kFrame.size.height}, animated);
    }
    checkShowScroll();
}

void NowChat::clearNowChat() {
    consoleDebug("clear now chat");
    // The line views are hidden here, not removed; drawListChatWith takes them off.
    for (auto* line : lineViews()) line->setShow(false);
    contentHeight_ = 0;
    countMess_ = 0;
    setContentSize(kFrame.size);
    checkShowScroll();
    mTarget_ = {};
    mTouchAction_ = nullptr;
    consoleDebug("done clear now chat");
}

void NowChat::checkShowScroll() {
    showBar_ = contentSize().height > kFrame.size.height;
    thumb_->setHidden(!showBar_);
    track_->setHidden(!showBar_);
}

void NowChat::setTarget(LifeGuard target, std::function<void(ChatItemView&)> touchAction) {
    mTarget_ = std::move(target);
    mTouchAction_ = std::move(touchAction);
}

void NowChat::touchItem(ChatItemView& line) {
    // The receiver is asked for at touch time, so setTarget also serves lines laid earlier, and a
    // receiver that has died is not called.
    if (mTouchAction_ && mTarget_.alive()) mTouchAction_(line);
}

void NowChat::scrollViewDidScroll(ScrollView&) {
    const float offset = contentOffset().y;
    if (const auto top = thumbPosition(offset, kTrackTop, kTrackBottom, contentSize().height, kFrame.size.height)) {
        Rect thumb = thumb_->frame();
        thumb.origin.y = *top;
        thumb_->setFrame(thumb);
        Rect track = track_->frame();
        // Adding the offset cancels the scrolling: the track seems to stand still while the
        // content moves.
        track.origin.y = offset + kTrackTop + thumb.size.height / 2;
        track_->setFrame(track);
    }
}

Color4B NowChat::getColorWithPlayerId(std::int32_t playerId) { return lineColour(playerId); }

}  // namespace tavix::social
