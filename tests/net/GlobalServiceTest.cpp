/*
 * Runs the GlobalService singleton over a real MobileClient against a scripted server on the
 * loopback address. The fixture joins service to client and the global message handler to a
 * counting logic, so an answer travels from the server through client and handler to a counter
 * that the test polls while it pumps. The other tests look at listeners that are destroyed while
 * registered and at replaceable class values. Service and handler outlive the fixture, so TearDown
 * has to unhook them before the fixture's client and logic are destroyed.
 */
#include "core/GameController.h"
#include "core/UIDeviceHardware.h"
#include "net/GlobalMessageHandler.h"
#include "net/GlobalService.h"
#include "net/LogicHandler.h"
#include "net/MobileClient.h"
#include "platform/foundation/BundleInfo.h"
#include "platform/foundation/MainQueue.h"
#include "support/Pump.h"
#include "support/ScriptedGameServer.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace tavix {
namespace {

using testing::Msg;
using testing::pumpUntil;
using testing::ScriptedGameServer;
using namespace std::chrono_literals;

class CountingLogic : public LogicHandler {
public:
    void handle(HandlerId handler, Message&) override {
        if (handler == HandlerId::onSetClientInfoOK) ++accepted;
        if (handler == HandlerId::onConnectFail) ++refused;
    }
    // Atomic, so the polling test can read them whichever thread delivers the message.
    std::atomic<int> accepted{0}, refused{0};
};

class GlobalServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainQueue::reset();
        GameController::reset();
        service.setSession(&client);
        GlobalMessageHandler::getInstance().setGlobalLogicHandler(&logic);
    }
    void TearDown() override {
        // Without a handler the close below is reported to nobody. The pointers to logic and
        // client are dropped only after the client's threads have ended.
        client.setHandler(nullptr);
        client.close();
        EXPECT_TRUE(client.waitForThreads(60s));
        GlobalMessageHandler::getInstance().setGlobalLogicHandler(nullptr);
        service.setSession(nullptr);
        platform::MainQueue::reset();
    }

    testing::TempRoot root;
    ScriptedGameServer server;
    MobileClient client;
    CountingLogic logic;
    GlobalService& service = GlobalService::getInstance();
};

TEST_F(GlobalServiceTest, ConnectSendsTheClientInformationAndTheAnswerReachesTheHandler) {
    GameController::setLanguage("EnglistTexts.plist");
    // Only the leading fields are scripted. The rest is read below in sending order, since each
    // read moves the cursor.
    server.expect(Msg(-36).byte(1).i32(GlobalService::PROVIDER()).utf("2.6.6")).send(Msg(-36).byte(1));
    service.setHostName("127.0.0.1");
    service.setHostPort(server.port());
    service.connect();
    ASSERT_TRUE(pumpUntil([&] { return logic.accepted == 1; }));
    EXPECT_TRUE(server.mismatches().empty());
    EXPECT_EQ(server.undecipherableFrames(), 0);

    auto info = server.requests().at(0);
    EXPECT_EQ(info.readByte(), 1);
    // The provider number was compared by the script; this read only moves the cursor on to the
    // version text.
    info.readInt();
    EXPECT_EQ(info.readUTF(), "2.6.6");
    EXPECT_EQ(info.readUTF(), UIDeviceHardware::platformString() + ";" + UIDeviceHardware::systemVersion());
    EXPECT_EQ(info.readInt(), 480);
    EXPECT_EQ(info.readInt(), 320);
    EXPECT_EQ(info.readByte(), 1);
    EXPECT_EQ(info.readUTF(), "eng");
    EXPECT_EQ(info.readUTF(), GameController::checkWifiNetwork() ? "wifi" : "3g");
    // An empty text is just its two length bytes, so two bytes left means that no further field
    // follows.
    EXPECT_EQ(info.data().size() - info.idx(), 2u);  // the last field: an empty text
    EXPECT_EQ(info.readUTF(), "");
    EXPECT_NE(root.clientLog().find("\nCS_SET_CLIENT_INFO\nSC_SET_CLIENT_INFO"), std::string::npos);
}

struct OkListener : ConnectOKListener {
    void onConnectOK() override {}
};

struct FailListener : ConnectFailListener {
    void onConnectFail() override {}
};

TEST_F(GlobalServiceTest, ConnectListenersAreForgottenWhenTheyGo) {
    {
        OkListener gone;
        // The listener dies at the end of the block while still registered; the getter must then
        // give null, not a dangling pointer.
        service.setConnectOKListener(&gone);
    }
    EXPECT_EQ(service.getConnectOKListener(), nullptr);
    {
        FailListener gone;
        service.setConnectFailListener(&gone);
    }
    EXPECT_EQ(service.getConnectFailListener(), nullptr);

    service.setHostName("game.example");
    service.setHostName("game.example");
    EXPECT_EQ(service.hostName(), "game.example");
}

TEST_F(GlobalServiceTest, ClassValuesCanBeReplaced) {
    GlobalService::setCLIENT_TYPE(3);
    EXPECT_EQ(GlobalService::CLIENT_TYPE(), 3);
    // The value is static and outlives the test, so 3 is not left behind for later ones.
    GlobalService::setCLIENT_TYPE(1);
    GlobalService::setPROVIDER(77);
    EXPECT_EQ(GlobalService::PROVIDER(), platform::BundleInfo::intValue("APP_PROVIDER")) << "read again from the bundle";
}

}  // namespace
}  // namespace tavix
