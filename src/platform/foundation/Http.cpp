#include "platform/foundation/Http.h"

#include "platform/foundation/Files.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace tavix::platform {
namespace {

constexpr long kMaximumRedirects = 5;

std::atomic<long> stallTime{static_cast<long>(Http::kDefaultStallSeconds)};  // whole seconds

// Where a body goes: `take` keeps a piece and says whether it could; at most `maxBytes` in all.
struct Sink {
    std::size_t maxBytes = 0;
    std::size_t taken = 0;
    bool tooLarge = false;
    std::function<bool(const char*, std::size_t)> take;
};

std::size_t takeBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto& sink = *static_cast<Sink*>(target);
    const std::size_t bytes = size * count;
    if (bytes > sink.maxBytes - sink.taken) {
        sink.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    if (!sink.take(data, bytes)) return 0;
    sink.taken += bytes;
    return bytes;
}

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The requests in flight, each run by a multi handle of its own, which the quit wakes so that it
// ends at once. Never destroyed: a request still ending at exit finds it.
struct InFlight {
    std::mutex mutex;
    std::set<CURLM*> requests;
    bool stopped = false;  // the game quits: nothing more is fetched
};

InFlight& inFlight() {
    static auto* requests = new InFlight;
    return *requests;
}

bool stoppedAll() {
    auto& requests = inFlight();
    std::lock_guard lock(requests.mutex);
    return requests.stopped;
}

// How long a request's wait for its connection sleeps at most before it looks at its time-outs
// again; a stop wakes it at once.
constexpr int kWaitMilliseconds = 1000;

// Runs the request to its end, or until the quit stops it: its result, CURLE_ABORTED_BY_CALLBACK
// when stopped.
CURLcode performStoppably(CURL* curl) {
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), curl) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    auto& requests = inFlight();
    {
        std::lock_guard lock(requests.mutex);
        if (requests.stopped) {
            curl_multi_remove_handle(multi.get(), curl);
            return CURLE_ABORTED_BY_CALLBACK;
        }
        requests.requests.insert(multi.get());
    }
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            break;
        }
        {
            std::lock_guard lock(requests.mutex);
            if (requests.stopped) break;
        }
        if (curl_multi_poll(multi.get(), nullptr, 0, kWaitMilliseconds, nullptr) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
    }
    {
        std::lock_guard lock(requests.mutex);  // no wake-up reaches it once it goes
        requests.requests.erase(multi.get());
    }
    curl_multi_remove_handle(multi.get(), curl);
    return result;
}

// One request into the sink; the response without its body.
HttpResponse perform(std::string_view url, double timeoutSeconds, CachePolicy cachePolicy, Sink& sink) {
    HttpResponse response;
    initialiseOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) {
        response.error = "cannot create a request";
        return response;
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
    if (cachePolicy == CachePolicy::ReloadIgnoringCache) {
        curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
        if (list) list = curl_slist_append(list, "Pragma: no-cache");
        headers.reset(list);
    }

    const std::string link(url);
    const double seconds = std::isfinite(timeoutSeconds) ? std::clamp(timeoutSeconds, 0.001, 86400.0) : 60.0;
    const long timeoutMs = static_cast<long>(std::ceil(seconds * 1000));
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, link.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaximumRedirects);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // A stalled request (a connection that does not open, no answer, or a trickle) ends long
    // before the whole request's cap.
    const long stall = stallTime.load();
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, stall * 1000));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, Http::kStallBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stall);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The body as sent: no Accept-Encoding is offered and nothing is decoded, so a small
    // compressed answer can never grow into a huge file.
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // A size the server announces beyond the limit fails before any of the body comes.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.maxBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "tavix/0.1");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &takeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode result = performStoppably(curl);
    if (result != CURLE_OK) {
        response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
        response.tooLarge = sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED;
        response.stopped = result == CURLE_ABORTED_BY_CALLBACK;
        response.error = response.tooLarge ? "the answer is larger than " + std::to_string(sink.maxBytes) + " bytes"
                         : response.stopped ? "stopped: the game quits"
                         : errorText[0]     ? errorText
                                            : curl_easy_strerror(result);
        return response;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    return response;
}

}  // namespace

void Http::stopAll() {
    auto& requests = inFlight();
    std::lock_guard lock(requests.mutex);
    requests.stopped = true;
    for (CURLM* request : requests.requests) curl_multi_wakeup(request);
}

void Http::setStallSeconds(double seconds) {
    const double whole = std::isfinite(seconds) ? std::ceil(std::clamp(seconds, 1.0, 86400.0)) : kDefaultStallSeconds;
    stallTime = static_cast<long>(whole);
}

HttpResponse Http::get(std::string_view url, double timeoutSeconds, CachePolicy cachePolicy, std::size_t maxBytes) {
    std::string body;
    Sink sink;
    sink.maxBytes = maxBytes;
    sink.take = [&body](const char* data, std::size_t size) {
        body.append(data, size);
        return true;
    };
    HttpResponse response = perform(url, timeoutSeconds, cachePolicy, sink);
    if (response.received()) response.body = std::move(body);
    return response;
}

HttpResponse Http::download(std::string_view url, const std::filesystem::path& path, double timeoutSeconds,
                            CachePolicy cachePolicy, std::size_t maxBytes) {
    const std::filesystem::path partial = Files::temporaryBeside(path, "part");
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        HttpResponse response;
        response.error = "cannot write " + partial.string();
        return response;
    }
    bool writeFailed = false;
    Sink sink;
    sink.maxBytes = maxBytes;
    sink.take = [&](const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(fd, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return !(writeFailed = true);
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    };
    HttpResponse response = perform(url, timeoutSeconds, cachePolicy, sink);
    if (!response.stopped && stoppedAll()) {
        // Whole only as the game quits: dropped as a cut one is, so that keeping it (its flush to
        // the disk) does not hold up the quit. It is fetched again at the next start.
        response = HttpResponse{};
        response.stopped = true;
        response.error = "stopped: the game quits";
    }
    const bool whole = response.status >= 200 && response.status <= 299 && !writeFailed;
    bool kept = false;
    if (whole) {
        const bool flushed = ::fsync(fd) == 0;
        const bool closed = ::close(fd) == 0;
        kept = flushed && closed && ::rename(partial.c_str(), path.c_str()) == 0;
    } else {
        ::close(fd);
    }
    if (!kept) {
        ::unlink(partial.c_str());
        if (whole) {  // the answer was good, the file could not be kept
            response.status = 0;
            response.error = "cannot write " + path.string();
        }
    }
    return response;
}

// The part of this class's interface that only the tests use.

double Http::stallSeconds() { return static_cast<double>(stallTime.load()); }

void Http::reset() {
    auto& requests = inFlight();
    std::lock_guard lock(requests.mutex);
    requests.stopped = false;
}

}  // namespace tavix::platform
