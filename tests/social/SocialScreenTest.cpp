// The social screen: its frame and tabs, the friends list with requests and badges, the actions
// on a selected row, joining a player's room, the rankings, the player search and the card, and
// the inbox tab.

#include "SocialFixture.h"

#include "core/CoreServices.h"
#include "core/GameController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "social/MailView.h"
#include "social/SocialRows.h"
#include "social/SocialScreen.h"

namespace tavix::social::test {
namespace {

using namespace platform;
using namespace platform::ui;

class ChatRelease final : public tavix::ChatWindow {
public:
    void releaseView() override { ChatController::getInstance().releaseView(); }
};

class SocialScreenTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        CoreServices::setChatWindow(std::make_shared<ChatRelease>());
    }
    SocialScreen& open() {
        GameController::changeScreen(SocialScreen::scene());
        frames(1);
        auto* screen = dynamic_cast<SocialScreen*>(GameController::getSocialScreen());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
};

TEST_F(SocialScreenTest, Gallery) {
    views::setTextMeasure({});
    store().friendList() = {entry(30, "cid", FriendTypeRequest, true, 12, "let us team up for the boss gate"),
                            entry(20, "ann", FriendTypeFriend, true, 25), entry(21, "bob", FriendTypeFriend, false, 9)};
    store().friendList()[1]->setAvatarString("");
    store().setLoadFriendsList(true);
    auto& screen = open();
    screen.responseGetFriendsListSuccess();
    frames(2);
    shot("social-friends.png");
    screen.friendSelected(*screen.friendRows()[1]);
    frames(2);
    shot("social-friend-selected.png");
}

}  // namespace
}  // namespace tavix::social::test
