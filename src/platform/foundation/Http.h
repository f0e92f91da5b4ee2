#pragma once
// Synchronous HTTP GET (libcurl) on the calling thread. Never throws: a failure gives
// status 0 and an error text. Only http and https links are fetched; at most five
// redirects are followed. The time-out caps the whole request; besides, a request stalls and
// times out when, for the stall time (15 s), fewer than 64 bytes a second arrive (no answer at
// all, or a trickle). A body is taken as the server sends it (no decompression is asked for or
// done), and never beyond a size limit: a longer one fails the request (`tooLarge`).
// `download` streams the body to a file. At the game's quit every request in flight ends at once
// as one cut short (`stopped`), and none goes out after (stopAll).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavix::platform {

enum class CachePolicy {
    Default,              // what the servers and any proxy allow
    ReloadIgnoringCache,  // ask every cache on the way for a fresh copy
};

struct HttpResponse {
    int status = 0;        // the HTTP status; 0 when no response arrived
    std::string body;      // get only
    std::string error;     // why no response arrived; empty when one did
    bool timedOut = false;
    bool tooLarge = false; // the body ran past the size limit
    bool stopped = false;  // the game quits: the request was cut, or never went out
    bool received() const { return status != 0; }
};

class Http {
public:
    static constexpr std::size_t kDefaultMaxBytes = 16u << 20;
    static constexpr double kDefaultStallSeconds = 15;
    static constexpr long kStallBytesPerSecond = 64;  // slower than this for the stall time is a stall

    // The stall time of every request from now on, in whole seconds (at least 1); the
    // executable takes it from its environment for tests. Any thread.
    static void setStallSeconds(double seconds);

    static HttpResponse get(std::string_view url, double timeoutSeconds = 60,
                            CachePolicy cachePolicy = CachePolicy::Default, std::size_t maxBytes = kDefaultMaxBytes);

    // The body goes to a temporary file beside `path` as it arrives; only the whole body of a
    // 2xx answer takes the path's place (by a rename), so a failed or cut-off download leaves
    // the path as it was and no partial file behind. Memory use does not grow with the body. One
    // that ends whole only once the game quits is dropped as a cut one (`stopped`): its keeping
    // does not hold up the quit.
    static HttpResponse download(std::string_view url, const std::filesystem::path& path, double timeoutSeconds,
                                 CachePolicy cachePolicy, std::size_t maxBytes);

    static void stopAll();  // the game quits: the requests in flight end now, none starts after

    // The part of this class's interface that only the tests use.
    static double stallSeconds();
    static void reset();    // tests: requests go out again after stopAll
};

}  // namespace tavix::platform
