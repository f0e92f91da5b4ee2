#include "platform/foundation/Http.h"
#include "support/Gzip.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using tavix::platform::CachePolicy;
using tavix::platform::Http;
using tavix::testing::gzipOfZeros;

namespace {

constexpr std::size_t kLimit = 64 * 1024;
// The time a request to the loopback server may take: a safety net, never a measure, generous so
// that a busy machine never fails a request that works (its answers are made on the spot, a
// compressed 16 MB among them).
constexpr int kAnswerSeconds = 60;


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
            std::unique_lock lock(mutex_);
            ++slowAsked_;
            releasedChanged_.notify_all();
            releasedChanged_.wait(lock, [this] { return released_; });  // until the server stops
            response.set_content("late", "text/plain");
        });
        // Eight seconds of nothing, or of a byte every 200 ms, then a whole answer: a client
        // that does not give up on a stall gets it.
        server_.Get("/silent-then-late", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            releasedChanged_.wait_for(lock, std::chrono::seconds(8), [this] { return released_; });
            response.set_content("late", "text/plain");
        });
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/json", [this](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= 40) {
                    sink.done();
                    return true;
                }
                std::unique_lock lock(mutex_);
                if (releasedChanged_.wait_for(lock, std::chrono::milliseconds(200), [this] { return released_; }))
                    return false;
                return sink.write(" ", 1);
            });
        });
        server_.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(kLimit + 1, 'x'), "application/octet-stream");
        });
        server_.Get("/just-fits", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(kLimit, 'x'), "application/octet-stream");
        });
        server_.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            // Chunks with no announced length, for as long as the client takes them.
            response.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(8192, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server_.Get("/bomb.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Encoding", "gzip");
            response.set_content(gzipOfZeros(16u << 20), "image/png");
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
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        releasedChanged_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Until "/slow" has been asked `count` times in all.
    void waitForSlowRequests(int count) {
        std::unique_lock lock(mutex_);
        releasedChanged_.wait(lock, [this, count] { return slowAsked_ >= count; });
    }
    int slowRequests() {
        std::lock_guard lock(mutex_);
        return slowAsked_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = false;
    int slowAsked_ = 0;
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
    const auto ok = Http::get(server.base() + "/res1.json", kAnswerSeconds);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, R"({"source":"x"})");
    EXPECT_TRUE(ok.error.empty());

    const auto missing = Http::get(server.base() + "/missing.png", kAnswerSeconds, CachePolicy::ReloadIgnoringCache);
    EXPECT_TRUE(missing.received());
    EXPECT_EQ(missing.status, 404);  // an error status is an answer, not a failure

    const auto moved = Http::get(server.base() + "/moved", kAnswerSeconds);
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, R"({"source":"x"})");
}

TEST(Http, ReloadPolicyAsksCachesForAFreshCopy) {
    LoopbackServer server;
    EXPECT_EQ(Http::get(server.base() + "/echo-cache", kAnswerSeconds, CachePolicy::ReloadIgnoringCache).body, "no-cache");
    EXPECT_EQ(Http::get(server.base() + "/echo-cache", kAnswerSeconds, CachePolicy::Default).body, "");
}

TEST(Http, ASlowAnswerTimesOutAsAFailure) {
    LoopbackServer server;  // answers only when it stops
    const auto slow = Http::get(server.base() + "/slow", 0.3);
    EXPECT_FALSE(slow.received());
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(slow.error.empty());
    EXPECT_TRUE(slow.body.empty());
}

TEST(Http, AStalledAnswerTimesOutLongBeforeItsCap) {
    // Nothing, or a trickle slower than the floor, for the stall time: a failure, although the
    // whole request may take a minute and the answer would come whole after eight seconds.
    LoopbackServer server;
    Http::setStallSeconds(1);
    for (const char* path : {"/silent-then-late", "/trickle"}) {
        SCOPED_TRACE(path);
        const auto stalled = Http::get(server.base() + path, 60);
        EXPECT_FALSE(stalled.received());
        EXPECT_TRUE(stalled.timedOut);
        const auto file = std::filesystem::temp_directory_path() / ("tavix-http-stall-" + std::to_string(::getpid()));
        const auto download = Http::download(server.base() + path, file, 60, CachePolicy::Default, kLimit);
        EXPECT_TRUE(download.timedOut);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    Http::setStallSeconds(Http::kDefaultStallSeconds);
    EXPECT_EQ(Http::stallSeconds(), 15);
    EXPECT_EQ(Http::get(server.base() + "/trickle", 60).body, std::string(40, ' ')) << "a trickle that ends within the stall time arrives whole";
}

TEST(Http, ABodyPastTheLimitFailsAndACompressedOneIsTakenAsSent) {
    LoopbackServer server;
    const auto fits = Http::get(server.base() + "/just-fits", kAnswerSeconds, CachePolicy::Default, kLimit);
    EXPECT_EQ(fits.status, 200);
    EXPECT_EQ(fits.body.size(), kLimit);
    for (const char* path : {"/large", "/endless"}) {  // announced, and not announced
        const auto response = Http::get(server.base() + path, kAnswerSeconds, CachePolicy::Default, kLimit);
        EXPECT_FALSE(response.received()) << path;
        EXPECT_TRUE(response.tooLarge) << path;
        EXPECT_TRUE(response.body.empty()) << path;
    }
    // 16 MB of zeros in a few kilobytes of gzip: the few kilobytes arrive, nothing grows.
    const auto bomb = Http::get(server.base() + "/bomb.png", kAnswerSeconds, CachePolicy::Default, kLimit);
    EXPECT_EQ(bomb.status, 200);
    EXPECT_TRUE(bomb.body == gzipOfZeros(16u << 20)) << bomb.body.size() << " bytes";
}

TEST(Http, ADownloadReplacesItsFileOnlyWithAWholeGoodAnswer) {
    const auto folder = std::filesystem::temp_directory_path() / ("tavix-http-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    LoopbackServer server;
    const auto file = folder / "picture.png";
    const auto fits = Http::download(server.base() + "/just-fits", file, kAnswerSeconds, CachePolicy::Default, kLimit);
    EXPECT_EQ(fits.status, 200);
    EXPECT_EQ(std::filesystem::file_size(file), kLimit);

    const struct {
        const char* path;
        int status;
    } failures[] = {{"/large", 0}, {"/endless", 0}, {"/missing.png", 404}};
    for (const auto& failure : failures) {
        const auto response = Http::download(server.base() + failure.path, file, kAnswerSeconds, CachePolicy::Default, kLimit);
        EXPECT_EQ(response.status, failure.status) << failure.path;
        EXPECT_EQ(std::filesystem::file_size(file), kLimit) << failure.path << ": the earlier file stays";
    }
    const auto slow = Http::download(server.base() + "/slow", folder / "late.png", 0.3, CachePolicy::Default, kLimit);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(std::filesystem::exists(folder / "late.png"));
    // Nothing half-written is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"picture.png"});
    std::filesystem::remove_all(folder);
}

TEST(Http, TheQuitCutsTheRequestsInFlightAndLetsNoneOutAfter) {
    // Two requests the server holds (a get and a download, their caps a minute away): the quit
    // ends both as stopped, not timed out, and leaves no file; a request after it never reaches
    // the server. A test's reset lets requests out again.
    const auto folder = std::filesystem::temp_directory_path() / ("tavix-http-quit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    LoopbackServer server;
    tavix::platform::HttpResponse got, downloaded;
    std::thread getting([&] { got = Http::get(server.base() + "/slow", 60); });
    std::thread downloading(
        [&] { downloaded = Http::download(server.base() + "/slow", folder / "late.png", 60, CachePolicy::Default, kLimit); });
    server.waitForSlowRequests(2);
    Http::stopAll();
    getting.join();
    downloading.join();
    for (const auto* response : {&got, &downloaded}) {
        EXPECT_TRUE(response->stopped);
        EXPECT_FALSE(response->received());
        EXPECT_FALSE(response->timedOut);
        EXPECT_FALSE(response->error.empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing half-written is left";

    const auto after = Http::get(server.base() + "/slow", 60);
    EXPECT_TRUE(after.stopped);
    EXPECT_EQ(server.slowRequests(), 2) << "nothing goes out once the game quits";
    Http::reset();
    EXPECT_EQ(Http::get(server.base() + "/res1.json", kAnswerSeconds).status, 200);
    std::filesystem::remove_all(folder);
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
        const auto response = Http::get(link, kAnswerSeconds);
        EXPECT_EQ(response.status, 0) << link;
        EXPECT_FALSE(response.timedOut) << link;
        EXPECT_FALSE(response.error.empty()) << link;
        EXPECT_TRUE(response.body.empty()) << link;
    }
}
