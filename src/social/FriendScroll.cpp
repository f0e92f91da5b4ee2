/*
 * Builds the row of name tabs from the friend list and turns a touch on a tab into a selection the
 * owner can read. A touch goes from the tab's own handler through the action installed by
 * addFriend to btnTouched, which scrolls, moves the highlight, stores the id and then calls the
 * owner back. A rebuild replaces the tab objects, so the last touched one is held by a weak
 * reference and cleared first. Deleting a conversation takes a separate path, from the small
 * button through a confirmation to the server call.
 */
#include "social/FriendScroll.h"

#include "core/GameResources.h"
#include "core/social/FriendController.h"
#include "net/GlobalService.h"
#include "platform/ui/ImageView.h"
#include "social/ConfirmDeletion.h"
#include "social/ThumbRule.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

#include <cmath>
#include <optional>

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr Color4B kTitleColour{247, 227, 121, 255};
}

// ---- a name tab

FriendButton::FriendButton(float x, const std::string& playerName, std::int32_t playerId)
    : Button(Rect(Point{x, 0}, views::imageSize(kImage, {90, 26}))), id_(playerId) {
    setBackgroundImage(views::picture(kImage));
    setBackgroundImage(views::picture(kSelectedImage), Highlighted);
    setAdjustsImageWhenHighlighted(false);
    setTitle(playerName);
    setTitleFont({"Windsor", kFontSize});
    setTitleColor(kTitleColour);
    addTarget(*this, TouchUpInside, [this](Control&) { touchAction(); });
    // Must follow setTitleFont: the width of the name is measured with the title font set above.
    initDeleteAllBtn(playerName);
}

void FriendButton::initDeleteAllBtn(const std::string& playerName) {
    delete_ = views::imageButton(kDeleteImage, kDeletePressedImage, {0, 0}, {16, 16});
    delete_->addTarget(*this, TouchUpInside, [this, playerName](Control&) { askDeleteAll(playerName); });
    const Size button = delete_->frame().size;
    Rect tab = frame();
    // A long name widens the tab so that it clears the delete button on both sides.
    const float title = views::measureText(playerName, titleFont()).width;
    // The button's width is reserved on both sides, not just the right. With a 90-wide tab and a
    // 16-wide button, names up to 58 fit; a name 70 wide makes the tab 102, and the button then
    // sits at x = 86.
    if (title > tab.size.width - 2 * button.width) {
        tab.size.width = title + 2 * button.width;
        setFrame(tab);
    }
    delete_->setFrame({tab.size.width - button.width, (tab.size.height - button.height) / 2, button.width, button.height});
    addSubview(delete_);
}

void FriendButton::setTarget(LifeGuard target, std::function<void(FriendButton&)> action) {
    mTarget_ = std::move(target);
    mAction_ = std::move(action);
}

void FriendButton::touchAction() {
    if (mAction_ && mTarget_.alive()) {
        auto keep = shared_from_this();  // the strip may rebuild its tabs
        // A local copy keeps the running callable alive even if setTarget replaces mAction_ during
        // the call.
        auto action = mAction_;
        action(*this);
    }
}

void FriendButton::setCustomSelected(bool selected) {
    setBackgroundImage(views::picture(selected ? kSelectedImage : kImage));
}

void FriendButton::askDeleteAll(const std::string& playerName) {
    // It sits beside the name a player touches to read: a deletion, which lasts, is asked for first.
    confirmDeletion(views::formatKey("SOCIAL_CONFIRM_DELETE_CONVERSATION", {playerName}), *this,
                    [this] { deleteAllMess(); });
}

void FriendButton::deleteAllMess() { GlobalService::getInstance().deleteAllMessage(id_); }

// ---- the strip

FriendScroll::FriendScroll() : ScrollView(kFrame) {
    setDelegate(this);  // its own scroll delegate
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(std::nullopt);
    // The tabs come before the thumb here, so addFriend finds thumb_ null and appends;
    // initScrollBar then puts the thumb on top.
    createData();
    initScrollBar();
}

// The strip's own thumb, over the tabs.
void FriendScroll::initScrollBar() {
    thumb_ = views::imageView("i_thanh_keo_chat1.png", kThumbOrigin, {40, 6});
    addSubview(thumb_);
}

// The thumb is a subview too, hence the cast. The pointers do not own the tabs and must not be
// kept across createData.
std::vector<FriendButton*> FriendScroll::tabs() const {
    std::vector<FriendButton*> found;
    for (const auto& view : subviews())
        if (auto* tab = dynamic_cast<FriendButton*>(view.get())) found.push_back(tab);
    return found;
}

void FriendScroll::setTarget(LifeGuard target, std::function<void()> selectPlayer) {
    target_ = std::move(target);
    selectPlayer_ = std::move(selectPlayer);
}

void FriendScroll::createData() {
    // The highlight is dropped with the old tabs, but pId_ keeps its value until another tab is
    // selected.
    lastTouch_ = nullptr;
    for (auto* tab : tabs()) tab->removeFromSuperview();
    mNowX_ = 0;
    setContentSize({0, kFrame.size.height});
    for (const auto& entry : FriendController::getInstance().friendList())
        if (entry->isOnline() || entry->friendType() == FriendTypeStranger) addFriend(*entry);
}

void FriendScroll::addFriend(const FriendPlayer& entry) {
    auto tab = make<FriendButton>(mNowX_, entry.name(), entry.IDDB());
    // mNowX_ is the left edge of the next tab, cut to a whole number: a tab 102.6 wide at 100 puts
    // the next one at 212.
    mNowX_ = std::trunc(mNowX_ + tab->frame().size.width + kGap);
    tab->setTarget(*this, [this](FriendButton& touched) { btnTouched(touched); });
    if (thumb_) {
        insertSubviewBelow(tab, thumb_.get());
    } else {
        addSubview(tab);
    }
    setContentSize({mNowX_, kFrame.size.height});
}

bool FriendScroll::showWithFriendId(std::int32_t playerId) {
    createData();
    // Unlocking has to come before btnTouched, which ignores a locked strip. If no tab has the id,
    // the strip stays rebuilt and unlocked with no tab highlighted.
    disabled_ = false;
    for (auto* tab : tabs()) {
        if (tab->mId() != playerId) continue;
        btnTouched(*tab);
        return true;
    }
    return false;
}

void FriendScroll::btnTouched(FriendButton& tab) {
    if (disabled_) return;
    setContentOffset({offsetFor(tab), tab.frame().minY()}, true);
    // The old tab is cleared before the new one is set, so touching the selected tab again leaves
    // it highlighted. pId_ is stored before the callback so the owner reads the new partner.
    if (auto* last = lastTouch_.get()) last->setCustomSelected(false);
    tab.setCustomSelected(true);
    pId_ = tab.mId();
    lastTouch_ = &tab;
    if (selectPlayer_ && target_.alive()) selectPlayer_();
}

float FriendScroll::offsetFor(const FriendButton& tab) const {
    const Rect frame = tab.frame();
    // The tab in the middle of the strip; near the start the row shows empty space before it.
    const float centred = frame.minX() - (kFrame.size.width - frame.size.width) / 2;
    if (centred <= 0) return centred;
    // Further on, the strip starts at the tab edge nearest to that which still shows the whole tab.
    std::optional<float> best;
    // With 90-wide tabs at 0, 100, 200, 300 and 400, the one at 400 has centred = 245. Starts from
    // 100 to 400 show it whole, and 200 is nearest. A tab wider than the strip has no candidate
    // and falls back to its own left edge.
    for (const auto* other : tabs()) {
        const float start = other->frame().minX();
        if (start > frame.minX() || start + kFrame.size.width < frame.maxX()) continue;
        if (!best || std::abs(start - centred) < std::abs(*best - centred)) best = start;
    }
    return best.value_or(frame.minX());
}

void FriendScroll::scrollViewDidScroll(ScrollView&) {
    if (!thumb_) return;
    const auto left =
        thumbPosition(contentOffset().x, kTrackStart, kTrackEnd, contentSize().width, kFrame.size.width);
    if (!left) return;
    Rect thumb = thumb_->frame();
    thumb.origin.x = *left;
    thumb_->setFrame(thumb);
}

}  // namespace tavix::social
