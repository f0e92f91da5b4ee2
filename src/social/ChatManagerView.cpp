/*
 * Runs a chat window with three tabs over one shared input line, and a holder that owns the window
 * and forwards calls to it. setBtnSelect switches tabs, and the buttons' selected flags are the
 * state that incoming private lines and Send branch on. World lines become views in tableData_,
 * with countMess_ marking how many of the controller's lines have been taken in. The typed text is
 * kept whole in chatFull_, while the field may show a shortened form once typing ends.
 */
#include "social/ChatManagerView.h"

#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/social/FriendController.h"
#include "core/social/TypedText.h"
#include "net/GlobalService.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Window.h"
#include "social/ChatItemView.h"
#include "social/FriendChat.h"
#include "social/FriendScroll.h"
#include "social/NowChat.h"
#include "views/Toast.h"
#include "views/DarkPlate.h"
#include "views/Widgets.h"

#include <chrono>

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kTabColour{247, 227, 121, 255};
constexpr Color4B kTypedColour{250, 238, 205, 255};  // light on the dark input bar
constexpr float kLineWidth = ChatManagerView::kListFrame.size.width - 10;
const Font kTextFont{"Windsor", 13};

// The notices of an empty list and of nobody online, before their plates narrow them to their
// text: a line high and a margin above and below, so that the plate holds the letters.
constexpr float kPlateMargin = 4;
Rect noMessPlace() {
    const float height = views::plateHeight(kTextFont, kPlateMargin);
    return {ChatManagerView::kListFrame.minX(), ChatManagerView::kListFrame.midY() - height / 2,
            ChatManagerView::kListFrame.size.width, height};
}
Rect noFriendPlace() {
    return {FriendChat::kFrame.minX(), FriendChat::kFrame.minY(), FriendChat::kFrame.size.width,
            views::plateHeight(kTextFont, kPlateMargin)};
}

bool isMe(std::int32_t playerId) {
    const auto me = UIController::myInfo();
    return me && me->IDDB() == playerId;
}

std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<Button> tabButton(Point origin) {
    auto tab = make<Button>(Rect(origin, views::imageSize("i_tab_normal.png", {86, 28})));
    tab->setBackgroundImage(views::picture("i_tab_normal.png"));
    tab->setBackgroundImage(views::picture("i_tab_click.png"), Selected);
    tab->setBackgroundImage(views::picture("i_tab_click.png"), Selected | Highlighted);
    tab->setTitleFont({"Windsor", 11});
    tab->setTitleColor(kTabColour);
    return tab;
}

}  // namespace

// Two steps, because build hands shared_from_this to the view tree, and that works only once a
// shared pointer owns the window, which is not yet so in the constructor.
std::shared_ptr<ChatManagerView> ChatManagerView::create() {
    auto window = make<ChatManagerView>();
    window->build();
    return window;
}

ChatManagerView::ChatManagerView() : View(kFrame) {
    setModal(true);
    setOutsideTapPoint(kMarginTap);
}

ChatManagerView::~ChatManagerView() = default;

// The order matters: worldTouched near the end goes through setBtnSelect, which uses the tabs, the
// table, both chat views and the empty-list notice, so these must exist by then. The window ends
// up in the view tree but hidden.
void ChatManagerView::build() {
    auto background = make<ImageView>(Rect{10, 0, 460, 320});
    background->setImage(views::picture("i_bg_popup.png"));
    background->setUserInteractionEnabled(false);
    addSubview(background);
    // The input bar under the input line, its bottom edge on the line's, as every input bar lies.
    const Size bar = views::imageSize("i_thanh_ghi.png", {360, 30});
    addSubview(views::imageView("i_thanh_ghi.png", {39, kTextFrame.maxY() - bar.height}, bar));

    tabWorld_ = tabButton({78, 32});
    tabNow_ = tabButton({178, 32});
    tabPrivate_ = tabButton({275, 32});
    tabWorld_->addTarget(*this, TouchUpInside, [this](Control&) { worldTouched(); });
    tabNow_->addTarget(*this, TouchUpInside, [this](Control&) { nowTouched(); });
    tabPrivate_->addTarget(*this, TouchUpInside, [this](Control&) { privateTouched(); });
    addSubview(tabWorld_);
    addSubview(tabNow_);
    addSubview(tabPrivate_);
    resetText();
    send_ = views::imageButton("i_icon_chat.png", "i_icon_chat_click.png", {411, 255}, {30, 30});
    send_->addTarget(*this, TouchUpInside, [this](Control&) { sendTouched(); });
    addSubview(send_);

    table_ = make<TableView>(kListFrame);
    table_->setBackgroundColor(std::nullopt);
    table_->setShowsVerticalScrollIndicator(false);
    table_->setDataSource(this);
    table_->setTableDelegate(this);
    table_->setHidden(true);
    addSubview(table_);
    noMess_ = views::gameLabel(noMessPlace(), "", 13, kTabColour);
    noMess_->setBackgroundColor(std::nullopt);
    noMess_->setHidden(true);
    addSubview(noMess_);

    friendChat_ = make<FriendChat>();
    friendChat_->setHidden(true);
    addSubview(friendChat_);

    text_ = make<TextField>(kTextFrame);
    text_->setFont(kTextFont);
    text_->setTextColor(kTypedColour);
    text_->setDelegate(this);
    text_->setEscapeLeavesForm(true);  // Escape while typing closes the window at once
    text_->setReturnKeepsTyping(true);  // on a desktop the next line follows at once
    text_->addTarget(*this, EditingChanged, [this](Control&) { textChanged(); });
    addSubview(text_);

    nowChat_ = make<NowChat>();
    nowChat_->setHidden(true);
    addSubview(nowChat_);

    worldTouched();
    mTouchView_ = make<View>(kInnerArea);  // the inner area of the close test, never shown
    keyboardObserver_ = NotificationCenter::Registration(kKeyboardWillHideNotification,
                                                         [this](const Notification&) { endEditing(); });
    views::glView().addSubview(shared_from_this());
    setHidden(true);
}

void ChatManagerView::resetText() {
    tabWorld_->setTitle(GameResources::textOf("world"));
    tabNow_->setTitle(GameResources::textOf("now"));
    tabPrivate_->setTitle(GameResources::textOf("private"));
}

// ---- showing

void ChatManagerView::addToGLView() {
    shown_ = true;
    resetText();
    setHidden(false);
    if (superview() == nullptr) views::glView().addSubview(shared_from_this());
    superview()->bringSubviewToFront(this);
    // The appear effect: up to 1.1 and back.
    AnimationOptions grow;
    grow.duration = 0.1;
    // The first animation ends a tenth of a second later, when the window may be gone; a weak
    // pointer lets the shrinking be skipped then without keeping the window alive.
    std::weak_ptr<View> weak = weak_from_this();
    animate(grow, [this] { setTransform(ViewTransform::scale(1.1f)); }, [weak](bool) {
        if (auto self = weak.lock()) {
            AnimationOptions back;
            back.duration = 0.1;
            animate(back, [&] { self->setTransform({}); });
        }
    });
}

// Hides the window but keeps its selected tab and chatFull_ for the next showing. Hiding
// friendChat_ as well matters: onReceiveMessage asks that view whether it is hidden, so a line
// that comes while the window is closed on the private tab is not marked read.
void ChatManagerView::closeDialog() {
    if (text_->isFirstResponder()) text_->resignFirstResponder();
    shown_ = false;
    friendChat_->setHidden(true);
    setHidden(true);
}

void ChatManagerView::showGlobalChat() {
    worldTouched();
    FriendController::getInstance().removeNotFriend();
    friendChat_->mFriendScroll()->createData();
}

void ChatManagerView::showNowChat() {
    // Enabled first, since nowTouched does nothing on a disabled tab.
    tabNow_->setEnabled(true);
    nowTouched();
    FriendController::getInstance().removeNotFriend();
    friendChat_->mFriendScroll()->createData();
}

void ChatManagerView::hideNowChat() { tabNow_->setEnabled(false); }

// Opens the private tab on a player who need not be in the friend list. The new entry goes into
// the list before createData and the second showWithFriendId, because neither call is handed the
// entry itself.
void ChatManagerView::showWithFriendId(std::int32_t playerId, const std::string& name) {
    FriendController::getInstance().removeNotFriend();
    if (friendChat_->mFriendScroll()->showWithFriendId(playerId)) {
        privateTouched();
        return;
    }
    // Nobody of that id can be chatted with yet: a temporary partner.
    auto partner = std::make_shared<FriendPlayer>();
    partner->setName(name);
    partner->setIDDB(playerId);
    partner->setFriendType(FriendTypeStranger);
    FriendController::getInstance().friendList().push_back(partner);
    friendChat_->mFriendScroll()->createData();
    friendChat_->showWithFriendId(playerId);
    privateTouched();
}

// ---- the tabs

ChatManagerView::Tab ChatManagerView::selectedTab() const {
    // setBtnSelect leaves just one of the three flags set, so the order of these tests does not
    // matter; None is the answer before a tab has been chosen.
    if (tabWorld_->isSelected()) return Tab::World;
    if (tabNow_->isSelected()) return Tab::Now;
    if (tabPrivate_->isSelected()) return Tab::Private;
    return Tab::None;
}

// Compares addresses, so tab and content must be the window's own members. The empty-list notice
// is only hidden here; whether it shows is decided by drawListChatWith.
void ChatManagerView::setBtnSelect(Button& tab, View& content) {
    bringSubviewToFront(&tab);
    bringSubviewToFront(&content);
    if (noFriend_) noFriend_->setHidden(true);
    tabWorld_->setSelected(&tab == tabWorld_.get());
    tabNow_->setSelected(&tab == tabNow_.get());
    tabPrivate_->setSelected(&tab == tabPrivate_.get());
    table_->setHidden(&content != table_.get());
    nowChat_->setHidden(&content != nowChat_.get());
    friendChat_->setHidden(&content != friendChat_.get());
    if (&content != table_.get()) noMess_->setHidden(true);
}

void ChatManagerView::worldTouched() {
    drawListChatWith(ChatController::getInstance().mChatList());
    setBtnSelect(*tabWorld_, *table_);
}

void ChatManagerView::nowTouched() {
    if (!tabNow_->isEnabled()) return;
    setBtnSelect(*tabNow_, *nowChat_);
}

void ChatManagerView::privateTouched() {
    // Selects the tab and resets what an earlier touch left, with the conversation shown and the
    // notice hidden, before the count below decides between them.
    setBtnSelect(*tabPrivate_, *friendChat_);
    if (FriendController::getInstance().countOnlineFriend() < 1) {
        // Nobody online and no temporary partner: the notice instead of the conversation.
        if (!noFriend_) {
            noFriend_ = views::gameLabel(noFriendPlace(), "", 13, kTabColour);
            noFriend_->setBackgroundColor(std::nullopt);
            addSubview(noFriend_);
        }
        noFriend_->setFrame(noFriendPlace());
        noFriend_->setText(GameResources::textOf("no_friend_online"));
        views::standOnDarkPlate(*noFriend_, 6);
        noFriend_->setHidden(false);
        bringSubviewToFront(noFriend_.get());
        friendChat_->setHidden(true);
        return;
    }
    if (noFriend_) noFriend_->setHidden(true);
    friendChat_->setHidden(false);
    if (friendChat_->mFriendScroll()->mLastTouch() == nullptr) friendChat_->drawListChatWith(nullptr);
}

// ---- the world list

void ChatManagerView::drawListChatWith(const std::vector<std::shared_ptr<ChatMessage>>& lines) {
    for (std::size_t i = std::size_t(countMess_); i < lines.size(); ++i) addChat(lines[i]);
    // Gold does not read on the bare paper: the notice stands on a dark plate.
    noMess_->setFrame(noMessPlace());
    noMess_->setText(GameResources::textOf("chat_no_mess"));
    views::standOnDarkPlate(*noMess_, 6);
    noMess_->setHidden(!lines.empty());
    table_->reloadData();
}

// Builds the view at once rather than in cellForRow, as heightForRow reads its laid-out height.
// The window passes itself as the target, so the view calls touchItem only while the window lives.
// countMess_ grows with tableData_, which keeps it equal to the number of rows.
void ChatManagerView::addChat(const std::shared_ptr<const ChatMessage>& line) {
    auto view = make<ChatItemView>();
    view->setChatMessage(line, getColorWithPlayerId(line->fromId()), kLineWidth, 0, false, *this, false,
                         [this](ChatItemView& touched) { touchItem(touched); });
    view->setTag(kLineTag);
    tableData_.push_back(view);
    ++countMess_;
    noMess_->setHidden(true);
}

void ChatManagerView::onGlobalChat() {
    const auto& lines = ChatController::getInstance().mChatList();
    // One line at a time, so that the row count grows by just the row being inserted. With five
    // rows held and a sixth line come, addChat takes lines[5], countMess_ becomes 6 and row 5 is
    // inserted.
    while (std::size_t(countMess_) < lines.size()) {
        addChat(lines[std::size_t(countMess_)]);
        const int row = countMess_ - 1;
        table_->insertRows({row}, true, RowAnimation::Left);
        table_->scrollToRow(row, ScrollPosition::Top, true);
    }
}

int ChatManagerView::numberOfRows(TableView&) { return int(tableData_.size()); }

float ChatManagerView::heightForRow(TableView&, int row) {
    if (row < 0 || std::size_t(row) >= tableData_.size()) return 0;
    return tableData_[std::size_t(row)]->frame().size.height;
}

std::shared_ptr<TableViewCell> ChatManagerView::cellForRow(TableView& table, int row) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = make<TableViewCell>(kCellIdentifier);
        cell->setSelectionStyle(SelectionStyle::None);
        cell->setShowsSeparator(false);
        cell->setBackgroundColor(std::nullopt);
        cell->contentView().setUserInteractionEnabled(true);  // the line takes its own touches
    }
    // A reused cell may still carry another line's view, which has to go before the new one comes.
    // tableData_ keeps that view alive for later use. The content view itself is left alone if the
    // search returns it.
    if (auto* held = cell->contentView().viewWithTag(kLineTag); held && held != &cell->contentView())
        held->removeFromSuperview();
    if (row >= 0 && std::size_t(row) < tableData_.size()) cell->contentView().addSubview(tableData_[std::size_t(row)]);
    return cell;
}

// Starts a private talk with the sender of a world line; the player's own lines do nothing. A
// listed partner who is not temporary keeps the log as it is. A temporary one has its log
// replaced, so touching two lines of one stranger leaves just the second. An unlisted sender gets
// a new temporary entry, so entry is not null after these cases.
void ChatManagerView::touchItem(ChatItemView& line) {
    const auto& said = line.chatMessage();
    if (!said || isMe(said->fromId())) return;
    // The partner sees what was said as the only line of the conversation; no history is asked.
    const auto seed = [&] {
        ChatLog log;
        // A copy, because the touched line is const and shared with the world list; its time is
        // that of the touch.
        auto copy = std::make_shared<ChatMessage>();
        copy->setText(said->text());
        copy->setTime(nowMilliseconds());
        log.push_back(copy);
        return log;
    };
    auto entry = FriendController::getInstance().getFriendWithId(said->fromId());
    if (entry && entry->tempData()) {
        ChatLog log = seed();
        log.front()->setFromName(entry->name());
        entry->setChatLogs(std::move(log));
        friendChat_->mFriendScroll()->createData();
    } else if (!entry) {
        entry = std::make_shared<FriendPlayer>();
        entry->setName(said->fromName());
        entry->setIDDB(said->fromId());
        entry->setFriendType(FriendTypeStranger);
        entry->setTempData(true);
        ChatLog log = seed();
        log.front()->setFromName(entry->name());
        entry->setChatLogs(std::move(log));
        FriendController::getInstance().friendList().push_back(entry);
        friendChat_->mFriendScroll()->createData();
    }
    friendChat_->showWithFriendId(entry->IDDB());
    privateTouched();
}

// ---- private events

void ChatManagerView::onReceiveMessage(const std::shared_ptr<const ChatMessage>& line) {
    // On the private tab only the open conversation gets the line. On the others it is not drawn,
    // and its sender merely gets a tab in the strip if there is none yet.
    if (selectedTab() == Tab::Private) {
        if (line->friendId() != friendChat_->mFriendScroll()->pId()) return;
        friendChat_->addChat(line, true);
        // The player sees the partner's line as it comes: it is read, on the server too, so the
        // next login counts it no more.
        if (!friendChat_->isHidden() && !isMe(line->fromId()) && !line->isRead())
            friendChat_->markAllMessageAsReadOfPlayerId(line->friendId());
        return;
    }
    if (isMe(line->fromId())) return;
    for (auto* tab : friendChat_->mFriendScroll()->tabs())
        if (tab->mId() == line->fromId()) return;
    auto partner = std::make_shared<FriendPlayer>();
    partner->setName(line->fromName());
    partner->setIDDB(line->fromId());
    partner->setFriendType(FriendTypeStranger);
    FriendController::getInstance().friendList().push_back(partner);
    friendChat_->mFriendScroll()->addFriend(*partner);
}

// An answer that comes after the player has left the private tab is not drawn. The entry is held
// in a local so that the pointer to its log stays valid through the drawing.
void ChatManagerView::onGetMsgHistoryOfFriendId(std::int32_t partnerId) {
    if (selectedTab() != Tab::Private) return;
    friendChat_->markAllMessageAsReadOfPlayerId(partnerId);
    const auto entry = FriendController::getInstance().getFriendWithId(partnerId);
    friendChat_->drawListChatWith(entry ? &entry->chatLogs() : nullptr);
}

void ChatManagerView::resetChat() {
    if (selectedTab() == Tab::Private) friendChat_->resetChat();
}

void ChatManagerView::onDeleteChat() {
    if (selectedTab() == Tab::Private) friendChat_->onDeleteChat();
}

// ---- the room's tab

void ChatManagerView::clearNowChat() { nowChat_->clearNowChat(); }

// The callback takes no text, so its owner has to fetch the line itself, which the holder's
// mChatFull allows. It is called only while the target lives.
void ChatManagerView::setTarget(LifeGuard target, std::function<void()> send) {
    mTarget_ = std::move(target);
    mSendNowChat_ = std::move(send);
}

// ---- the input line and Send

void ChatManagerView::sendTouched() {
    if (chatFull_.empty() && text_->text().empty()) {
        text_->becomeFirstResponder();  // nothing typed: the keyboard, as a touch on the line gives
        return;
    }
    const std::string line = chatFull_.empty() ? text_->text() : chatFull_;
    bool sent = false;
    switch (selectedTab()) {
        case Tab::World: sent = worldSendMess(line); break;
        case Tab::Private: sent = privateSendMess(line); break;
        case Tab::Now: sent = nowSendMess(); break;
        case Tab::None: break;
    }
    if (!sent) return;  // the text stays
    endEditing();
    emptyInput();
}

// Without a speaker to use, a toast tells the player and false makes sendTouched keep the text. No
// row is added here: rows come from the controller's list.
bool ChatManagerView::worldSendMess(const std::string& line) {
    if (!ChatController::getInstance().canUseSpeaker()) {
        views::Toast::makeText(GameResources::textOf("no_speakers"), 2);
        return false;
    }
    GlobalService::getInstance().sendGlobalMessage(line);
    return true;
}

// Nobody to send to (no partner chosen, or the entry has gone): nothing is sent.
bool ChatManagerView::privateSendMess(const std::string& line) { return friendChat_->sendTextToPlayer(line); }

bool ChatManagerView::nowSendMess() {
    if (!mSendNowChat_ || !mTarget_.alive()) return false;  // no waiting room registered
    // Called through a copy, since the callback may lead to setTarget, and replacing a function
    // while it runs would destroy it under itself.
    auto send = mSendNowChat_;
    send();
    return true;
}

// Both must go: with chatFull_ left, the next editing would put the sent text back into the field.
void ChatManagerView::emptyInput() {
    chatFull_.clear();
    text_->setText("");
}

void ChatManagerView::textFieldDidBeginEditing(TextField& field) {
    // The field may show a shortened text; editing has to go on from the whole one, or the hidden
    // end would be lost at the first change.
    field.setText(chatFull_);
    canSend_ = true;
    // Above an on-screen keyboard; a desktop has none, and the window stays where it is.
    const float lift = Window::keyboardLift(kFrame.minY() - kLiftedFrame.minY());
    slide(Rect(kFrame.minX(), kFrame.minY() - lift, kFrame.size.width, kFrame.size.height));
}

void ChatManagerView::textChanged() {
    // Checked at each change, so pasted text is held to the limit too. In UTF-16 a character
    // beyond U+FFFF takes two units, so fewer than kMaxUnits characters may fit.
    if (utf16Length(text_->text()) > kMaxUnits) text_->setText(std::string(cutTypedText(text_->text(), kMaxUnits)));
    chatFull_ = text_->text();
}

// endEditing runs first so that chatFull_ is up to date. The test for empty is needed because
// sendTouched with nothing typed would bring the keyboard back.
bool ChatManagerView::textFieldShouldReturn(TextField&) {
    endEditing();
    // Return sends what is typed, as Send does; on an empty line it only ends the typing.
    if (!chatFull_.empty()) sendTouched();
    return false;
}

// Reached from Send, Return and the keyboard's hiding, so it may run twice for one editing.
// canSend_ is therefore cleared first, even before the resigning, which may bring the hiding
// notice: a second pass through the block would copy the shortened field over chatFull_ and lose
// the end of the text.
void ChatManagerView::endEditing() {
    if (canSend_) {
        canSend_ = false;
        if (text_->isFirstResponder()) text_->resignFirstResponder();
        if (!text_->text().empty()) {
            chatFull_ = text_->text();
            text_->setText(getTextCanShow(chatFull_, kTextFrame.size.width));
        }
    }
    slide(kFrame);
}

void ChatManagerView::slide(const Rect& frame) {
    animate(kSlideSeconds, [this, frame] { setFrame(frame); });
}

// Drops whole characters from the end until the rest fits, measuring each time: a 40-character
// text of which 30 fit is measured eleven times. If not even one character fits, the result is
// empty.
std::string ChatManagerView::getTextCanShow(const std::string& text, float width) const {
    std::string_view shown = text;
    std::size_t characters = utf8::length(shown);
    while (characters > 0 && views::measureText(shown, text_->font()).width > width)
        shown = utf8::substring(text, 0, --characters);
    return std::string(shown);
}

// ---- closing by a touch on the margin

void ChatManagerView::touchesBegan(const ViewTouch& touch) {
    // The touch comes in window coordinates, while the frame of mTouchView_ is meant in this
    // view's own, so the point is converted first.
    const Point p = convertFromWindow(touch.location);
    if (mTouchView_->frame().contains(p)) return;
    // closeDialog does not move the window; without this it could open again in its lifted place.
    slide(kFrame);
    closeDialog();
}

// ---- what the service holds

ChatWindowHolder::ChatWindowHolder() : view_(ChatManagerView::create()) {}

// The view tree holds the window too, so letting go of view_ alone would leave it there;
// closeDialog first ends any typing.
ChatWindowHolder::~ChatWindowHolder() {
    view_->closeDialog();
    view_->removeFromSuperview();
}

std::unique_ptr<ChatWindowView> ChatWindowHolder::make() { return std::make_unique<ChatWindowHolder>(); }

bool ChatWindowHolder::isShown() const { return view_->mShown(); }
void ChatWindowHolder::addToGLView() { view_->addToGLView(); }
void ChatWindowHolder::closeDialog() { view_->closeDialog(); }
void ChatWindowHolder::bringToFront() {
    if (auto* parent = view_->superview()) parent->bringSubviewToFront(view_.get());
}
void ChatWindowHolder::showGlobalChat() { view_->showGlobalChat(); }
void ChatWindowHolder::showNowChat() { view_->showNowChat(); }
void ChatWindowHolder::hideNowChat() { view_->hideNowChat(); }
void ChatWindowHolder::showWithFriendId(std::int32_t playerId, const std::string& name) {
    view_->showWithFriendId(playerId, name);
}
void ChatWindowHolder::onGlobalChat() { view_->onGlobalChat(); }
void ChatWindowHolder::onReceiveMessage(const std::shared_ptr<const ChatMessage>& line) { view_->onReceiveMessage(line); }
void ChatWindowHolder::onGetMsgHistoryOfFriendId(std::int32_t partnerId) { view_->onGetMsgHistoryOfFriendId(partnerId); }
void ChatWindowHolder::resetChat() { view_->resetChat(); }
void ChatWindowHolder::onDeleteChat() { view_->onDeleteChat(); }
void ChatWindowHolder::drawNowChat(const ChatLog& lines) { view_->mNowChat()->drawListChatWith(lines); }
void ChatWindowHolder::addNowChat(const std::shared_ptr<ChatMessage>& line, bool animated) {
    view_->mNowChat()->addChat(line, animated);
}
void ChatWindowHolder::clearNowChat() { view_->clearNowChat(); }
void ChatWindowHolder::setTarget(LifeGuard target, std::function<void()> send) {
    view_->setTarget(std::move(target), std::move(send));
}
// The whole typed text; mText gives what the field shows, which may be cut short to its width.
std::string ChatWindowHolder::mChatFull() const { return view_->mChatFull(); }
std::string ChatWindowHolder::mText() const { return view_->mText()->text(); }

}  // namespace tavix::social
