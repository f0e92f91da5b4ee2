#pragma once
// One resource update, as the login screen runs it before the player logs in. `start` returns
// at once; a background thread then
//   1. unpacks the bundle's resource archive into the caches folder when that folder holds
//      fewer entries than the archive (the archive's entry count is the expected count until
//      the lists are built),
//   2. fetches the resource index (the resource host of the language setting) and keeps its
//      base link ("source") as the server URL,
//   3. reads the game server's address from "brenmoserver.txt" at the base link and posts it
//      to the main thread (`onServerAddress`; nullopt when it cannot be read or parsed),
//   4. builds the download lists from the index and the recorded versions, appends their
//      entries to the resource link table, and downloads, one file at a time: first the missing
//      files of the regular list, then every file of the forced list,
//   5. records the version of an id once every forced file of that id and kind was written,
//   6. on the main thread: takes the folder listing anew, then calls `onFinished`.
// Every download (index, address file, each file) fails when it stalls (see platform::Http) or
// runs past its cap. A file's download fails on no answer, a time-out, a transfer cut short
// (fewer bytes than the answer promised), a status outside 2xx, a body past the size limit or a
// failed write: the client log gets "FILE NOT FOUND AT: <link>", the link leaves the resource
// link table, the object leaves its list and the expected count drops by one; nothing is stored
// for it (a file is streamed to a temporary file that takes its place only when whole) and it
// is not tried again in this update. Nothing is decompressed.
//
// The update succeeds when the index was fetched and read and every file the host answered
// with arrived whole: a file the host does not have (an error status) or refuses at its size
// falls back to the fallback picture, and the update still succeeds (a list with nothing to
// fetch, or whose every file answered so, included). An index that cannot be had, or a file
// whose download broke off (no answer, a time-out, a cut, a failed write), fails it: the login
// screen tells the player the update failed and offers its retry, which fetches what is
// missing. The login screen polls `updatePercent` every 2.0 s on the main thread for the
// progress line, which shows only what the update has done: the share of the listed files in
// place (at least 2 %, and 2 % until the lists are built); it reports complete once the update
// has ended (main-thread part included) and succeeded.
// At the game's quit (platform::OffMain::stop) the update stops between files: a download in
// flight is cut and dropped, nothing more is fetched, and what it did not fetch, or whose
// version it did not record, is fetched at the next start. Nothing is logged of it.
// The update keeps itself alive until its thread ends; `stopListening` drops the callbacks
// (for a screen that goes away first).

#include "core/resources/DownloadObject.h"
#include "core/resources/ResourceServer.h"

#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

struct ResourceUpdateResult {
    bool indexFetched = false;                   // the index arrived with a usable base link
    std::optional<ServerAddress> server;         // the game server's address, when read
    std::int32_t expected = 0;                   // files the lists name, less failed downloads
    std::vector<std::string> failedLinks;        // downloads that failed, in order
    std::vector<std::string> brokenLinks;        // of them, those whose download broke off
    // Files the host does not have only fall back; one that did not arrive whole fails the update.
    bool succeeded() const { return indexFetched && brokenLinks.empty(); }
};

class ResourceUpdate : public std::enable_shared_from_this<ResourceUpdate> {
public:
    struct Options {
        std::string indexLink;                   // empty: ResourceServer::indexLink() for the language
        double indexTimeout = 60;                // seconds, the cap of the index and of the address file
        double fileTimeout = 10;                 // seconds, the cap of each resource file
        std::filesystem::path archive;           // empty: the bundle's "Caches.zip"
        // What the update accepts from the resource host: longer answers fail like missing
        // ones, and an index that lists more files is refused whole.
        std::size_t maxIndexBytes = 4u << 20;
        std::size_t maxAddressBytes = 64u << 10;
        std::size_t maxFileBytes = 32u << 20;    // streamed to disk, never held in memory
        std::size_t maxFiles = 50'000;
    };
    struct Listener {
        std::function<void(const std::optional<ServerAddress>&)> onServerAddress;  // main thread
        std::function<void(const ResourceUpdateResult&)> onFinished;               // main thread
    };
    struct Progress {
        bool started = false;                    // the lists are built (or the update is complete)
        float percent = 0;                       // listed files in place / expected * 100, at least 2
        bool complete = false;                   // the update has ended and succeeded
    };

    static std::shared_ptr<ResourceUpdate> start(Listener listener, Options options);
    static std::shared_ptr<ResourceUpdate> start(Listener listener);  // default options

    Progress updatePercent() const;              // counts the caches folder; any thread
    // The progress label: "v<version>... <UPDATE_PROGRESS> ... <percent> %".
    static std::string progressText(std::string_view version, float percent);
    void stopListening();                        // no more callbacks

    ~ResourceUpdate();

private:
    ResourceUpdate(Listener listener, Options options);
    ResourceUpdateResult prepareResources();     // the update thread's body
    void finish(ResourceUpdateResult result);    // on the main thread: its end
    void unzipResourceFile();
    void downloadResourcesData(const class JSONReader& reader, const std::string& base, ResourceUpdateResult& result);
    // One list, in order (force: fetched again even when present); the failed objects leave it,
    // lower the expected count and are returned.
    std::vector<DownloadObject> doDownloadResource(std::vector<DownloadObject>& list, bool force,
                                                   ResourceUpdateResult& result);
    void post(std::function<void(Listener&)> call);

    Options options_;
    mutable std::mutex mutex_;
    mutable std::condition_variable ended_;
    Listener listener_;
    std::optional<ServerAddress> server_;
    bool threadEnded_ = false;
    bool finished_ = false;
    bool succeeded_ = false;
    std::atomic<std::int32_t> allDownloadItem_{0};
    std::atomic<std::int32_t> inPlace_{0};       // files of the lists found or fetched so far
    std::atomic<bool> listsBuilt_{false};

public:
    // The part of this class's interface that only the tests use.
    std::int32_t allDownloadItem() const { return allDownloadItem_.load(); }
    bool waitUntilFinished(std::chrono::milliseconds timeout) const;  // tests: the thread's end (not the main-thread part)
    bool isFinished() const;                     // the thread has ended and the listing was taken

    // The rest of this class's interface, which the game does not use.
    bool listsBuilt() const { return listsBuilt_.load(); }
    // Removes the file when it is there (a failure is written to the console).
    // The archive stays in the bundle.
    static void cleanUpZipFile(const std::filesystem::path& file);
    std::optional<ServerAddress> serverAddress() const;  // once read
};

}  // namespace tavix
