#pragma once
// The social screens under test: the common views' fixture (a fresh data root, the bundle's
// tables in English, the director headless with the shared window, fixed text metrics), a
// signed-in player, an empty friends store and chat service with the chat window's maker
// installed, and a connection that keeps the requests instead of sending them.

#include "ViewsFixture.h"

#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/social/ChatController.h"
#include "core/social/FriendController.h"
#include "net/GlobalService.h"
#include "net/Message.h"
#include "platform/engine/Director.h"
#include "platform/ui/Window.h"
#include "social/ChatManagerView.h"
#include "support/RecordingClient.h"
#include "support/ScreenProbe.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::social::test {

using tavix::testing::parchment;
using tavix::testing::placeholder;
// The red of the screens' marks and buttons.
inline bool red(platform::Color4B c) { return c.r > 170 && c.g < 90 && c.b < 90; }

inline constexpr std::int32_t kMe = 7;

class SocialTest : public views::test::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        fixedMetrics();
        UIController::reset();
        UIController::setMyInfo(nullptr);
        UIController::myInfo()->setIDDB(kMe);
        UIController::myInfo()->setUsername("me");
        FriendController::reset();
        ChatController::reset();
        ChatController::setWindowMaker([] { return ChatWindowHolder::make(); });
        GlobalService::getInstance().setSession(&client);
    }
    void TearDown() override {
        ChatController::getInstance().releaseView();
        GlobalService::getInstance().setSession(nullptr);
        FriendController::reset();
        UIController::reset();
        ViewsTest::TearDown();
    }

    static FriendController& store() { return FriendController::getInstance(); }
    static ChatController& chat() { return ChatController::getInstance(); }

    // The window the chat service holds (nullptr before the first showing).
    static ChatManagerView* window() {
        auto* held = dynamic_cast<ChatWindowHolder*>(chat().mChatView());
        return held ? &held->view() : nullptr;
    }

    // The requests sent so far as "command/sub-command" (the sub-command is the first byte);
    // taken away from the recording.
    std::vector<std::string> sent() {
        std::vector<std::string> names;
        for (auto& message : client.sent) {
            Message copy = message;
            names.push_back(std::to_string(copy.commandId()) + "/" + std::to_string(copy.readByte()));
        }
        return names;
    }
    std::vector<Message> takeSent() {
        auto taken = std::move(client.sent);
        client.sent.clear();
        return taken;
    }
    // The one request sent since the last look: a private line (19/2) of `text` to the partner.
    void expectPrivateLineSent(std::int32_t to, const std::string& name, const std::string& text) {
        auto sent = takeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].commandId(), 19);
        EXPECT_EQ(sent[0].readByte(), 2);
        EXPECT_EQ(sent[0].readInt(), to);
        EXPECT_EQ(sent[0].readUTF(), name);
        EXPECT_EQ(sent[0].readUTF(), text);
    }

    static std::shared_ptr<FriendPlayer> entry(std::int32_t id, std::string name, std::int8_t type, bool online,
                                               std::int32_t level = 10, std::string message = {}) {
        auto player = std::make_shared<FriendPlayer>();
        player->setIDDB(id);
        player->setName(std::move(name));
        player->setFriendType(type);
        player->setIsOnline(online);
        player->setLevel(level);
        player->setMessage(std::move(message));
        return player;
    }
    static std::shared_ptr<ChatMessage> privateLine(std::int32_t msgId, std::int32_t from, std::string fromName,
                                                    std::int32_t to, std::string toName, std::string text,
                                                    std::int64_t time, bool read = true) {
        auto line = std::make_shared<ChatMessage>();
        line->setMsgId(msgId);
        line->setFromId(from);
        line->setFromName(std::move(fromName));
        line->setToId(to);
        line->setToName(std::move(toName));
        line->setFriendId(from == kMe ? to : from);
        line->setText(std::move(text));
        line->setTime(time);
        line->setIsRead(read);
        return line;
    }
    static std::shared_ptr<ChatMessage> worldLine(std::int32_t from, std::string name, std::string text) {
        auto line = std::make_shared<ChatMessage>();
        line->setFromId(from);
        line->setFromName(std::move(name));
        line->setText(std::move(text));
        return line;
    }

    // The screenshot, kept among the artefacts with its layout checked.
    static platform::MutableTexture::Ptr shot(const std::string& name) { return capture(name); }
    // True when some pixel of the screenshot, where the view lies on the screen (a view drawn
    // without a transform), passes the test.
    static bool viewShows(const platform::MutableTexture& picture, const platform::ui::View& view,
                          const std::function<bool(platform::Color4B)>& wanted) {
        const platform::Point origin = view.convertToWindow({0, 0});
        const platform::Size size = view.bounds().size;
        const int left = std::max(0, int(origin.x)), top = std::max(0, int(origin.y));
        const int right = std::min(480, int(origin.x + size.width)), bottom = std::min(320, int(origin.y + size.height));
        return right > left && bottom > top && testing::regionHas(picture, left, top, right - left, bottom - top, wanted);
    }

    testing::RecordingClient client;
};

}  // namespace tavix::social::test
