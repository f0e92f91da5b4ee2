// The chat window: its tabs, the world list drawn once per window, the input line's cap and
// fitted text, Send by tab, private lines arriving, partners picked from world lines, and the
// close on a touch outside its inner area.

#include "SocialFixture.h"

#include "core/GameController.h"
#include "core/Screen.h"
#include "core/model/ItemInfo.h"
#include "handlers/MailChatHandlers.h"
#include "handlers/SocialMessages.h"
#include "platform/engine/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "social/ChatItemView.h"
#include "social/FriendChat.h"
#include "social/FriendScroll.h"
#include "social/NowChat.h"
#include "support/LayoutShots.h"

namespace tavix::social::test {
namespace {

using namespace platform;
using namespace platform::ui;

// Adds nothing to SocialTest except the suite's name. The tests drive the shared chat() controller
// and look at window() for what it shows, store() for the partners and takeSent() for the
// requests. Those are shared objects, so each test sets up its own friend list, speakers and
// screen before it opens the window.
class ChatWindowTest : public SocialTest {};

// The window drawn through the real renderer on its world tab and on a conversation, each
// screenshot probed: no picture missing, the chosen tab lit and the others not, the lines'
// ink in the list, the partner strip and each private line's delete mark, the send button.
bool litTab(Color4B c) { return c.r > 110 && c.g < 60 && c.b < 60; }  // the chosen tab's deep red face
// Cannot match the lit tab's face, which needs red above 110 while ink needs it below. It does
// overlap with navy, as (20, 30, 70) passes both, so a probe means something only together with
// the view it is run on.
bool darkInk(Color4B c) { return c.r < 110 && c.g < 110 && c.b < 110; }
bool sendBlue(Color4B c) { return c.b > 170 && c.r < 120; }
// Blue has to lead red by more than 20, so plain black text (0, 0, 0) does not pass for the strip.
// The cap of 140 keeps it apart from sendBlue, which starts above 170.
bool navy(Color4B c) { return c.b > c.r + 20 && c.r < 90 && c.b < 140; }

TEST_F(ChatWindowTest, Gallery) {
    views::setTextMeasure({});
    // The order counts: ann is index 0 and bob index 1, and both are fetched by index further down
    // to be given their histories.
    store().friendList() = {entry(20, "ann", FriendTypeFriend, true), entry(21, "bob", FriendTypeFriend, true)};
    // An empty world list shows its notice, and a line being typed stands in the input bar: both
    // readable (the layout check).
    chat().showView();
    window()->mText()->setText(tavix::testing::inTestLanguage("see you at the arena", "hẹn gặp ở đấu trường"));
    settle();
    EXPECT_FALSE(window()->mNoMess()->isHidden());
    auto typing = shot("chat-empty.png");
    ASSERT_TRUE(typing);
    // No studs on the bar where the typed text runs (one at its left end covered the first letter).
    const auto stud = [](Color4B c) { return c.r > 200 && c.g > 170 && c.b < 150; };
    // The region is x, y, width, height, so this covers x 47 to 61. The stud colour needs blue
    // below 150, which keeps a white bar from matching although its red and green are high enough.
    EXPECT_FALSE(testing::regionHas(*typing, 47, 268, 14, 14, stud)) << "the bar's left end, under the first letter";
    EXPECT_FALSE(testing::regionHas(*typing, 377, 268, 14, 14, stud)) << "and its right end";
    window()->mText()->setText("");

    // With the window already open, these two lines are put on screen by the showView() that
    // follows, which draws what the history holds and the table does not yet. The notice must then
    // hide.
    chat().addChat(worldLine(20, "ann", tavix::testing::inTestLanguage("hello everybody in the world of tavix", "chào cả thế giới tavix")));
    chat().addChat(worldLine(kMe, "me", tavix::testing::inTestLanguage("hi ann", "chào ann")));
    chat().showView();
    settle();
    EXPECT_TRUE(window()->mNoMess()->isHidden());
    auto world = shot("chat-world.png");
    ASSERT_TRUE(world);
    EXPECT_FALSE(testing::regionHas(*world, 0, 0, 480, 320, placeholder));
    EXPECT_TRUE(viewShows(*world, *window()->mTabTG(), litTab)) << "the world tab is lit";
    // The negative probes matter as much as the positive ones: with both tabs drawn lit, the check
    // on the world tab alone would still pass.
    EXPECT_FALSE(viewShows(*world, *window()->mTabCN(), litTab)) << "the private tab is not";
    EXPECT_TRUE(viewShows(*world, *window()->mMessageTable(), darkInk)) << "the world lines";
    EXPECT_FALSE(viewShows(*world, *window()->mMessageTable(), red)) << "world lines have no delete mark";
    EXPECT_TRUE(viewShows(*world, *window()->sendButton(), sendBlue)) << "the send button";

    // A conversation whose history was not yet asked for sends a request when it opens. Setting
    // this flag says the answer is already in, so the two lines stored here are what gets drawn.
    // The pointer is to ann's entry in the store, not to a copy of her data.
    auto log = store().friendList()[0];
    log->setRequestChatLogs(true);
    log->setChatLogs({privateLine(1, 20, "ann", kMe, "me", tavix::testing::inTestLanguage("are you there?", "bạn có đó không?"), 1700000000000),
                      privateLine(2, kMe, "me", 20, "ann", tavix::testing::inTestLanguage("yes, right here. what is up with the arena tonight?", "có, mình đây. tối nay đấu trường có gì vậy?"),
                                  1700000060000)});
    chat().showWithFriendId(20, "ann");
    settle();
    auto conversation = shot("chat-private.png");
    ASSERT_TRUE(conversation);
    EXPECT_FALSE(testing::regionHas(*conversation, 0, 0, 480, 320, placeholder));
    EXPECT_TRUE(viewShows(*conversation, *window()->mTabCN(), litTab)) << "the private tab is lit";
    EXPECT_FALSE(viewShows(*conversation, *window()->mTabTG(), litTab)) << "the world tab is not";
    EXPECT_TRUE(viewShows(*conversation, *window()->mFriendChat(), navy)) << "the partners' strip";
    EXPECT_TRUE(viewShows(*conversation, *window()->mMessageTable(), darkInk)) << "the conversation's lines";
    EXPECT_TRUE(viewShows(*conversation, *window()->mMessageTable(), red)) << "each private line's delete mark";

    // A conversation without a line yet shows the notice.
    store().friendList()[1]->setRequestChatLogs(true);
    // Bob's flag is set but he has no lines, which is the state after an empty answer from the
    // server. That is what brings up the conversation's own notice, a different label from the
    // world list's.
    chat().showWithFriendId(21, "bob");
    settle();
    ASSERT_TRUE(window()->mFriendChat()->mNoMess());
    EXPECT_FALSE(window()->mFriendChat()->mNoMess()->isHidden());
    ASSERT_TRUE(shot("chat-private-empty.png"));

    // Five partners, the last one open: the strip shows it whole and cuts no name at its left.
    for (auto [id, name] : {std::pair{22, "cid"}, std::pair{23, "dan"}, std::pair{24, "eve"}}) {
        // Added behind ann and bob, so eve is the fifth and last tab, the one that needs the strip
        // to scroll.
        store().friendList().push_back(entry(id, name, FriendTypeFriend, true));
        store().friendList().back()->setRequestChatLogs(true);
    }
    chat().showWithFriendId(24, "eve");
    // The strip moves over several frames. Its offset is read below, and a value taken in
    // mid-scroll would make the edge checks meaningless.
    frames(30);  // the strip's scroll
    settle();
    auto* strip = window()->mFriendChat()->mFriendScroll();
    // Tab frames are in the strip's content coordinates, so the visible part runs from this offset
    // to the offset plus the strip's width. With an offset of 60, a tab from 40 to 90 counts as
    // cut, while one from 10 to 60 has scrolled out whole and is allowed.
    const float left = strip->contentOffset().x;
    ASSERT_NE(strip->mLastTouch(), nullptr);
    EXPECT_EQ(strip->mLastTouch()->mId(), 24);
    EXPECT_GE(strip->mLastTouch()->frame().minX(), left) << "the open partner's tab whole";
    EXPECT_LE(strip->mLastTouch()->frame().maxX(), left + FriendScroll::kFrame.size.width);
    for (auto* tab : strip->tabs())
        EXPECT_FALSE(tab->frame().minX() < left && tab->frame().maxX() > left) << "a name cut at the strip's left edge";
    ASSERT_TRUE(shot("chat-private-strip.png"));
}

// The window over a screen that answers nothing.
class MenuScreen : public Screen {};
// Differs from MenuScreen by the RoomChatScreen base alone, and that is what opens the room tab in
// the test below.
class WaitingRoom : public Screen, public RoomChatScreen {};

// Finds toasts by their tag among the direct children of the root view; nested labels are not
// searched. The cast yields null for other kinds of view, which are skipped. The pointers are not
// owning, so use them before the root view drops its labels.
std::vector<Label*> toastLabels() {
    std::vector<Label*> found;
    for (const auto& view : views::glView().subviews())
        if (auto* label = dynamic_cast<Label*>(view.get()); label && view->tag() == 110) found.push_back(label);
    return found;
}

// Replaces the whole item list instead of adding to it. A count of 0 leaves a speaker item with
// nothing in it, which is a different state from having no such item; the tests below expect a
// world line to be refused in both.
void giveSpeakers(std::int32_t count) {
    auto speaker = std::make_shared<ItemInfo>();
    speaker->setItemId(ChatController::kSpeakerItemId);
    speaker->setCount(count);
    UIController::myInfo()->itemList() = {speaker};
}

TEST_F(ChatWindowTest, TheRoomTabIsOpenOnlyInAWaitingRoomAndNeverOnAConversation) {
    MenuScreen menu;
    WaitingRoom room;
    // The controller is handed the address of a local object. That is why the tests that set a
    // screen put it back to null as their last step, before the object goes out of scope.
    GameController::setScreen(&menu);
    chat().showView();
    EXPECT_FALSE(window()->mTabHH()->isEnabled());
    EXPECT_EQ(window()->selectedTab(), ChatManagerView::Tab::World);
    // The event is sent to the tab directly, without a touch, so it is the disabled state itself
    // that has to stop the choice.
    window()->mTabHH()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(window()->selectedTab(), ChatManagerView::Tab::World) << "a disabled tab cannot be chosen";

    GameController::setScreen(&room);
    chat().showNowChat();
    EXPECT_TRUE(window()->mTabHH()->isEnabled());
    EXPECT_EQ(window()->selectedTab(), ChatManagerView::Tab::Now);
    chat().showView();
    EXPECT_TRUE(window()->mTabHH()->isEnabled()) << "a waiting room keeps it";
    // The room is still the current screen here. Opening a conversation must close the room tab
    // all the same, so its state depends on how the window was opened as well as on the screen.
    chat().showWithFriendId(20, "ann");
    EXPECT_FALSE(window()->mTabHH()->isEnabled()) << "not even in a waiting room";
    EXPECT_EQ(window()->selectedTab(), ChatManagerView::Tab::Private);
    GameController::setScreen(nullptr);
}

TEST_F(ChatWindowTest, TheInputLineKeeps160UnitsAndShowsWhatFitsOnceTypingEnds) {
    // Set before the field takes the focus, because the start of typing is what lifts the window.
    // The setting is static, shared by all windows, and the desktop test relies on it not being in
    // force until it sets it near its end.
    platform::ui::Window::setKeyboardHeight(162);  // a phone's keyboard, which the window rises above
    giveSpeakers(1);
    chat().showView();
    auto* field = window()->mText();
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(window()->mCanSend());
    // The cap cuts the text as it goes in: of 200 letters 160 stay. The field and mChatFull agree
    // while typing lasts and part ways once it ends, when the field keeps what fits and mChatFull
    // the whole line.
    field->insertText(std::string(200, 'a'));
    EXPECT_EQ(field->text().size(), 160u);
    EXPECT_EQ(window()->mChatFull().size(), 160u);
    settle();
    EXPECT_EQ(window()->frame(), ChatManagerView::kLiftedFrame) << "above the keyboard";

    // The phone's keyboard put away: the typing ends, nothing is sent.
    platform::NotificationCenter::post(platform::ui::kKeyboardWillHideNotification,
                                       platform::ui::KeyboardInfo{ChatManagerView::kFrame, 0.25});
    EXPECT_TRUE(takeSent().empty());
    EXPECT_FALSE(field->isFirstResponder());
    // 50 letters take 350 points; a 51st would need 357 and pass the 353 available. The letters
    // cut here are gone from the field only, as the next check shows.
    EXPECT_EQ(field->text(), std::string(50, 'a')) << "50 characters of 7 points fit 353";
    EXPECT_EQ(window()->mChatFull().size(), 160u);
    settle();
    EXPECT_EQ(window()->frame(), ChatManagerView::kFrame);

    chat().hideChat();
    chat().showView();
    EXPECT_EQ(window()->mChatFull().size(), 160u) << "a closed window keeps what was typed";
    // Sending reads mChatFull, not the field, which still shows 50 letters after the reopening.
    // The single speaker given at the start is what lets this world line out.
    window()->sendTouched();
    auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].commandId(), 111);
    // A message is read front to back, so the sub-command byte has to be taken before the text.
    // Swapping these two reads would misread both.
    EXPECT_EQ(sent[0].readByte(), 2);
    EXPECT_EQ(sent[0].readUTF(), std::string(160, 'a')) << "the whole line, not what the field shows";
    EXPECT_TRUE(field->text().empty());
    EXPECT_TRUE(window()->mChatFull().empty());
    EXPECT_TRUE(window()->mTableData().empty()) << "the line shows when the server sends it back";

    window()->sendTouched();  // nothing typed: the keyboard instead
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(takeSent().empty());
    field->keyDown(KeyReturn);  // Return on an empty line only ends the typing
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(ChatWindowTest, SendGoesToTheChannelOfTheSelectedTab) {
    store().friendList() = {entry(20, "ann", FriendTypeFriend, true)};
    // Keeps the opening of ann's conversation from sending a history request, which would stand
    // among the lines this test looks for.
    store().friendList()[0]->setRequestChatLogs(true);
    chat().showView();
    auto* field = window()->mText();
    // The focus comes first, so the text arrives as typing does and mChatFull follows it. Text is
    // inserted and not set, so each call counts on the line before it having been cleared by a
    // successful send.
    const auto type = [&](const std::string& text) {
        field->becomeFirstResponder();
        field->insertText(text);
    };

    type("hello world");
    window()->sendTouched();
    EXPECT_TRUE(takeSent().empty()) << "no speaker, no world line";
    ASSERT_EQ(toastLabels().size(), 1u);
    EXPECT_EQ(toastLabels()[0]->text(), "You need a speaker to talk on the world channel.");
    EXPECT_EQ(window()->mChatFull(), "hello world") << "the text stays";

    // The refused world line is not typed again: the text survives the change of tab and goes out
    // to ann. The channel is thus chosen at the moment of sending, not when typing began.
    chat().showWithFriendId(20, "ann");
    window()->sendTouched();
    expectPrivateLineSent(20, "ann", "hello world");
    EXPECT_TRUE(window()->mChatFull().empty());
    // Return in the line sends, as Send does.
    type("see you");
    field->keyDown(KeyReturn);
    expectPrivateLineSent(20, "ann", "see you");
    EXPECT_TRUE(field->text().empty());

    WaitingRoom room;
    GameController::setScreen(&room);
    chat().showNowChat();
    type("hi room");
    window()->sendTouched();
    EXPECT_EQ(window()->mChatFull(), "hi room") << "no waiting room sends: the text stays";
    std::string roomLine;
    auto owner = std::make_shared<int>(0);
    // The callback reads the line from the view while it runs, so the window may clear its text
    // only after the call returns. Clearing it first would hand the room an empty line. Without a
    // target, as just above, nothing is cleared.
    chat().mChatView()->setTarget(owner, [&] { roomLine = chat().mChatView()->mChatFull(); });
    window()->sendTouched();
    EXPECT_EQ(roomLine, "hi room");
    EXPECT_TRUE(window()->mChatFull().empty());
    GameController::setScreen(nullptr);
}

// On the desktop a line follows a line with Return alone, on every tab: each Return sends what
// was typed, and the input line keeps the keyboard, its typing ended (the text taken, the window
// slid back) and begun again. A line refused keeps the keyboard with its text; with a phone's
// keyboard the typing ends with the line sent.
TEST_F(ChatWindowTest, OnTheDesktopALineFollowsALineWithReturnAlone) {
    giveSpeakers(2);
    store().friendList() = {entry(20, "ann", FriendTypeFriend, true)};
    store().friendList()[0]->setRequestChatLogs(true);
    WaitingRoom room;
    GameController::setScreen(&room);
    auto owner = std::make_shared<int>(0);
    // One row for each channel. In "19/2 20 ann", 19 is the command, 2 the sub-command, then come
    // the partner's id and name; the typed text follows and is compared separately.
    struct Tab {
        const char* name;
        std::function<void()> open;
        std::string header;  // of each line's request: command/sub-command and what comes before the text
    };
    const Tab tabs[] = {
        {"world", [] { chat().showView(); }, "111/2"},
        {"private", [] { chat().showWithFriendId(20, "ann"); }, "19/2 20 ann"},
        {"room",
         [&owner] {
             chat().showNowChat();
             // What the waiting room does with the line: the table's chat request.
             chat().mChatView()->setTarget(owner, [] {
                 GlobalService::getInstance().requestChatWithRoom(3, 4, chat().mChatView()->mChatFull());
             });
         },
         "104/9 3 4"},
    };
    // Takes the waiting messages and returns their texts, checking each header on the way. The
    // fields differ by command: 111 has the text right after the sub-command, 19 an integer and a
    // string before it, 104 two integers. The reads must keep this order, since each one moves on
    // through the message.
    const auto linesSent = [this](const Tab& tab) {
        std::vector<std::string> lines;
        for (auto& m : takeSent()) {
            std::string line = std::to_string(m.commandId()) + "/" + std::to_string(m.readByte());
            if (m.commandId() != 111) line += " " + std::to_string(m.readInt());
            if (m.commandId() == 19) line += " " + m.readUTF();
            if (m.commandId() == 104) line += " " + std::to_string(m.readInt());
            EXPECT_EQ(line, tab.header);
            lines.push_back(m.readUTF());
        }
        return lines;
    };
    chat().showView();  // the window made
    // Fetched once for the whole test. Closing hides the window and does not release it, so this
    // field and the two counters added to it serve all three tabs.
    auto* field = window()->mText();
    int began = 0, ended = 0;
    field->addAction(EditingDidBegin, [&began](Control&) { ++began; });
    field->addAction(EditingDidEnd, [&ended](Control&) { ++ended; });
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.name);
        tab.open();
        settle();
        tap({200, 277});  // the input line
        ASSERT_TRUE(field->isFirstResponder());
        // The tap has already begun the typing once. Starting from zero after it leaves just the
        // two Returns, each of which ends the typing and begins it again: 2 and 2.
        began = ended = 0;
        for (const char* line : {"first line", "second line"}) {
            // Text and key go through the Director, not straight to the field, so the second line
            // arrives only if the field really holds the keyboard after the first Return.
            platform::Director::instance().textInput(line);
            platform::Director::instance().keyDown(KeyReturn);
        }
        EXPECT_EQ(linesSent(tab), (std::vector<std::string>{"first line", "second line"}));
        EXPECT_TRUE(field->isFirstResponder()) << "the keyboard stays for the next line";
        EXPECT_EQ(ended, 2);
        EXPECT_EQ(began, 2);
        EXPECT_TRUE(window()->mCanSend()) << "typing again";
        EXPECT_TRUE(field->text().empty());
        EXPECT_TRUE(window()->mChatFull().empty());
        settle();
        EXPECT_EQ(window()->frame(), ChatManagerView::kFrame) << "a desktop lifts nothing";
        platform::Director::instance().keyDown(KeyEscape);
        EXPECT_FALSE(window()->mShown());
    }

    // The item is still there but used up. The refusal must come before the typing ends, or the
    // player would have to tap the field again to mend the line.
    giveSpeakers(0);
    tabs[0].open();
    settle();
    tap({200, 277});
    platform::Director::instance().textInput("no speaker");
    platform::Director::instance().keyDown(KeyReturn);
    EXPECT_TRUE(takeSent().empty());
    EXPECT_TRUE(field->isFirstResponder()) << "still typing, the line to mend";
    EXPECT_EQ(field->text(), "no speaker");

    giveSpeakers(1);
    // The keyboard height changes while the refused line is still being typed. The next Return
    // sends that same text and lets the focus go, so whether typing resumes is decided at the
    // send, not when the field was tapped.
    platform::ui::Window::setKeyboardHeight(162);
    platform::Director::instance().keyDown(KeyReturn);
    EXPECT_EQ(linesSent(tabs[0]), std::vector<std::string>{"no speaker"});
    EXPECT_FALSE(field->isFirstResponder()) << "a phone's keyboard goes away with the line";
    GameController::setScreen(nullptr);
}

TEST_F(ChatWindowTest, WorldLinesAreDrawnOncePerWindowInOrder) {
    chat().addChat(worldLine(20, "ann", "one"));
    chat().showView();
    chat().hideChat();
    // While the window is closed, onGlobalChat() leaves the table alone, so it stays at one row.
    // The next showView() adds just "two" and "three"; drawing the whole history again would show
    // "one" twice.
    chat().addChat(worldLine(21, "bob", "two"));  // the window is closed: the history only
    chat().onGlobalChat();
    chat().addChat(worldLine(22, "cid", "three"));
    chat().onGlobalChat();
    EXPECT_EQ(window()->mTableData().size(), 1u);
    chat().showView();
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const auto& line : window()->mTableData()) out.push_back(line->mContent()->text());
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two", "three"}));

    store().friendList() = {entry(20, "ann", FriendTypeFriend, true)};
    chat().showWithFriendId(20, "ann");
    // The private tab hides the world list but does not stop it from growing. The row goes in at
    // once, so returning to the world tab has nothing to catch up on.
    chat().addChat(worldLine(23, "dan", "four"));  // shown on the private tab: into the hidden list
    chat().onGlobalChat();
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(window()->mMessageTable()->numberOfRows(), 4);
    EXPECT_TRUE(window()->mMessageTable()->isHidden());

    // Drops the window but not the history, so the new table starts empty and must receive all
    // four lines. Any pointer taken from the old window is no longer usable after this call.
    chat().releaseView();  // a screen change: the next window draws the history again
    chat().showView();
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST_F(ChatWindowTest, AStrangerWritingJoinsTheStripOnce) {
    store().friendList() = {entry(20, "ann", FriendTypeFriend, true)};
    chat().showView();
    auto* strip = window()->mFriendChat()->mFriendScroll();
    ASSERT_EQ(strip->tabs().size(), 1u);
    // Four lines, one new tab: eve's first line adds her, her second finds her there, ann has a
    // tab already, and my own line to fay adds nobody. The strip goes from 1 tab to 2, eve at the
    // end.
    chat().onRecieveMessage(privateLine(1, 40, "eve", kMe, "me", "hi", 1700000000000));
    chat().onRecieveMessage(privateLine(2, 40, "eve", kMe, "me", "again", 1700000001000));
    chat().onRecieveMessage(privateLine(3, 20, "ann", kMe, "me", "yo", 1700000002000));
    chat().onRecieveMessage(privateLine(4, kMe, "me", 41, "fay", "mine", 1700000003000));
    ASSERT_EQ(strip->tabs().size(), 2u);
    EXPECT_EQ(strip->tabs()[1]->mId(), 40);
    const auto eve = store().getFriendWithId(40);
    ASSERT_NE(eve, nullptr);
    EXPECT_EQ(eve->friendType(), FriendTypeStranger);

    // On the private tab, a line for the open conversation is appended.
    store().friendList()[0]->setRequestChatLogs(true);
    chat().showWithFriendId(20, "ann");
    // Of these two only the line from ann is shown. Eve was dropped when the conversation opened,
    // and her new line, coming while the private tab is up, does not bring her back into the
    // store.
    chat().onRecieveMessage(privateLine(5, 20, "ann", kMe, "me", "there?", 1700000004000));
    chat().onRecieveMessage(privateLine(6, 40, "eve", kMe, "me", "not here", 1700000005000));
    ASSERT_EQ(window()->mFriendChat()->shownLines().size(), 1u);
    EXPECT_EQ(window()->mFriendChat()->shownLines()[0]->mContent()->text(), "there?");
    EXPECT_EQ(store().getFriendWithId(40), nullptr) << "opening a conversation drops the temporary partners";
}

TEST_F(ChatWindowTest, TouchingAnotherPlayersWorldLineOpensAConversationWithWhatWasSaid) {
    chat().addChat(worldLine(kMe, "me", "mine"));
    chat().addChat(worldLine(40, "eve", "duel anyone?"));
    chat().addChat(worldLine(40, "eve", "still looking"));
    chat().showView();
    // The list is copied so that all three rows can still be reached by their first indexes after
    // the tabs have changed.
    auto lines = window()->mTableData();
    lines[0]->touchesBegan({});
    lines[0]->touchesEnded({});
    EXPECT_EQ(window()->selectedTab(), ChatManagerView::Tab::World) << "my own line opens nothing";

    // A touch is a began and an ended together, called on the row itself. It makes eve a temporary
    // partner whose conversation holds just the touched line, though she has another one in the
    // world list.
    lines[1]->touchesBegan({});
    lines[1]->touchesEnded({});
    EXPECT_EQ(window()->selectedTab(), ChatManagerView::Tab::Private);
    auto eve = store().getFriendWithId(40);
    ASSERT_NE(eve, nullptr);
    EXPECT_TRUE(eve->tempData());
    ASSERT_EQ(window()->mFriendChat()->shownLines().size(), 1u);
    EXPECT_EQ(window()->mFriendChat()->shownLines()[0]->mContent()->text(), "duel anyone?");
    EXPECT_EQ(window()->mFriendChat()->mFriendScroll()->pId(), 40);

    window()->worldTouched();
    // The pointer to eve is not fetched again, so the check that follows also shows that her
    // existing entry is updated and not replaced by a second one.
    lines[2]->touchesBegan({});
    lines[2]->touchesEnded({});
    ASSERT_EQ(eve->chatLogs().size(), 1u) << "the second line replaces the first";
    EXPECT_EQ(eve->chatLogs()[0]->text(), "still looking");
    for (const auto& request : sent()) EXPECT_NE(request, "19/1") << "no history for a partner from a world line";
}

TEST_F(ChatWindowTest, AHistoryArrivingOnThePrivateTabIsMarkedReadAndDrawn) {
    auto ann = entry(20, "ann", FriendTypeFriend, true);
    store().friendList() = {ann};
    chat().showWithFriendId(20, "ann");
    // Her history flag is not set, so opening the conversation asks for it. sent() only looks at
    // the waiting requests; takeSent() removes them, without which 19/1 would still stand before
    // 19/6 below.
    EXPECT_EQ(sent(), (std::vector<std::string>{"19/1"}));
    takeSent();
    ann->setRequestChatLogs(true);  // the answer, as the handler stores it
    // The last argument makes the line unread, which is why its arrival leads to a 19/6. The lines
    // must be stored before the controller is told of the answer, since it draws what the store
    // holds at that moment.
    ann->setChatLogs({privateLine(1, 20, "ann", kMe, "me", "are you there?", 1700000000000, false)});
    chat().responseGetHistorySuccessWithFriendId(20);
    EXPECT_EQ(sent(), (std::vector<std::string>{"19/6"}));
    ASSERT_EQ(window()->mFriendChat()->shownLines().size(), 1u);
    EXPECT_FALSE(window()->mFriendChat()->mFriendScroll()->mDisable());
}

// A partner's line that arrives while his conversation is on screen has been seen: the
// conversation is marked read on the server, and its answer empties the inbox row's count, so
// the next login counts it no more. A line seen nowhere stays unread.
TEST_F(ChatWindowTest, ALineArrivingInTheOpenConversationIsMarkedRead) {
    struct Case {
        const char* what;
        std::function<void()> show;  // what the window shows when the line comes
        std::shared_ptr<ChatMessage> line;
        bool markedRead;
    };
    // Three things must hold together: the line is from the partner, his conversation is the
    // chosen one, and it is on screen. Each later row breaks one of them. The last two open ann's
    // conversation first, so that having been chosen is shown not to be enough.
    const Case cases[] = {
        {"ann's line, her conversation open", [] { chat().showWithFriendId(20, "ann"); },
         privateLine(101, 20, "ann", kMe, "me", "are you there?", 1700000000000, false), true},
        {"my own line to her", [] { chat().showWithFriendId(20, "ann"); },
         privateLine(102, kMe, "me", 20, "ann", "here", 1700000001000, false), false},
        {"eve's line, ann's conversation open", [] { chat().showWithFriendId(20, "ann"); },
         privateLine(103, 40, "eve", kMe, "me", "psst", 1700000002000, false), false},
        {"ann's line, the world tab shown", [] {
             chat().showWithFriendId(20, "ann");
             window()->worldTouched();
         },
         privateLine(104, 20, "ann", kMe, "me", "hello?", 1700000003000, false), false},
        {"ann's line, the window closed", [] {
             chat().showWithFriendId(20, "ann");
             chat().hideChat();
         },
         privateLine(105, 20, "ann", kMe, "me", "bye", 1700000004000, false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New entries and an empty inbox for each row, so that unread lines left by one case
        // cannot count in the next.
        auto ann = entry(20, "ann", FriendTypeFriend, true);
        auto eve = entry(40, "eve", FriendTypeFriend, true);
        ann->setRequestChatLogs(true);
        eve->setRequestChatLogs(true);
        store().friendList() = {ann, eve};
        store().mailList().clear();
        c.show();
        // Clears whatever opening the window sent, so that the requests counted below come from
        // the arriving line alone.
        takeSent();
        // Goes through the handler and not straight to the controller, as the inbox row must be
        // filled too: the unread count checked below is 1 after this call.
        MailChatHandlers::onReceiveMsgController(c.line);  // as the handler hands the line over
        auto sent = takeSent();
        if (!c.markedRead) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].commandId(), 19);
        EXPECT_EQ(sent[0].readByte(), 6) << "the whole conversation read";
        EXPECT_EQ(sent[0].readInt(), 20);
        EXPECT_EQ(store().countNewMail(), 1) << "until the server answers";
        // The count does not fall when the request goes out, only when this answer for partner 20
        // arrives: from 1 to 0. A request that gets no answer therefore leaves the line unread.
        MailChatHandlers::onReadAllHistoryMsgController({20, 1});
        EXPECT_EQ(store().countNewMail(), 0);
        EXPECT_FALSE(store().hasNewMsg());
    }
}

TEST_F(ChatWindowTest, NobodyToChatWithShowsTheNoticeInsteadOfTheConversation) {
    // Bob is a friend, but the last argument of his entry, true for the partners elsewhere, is
    // false here. Being in the list is not enough to be offered for a chat.
    store().friendList() = {entry(21, "bob", FriendTypeFriend, false)};
    chat().showView();
    window()->privateTouched();
    EXPECT_FALSE(window()->mNoFriendOnl()->isHidden());
    EXPECT_EQ(window()->mNoFriendOnl()->text(), "Nobody to chat with right now.");
    EXPECT_TRUE(window()->mFriendChat()->isHidden());
    window()->worldTouched();
    EXPECT_TRUE(window()->mNoFriendOnl()->isHidden());
}

TEST_F(ChatWindowTest, ATouchOnTheMarginClosesTheWindow) {
    chat().showView();
    settle();
    tap({240, 200});  // inside the inner area, on no control
    EXPECT_TRUE(window()->mShown());
    // On a screen 480 wide, x = 15 lies at the far left, outside the inner area. The window's own
    // flag, its hidden state and the chat view's flag must all change together, or the next
    // opening would start from a mixed state.
    tap({15, 160});   // the margin
    EXPECT_FALSE(window()->mShown());
    EXPECT_TRUE(window()->isHidden());
    EXPECT_FALSE(chat().mChatView()->isShown());
}

TEST_F(ChatWindowTest, EscapeWhileTypingClosesTheWindowInOnePressAndKeepsTheText) {
    chat().showView();
    settle();
    auto* field = window()->mText();
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("half a line");
    // One key press has two effects here, ending the typing and closing the window. The text is
    // neither sent nor dropped, just as when the window is closed by hideChat().
    platform::Director::instance().keyDown(KeyEscape);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(window()->mShown()) << "one press";
    EXPECT_EQ(window()->mChatFull(), "half a line") << "the typed text waits for the next opening";
}

}  // namespace
}  // namespace tavix::social::test
