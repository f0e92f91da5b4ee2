#include "net/CommandTable.h"
#include "net/GlobalMessageHandler.h"
#include "net/LogicHandler.h"
#include "net/Message.h"
#include "platform/foundation/Log.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Records which handlers ran, and where the message's cursor stood when they did.
class RecordingLogic : public LogicHandler {
public:
    void handle(HandlerId handler, Message& message) override {
        calls.push_back(handlerName(handler));
        cursors.push_back(message.idx());
        if (failWith == handler) message.readLong();  // a handler reading past the end
    }
    std::vector<std::string> calls;
    std::vector<int> cursors;
    std::optional<HandlerId> failWith;
};

class GlobalMessageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher.setGlobalLogicHandler(&logic);
        platform::setConsoleVerbose(false);  // the player's console, whatever TAVIX_VERBOSE says
    }
    void TearDown() override {
        dispatcher.setGlobalLogicHandler(nullptr);
        platform::setConsoleVerbose(false);
    }

    // Dispatches the plaintext (command byte, then body) and returns what the console got.
    std::string dispatch(const Bytes& plaintext) {
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(plaintext));
        ::testing::internal::CaptureStderr();
        dispatcher.onMessage(message);
        return ::testing::internal::GetCapturedStderr();
    }

    testing::TempRoot root;
    RecordingLogic logic;
    GlobalMessageHandler& dispatcher = GlobalMessageHandler::getInstance();
};

// The client log always gains the message's line; the console shows its debug line only when
// the player asked for them (TAVIX_VERBOSE=1), never by default.
TEST_F(GlobalMessageHandlerTest, RoutesByCommandAndSubCommandWithTheirLogLines) {
    struct Case {
        Bytes plaintext;
        std::vector<std::string> calls;
        std::string clientLog;  // the line the client log gains ("" for none)
        std::string console;    // expected console output with the debug lines on
    };
    const std::vector<Case> cases = {
        {{0x04}, {"onLoginFail"}, "SC_LOGIN_FAIL", ""},
        {{0xDC, 0x01}, {"onSetClientInfoOK"}, "SC_SET_CLIENT_INFO", ""},
        {{0xDC, 0x00}, {"onConnectFail"}, "SC_SET_CLIENT_INFO", ""},
        {{0xDC}, {"onConnectFail"}, "SC_SET_CLIENT_INFO", "MessageRangeError\n"},  // readByte's own line
        {{0x03, 0, 0, 0, 7}, {"saveUserInfoWithMessage", "onLoginSuccess"}, "SC_LOGIN_SUCESS", ""},
        {{0x06}, {"onGetLobbyList"}, "SC_SYS_LOBBY_LIST", "SC_SYS_LOBBY_LIST\n"},
        {{104, 15}, {}, "SC_SOMEONE_DIED", "SC_SOMEONE_DIED\n"},
        {{104, 100}, {}, "", "Undefined OnInGame Message 100\n"},
        {{126, 1}, {}, "", ""},
        {{46, 0xFB}, {}, "", "Undefined shop Message -5\n"},
        {{19, 9}, {}, "", "Undefined inbox Message 9\n"},
        {{121, 2}, {}, "", "Undefined friend Message 2\n"},
        {{0x00}, {}, "", "Undefined system Message 0\n"},
        {{0x80}, {}, "", "Undefined system Message -128\n"},
        {{46, 14}, {"onTransformItem"}, "SUB_TRANSFORM_ITEM", "SC_SUB_TRANSFORM_ITEM\n"},
        {{104, 0}, {"onJoinBoard"}, "SC_JOIN_BOARD", "SC_JOIN_BOARD\n"},  // not the request's name
        {{111}, {"onChoseMagic"}, "SC_SYS_SUB_CHOSE_MAGIC_ELEMENT", "MessageRangeError\nSC_SYS_SUB_CHOSE_MAGIC_ELEMENT\n"},  // empty body: sub 0
    };
    for (const bool verbose : {false, true}) {
        platform::setConsoleVerbose(verbose);
        for (const auto& c : cases) {
            logic.calls.clear();
            const auto logBefore = root.clientLog();
            const auto console = dispatch(c.plaintext);
            SCOPED_TRACE(std::to_string(static_cast<std::int8_t>(c.plaintext[0])) + (verbose ? " verbose" : " default"));
            EXPECT_EQ(logic.calls, c.calls);
            const auto added = root.clientLog().substr(logBefore.size());
            EXPECT_EQ(added, c.clientLog.empty() ? "" : "\n" + c.clientLog);
            EXPECT_EQ(console, verbose ? c.console : "");
        }
    }
}

TEST_F(GlobalMessageHandlerTest, AnUnknownCommandGoesToTheFallbackReceiverWhenOneIsSet) {
    struct Fallback : IGameMessageHandler {
        void onMessage(Message& message) override { commands.push_back(message.commandId()); }
        std::vector<int> commands;
    };
    auto fallback = std::make_shared<Fallback>();
    dispatcher.setGameMessageHandler(fallback);
    platform::setConsoleVerbose(true);
    EXPECT_EQ(dispatch({0x00, 5}), "Undefined system Message 0\n");
    dispatch({0x68, 0x7F});  // an unknown sub-command of a known command is not its to take
    dispatcher.setGameMessageHandler(nullptr);
    dispatch({0x00});
    EXPECT_EQ(fallback->commands, std::vector<int>{0});
    EXPECT_TRUE(logic.calls.empty());
}

TEST_F(GlobalMessageHandlerTest, EveryTableRowReachesItsHandlerWithTheCursorAfterItsHeader) {
    for (const auto& route : commandTable()) {
        if (!route.handler || route.command == -36 || route.command == 3) continue;
        logic.calls.clear();
        logic.cursors.clear();
        Bytes plaintext{static_cast<std::uint8_t>(route.command)};
        if (route.subCommand != noSubCommand) plaintext.push_back(static_cast<std::uint8_t>(route.subCommand));
        plaintext.push_back(0x42);
        dispatch(plaintext);
        ASSERT_EQ(logic.calls.size(), 1u) << route.clientLogLine;
        EXPECT_EQ(logic.calls[0], handlerName(*route.handler));
        EXPECT_EQ(logic.cursors[0], route.subCommand == noSubCommand ? 0 : 1) << route.clientLogLine;
    }
    // Kicks arrive on two rows and reach one handler.
    int kickRows = 0;
    for (const auto& route : commandTable()) kickRows += route.handler == HandlerId::onKickBySomeOne;
    EXPECT_EQ(kickRows, 2);
}

TEST_F(GlobalMessageHandlerTest, GuardedRowsCatchHandlerFailuresAndOthersPassThemUp) {
    logic.failWith = HandlerId::onServerMessage;  // 45: guarded
    const auto console = dispatch({45});
    EXPECT_EQ(console, "Exception tavix::MessageRangeError\n") << "a warning: on the console by default";

    logic.failWith = HandlerId::onGetLobbyList;   // 6: the reader catches it
    Message lobby(6);
    EXPECT_THROW(dispatcher.onMessage(lobby), MessageRangeError);
}

}  // namespace
}  // namespace tavix
