#pragma once
// Synchronous HTTP GET (libcurl) on the calling thread. Never throws: a failure gives
// status 0 and an error text. Only http and https links are fetched; at most five
// redirects are followed. The time-out covers the whole request.

#include <string>
#include <string_view>

namespace tavix::platform {

enum class CachePolicy {
    Default,              // what the servers and any proxy allow
    ReloadIgnoringCache,  // ask every cache on the way for a fresh copy
};

struct HttpResponse {
    int status = 0;        // the HTTP status; 0 when no response arrived
    std::string body;
    std::string error;     // why no response arrived; empty when one did
    bool timedOut = false;
    bool received() const { return status != 0; }
};

class Http {
public:
    static HttpResponse get(std::string_view url, double timeoutSeconds = 60,
                            CachePolicy cachePolicy = CachePolicy::Default);
};

}  // namespace tavix::platform
