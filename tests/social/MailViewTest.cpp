// The inbox panel: rows newest first, a private line moving its partner's row to the top or
// adding one there, the "NO_MAIL" notice, the shortened latest message, the unread badge, and a
// touch opening the chat window on the partner. Text metrics are fixed: 7 points a character.

#include "SocialFixture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "social/FriendScroll.h"
#include "social/FriendChat.h"
#include "social/MailView.h"

namespace tavix::social::test {
namespace {

using namespace platform;
using namespace platform::ui;

std::shared_ptr<MailMessage> mail(std::int32_t partner, std::string name, std::string text, std::int64_t time,
                                  std::int32_t unread = 0) {
    auto row = std::make_shared<MailMessage>();
    row->setFriendId(partner);
    row->setFriendName(std::move(name));
    row->setText(std::move(text));
    row->setTime(time);
    row->setUnReadCount(unread);
    row->setIsRead(unread == 0);
    return row;
}

class MailViewTest : public SocialTest {
protected:
    // Each row's partner and top, top to bottom.
    static std::vector<std::pair<std::int32_t, float>> rows(const MailView& panel) {
        std::vector<std::pair<std::int32_t, float>> out;
        for (auto* row : panel.scrollView()->rows()) out.emplace_back(row->friendId(), row->frame().minY());
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second < b.second; });
        return out;
    }
};

TEST_F(MailViewTest, RowsStandNewestFirstAndALineMovesItsPartnerToTheTop) {
    store().mailList() = {mail(20, "ann", "old", 1000), mail(21, "bob", "middle", 2000), mail(22, "cid", "new", 3000)};
    auto panel = make<MailView>();
    const Size row = rowSize();
    EXPECT_EQ(row, (Size{220, 60}));
    EXPECT_EQ(rowGap(), 10);
    EXPECT_EQ(rows(*panel), (std::vector<std::pair<std::int32_t, float>>{{22, 0}, {21, 70}, {20, 140}}));
    EXPECT_EQ(panel->scrollView()->contentSize(), (Size{220, 210}));

    // ann writes: the store folds the line into her row, now the newest.
    auto& inbox = store().mailList();
    inbox[0]->setText("fresh");
    inbox[0]->setTime(4000);
    inbox[0]->setUnReadCount(2);
    store().sortMailList();
    panel->onReceiveMessageFromPlayerId(20);
    EXPECT_EQ(rows(*panel), (std::vector<std::pair<std::int32_t, float>>{{20, 0}, {22, 70}, {21, 140}}));
    auto* top = panel->scrollView()->rows()[2];  // ann's row, made last by the rebuild
    EXPECT_EQ(top->friendId(), 20);
    EXPECT_EQ(top->lbMessage()->text(), "fresh");
    EXPECT_EQ(top->countUnread()->text(), "2");
    EXPECT_EQ(panel->scrollView()->contentSize().height, 210) << "nothing added";

    // A new partner: a 220 x 60 row on top, every other one step down, 70 more to scroll.
    inbox.push_back(mail(23, "dan", "hello", 5000, 1));
    panel->onReceiveMessageFromPlayerId(23);
    EXPECT_EQ(rows(*panel), (std::vector<std::pair<std::int32_t, float>>{{23, 0}, {20, 70}, {22, 140}, {21, 210}}));
    EXPECT_EQ(panel->scrollView()->contentSize(), (Size{250, 280}));
}

TEST_F(MailViewTest, AnEmptyInboxSaysSoUntilALineArrives) {
    auto panel = make<MailView>();
    ASSERT_NE(panel->noMailLabel(), nullptr);
    EXPECT_FALSE(panel->noMailLabel()->isHidden());
    EXPECT_EQ(panel->noMailLabel()->text(), "No messages yet.");
    EXPECT_EQ(panel->scrollView(), nullptr);

    store().mailList().push_back(mail(20, "ann", "hi", 1000, 1));
    panel->onReceiveMessageFromPlayerId(20);
    EXPECT_TRUE(panel->noMailLabel()->isHidden());
    ASSERT_NE(panel->scrollView(), nullptr);
    EXPECT_EQ(rows(*panel), (std::vector<std::pair<std::int32_t, float>>{{20, 0}}));
}

TEST_F(MailViewTest, ARowShowsTheLatestLineCutToFitAndItsUnreadCount) {
    // The message label is 178 wide: 148 points, 21 characters, are left for the text.
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {std::string(21, 'a'), std::string(21, 'a')},
        {std::string(22, 'a'), std::string(18, 'a') + "..."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MailItemView::getTextCanShow(c.text, 178), c.shown) << c.text;
    EXPECT_EQ(MailItemView::getTextCanShow("abc", 20), "...") << "nothing fits: the dots alone";

    MailItemView read(0, 220, 60, *mail(20, "ann", std::string(30, 'b'), 1000));
    EXPECT_EQ(read.lbMessage()->text(), std::string(18, 'b') + "...");
    EXPECT_EQ(read.readStatus()->image().texture(), views::picture("mail_read.png").texture());
    EXPECT_EQ(read.countUnread(), nullptr) << "no badge without unread lines";
    MailItemView unread(0, 220, 60, *mail(20, "ann", "hi", 1000, 3));
    EXPECT_EQ(unread.readStatus()->image().texture(), views::picture("mail_unread.png").texture());
    EXPECT_EQ(unread.countUnread()->text(), "3");
    EXPECT_FALSE(unread.countUnreadBG()->isHidden());
    unread.resetMailMessage(*mail(20, "ann", "hi", 1000, 0));
    EXPECT_TRUE(unread.countUnread()->isHidden());
    EXPECT_TRUE(unread.countUnreadBG()->isHidden());
    EXPECT_EQ(unread.readStatus()->frame().minX(), 5);
    EXPECT_EQ(unread.readStatus()->frame().midY(), 30) << "centred on the row";
}

TEST_F(MailViewTest, TouchingARowOpensTheChatWindowOnThatPartner) {
    store().mailList() = {mail(20, "ann", "hi", 1000), mail(40, "eve", "hey", 2000)};
    store().friendList() = {entry(20, "ann", FriendTypeFriend, false)};
    auto panel = make<MailView>();
    panel->scrollView()->rows()[0]->sendActionsForControlEvents(TouchUpInside);  // eve, the newest
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->mShown());
    EXPECT_EQ(window()->selectedTab(), ChatManagerView::Tab::Private);
    EXPECT_EQ(window()->mFriendChat()->mFriendScroll()->pId(), 40) << "a temporary partner for her";
    EXPECT_EQ(sent(), (std::vector<std::string>{"19/1"})) << "her history is asked for";

    store().mailList().clear();  // her conversation was deleted meanwhile
    chat().hideChat();
    panel->scrollView()->rows()[1]->sendActionsForControlEvents(TouchUpInside);
    EXPECT_FALSE(window()->mShown()) << "a row without its conversation opens nothing";
    EXPECT_EQ(panel->scrollView()->selectedPlayerId(), 20);
}

}  // namespace
}  // namespace tavix::social::test
