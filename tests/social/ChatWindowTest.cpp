// The chat window: its tabs, the world list drawn once per window, the input line's cap and
// fitted text, Send by tab, private lines arriving, partners picked from world lines, and the
// close on a touch outside its inner area.

#include "SocialFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "social/ChatItemView.h"
#include "social/FriendChat.h"
#include "social/FriendScroll.h"
#include "social/NowChat.h"

namespace tavix::social::test {
namespace {

using namespace platform;
using namespace platform::ui;

class ChatWindowTest : public SocialTest {};

TEST_F(ChatWindowTest, Gallery) {
    views::setTextMeasure({});
    store().friendList() = {entry(20, "ann", FriendTypeFriend, true), entry(21, "bob", FriendTypeFriend, true)};
    chat().addChat(worldLine(20, "ann", "hello everybody in the world of tavix"));
    chat().addChat(worldLine(kMe, "me", "hi ann"));
    chat().showView();
    settle();
    EXPECT_TRUE(window()->mNoMess()->isHidden());
    shot("chat-world.png");
    auto log = store().friendList()[0];
    log->setRequestChatLogs(true);
    log->setChatLogs({privateLine(1, 20, "ann", kMe, "me", "are you there?", 1700000000000),
                      privateLine(2, kMe, "me", 20, "ann", "yes, right here. what is up with the arena tonight?",
                                  1700000060000)});
    chat().showWithFriendId(20, "ann");
    settle();
    shot("chat-private.png");
}

}  // namespace
}  // namespace tavix::social::test
