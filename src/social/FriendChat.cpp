#include "social/FriendChat.h"

#include "core/GameResources.h"
#include "core/social/FriendController.h"
#include "net/GlobalService.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "social/ChatItemView.h"
#include "social/FriendScroll.h"
#include "social/ThumbRule.h"
#include "views/DarkPlate.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr float kMessageLineWidth = FriendChat::kMessageFrame.size.width - 10;
constexpr Color4B kNoMessColour{247, 227, 121, 255};

}  // namespace

FriendChat::FriendChat() : View(kFrame) {
    setBackgroundColor(std::nullopt);
    initBg();
    initFriendScroll();
    initScrollChat();
    checkShowScroll();
}

// The strip's track, centred, under the strip.
void FriendChat::initBg() {
    const Size stripTrack = views::imageSize("i_thanh_keo_chat.png", {300, 6});
    addSubview(views::imageView("i_thanh_keo_chat.png", {(kFrame.size.width - stripTrack.width) / 2, kStripTrackTop},
                                stripTrack));
}

// The partner strip; a selection in it selects the partner here.
void FriendChat::initFriendScroll() {
    strip_ = make<FriendScroll>();
    strip_->setTarget(*this, [this] { selectPlayer(); });
    addSubview(strip_);
}

// The conversation's view, with its thumb and its track; the line pool starts empty.
void FriendChat::initScrollChat() {
    messages_ = make<ScrollView>(kMessageFrame);
    messages_->setDelegate(this);
    messages_->setShowsHorizontalScrollIndicator(false);
    messages_->setShowsVerticalScrollIndicator(false);
    messages_->setBackgroundColor(std::nullopt);
    messages_->setHidden(true);
    thumb_ = views::imageView("i_thanh_scroll2.png", {0, 0}, {6, 30});
    const Size thumb = thumb_->frame().size;
    thumb_->setFrame({kMessageFrame.size.width - thumb.width, 0, thumb.width, thumb.height});
    messages_->addSubview(thumb_);
    const float trackWidth = views::imageSize("i_thanh_scroll1.png", {4, 100}).width;
    track_ = views::imageView("i_thanh_scroll1.png", {0, 0}, {4, 100});
    track_->setFrame({kMessageFrame.minX() + thumb_->frame().midX() - trackWidth / 2,
                      kMessageFrame.minY() + kThumbTop + thumb.height / 2, trackWidth, kMessageFrame.size.height - 21});
    addSubview(track_);  // behind the conversation, whose thumb runs over it
    addSubview(messages_);
    pool_.clear();
}

FriendChat::~FriendChat() = default;

void FriendChat::showWithFriendId(std::int32_t partnerId) {
    markAllMessageAsReadOfPlayerId(partnerId);
    strip_->showWithFriendId(partnerId);
}

void FriendChat::selectPlayer() {
    const std::int32_t partner = strip_->pId();
    if (!checkToGetChatLogOfPlayerId(partner)) return;  // drawn when the history comes
    markAllMessageAsReadOfPlayerId(partner);
    const auto entry = FriendController::getInstance().getFriendWithId(partner);
    drawListChatWith(entry ? &entry->chatLogs() : nullptr);
}

bool FriendChat::checkToGetChatLogOfPlayerId(std::int32_t partnerId) {
    strip_->setMDisable(false);
    const auto entry = FriendController::getInstance().getFriendWithId(partnerId);
    // A partner taken from a world line never has a history asked for.
    if (entry && (entry->tempData() || entry->requestChatLogs())) return true;
    GlobalService::getInstance().getMsgHistoryWithPlayerId(partnerId);
    strip_->setMDisable(true);
    return false;
}

void FriendChat::markAllMessageAsReadOfPlayerId(std::int32_t partnerId) {
    if (FriendController::getInstance().checkHasUnreadMailWithPlayerId(partnerId))
        GlobalService::getInstance().markAsReadAllMessageOfPlayerId(partnerId);
}

bool FriendChat::sendTextToPlayer(const std::string& text) {
    const auto partner = FriendController::getInstance().getFriendWithId(strip_->pId());
    if (!partner) return false;  // nobody to send to: nothing goes out, the text stays
    GlobalService::getInstance().sendMsg(text, partner->IDDB(), partner->name());
    return true;
}

void FriendChat::drawListChatWith(const ChatLog* lines) {
    messages_->setContentSize({kMessageFrame.size.width, 0});
    messages_->setContentOffset({0, 0});  // a shorter conversation starts at the top
    for (const auto& view : pool_) view->setShow(false);
    contentHeight_ = 0;
    messages_->setHidden(false);
    strip_->setMDisable(false);
    if (lines && !lines->empty()) {
        for (const auto& line : *lines) addChat(line, false);
        showNoMess(false);
    } else {
        showNoMess(true);
    }
    checkShowScroll();
}

ChatItemView& FriendChat::findUnuseChatItem() {
    for (const auto& view : pool_)
        if (!view->mShown()) return *view;
    auto view = make<ChatItemView>();
    pool_.push_back(view);
    messages_->insertSubviewBelow(view, thumb_.get());
    return *view;
}

void FriendChat::addChat(const std::shared_ptr<const ChatMessage>& line, bool animated) {
    ChatItemView& view = findUnuseChatItem();
    view.setChatMessage(line, getColorWithPlayerId(line->fromId()), kMessageLineWidth, contentHeight_, true, *this, true, nullptr);
    view.setShow(true);
    contentHeight_ += float(view.nRow() * view.mHeightRow());
    if (contentHeight_ > kMessageFrame.size.height) {
        messages_->setContentSize({kMessageFrame.size.width, contentHeight_});
        messages_->setContentOffset({0, contentHeight_ - kMessageFrame.size.height}, animated);
        checkShowScroll();
    }
    if (noMess_) noMess_->setHidden(true);
}

void FriendChat::onDeleteChat() {
    const auto entry = FriendController::getInstance().getFriendWithId(strip_->pId());
    resetViewWithList(entry ? &entry->chatLogs() : nullptr);
}

void FriendChat::resetChat() { showWithFriendId(strip_->pId()); }

void FriendChat::resetViewWithList(const ChatLog* lines) {
    const auto inList = [&](const ChatMessage* line) {
        return lines && std::any_of(lines->begin(), lines->end(), [&](const auto& kept) { return kept.get() == line; });
    };
    for (const auto& view : messages_->subviews()) {
        auto* line = dynamic_cast<ChatItemView*>(view.get());
        if (!line || !line->mShown() || inList(line->chatMessage().get())) continue;
        // One answer deletes one line: the first line no longer in the store goes, the lines
        // below it close the gap.
        const Rect gone = line->frame();
        bringUpAllViewHigherThan(gone.minY(), gone.size.height);
        line->setShow(false);
        break;
    }
    showNoMess(!lines || lines->empty());
    checkShowScroll();
}

void FriendChat::bringUpAllViewHigherThan(float top, float distance) {
    for (const auto& view : pool_) {
        if (!view->mShown() || view->frame().minY() <= top) continue;
        Rect frame = view->frame();
        frame.origin.y -= distance;
        view->setFrame(frame);
    }
    contentHeight_ = std::trunc(contentHeight_ - distance);
    messages_->setContentSize({kMessageFrame.size.width, contentHeight_});
}

// A line high and a margin above and below, so that the plate holds the letters.
Rect FriendChat::noMessPlace() { return {0, 0, kMessageFrame.size.width, views::plateHeight({"Windsor", 13}, 4)}; }

// The no-messages notice, at the top of the conversation's view.
void FriendChat::initNoMess() {
    noMess_ = views::gameLabel(noMessPlace(), "", 13, kNoMessColour);
    noMess_->setBackgroundColor(std::nullopt);
    messages_->addSubview(noMess_);
}

void FriendChat::showNoMess(bool show) {
    if (show) {
        // A line high and a margin above and below, so that the plate holds the letters.
        if (!noMess_) initNoMess();
        // Gold does not read on the bare paper: the notice stands on a dark plate.
        noMess_->setFrame(noMessPlace());
        noMess_->setText(GameResources::textOf("chat_no_mess"));
        views::standOnDarkPlate(*noMess_, 6);
        noMess_->setHidden(false);
        messages_->setContentSize({kMessageFrame.size.width, noMess_->frame().size.height});
    } else if (noMess_) {
        noMess_->setText(GameResources::textOf("chat_no_mess"));
        noMess_->setHidden(true);
    }
}

void FriendChat::checkShowScroll() {
    const bool shown = messages_->contentSize().height > kMessageFrame.size.height;
    thumb_->setHidden(!shown);
    track_->setHidden(!shown);
}

void FriendChat::scrollViewDidScroll(ScrollView& scrollView) {
    const auto top = thumbPosition(scrollView.contentOffset().y, kThumbTop, kMessageFrame.size.height - 14,
                                   scrollView.contentSize().height, kMessageFrame.size.height);
    if (!top) return;
    Rect thumb = thumb_->frame();
    thumb.origin.y = *top;
    thumb_->setFrame(thumb);
}

// The part of this class's interface that only the tests use.

std::vector<ChatItemView*> FriendChat::shownLines() const {
    std::vector<ChatItemView*> shown;
    for (const auto& view : messages_->subviews())
        if (auto* line = dynamic_cast<ChatItemView*>(view.get()); line && line->mShown()) shown.push_back(line);
    std::stable_sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->frame().minY() < b->frame().minY(); });
    return shown;
}

}  // namespace tavix::social
