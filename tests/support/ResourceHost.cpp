/*
 * Answers GET requests on loopback from a table of scripted answers keyed by full path, so a test
 * can play a resource server that is healthy, slow, broken or cut short. The setters edit that
 * table under the mutex, while the server's threads run handle(), which records the path, copies
 * the matching entry and answers from the copy. A setter that goes through set() replaces the
 * whole entry, so setIndexSlow() and setIndexTrickle(), which change the entry in place, must come
 * after setIndex(). Held answers wait on one condition variable until release or destruction.
 */
#include "support/ResourceHost.h"

#include "platform/foundation/Files.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <sys/socket.h>

namespace tavix::testing {

namespace {
constexpr const char* kIndexPath = "/resources/velkor/res1.json";
constexpr const char* kBasePath = "/res/";
}  // namespace

struct ResourceHost::Impl {
    // A default one is a 200 with an empty body, which setIndexSlow() starts from when no index
    // has been set.
    struct Answer {
        Answer() = default;
        Answer(int status, std::string body, bool slow = false, bool gzip = false)
            : status(status), body(std::move(body)), slow(slow), gzip(gzip) {}
        int status = 200;
        std::string body;
        bool slow = false;
        bool gzip = false;
        int trickles = 0;  // requests still to trickle; negative: all of them
        int cuts = 0;      // requests still to cut short after `sent` bytes; negative: all of them
        std::size_t sent = 0;
        std::filesystem::path file;  // when set, the body is this file's, read when asked for
    };

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards answers, requests, stopping and releasedAll, which the test's thread and the server's
    // threads share.
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    bool releasedAll = false;
    std::map<std::string, Answer, std::less<>> answers;  // by full path
    std::vector<std::string> requests;

    void handle(const httplib::Request& request, httplib::Response& response) {
        Answer answer{404, "<html>not found</html>", false};
        {
            std::unique_lock lock(mutex);
            requests.push_back(request.path);
            if (auto found = answers.find(request.path); found != answers.end()) {
                // Copied before the counters go down: with trickles at 1 this request still sees 1
                // and trickles, while the next finds 0 and gets the plain body. A negative count
                // isn't touched, so it never runs out.
                answer = found->second;
                if (found->second.trickles > 0) --found->second.trickles;
                if (found->second.cuts > 0) --found->second.cuts;
            }
            // Waiting lets go of the mutex, so other requests and the setters carry on meanwhile.
            // The answer is already copied, so a change to the table during the wait doesn't reach
            // this request.
            if (answer.slow) released.wait(lock, [this] { return stopping || releasedAll; });
        }
        // Read with the mutex released, so a big file holds up nobody else; when the read gives
        // nothing, the whole answer becomes a plain 404.
        if (!answer.file.empty()) {
            if (auto bytes = platform::Files::read(answer.file, 64u << 20))  // past what the client takes
                answer.body = std::move(*bytes);
            else
                answer = Answer(404, "<html>not found</html>");
        }
        response.status = answer.status;
        if (answer.gzip) response.set_header("Content-Encoding", "gzip");
        if (answer.trickles != 0) {
            // A byte a second of the answer, over and over, until the client or the host gives up.
            response.set_chunked_content_provider("application/json", [this, body = answer.body](std::size_t offset,
                                                                                              httplib::DataSink& sink) {
                std::unique_lock lock(mutex);
                // Only stopping ends this early, not releaseSlowAnswers(); returning false gives
                // up the answer, so the destructor needn't wait for the client.
                if (released.wait_for(lock, std::chrono::seconds(1), [this] { return stopping; })) return false;
                lock.unlock();
                // With the body "{}", offset 3 gives 3 % 2 = 1, the closing brace again.
                return sink.write(body.data() + offset % body.size(), 1);
            });
            return;
        }
        if (answer.cuts != 0) {
            // The whole length is promised; the connection closes after the first bytes.
            response.set_content_provider(answer.body.size(), "application/octet-stream",
                                          [body = answer.body, sent = answer.sent](std::size_t offset, std::size_t length,
                                                                                   httplib::DataSink& sink) {
                                              // With sent at 4 of 10 bytes, the first call writes
                                              // 4 and the next, at offset 4, returns false, which
                                              // makes the server drop the connection.
                                              if (offset >= sent) return false;
                                              return sink.write(body.data() + offset, std::min(length, sent - offset));
                                          });
            return;
        }
        response.set_content(answer.body, answer.status == 200 ? "application/octet-stream" : "text/html");
    }

    void set(std::string path, Answer answer) {
        std::lock_guard lock(mutex);
        answers[std::move(path)] = std::move(answer);
    }
};

ResourceHost::ResourceHost() : ResourceHost(0) {}

ResourceHost::ResourceHost(int port) : impl_(std::make_unique<Impl>()) {
    impl_->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        impl_->handle(request, response);
    });
    // The port alone: an address in TIME_WAIT may be taken again, a port in use may not.
    impl_->server.set_socket_options([](int socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // A port of 0 or less, or one that can't be bound, falls to a free one, so port() is what a
    // caller must read.
    if (port > 0 && impl_->server.bind_to_port("127.0.0.1", port))
        impl_->port = port;
    else
        impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    // Started only after the bind, which listen_after_bind() needs; the loop below then holds the
    // constructor until the server runs, so a test can connect at once.
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ResourceHost::~ResourceHost() {
    {
        // Set under the mutex so a handler about to wait can't miss it. The wake must come before
        // the stop and join, as a handler still held in its wait would keep the server thread from
        // finishing.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->released.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

int ResourceHost::port() const { return impl_->port; }
std::string ResourceHost::host() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }
std::string ResourceHost::indexLink() const { return host() + kIndexPath; }
std::string ResourceHost::source() const { return host() + kBasePath; }

void ResourceHost::setIndex(std::string body) { impl_->set(kIndexPath, {200, std::move(body), false}); }

void ResourceHost::setAddressFile(std::string body) {
    impl_->set(std::string(kBasePath) + "brenmoserver.txt", {200, std::move(body), false});
}

void ResourceHost::setFile(std::string_view relative, std::string body) {
    impl_->set(kBasePath + std::string(relative), {200, std::move(body), false});
}

void ResourceHost::setDiskFile(std::string_view relative, std::filesystem::path file) {
    Impl::Answer answer(200, {});
    answer.file = std::move(file);
    impl_->set(kBasePath + std::string(relative), std::move(answer));
}

void ResourceHost::setGzipFile(std::string_view relative, std::string gzip) {
    impl_->set(kBasePath + std::string(relative), {200, std::move(gzip), false, true});
}

void ResourceHost::setStatus(std::string_view relative, int status) {
    impl_->set(kBasePath + std::string(relative), {status, "<html>error " + std::to_string(status) + "</html>", false});
}

void ResourceHost::setSlow(std::string_view relative) {
    impl_->set(kBasePath + std::string(relative), {200, "late", true});
}

void ResourceHost::setCutFile(std::string_view relative, std::string body, std::size_t sent, int times) {
    Impl::Answer answer(200, std::move(body));
    // A body of 10 bytes asked to send 10 sends 9, and an empty one 0.
    answer.sent = std::min(sent, answer.body.size() > 0 ? answer.body.size() - 1 : 0);  // never the whole of it
    answer.cuts = times < 0 ? -1 : times;
    impl_->set(kBasePath + std::string(relative), std::move(answer));
}

void ResourceHost::removeFile(std::string_view relative) {
    std::lock_guard lock(impl_->mutex);
    impl_->answers.erase(kBasePath + std::string(relative));
}

void ResourceHost::setIndexStatus(int status) {
    impl_->set(kIndexPath, {status, "<html>error " + std::to_string(status) + "</html>", false});
}

void ResourceHost::setIndexSlow() {
    std::lock_guard lock(impl_->mutex);
    impl_->answers[kIndexPath].slow = true;
}

void ResourceHost::setIndexTrickle(int times) {
    std::lock_guard lock(impl_->mutex);
    auto& index = impl_->answers[kIndexPath];
    index.trickles = times < 0 ? -1 : times;
    // The trickle takes the offset modulo the body's size, so an empty body would divide by zero.
    if (index.body.empty()) index.body = "{}";
}

void ResourceHost::releaseSlowAnswers() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->releasedAll = true;
    }
    impl_->released.notify_all();
}

std::vector<std::string> ResourceHost::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

int ResourceHost::requestCount(std::string_view relative) const {
    const std::string path = kBasePath + std::string(relative);
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(std::count(impl_->requests.begin(), impl_->requests.end(), path));
}

void ResourceHost::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

}  // namespace tavix::testing
