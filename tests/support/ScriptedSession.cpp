/*
 * Runs a scripted exchange between the global service and the loopback server and checks it with
 * gtest. attach() has to come before play(), since connecting uses the session, host and port it
 * sets; detach() takes the connection apart afterwards. The calling thread pumps while it waits,
 * so progress shows up as flags and predicates turning true.
 */
#include "support/ScriptedSession.h"

#include "net/ConnectListeners.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavix::testing {
namespace {

using namespace std::chrono_literals;

struct Connected : ConnectOKListener {
    void onConnectOK() override { told = true; }
    bool told = false;
};

}  // namespace

void ScriptedSession::attach() {
    service.setSession(&client);
    service.setHostName("127.0.0.1");
    service.setHostPort(server.port());
}

void ScriptedSession::detach() {
    client.setHandler(nullptr);
    client.close();
    EXPECT_TRUE(client.waitForThreads(60s));
    // The service lets go of the client only after its threads have been waited for.
    service.setSession(nullptr);
}

bool ScriptedSession::connectToServer() {
    Connected connected;
    service.setConnectOKListener(&connected);
    service.connect();
    return pumpUntil([&] { return connected.told; });
}

void ScriptedSession::play(const std::vector<ScriptStep>& steps) {
    server.expect(Msg(-36)).send(Msg(-36).byte(1));
    for (const auto& step : steps) {
        server.expect(step.request);
        for (const auto& answer : step.answers) server.send(answer);
    }
    ASSERT_TRUE(connectToServer());

    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.ask(service);
        ASSERT_TRUE(pumpUntil(step.handled));
    }
    // A step without answers may count as handled before the server has recorded its request. The
    // extra request is the greeting: two steps make three.
    ASSERT_TRUE(server.waitForRequests(steps.size() + 1));
    pumpFor(20ms);  // nothing further arrives

    // Every request, byte for byte.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), steps.size() + 1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        // expect() also takes a longer body that merely begins as scripted, so whole bodies are
        // compared here; index 0 is the greeting.
        EXPECT_EQ(requests[i + 1].commandId(), steps[i].request.message().commandId());
        EXPECT_EQ(requests[i + 1].data(), steps[i].request.message().data());
    }
    EXPECT_TRUE(server.mismatches().empty());
}

}  // namespace tavix::testing
