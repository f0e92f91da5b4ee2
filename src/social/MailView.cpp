/*
 * Shows the store's inbox as rows, one per partner, and keeps them in step with it as messages
 * arrive, are read or are deleted. The panel creates the list or the empty notice when first
 * needed and afterwards switches between them by hiding one. Store events reach the panel, which
 * passes the current inbox to the list; the list rebuilds, refills or shifts its rows. A touch
 * runs the other way: the list records the partner's id, calls the panel, and the panel looks the
 * partner up in the store and opens the chat.
 */
#include "social/MailView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/social/ChatController.h"
#include "core/social/FriendController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "social/ThumbRule.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kNoMailColour{247, 227, 121, 255};

std::shared_ptr<Label> rowLabel(std::string_view key, Color4B colour) {
    auto label = make<Label>();
    GameResources::resetUI(*label, "SOCIAL_ITEM", "MAIL", key);
    label->setTextColor(colour);
    // No background and no touch handling of its own: the label is decoration on a row that is
    // itself the button.
    label->setBackgroundColor(std::nullopt);
    label->setUserInteractionEnabled(false);
    return label;
}

}  // namespace

std::string rowImageName() {
    return GameResources::getImageNameOf("SOCIAL_USER_BOARD_IMAGE_NORMAL").value_or("i_khung_dai.png");
}

Size rowSize() {
    // kNewRow is the size handed over as the fallback for the picture's own size.
    const Size half = views::imageSize(rowImageName(), MailScrollView::kNewRow);
    return {std::trunc(half.width), std::trunc(half.height)};
}

float rowGap() { return std::trunc(GameController::getResourcePositionByKey("SOCIAL_ITEM_INFO_POS").y); }

// ---- a row

MailItemView::MailItemView(float y, float width, float height, const MailMessage& mail)
    : Button(Rect{0, y, width, height}) {
    setBackgroundImage(views::picture(rowImageName()));
    setAdjustsImageWhenHighlighted(false);
    resetMailMessage(mail);
    setCustomSelected(false);
}

// Serves both a new row and a refill. Each helper makes its views on the first call and reuses
// them later, so refilling does not stack up labels.
void MailItemView::resetMailMessage(const MailMessage& mail) {
    createIconOnline(mail.unReadCount() == 0);
    initName(mail.friendName());
    initMessage(mail.text());
    initTime(mail.time());
    initCountUnread(mail.unReadCount());
    friendId_ = mail.friendId();
}

void MailItemView::initName(const std::string& name) {
    if (!name_) {
        name_ = rowLabel("NAME", kCream);
        addSubview(name_);
    }
    name_->setText(name);
}

// The text shortened to the label's width.
void MailItemView::initMessage(const std::string& text) {
    if (!message_) {
        message_ = rowLabel("MESSAGE", kCream);
        addSubview(message_);
    }
    // The label has to exist first, because the width to cut to comes from its layout entry.
    message_->setText(getTextCanShow(text, message_->frame().size.width));
}

void MailItemView::initTime(std::int64_t time) {
    if (!time_) {
        time_ = rowLabel("TIME", kTimeColour);
        addSubview(time_);
    }
    time_->setText(GameResources::getDateWithDateFormat(GameResources::textOf(kDateFormatKey), time));
}

void MailItemView::createIconOnline(bool read) {
    const std::string name = read ? "mail_read.png" : "mail_unread.png";
    const Size size = views::imageSize(name, {24, 20});
    if (!readStatus_) {
        readStatus_ = make<ImageView>();
        readStatus_->setUserInteractionEnabled(false);
        addSubview(readStatus_);
    }
    readStatus_->setImage(views::picture(name));
    // Centred by height: a 20-high icon in a 60-high row sits at y = 20. The frame is set again on
    // each call because the two pictures may differ in size.
    readStatus_->setFrame({5, (frame().size.height - size.height) / 2, size.width, size.height});
}

void MailItemView::initCountUnread(std::int32_t count) {
    // Zero and negative counts hide the badge but keep its views for a later unread message.
    if (count < 1) {
        if (count_) count_->setHidden(true);
        if (countBackground_) countBackground_->setHidden(true);
        return;
    }
    // The background and the number are made together, so testing one is enough. The background is
    // added first so that the number is drawn over it.
    if (!countBackground_) {
        countBackground_ = make<ImageView>();
        GameResources::resetUI(*countBackground_, "SOCIAL_ITEM", "MAIL", "COUNT_BG");
        countBackground_->setImage(views::picture("bao_sl_tn.png"));
        countBackground_->setUserInteractionEnabled(false);
        addSubview(countBackground_);
        count_ = rowLabel("COUNT", kCream);
        count_->setTextAlignment(TextAlign::Center);
        addSubview(count_);
    }
    count_->setText(std::to_string(count));
    count_->setHidden(false);
    countBackground_->setHidden(false);
}

void MailItemView::setCustomSelected(bool selected) {
    setBorderColor(selected ? kSelectedBorder : Color4B{0, 0, 0, 0});
    setBorderWidth(selected ? 2 : 0);
    setCornerRadius(selected ? 5 : 0);
}

std::string MailItemView::getTextCanShow(const std::string& text, float width) {
    // The size is read from the same layout entry as the message label, so the measured width
    // matches what that label shows.
    const Font font{"Windsor", GameResources::valueOfMeta(GameResources::entry("SOCIAL_ITEM")["MAIL"]["MESSAGE"], "f")};
    const float room = width - 30;
    if (views::measureText(text, font).width <= room) return text;
    // Drops one character at a time from the end: "hello" tries "hell...", then "hel...", and so
    // on. At keep = 0 the bare dots are returned even if they are too wide. Counting with the utf8
    // helpers rather than in bytes keeps a multi-byte character whole.
    for (std::size_t keep = utf8::length(text); keep-- > 0;) {
        std::string candidate = std::string(utf8::substring(text, 0, keep)) + "...";
        if (keep == 0 || views::measureText(candidate, font).width <= room) return candidate;
    }
    // Reached only for a text of length zero that still did not fit, as when width is below 30 and
    // room is negative.
    return "...";
}

// ---- the list

MailScrollView::MailScrollView(const Rect& frame) : ScrollView(frame) {
    setDelegate(this);  // its own scroll delegate
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(std::nullopt);
    // Made in the constructor because makeRow inserts each row below it.
    thumb_ = views::imageView("i_thanh_scroll2.png", kThumbOrigin, {6, 30});
    addSubview(thumb_);
}

// This is subview order, not screen order: a row added later for a new partner comes last here
// although it is placed at the top. Compare frames to find out which row is higher.
std::vector<MailItemView*> MailScrollView::rows() const {
    std::vector<MailItemView*> found;
    for (const auto& view : subviews())
        if (auto* row = dynamic_cast<MailItemView*>(view.get())) found.push_back(row);
    return found;
}

std::shared_ptr<MailItemView> MailScrollView::makeRow(float y, float width, float height, const MailMessage& mail) {
    auto row = make<MailItemView>(y, width, height, mail);
    // The cast holds because the handler is registered on this row alone, so the sender is a
    // MailItemView.
    row->addTarget(*this, TouchUpInside, [this](Control& sender) { touchMail(static_cast<MailItemView&>(sender)); });
    insertSubviewBelow(row, thumb_.get());
    return row;
}

void MailScrollView::removeOldMailItem() {
    for (auto* row : rows()) row->removeFromSuperview();
}

void MailScrollView::setListMail(const std::vector<std::shared_ptr<MailMessage>>& inbox) {
    removeOldMailItem();
    // The highlighted row is gone after a rebuild, while selectedPlayerId_ keeps the last touched
    // partner.
    oldSelectItem_ = nullptr;
    const Size row = rowSize();
    const float gap = rowGap();
    float y = 0;
    for (auto mail = inbox.rbegin(); mail != inbox.rend(); ++mail) {  // newest first
        makeRow(y, row.width, row.height, **mail);
        y += row.height + gap;
    }
    // Counts a gap after the last row as well: three 60-high rows with a gap of 10 lie at 0, 70
    // and 140, and the content is 210 high. An empty inbox gives a height of 0.
    setContentSize({row.width, (gap + row.height) * float(inbox.size())});
}

// Matches rows to mails by partner. Positions and the selection border stay as they are, no row is
// added, and a row whose partner has left the inbox keeps its old contents.
void MailScrollView::resetMailStatusWithList(const std::vector<std::shared_ptr<MailMessage>>& inbox) {
    for (auto* row : rows()) {
        const auto mail = std::find_if(inbox.begin(), inbox.end(), [&](const auto& m) { return m->friendId() == row->friendId(); });
        if (mail != inbox.end()) row->resetMailMessage(**mail);
    }
}

void MailScrollView::addNewMailItem(const MailMessage& newest) {
    if (updateWithMail(newest)) return;
    // The existing rows move down before the new one is made; the other way round, the new row
    // would be shifted off the top too.
    moveAll(kStep);
    makeRow(0, kNewRow.width, kNewRow.height, newest);
    setContentSize({250, contentSize().height + kStep});
}

bool MailScrollView::updateWithMail(const MailMessage& mail) {
    for (auto* row : rows()) {
        if (row->friendId() != mail.friendId()) continue;
        // Refilled before the move, so a row already on top still gets its new values when the
        // reordering returns early.
        row->resetMailMessage(mail);
        reOrderAllItemWithMail(*row);
        return true;
    }
    return false;
}

// Closes the gap the row leaves, then opens one at the top. With A at 0, B at 70 and C at 140, a
// message for B lifts C to 70, the shift puts A at 70 and C back at 140, and B goes to 0. The
// content height does not change.
void MailScrollView::reOrderAllItemWithMail(MailItemView& row) {
    const float y = row.frame().minY();
    if (y <= 0) return;  // already on top: only the new values
    bringAllItemUpOneStep(y);
    moveAll(kStep);
    Rect frame = row.frame();
    frame.origin.y = 0;
    row.setFrame(frame);
}

void MailScrollView::bringAllItemUpOneStep(float y) {
    for (auto* row : rows()) {
        // The row being moved, at exactly y, and the rows above it stay where they are.
        if (row->frame().minY() <= y) continue;
        Rect frame = row->frame();
        frame.origin.y -= kStep;
        row->setFrame(frame);
    }
}

void MailScrollView::moveAll(float distance) {
    for (auto* row : rows()) {
        Rect frame = row->frame();
        frame.origin.y += distance;
        row->setFrame(frame);
    }
}

void MailScrollView::setTarget(LifeGuard target, std::function<void()> touchMail) {
    targetTouchMail_ = std::move(target);
    touchMail_ = std::move(touchMail);
}

void MailScrollView::touchMail(MailItemView& row) {
    // Clearing the old row first keeps the border when the same row is touched twice. The id is
    // stored before the callback because MailView::touchMailItem reads it back.
    if (auto* old = oldSelectItem_.get()) old->setCustomSelected(false);
    row.setCustomSelected(true);
    selectedPlayerId_ = row.friendId();
    oldSelectItem_ = &row;
    if (touchMail_ && targetTouchMail_.alive()) touchMail_();
}

void MailScrollView::scrollViewDidScroll(ScrollView&) {
    const auto top = thumbPosition(contentOffset().y, kTrackTop, kTrackBottom, contentSize().height, bounds().size.height);
    // Without a position from the rule, the thumb stays where it was.
    if (!top) return;
    Rect thumb = thumb_->frame();
    thumb.origin.y = *top;
    thumb_->setFrame(thumb);
}

// ---- the panel

MailView::MailView() {
    const Point origin = GameController::getResourcePositionByKey("SOCIAL_FRIEND_VIEW_POS");
    const Size size = views::imageSize(kBackground, {240, 260});
    setFrame({origin, size});
    auto background = views::imageView(kBackground, {0, 0}, size);
    background->setFrame({0, 0, size.width, size.height});
    addSubview(background);
    addSubview(views::imageView("i_thanh_scroll1.png", kTrackOrigin, {4, 240}));
    // Comes after the background and the track so that the list or the notice lies over them.
    initLayout();
}

void MailView::addToOpenGLView() {
    isShow_ = true;
    // shared_from_this needs the panel to be owned by a shared_ptr already, so this cannot be
    // called from the constructor.
    views::glView().addSubview(shared_from_this());
}

void MailView::removeFromSuperview() {
    isShow_ = false;
    View::removeFromSuperview();
}

void MailView::initLayout() {
    if (!FriendController::getInstance().mailList().empty()) {
        addScrollView();
    } else {
        addNoMailMessage();
    }
}

void MailView::addScrollView() {
    // The rows are filled only when the list is created. A later call just makes it visible, so a
    // caller that needs fresh rows has to refill them itself.
    if (!list_) {
        const Point inset = GameController::getResourcePositionByKey("SOCIAL_FRIEND_SCROLL_VIEW_POS");
        const Size size = frame().size;
        // The top inset is taken off twice to leave the same margin below: a 260-high panel with
        // an inset of 10 gets a 240-high list.
        list_ = make<MailScrollView>(Rect{inset.x, inset.y, size.width, size.height - 2 * inset.y});
        list_->setTarget(*this, [this] { touchMailItem(); });
        list_->setListMail(FriendController::getInstance().mailList());
        addSubview(list_);
    }
    if (noMail_) noMail_->setHidden(true);
    list_->setHidden(false);
}

void MailView::addNoMailMessage() {
    if (!noMail_) {
        noMail_ = views::gameLabel({0, 50, 220, 20}, "", 13, kNoMailColour);
        noMail_->setBackgroundColor(std::nullopt);
        addSubview(noMail_);
    }
    noMail_->setText(GameResources::textOf("NO_MAIL"));
    if (list_) list_->setHidden(true);
    noMail_->setHidden(false);
}

void MailView::resetMailList() {
    // An existing list is refilled here because initLayout would only show it; a list that
    // initLayout creates is filled on creation.
    if (list_) list_->setListMail(FriendController::getInstance().mailList());
    initLayout();
}

void MailView::onReceiveMessageFromPlayerId(std::int32_t) {
    addScrollView();
    const auto& inbox = FriendController::getInstance().mailList();
    // The store must already hold the message, since its last entry is taken as the newest and the
    // partner id is not used. If the list was created just above, it already has this row on top,
    // and the call merely refills it.
    if (!inbox.empty()) list_->addNewMailItem(*inbox.back());
}

void MailView::onReadAllMessageOfPlayerId(std::int32_t) {
    // The whole inbox is matched again, whichever partner was read, so the icons and unread counts
    // come from the store.
    if (list_) list_->resetMailStatusWithList(FriendController::getInstance().mailList());
}

void MailView::onReadMsgWithMsgId(std::int32_t) {
    if (list_) list_->resetMailStatusWithList(FriendController::getInstance().mailList());
}

void MailView::onDeleteMailWithMsgId(std::int32_t) { onDeleteMail(); }

void MailView::onDeleteMail() {
    if (list_) list_->setListMail(FriendController::getInstance().mailList());
}

void MailView::onGetMsgHistoryOfPlayerId(std::int32_t) { addScrollView(); }

void MailView::touchMailItem() {
    const std::int32_t partner = list_->selectedPlayerId();
    // The name is taken from the store, not from the row. If the partner is no longer in the
    // inbox, no chat opens.
    for (const auto& mail : FriendController::getInstance().mailList()) {
        if (mail->friendId() != partner) continue;
        ChatController::getInstance().showWithFriendId(partner, mail->friendName());
        return;
    }
}

}  // namespace tavix::social
