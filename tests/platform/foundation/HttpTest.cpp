#include "platform/foundation/Http.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using tavix::platform::CachePolicy;
using tavix::platform::Http;

namespace {

// A loopback server with the handlers the tests need; stops when the test ends.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/res1.json", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"source":"x"})", "application/json");
        });
        server_.Get("/missing.png", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            for (int i = 0; i < 500 && !released_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.set_content("late", "text/plain");
        });
        server_.Get("/moved", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(base() + "/res1.json");
        });
        server_.Get("/loop", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(base() + "/loop");
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        server_.Get("/echo-cache", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Cache-Control"), "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        released_ = true;
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> released_{false};
};

// A loopback port nobody listens on.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace

TEST(Http, GivesTheStatusAndBodyOfAnAnswer) {
    LoopbackServer server;
    const auto ok = Http::get(server.base() + "/res1.json", 5);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, R"({"source":"x"})");
    EXPECT_TRUE(ok.error.empty());

    const auto missing = Http::get(server.base() + "/missing.png", 5, CachePolicy::ReloadIgnoringCache);
    EXPECT_TRUE(missing.received());
    EXPECT_EQ(missing.status, 404);  // an error status is an answer, not a failure

    const auto moved = Http::get(server.base() + "/moved", 5);
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, R"({"source":"x"})");
}

TEST(Http, ReloadPolicyAsksCachesForAFreshCopy) {
    LoopbackServer server;
    EXPECT_EQ(Http::get(server.base() + "/echo-cache", 5, CachePolicy::ReloadIgnoringCache).body, "no-cache");
    EXPECT_EQ(Http::get(server.base() + "/echo-cache", 5, CachePolicy::Default).body, "");
}

TEST(Http, ASlowAnswerTimesOutAsAFailure) {
    LoopbackServer server;
    const auto started = std::chrono::steady_clock::now();
    const auto slow = Http::get(server.base() + "/slow", 0.3);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(slow.received());
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(slow.error.empty());
    EXPECT_TRUE(slow.body.empty());
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(Http, FailuresAreStatusZeroWithAReason) {
    LoopbackServer server;
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(closedPort()) + "/res1.json",  // refused
        server.base() + "/loop",                                           // endless redirects
        server.base() + "/to-file",                                        // redirect off the web
        "file:///etc/hostname",                                            // not a web link
        "not a link",
        "",
    };
    for (const auto& link : cases) {
        const auto response = Http::get(link, 5);
        EXPECT_EQ(response.status, 0) << link;
        EXPECT_FALSE(response.timedOut) << link;
        EXPECT_FALSE(response.error.empty()) << link;
        EXPECT_TRUE(response.body.empty()) << link;
    }
}
