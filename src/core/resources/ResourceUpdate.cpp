#include "core/resources/ResourceUpdate.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/resources/Database.h"
#include "core/resources/JSONReader.h"
#include "core/resources/ResourceArchive.h"
#include "core/resources/ResourceCache.h"
#include "core/resources/ResourceLists.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/OffMain.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

namespace tavix {
namespace {

bool isSuccess(int status) { return status >= 200 && status <= 299; }

}  // namespace

ResourceUpdate::ResourceUpdate(Listener listener, Options options)
    : options_(std::move(options)), listener_(std::move(listener)) {}

ResourceUpdate::~ResourceUpdate() = default;

std::shared_ptr<ResourceUpdate> ResourceUpdate::start(Listener listener, Options options) {
    if (options.indexLink.empty()) options.indexLink = ResourceServer::indexLink();
    if (options.archive.empty()) options.archive = ResourceArchive::bundleArchive();
    std::shared_ptr<ResourceUpdate> update(new ResourceUpdate(std::move(listener), std::move(options)));
    // The job keeps the update alive until it ends, and lets go of `threadEnd` only once its result
    // is on its way to the main thread. An update that throws ends as one whose index never came.
    std::shared_ptr<void> threadEnd(nullptr, [update](void*) {
        {
            std::lock_guard lock(update->mutex_);
            update->threadEnded_ = true;
        }
        update->ended_.notify_all();
    });
    platform::OffMain::run(
        "The resource update", platform::LifeGuard(),
        [update, threadEnd = std::move(threadEnd)] { return update->prepareResources(); },
        [update](ResourceUpdateResult result) { update->finish(std::move(result)); });
    return update;
}

std::shared_ptr<ResourceUpdate> ResourceUpdate::start(Listener listener) {
    return start(std::move(listener), Options{});
}

void ResourceUpdate::post(std::function<void(Listener&)> call) {
    platform::MainQueue::post([self = shared_from_this(), call = std::move(call)] {
        Listener listener;
        {
            std::lock_guard lock(self->mutex_);
            listener = self->listener_;
        }
        call(listener);
    });
}

void ResourceUpdate::stopListening() {
    std::lock_guard lock(mutex_);
    listener_ = {};
}

ResourceUpdateResult ResourceUpdate::prepareResources() {
    // At the game's quit the update goes no further than the step it is at (each asks
    // OffMain::stopping, the files' own steps too): what it did not fetch, or whose version it did
    // not record, is fetched at the next start.
    const auto stopping = [] { return platform::OffMain::stopping(); };
    ResourceUpdateResult result;
    platform::Files::removeLeftovers(ResourceCache::getResourceFolder());  // downloads an earlier run left cut off
    unzipResourceFile();  // needs no network
    if (stopping()) return result;

    // The index and the base link it names.
    const JSONReader reader = JSONReader::initWithUrl(options_.indexLink, options_.indexTimeout, options_.maxIndexBytes);
    std::string base;
    const std::size_t listed = ResourceListBuilder::linkCount(reader);
    if (listed > options_.maxFiles) {
        platform::consoleWarning("Resource index refused: it lists " + std::to_string(listed) + " files, more than " +
                             std::to_string(options_.maxFiles));
    } else if (auto source = ResourceServer::acceptSourceLink(reader.getSourceLink())) {
        base = std::move(*source);
        result.indexFetched = true;
        GameController::setServerUrl(base);
    } else if (!stopping()) {  // (one the quit cut is no news)
        platform::consoleWarning("Resource index unusable: " + options_.indexLink);
    }
    if (stopping()) return result;

    // The game server's address.
    if (!base.empty()) {
        const auto answer = platform::Http::get(base + ResourceServer::kAddressFile, options_.indexTimeout,
                                                platform::CachePolicy::ReloadIgnoringCache, options_.maxAddressBytes);
        if (isSuccess(answer.status)) result.server = ResourceServer::parseServerAddress(answer.body);
        if (!result.server && !answer.stopped) platform::consoleWarning("Game server address unreadable at " + base + ResourceServer::kAddressFile);
    }
    if (stopping()) return result;  // (the resource database is not even opened)
    {
        std::lock_guard lock(mutex_);
        server_ = result.server;
    }
    post([server = result.server](Listener& listener) {
        if (listener.onServerAddress) listener.onServerAddress(server);
    });

    downloadResourcesData(reader, base, result);
    listsBuilt_ = true;  // also when there was nothing to build
    result.expected = allDownloadItem_.load();
    return result;
}

void ResourceUpdate::finish(ResourceUpdateResult result) {
    ResourceCache::setResourceFolderContents();  // files fetched during the run are found from now on
    Listener listener;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        succeeded_ = result.succeeded();
        listener = listener_;
    }
    if (listener.onFinished) listener.onFinished(result);
}

void ResourceUpdate::unzipResourceFile() {
    const auto folder = ResourceCache::getResourceFolder();
    const std::int32_t cached = ResourceArchive::folderItemCount(folder);
    const auto entries = ResourceArchive::entryCount(options_.archive);
    if (!entries) return;
    allDownloadItem_ = *entries;
    if (cached >= *entries) {
        platform::consoleDebug("NOT UNZIP");
        return;
    }
    ResourceArchive::extract(options_.archive, folder);
}

void ResourceUpdate::downloadResourcesData(const JSONReader& reader, const std::string& base,
                                           ResourceUpdateResult& result) {
    Database database;
    database.open();
    ResourceLists lists = base.empty() ? ResourceLists{} : ResourceListBuilder::build(reader, database, base);
    for (const auto& entry : lists.entries) ResourceCache::appendResourceLink(entry.typeTag, base, entry.links);
    allDownloadItem_ = static_cast<std::int32_t>(lists.allDownloadLink.size() + lists.allDownloadLinkForce.size());
    listsBuilt_ = true;

    doDownloadResource(lists.allDownloadLink, false, result);
    const std::vector<DownloadObject> forcedFailures = doDownloadResource(lists.allDownloadLinkForce, true, result);

    // A version counts only when every forced file of its id and kind arrived in this update.
    std::set<std::pair<std::string, std::int32_t>> incomplete;
    for (const auto& object : forcedFailures) incomplete.emplace(object.type(), object.ID());
    for (const auto& object : lists.allDownloadLinkForce) {
        if (platform::OffMain::stopping()) break;  // the game quits: the rest is fetched again at the next start
        if (!incomplete.contains({object.type(), object.ID()})) object.insertToDatabase(database);
    }
    database.close();
}

std::vector<DownloadObject> ResourceUpdate::doDownloadResource(std::vector<DownloadObject>& list, bool force,
                                                               ResourceUpdateResult& result) {
    const auto folder = ResourceCache::getResourceFolder();
    std::vector<DownloadObject> kept;
    std::vector<DownloadObject> failed;
    kept.reserve(list.size());
    bool stopped = false;  // the game quits: what is left is fetched at the next start
    for (auto& object : list) {
        stopped = stopped || platform::OffMain::stopping();
        if (stopped) {
            failed.push_back(std::move(object));
            continue;
        }
        const auto path = folder / ResourceCache::cacheName(object.link());
        bool fetched = !force && platform::Files::exists(path);
        bool broken = false;  // the download broke off: no answer, or not all of it
        if (!fetched) {
            const auto answer = platform::Http::download(object.link(), path, options_.fileTimeout,
                                                         platform::CachePolicy::ReloadIgnoringCache, options_.maxFileBytes);
            if (answer.stopped) {  // cut by the quit: dropped, as nothing of it was kept
                stopped = true;
                failed.push_back(std::move(object));
                continue;
            }
            fetched = isSuccess(answer.status);
            broken = !answer.received() && !answer.tooLarge;
            if (broken) platform::consoleWarning("Resource download broke off: " + object.link() + " (" + answer.error + ")");
        }
        if (fetched) {
            inPlace_.fetch_add(1);
            kept.push_back(std::move(object));
            continue;
        }
        GameController::writeCLog("FILE NOT FOUND AT: " + object.link());
        object.removeFromCache();
        result.failedLinks.push_back(object.link());
        if (broken) result.brokenLinks.push_back(object.link());
        allDownloadItem_.fetch_sub(1);
        failed.push_back(std::move(object));
    }
    list = std::move(kept);
    return failed;
}

ResourceUpdate::Progress ResourceUpdate::updatePercent() const {
    // Only what the update has done: before the lists are built nothing of them is in place,
    // whatever the folder already holds (the archive's files, an earlier run's).
    Progress progress;
    {
        std::lock_guard lock(mutex_);
        progress.complete = finished_ && succeeded_;  // nothing left to fetch is complete too
    }
    const std::int32_t expected = allDownloadItem_.load();
    if (progress.complete) {
        progress.started = true;
        progress.percent = 100.0f;
        return progress;
    }
    progress.started = listsBuilt_.load();
    progress.percent = 2.0f;
    if (progress.started && expected > 0)
        progress.percent = std::clamp(static_cast<float>(inPlace_.load()) / static_cast<float>(expected) * 100.0f,
                                      2.0f, 100.0f);
    return progress;
}

std::string ResourceUpdate::progressText(std::string_view version, float percent) {
    char number[32];
    std::snprintf(number, sizeof number, "%2.0f", static_cast<double>(percent));
    std::string text(1, 'v');
    text += version;
    text += "... ";
    text += GameResources::textOf("UPDATE_PROGRESS");  // in the player's language
    text += " ... ";
    text += number;
    text += " %";
    return text;
}

// The part of this class's interface that only the tests use.

bool ResourceUpdate::waitUntilFinished(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, timeout, [this] { return threadEnded_; });
}

bool ResourceUpdate::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

// The rest of this class's interface, which the game does not use.

void ResourceUpdate::cleanUpZipFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return;
    if (!std::filesystem::remove(file, error) && error) platform::consoleWarning("Error: " + error.message());
}

std::optional<ServerAddress> ResourceUpdate::serverAddress() const {
    std::lock_guard lock(mutex_);
    return server_;
}

}  // namespace tavix
