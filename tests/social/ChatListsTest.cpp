// The chat window's lists: the chat line view's rows, time and delete button; the room tab's
// stacking, scrolling and thumb; the partner strip's tabs, selection and lock; the private tab's
// history, read marks, drawing, pooling and take-outs. Text metrics are fixed: 7 points a
// character, 17 points a line.

#include "SocialFixture.h"

#include "core/GameResources.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "social/ChatItemView.h"
#include "social/ChatLineColours.h"
#include "social/FriendChat.h"
#include "social/FriendScroll.h"
#include "social/NowChat.h"
#include "social/ThumbRule.h"
#include "views/AlertDialog.h"

#include <optional>

namespace tavix::social::test {
namespace {

using namespace platform;
using namespace platform::ui;

// Drives the chat views directly, without a server: each test puts partners or lines into the
// store, feeds a view, and then reads frames, flags and the messages left in the outgoing queue.
// Server answers are imitated by changing the store's logs first and then calling the view method
// that redraws, so that order matters. Reading the queue also empties it, so each check covers
// what was sent since the previous read. Expected positions follow from the fixed text metrics, 7
// points a character and 17 a line, together with image sizes looked up at run time. Scrolling is
// checked after some frames have run where the move is animated.
class ChatListsTest : public SocialTest {
protected:
    // The requests sent, decoded as "command/sub-command int...".
    std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (auto& message : takeSent()) {
            // Reading moves a message's cursor, so the fields are taken in wire order: the
            // sub-command byte, then one integer for the two commands listed below. Any further
            // integers are left out, so a test that needs the second one has to read the message
            // itself.
            Message copy = message;
            std::string line = std::to_string(copy.commandId()) + "/" + std::to_string(copy.readByte());
            if (copy.commandId() == 19 || copy.commandId() == 121) line += " " + std::to_string(copy.readInt());
            out.push_back(line);
        }
        return out;
    }
    static std::string chars(std::size_t n) { return std::string(n, 'x'); }
    // The question on top of the game view, if the top view is one.
    static views::AlertDialog* question() {
        const auto& views = Window::shared().engineView().subviews();
        // The last subview is the topmost one. An empty view list and a top view of another kind
        // both give null, so a null result means that no question is in front, not that the game
        // view is empty. The pointer is borrowed and must not be kept after the dialog closes.
        return views.empty() ? nullptr : dynamic_cast<views::AlertDialog*>(views.back().get());
    }
};

// ---- the chat line view

TEST_F(ChatListsTest, ALineTakesAsManyRowsAsItsTextNeedsBesideTheName) {
    const Size button = views::imageSize(ChatItemView::kDeletePressedImage, {16, 16});
    struct Case {
        const char* what;
        std::string name, text;
        float width;
        std::int64_t time;
        bool showTime, deletable;
        int rows;
        float column;  // the text's width
    };
    // The expected column is the line's width less the name with its colon, less 3 points, less 20
    // more if the line is deletable. For "ann:" in 390 points that is 390 - 28 - 3 = 359, or 339
    // when deletable. The 20 points go even when the button stays hidden, as the room line with
    // time -1 shows. A result below one point is raised to one: sixty characters and a colon take
    // 427 points, more than the whole line.
    const Case cases[] = {
        {"one word", "ann", "hi", 390, 0, false, false, 1, 359},
        // "ab:" is 21 points: 304 leaves a column of 280, forty characters.
        {"exactly as wide as the column", "ab", chars(40), 304, 0, false, false, 1, 280},
        {"one character wider", "ab", chars(41), 304, 0, false, false, 2, 280},
        // Three words of 25 characters: 539 points would take two rows, but two words never
        // share the column's forty characters.
        {"broken at words", "ab", chars(25) + " " + chars(25) + " " + chars(25), 304, 0, false, false, 3, 280},
        {"a private line: a time row, 20 points kept for the button", "ann", "hi", 390, 1700000000000, true, true, 2, 339},
        {"a room line shows no time, whatever it is asked", "ann", "hi", 390, -1, true, true, 1, 339},
        {"no text", "ann", "", 390, 0, false, false, 0, 359},
        {"no text with its time", "ann", "", 390, 1700000000000, true, false, 1, 359},
        {"a name wider than the line leaves a column of one point", chars(60), "hi", 390, 0, false, false, 14, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = make<ChatItemView>();
        auto line = worldLine(20, c.name, c.text);
        line->setTime(c.time);
        view->setChatMessage(line, ChatLineColours::getColorWithPlayerId(20), c.width, 40, c.showTime, {}, c.deletable,
                             nullptr);
        EXPECT_EQ(view->mHeightRow(), 17);
        EXPECT_EQ(view->nRow(), c.rows);
        // The time adds a full row to the height, so the private line with one row of text is 34
        // points high, and an empty text with its time still takes 17.
        EXPECT_EQ(view->frame(), (Rect{0, 40, c.width, 17.0f * c.rows}));
        const float nameWidth = 7.0f * float(c.name.size() + 1);
        EXPECT_EQ(view->mName()->text(), c.name + ":");
        EXPECT_EQ(view->mContent()->frame().minX(), nameWidth + 3) << "3 points after the colon";
        EXPECT_EQ(view->mContent()->frame().size.width, c.column);
        // A negative time marks a line without one. It overrides both requests: neither the time
        // label nor the delete button appears, whatever flags the caller passed.
        const bool timed = c.showTime && c.time >= 0;
        EXPECT_EQ(view->mTime() != nullptr && !view->mTime()->isHidden(), timed);
        EXPECT_EQ(view->deleteShown(), c.deletable && c.time >= 0);
        if (timed) {
            // The time sits in the last row, below the text: with two rows its top is at 17, and
            // with no text at all it is at 0.
            EXPECT_EQ(view->mTime()->frame(), (Rect{275, 17.0f * float(c.rows - 1), 100, 12}));
        }
        if (view->deleteShown()) {
            // The button touches the right edge and is centred on the line's height. The halving
            // is done in whole numbers, so two rows give a centre of 34 / 2 = 17, while a single
            // row would give 8 and not 8.5.
            EXPECT_EQ(view->mDeleteBtn()->frame(),
                      (Rect{c.width - button.width, float(c.rows * 17 / 2) - button.height / 2, button.width, button.height}));
        }
    }
}

TEST_F(ChatListsTest, ATouchedLineHighlightsUntilTheFingerLiftsAndItsDeleteButtonAsksThePlayerThenTheServer) {
    int touched = 0;
    auto world = make<ChatItemView>();
    world->setChatMessage(worldLine(20, "ann", "hi"), ChatLineColours::getColorWithPlayerId(20), 390, 0, false, {}, false,
                          [&](ChatItemView&) { ++touched; });
    world->touchesBegan({});
    EXPECT_EQ(world->cornerRadius(), 5);
    EXPECT_EQ(world->borderWidth(), 2);
    world->touchesEnded({});
    // The callback belongs to the lifted finger, not to the first contact. Counting it here gives
    // the cancelled touch below a baseline: the count must still be 1 afterwards.
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(world->borderWidth(), 0);
    world->touchesBegan({});
    world->touchesCancelled({});
    EXPECT_EQ(touched, 1) << "a cancelled touch only takes the highlight away";
    EXPECT_EQ(world->borderWidth(), 0);

    // The ids differ on purpose in the request checked below: 55 is the line's own id and 20 the
    // partner's, so swapping the two fields would fail the test.
    auto line = privateLine(55, 20, "ann", kMe, "me", "hi", 1700000000000);
    auto owned = make<ChatItemView>();
    owned->setChatMessage(line, ChatLineColours::getColorWithPlayerId(20), 390, 0, true, {}, true, nullptr);
    owned->setShow(true);
    owned->touchesBegan({});
    EXPECT_EQ(owned->borderWidth(), 0) << "a private line reacts to no touch";
    // The delete button asks first: No sends nothing; Yes asks the server.
    owned->mDeleteBtn()->sendActionsForControlEvents(TouchUpInside);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->message()->text(), GameResources::textOf("SOCIAL_CONFIRM_DELETE_MESSAGE"));
    // Button 0 is No and button 1 is Yes. Either answer has to close the dialog, which is why the
    // next tap on the delete button can raise a new one for the second answer.
    question()->press(0);
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(question(), nullptr);
    owned->mDeleteBtn()->sendActionsForControlEvents(TouchUpInside);
    question()->press(1);
    // The raw message is read here because the request carries two integers after its sub-command,
    // and the decoding helper above stops at the first. The reads must stay in this order, since
    // each one moves the cursor.
    auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].commandId(), 19);
    EXPECT_EQ(sent[0].readByte(), 7);
    EXPECT_EQ(sent[0].readInt(), 55);
    EXPECT_EQ(sent[0].readInt(), 20);
    EXPECT_EQ(owned->nRow(), 2) << "nothing changes before the server's answer";
    EXPECT_EQ(ChatLineColours::getColorWithPlayerId(kMe), (Color4B{142, 49, 18, 255}));
    EXPECT_EQ(ChatLineColours::getColorWithPlayerId(20), (Color4B{21, 77, 66, 255}));
}

// ---- the thumbs

TEST_F(ChatListsTest, TheThumbTravelsItsTrackAndHasNoPlaceWhileNothingScrolls) {
    struct Case {
        float offset, content, view;
        std::optional<float> leading;
    };
    const Case cases[] = {
        {0, 300, 100, 10},      // at the top: the track's start
        {100, 300, 100, 160},   // halfway: halfway along the track, in content coordinates
        {200, 300, 100, 310},   // at the bottom: the track's end
        {-30, 300, 100, -20},   // pulled past the top: held at the start
        {260, 300, 100, 370},   // past the bottom: held at the end
        {0, 100, 100, std::nullopt},  // as tall as the view: nothing to divide by
        {0, 80, 100, std::nullopt},   // shorter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // The position is the scroll offset plus the track's start plus the scrolled share of the
        // track, with that share held between 0 and 1. At offset 100 the share is 100 / (300 -
        // 100) = 0.5, so the thumb is at 100 + 10 + 50 = 160. At -30 the share is held at 0, which
        // gives -30 + 10 = -20.
        EXPECT_EQ(thumbPosition(c.offset, 10, 110, c.content, c.view), c.leading);
    }
}

// ---- the room tab

TEST_F(ChatListsTest, RoomLinesStackAndTheTabScrollsOnlyOnceTheyOverflow) {
    auto tab = make<NowChat>();
    gl().addSubview(tab);
    ChatLog room;
    for (int i = 0; i < 11; ++i) {
        room.push_back(worldLine(20 + i, "p" + std::to_string(i), "line " + std::to_string(i)));
        // Time -1 keeps each line to a single row of 17 points, so the content height is simply 17
        // times the number of lines: 187 for eleven and 204 for twelve.
        room.back()->setTime(-1);
    }
    tab->drawListChatWith(room);
    EXPECT_EQ(tab->mContentH(), 187);
    EXPECT_FALSE(tab->mShowBar()) << "187 points fit the 190 of the tab";
    EXPECT_TRUE(tab->mScrollBar()->isHidden());
    EXPECT_EQ(tab->contentOffset().y, 0);

    auto last = worldLine(kMe, "me", "the twelfth");
    last->setTime(-1);
    tab->addChat(last, true);
    EXPECT_TRUE(tab->mShowBar());
    EXPECT_EQ(tab->contentSize(), (Size{400, 204}));
    // The scroll to the new line is animated, so the offset is read after some frames. It ends at
    // 204 - 190 = 14, the content's height less the tab's.
    frames(30);
    EXPECT_EQ(tab->contentOffset().y, 14) << "scrolled to show the bottom";
    EXPECT_EQ(tab->lineViews().back()->mName()->textColor(), (Color4B{142, 49, 18, 255})) << "my own colour";

    // The line was added to the tab alone, so the log catches up here before the redraw. Drawing
    // must replace what is shown and not append to it, or the tab would hold 23 lines.
    room.push_back(last);
    tab->drawListChatWith(room);  // the room's chat opened again
    EXPECT_EQ(tab->lineViews().size(), 12u) << "each line once";
    EXPECT_EQ(tab->mCountMess(), 12);

    // The thumb runs from 7 to 176 of the visible part and stays there past either end.
    const float thumb = tab->mScrollBar()->frame().size.height;
    // The second number is the thumb's place within the visible part, and the tab's offset is
    // added to it because the thumb lives in the scrolled content. Offset 7 is half of the 14
    // points that can be scrolled, so the thumb is at 7 + 169 / 2 = 91.5. The line behind it takes
    // no share of the scrolling: it moves by the offset alone and so stands still on screen.
    for (const auto& [offset, top] : std::vector<std::pair<float, float>>{{0, 7}, {14, 176}, {7, 91.5f}, {-20, 7}, {40, 176}}) {
        SCOPED_TRACE(offset);
        tab->setContentOffset({0, offset});
        EXPECT_EQ(tab->mScrollBar()->frame().minY(), top + offset);
        EXPECT_EQ(tab->mLine()->frame().minY(), offset + 7 + thumb / 2);
    }

    tab->clearNowChat();
    // Clearing hides the line views that remain in the list, so a caller has to look at the shown
    // flag and not at the list's size. The content falls back to the tab's own height of 190.
    for (auto* line : tab->lineViews()) EXPECT_FALSE(line->mShown());
    EXPECT_EQ(tab->contentSize(), (Size{400, 190}));
    EXPECT_FALSE(tab->mShowBar());
}

// ---- the partner strip

TEST_F(ChatListsTest, TheStripHasATabForEveryoneOnlineAndEveryPartnerInListOrder) {
    auto stranger = entry(40, "eve", FriendTypeStranger, false);
    // Being offline removes a friend from the strip, but not the stranger, who is offline too and
    // still gets the last tab. The order is the list's own, with no sorting by type or id.
    store().friendList() = {entry(30, "cid", FriendTypeRequest, true), entry(20, "ann", FriendTypeFriend, true),
                            entry(21, std::string(20, 'b'), FriendTypeFriend, true),
                            entry(22, "dan", FriendTypeFriend, false), stranger};
    auto strip = make<FriendScroll>();
    const auto tabs = strip->tabs();
    ASSERT_EQ(tabs.size(), 4u) << "the offline friend has no tab";
    const Size tab = views::imageSize(FriendButton::kImage, {90, 26});
    const float remove = views::imageSize(FriendButton::kDeleteImage, {16, 16}).width;
    const float wide = 140 + 2 * remove;  // twenty characters and the button on either side
    const std::vector<std::int32_t> ids{30, 20, 21, 40};
    // A tab is as wide as its image unless its name needs more, and a gap of 10 follows it. With a
    // 90-point image and a 16-point button the long name takes 140 + 32 = 172, so the tabs start
    // at 0, 100, 200 and 382. The content's width counts the gap after the last tab as well: 3 *
    // 90 + 172 + 40 = 482.
    const std::vector<float> xs{0, tab.width + 10, 2 * tab.width + 20, std::trunc(2 * tab.width + wide + 30)};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs[i]->mId(), ids[i]);
        EXPECT_EQ(tabs[i]->frame().minX(), xs[i]);
        EXPECT_EQ(tabs[i]->deleteButton()->frame().maxX(), tabs[i]->frame().size.width) << "at the right edge";
    }
    EXPECT_EQ(tabs[2]->frame().size.width, wide);
    EXPECT_EQ(strip->contentSize().width, std::trunc(3 * tab.width + wide + 40));
}

TEST_F(ChatListsTest, SelectingATabCentresItAndALockedStripIgnoresTouchesButNotDeletions) {
    store().friendList() = {entry(20, "ann", FriendTypeFriend, true), entry(21, "bob", FriendTypeFriend, true)};
    int selected = 0;
    auto strip = make<FriendScroll>();
    gl().addSubview(strip);
    strip->setTarget({}, [&] { ++selected; });
    auto tabs = strip->tabs();
    tabs[0]->sendActionsForControlEvents(TouchUpInside);
    frames(30);
    const float width = tabs[0]->frame().size.width;
    // The offset may go below zero here: a 90-point tab in the 400-point strip gives -155. Holding
    // it at zero would leave the first tab at the left edge.
    EXPECT_EQ(strip->contentOffset().x, -(400 - width) / 2) << "centred, empty space to its left";
    EXPECT_EQ(strip->pId(), 20);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(strip->mLastTouch(), tabs[0]);
    EXPECT_EQ(tabs[0]->backgroundImageForState(Normal).texture(),
              views::picture(FriendButton::kSelectedImage).texture());

    // The lock covers the choice of a partner but not the delete button on a tab, so a
    // conversation can be deleted while the strip waits. Deleting through another partner's tab
    // leaves the chosen partner as it was.
    strip->setMDisable(true);
    tabs[1]->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(strip->pId(), 20) << "locked: the touch is ignored";
    tabs[1]->deleteButton()->sendActionsForControlEvents(TouchUpInside);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->message()->text(), "Delete your whole conversation with bob?");
    EXPECT_TRUE(requests().empty()) << "asked first";
    question()->press(1);
    EXPECT_EQ(requests(), (std::vector<std::string>{"19/8 21"})) << "the whole conversation, once the player says yes";
    EXPECT_EQ(strip->pId(), 20);

    // Rebuilding replaces the tabs, so the pointers collected above are not used from here on. The
    // choice survives as a partner id, while the last touched tab is forgotten.
    strip->createData();
    EXPECT_EQ(strip->mLastTouch(), nullptr) << "a rebuild selects nothing";
    EXPECT_EQ(strip->pId(), 20) << "but keeps the partner";
    // An id that has no tab returns false and leaves the selection callback unrun. The lock set
    // earlier is gone by this point, so the next call can choose a partner.
    EXPECT_FALSE(strip->showWithFriendId(99));
    EXPECT_FALSE(strip->mDisable());
    EXPECT_TRUE(strip->showWithFriendId(21));
    EXPECT_EQ(strip->pId(), 21);
    // One count comes from the first tap and one from this successful call. The ignored touch, the
    // rebuild and the unknown id added nothing.
    EXPECT_EQ(selected, 2);
}

TEST_F(ChatListsTest, ATabFurtherOnShowsWholeWithNoNameCutAtTheStripsLeftEdge) {
    // Five tabs of 90 and their gaps: centring the third would show only the end of the first.
    store().friendList() = {entry(30, "cid", FriendTypeFriend, true), entry(20, "ann", FriendTypeFriend, true),
                            entry(21, "bob", FriendTypeFriend, true), entry(22, "dan", FriendTypeFriend, true),
                            entry(23, "eve", FriendTypeFriend, true)};
    auto strip = make<FriendScroll>();
    gl().addSubview(strip);
    const auto tabs = strip->tabs();
    ASSERT_EQ(tabs.size(), 5u);
    // Selects a tab, waits for the scroll to end and checks two things: the chosen tab lies wholly
    // within the strip, and no tab straddles its left edge. With tabs starting every 100 points,
    // centring the third means an offset of 245 - 200 = 45, which would cut the first tab, running
    // from 0 to 90. A tab that starts exactly at the edge is allowed, and one cut at the right
    // edge is not checked. The offset is returned so that the caller can look at its sign.
    const auto shownWhole = [&](std::size_t selected) {
        tabs[selected]->sendActionsForControlEvents(TouchUpInside);
        frames(30);
        const float left = strip->contentOffset().x;
        const Rect tab = tabs[selected]->frame();
        EXPECT_GE(tab.minX(), left) << selected;
        EXPECT_LE(tab.maxX(), left + FriendScroll::kFrame.size.width) << selected;
        for (auto* other : tabs)
            EXPECT_FALSE(other->frame().minX() < left && other->frame().maxX() > left) << "a tab cut at the left, selecting " << selected;
        return left;
    };
    EXPECT_LT(shownWhole(0), 0) << "the first centred, empty space before it";
    for (std::size_t i = 1; i < tabs.size(); ++i) shownWhole(i);
}

// ---- the private tab

TEST_F(ChatListsTest, APartnersHistoryIsAskedForOnceAndTheStripWaitsForIt) {
    auto ann = entry(20, "ann", FriendTypeFriend, true);
    auto bob = entry(21, "bob", FriendTypeFriend, true);
    auto eve = entry(40, "eve", FriendTypeStranger, false);
    eve->setTempData(true);  // picked from a world line
    eve->setChatLogs({worldLine(0, "eve", "who is up for a duel?")});
    store().friendList() = {ann, bob, eve};
    auto tab = make<FriendChat>();
    auto tabs = tab->mFriendScroll()->tabs();

    tabs[0]->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(requests(), (std::vector<std::string>{"19/1 20"}));
    EXPECT_TRUE(tab->mFriendScroll()->mDisable());
    tabs[1]->sendActionsForControlEvents(TouchUpInside);
    EXPECT_TRUE(requests().empty()) << "nothing while the history is on its way";
    EXPECT_TRUE(tab->mMessageView()->isHidden()) << "nothing drawn yet";

    tabs[2]->sendActionsForControlEvents(TouchUpInside);  // still locked
    EXPECT_TRUE(requests().empty());

    // Drawing is what releases the strip, even though the log handed over here is empty. A history
    // that arrives with no lines must therefore still be drawn, or no other partner could be
    // chosen.
    tab->drawListChatWith(&ann->chatLogs());  // the history came (the window draws it)
    EXPECT_FALSE(tab->mFriendScroll()->mDisable());
    // The tabs are fetched again after the draw, so the taps below do not depend on pointers taken
    // before it.
    tabs = tab->mFriendScroll()->tabs();
    tabs[2]->sendActionsForControlEvents(TouchUpInside);
    // Its seeded line counts as unread, so the read mark is asked for; a history never is.
    EXPECT_EQ(requests(), (std::vector<std::string>{"19/6 40"})) << "a partner from a world line has no history";
    ASSERT_EQ(tab->shownLines().size(), 1u);
    EXPECT_EQ(tab->shownLines()[0]->mContent()->text(), "who is up for a duel?");

    // A loaded history with an unread line: marked read from the selection; opening the partner
    // from outside marks it before the selection as well.
    bob->setRequestChatLogs(true);
    bob->setChatLogs({privateLine(9, 21, "bob", kMe, "me", "hey", 1700000000000, false)});
    tabs[1]->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(requests(), (std::vector<std::string>{"19/6 21"}));
    tab->showWithFriendId(21);
    // No answer arrives in this test, so the line is still unread and both steps ask for the mark
    // again.
    EXPECT_EQ(requests(), (std::vector<std::string>{"19/6 21", "19/6 21"}));
}

TEST_F(ChatListsTest, AConversationIsDrawnFromPooledViewsScrolledToItsLastLine) {
    auto ann = entry(20, "ann", FriendTypeFriend, true);
    ann->setRequestChatLogs(true);
    store().friendList() = {ann};
    auto tab = make<FriendChat>();
    gl().addSubview(tab);

    tab->drawListChatWith(nullptr);
    EXPECT_FALSE(tab->mNoMess()->isHidden());
    EXPECT_EQ(tab->mNoMess()->text(), "No messages yet.");
    EXPECT_TRUE(tab->mScrollBar()->isHidden());
    EXPECT_TRUE(tab->mLine()->isHidden());
    tab->addChat(privateLine(1, 20, "ann", kMe, "me", "first", 1700000000000), false);
    EXPECT_TRUE(tab->mNoMess()->isHidden()) << "the first line takes the notice away";

    ChatLog long_;
    for (int i = 0; i < 10; ++i)
        long_.push_back(privateLine(10 + i, i % 2 ? kMe : 20, i % 2 ? "me" : "ann", i % 2 ? 20 : kMe, "x",
                                    "line " + std::to_string(i), 1700000000000 + i));
    tab->drawListChatWith(&long_);
    // Each private line has a time and so takes 34 points. The visible part is 155 high, which
    // puts the end of the scroll at 340 - 155 = 185.
    EXPECT_EQ(tab->mContentH(), 340) << "ten lines of a text row and a time row";
    EXPECT_EQ(tab->mMessageView()->contentOffset().y, 340 - 155);
    EXPECT_FALSE(tab->mScrollBar()->isHidden());
    // The view made for the earlier single line is used again, which is why the pool holds ten
    // views and not eleven.
    EXPECT_EQ(tab->mChatItemViewList().size(), 10u);

    ChatLog short_(long_.begin(), long_.begin() + 3);
    tab->drawListChatWith(&short_);
    EXPECT_EQ(tab->mChatItemViewList().size(), 10u) << "no new views for a shorter conversation";
    // The pool's size and the number of lines on screen are separate counts: seven views stay
    // behind, unused. Three lines take 102 of the 155 points, so the offset returns to 0 and the
    // bar goes away.
    EXPECT_EQ(tab->shownLines().size(), 3u);
    EXPECT_EQ(tab->mMessageView()->contentOffset().y, 0);
    EXPECT_TRUE(tab->mScrollBar()->isHidden());
}

TEST_F(ChatListsTest, DeletedLinesLeaveOneByOneAndTheRestCloseUp) {
    auto ann = entry(20, "ann", FriendTypeFriend, true);
    ann->setRequestChatLogs(true);
    for (int i = 0; i < 5; ++i)
        ann->chatLogs().push_back(privateLine(10 + i, 20, "ann", kMe, "me", "line " + std::to_string(i), 1700000000000 + i));
    store().friendList() = {ann};
    auto tab = make<FriendChat>();
    tab->mFriendScroll()->tabs()[0]->sendActionsForControlEvents(TouchUpInside);
    ASSERT_EQ(tab->shownLines().size(), 5u);

    const auto texts = [&] {
        std::vector<std::string> out;
        // Each line is written as its text and its top edge, so one comparison checks the order,
        // the lines that are left and the closing of the gap.
        for (auto* line : tab->shownLines()) out.push_back(line->mContent()->text() + "@" + std::to_string(int(line->frame().minY())));
        return out;
    };
    auto& logs = ann->chatLogs();
    // The log must change before the tab is told. The call carries no id, so the tab has to find
    // the missing line by comparing what it shows with the log.
    logs.erase(logs.begin() + 1);  // the store dropped "line 1"
    tab->onDeleteChat();
    EXPECT_EQ(texts(), (std::vector<std::string>{"line 0@0", "line 2@34", "line 3@68", "line 4@102"}));
    logs.erase(logs.begin() + 2);  // then "line 3"
    tab->onDeleteChat();
    EXPECT_EQ(texts(), (std::vector<std::string>{"line 0@0", "line 2@34", "line 4@68"}));
    EXPECT_EQ(tab->mContentH(), 102);
    tab->onDeleteChat();  // nothing more is missing: nothing moves
    EXPECT_EQ(texts().size(), 3u);

    logs.clear();  // a delete-all answer: the conversation redraws empty, no history asked
    // Empties the queue, so that the check at the end concerns the reset alone.
    takeSent();
    tab->resetChat();
    EXPECT_TRUE(tab->shownLines().empty());
    EXPECT_FALSE(tab->mNoMess()->isHidden());
    EXPECT_TRUE(requests().empty());
}

TEST_F(ChatListsTest, TextGoesToTheSelectedPartnerAndNowhereWithoutOne) {
    store().friendList() = {entry(20, "ann", FriendTypeFriend, true)};
    auto tab = make<FriendChat>();
    EXPECT_FALSE(tab->sendTextToPlayer("hello")) << "no partner chosen yet";
    EXPECT_TRUE(takeSent().empty());
    tab->mFriendScroll()->tabs()[0]->sendActionsForControlEvents(TouchUpInside);
    // Discards the history request that the tap sent. No answer to it comes, so the text below is
    // sent while the strip is still waiting: the lock does not hold back messages to the chosen
    // partner.
    takeSent();
    EXPECT_TRUE(tab->sendTextToPlayer("hello"));
    expectPrivateLineSent(20, "ann", "hello");
    EXPECT_TRUE(tab->shownLines().empty()) << "the line shows when the server sends it back";
}

}  // namespace
}  // namespace tavix::social::test
