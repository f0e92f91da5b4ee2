#pragma once
// A loopback HTTP resource host for tests: the resource index at "/resources/velkor/res1.json",
// and under the base link "<host>/res/" the server-address file "brenmoserver.txt" and the
// resource files. A path can answer with another status (404, 500, ...) or only once released
// (or the host stops), trickle, or be cut short. Every request's path is recorded. The host takes its port
// alone (no other process shares it); it asks for the given one, else any free one.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::testing {

class ResourceHost {
public:
    ResourceHost();                          // listening on 127.0.0.1 at a free port
    explicit ResourceHost(int port);         // on that port when it is free, else at a free one
    ~ResourceHost();
    ResourceHost(const ResourceHost&) = delete;
    ResourceHost& operator=(const ResourceHost&) = delete;

    int port() const;
    std::string host() const;                // "http://127.0.0.1:<port>", what a resource host setting holds
    std::string indexLink() const;           // host() + "/resources/velkor/res1.json"
    std::string source() const;              // host() + "/res/", the base link the tests' indexes name

    void setIndex(std::string body);                              // the text of res1.json
    void setAddressFile(std::string body);                        // "brenmoserver.txt" under the base link
    void setFile(std::string_view relative, std::string body);    // a file under the base link ("map/12.png")
    void setDiskFile(std::string_view relative, std::filesystem::path file);  // the same, read from disk when asked for
    void setGzipFile(std::string_view relative, std::string gzip);  // sent as is with "Content-Encoding: gzip"
    void setStatus(std::string_view relative, int status);        // answers with that status and an error page
    void setSlow(std::string_view relative);                      // answers only once released
    // The file as setFile serves it, but the first `times` answers (all when negative) promise
    // the whole body and end after its first `sent` bytes, the connection closed.
    void setCutFile(std::string_view relative, std::string body, std::size_t sent, int times = -1);
    void removeFile(std::string_view relative);                   // answers 404 again
    void setIndexStatus(int status);                              // the index answers with that status and an error page
    void setIndexSlow();                                          // the index, too, answers only once released
    void setIndexTrickle(int times = -1);                         // the index comes one byte a second, never whole
                                                                  // (the first `times` requests; all when negative)
    void releaseSlowAnswers();                                    // every slow answer goes out now, and from now on

    std::vector<std::string> requests() const;                    // paths asked, in order ("/res/map/12.png")
    int requestCount(std::string_view relative) const;            // requests of a file under the base link
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavix::testing
