#include "platform/engine/Texture.h"

#include "platform/engine/RenderImpl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/OffMain.h"
#include "platform/foundation/Paths.h"

#include <SDL_image.h>

#include <atomic>
#include <cassert>
#include <cmath>
#include <mutex>
#include <set>
#include <unordered_map>

namespace tavix::platform {

namespace {

std::vector<std::filesystem::path>& extraPaths() {
    static auto* paths = new std::vector<std::filesystem::path>;  // never destroyed (used at exit)
    return *paths;
}

std::unordered_map<std::string, TexturePtr>& cache() {
    static auto* textures = new std::unordered_map<std::string, TexturePtr>;  // never destroyed (used at exit)
    return *textures;
}

// The pictures read from files while keepPicturesRead is on, by the name they were asked by.
std::unordered_map<std::string, TexturePtr>& keptPictures() {
    static auto* textures = new std::unordered_map<std::string, TexturePtr>;  // never destroyed (used at exit)
    return *textures;
}
bool keepingPictures = false;

// The cache's key of a picture read for a place: its name, and the place's size (and how the
// picture is brought to it) unless it is read whole.
std::string cacheKey(const std::string& nameOrPath, const PicturePlace& place) {
    if (place.whole()) return nameOrPath;
    const char* fit = place.fit == PicturePlace::Fit::Cut ? " cut" : place.fit == PicturePlace::Fit::Fill ? " filled" : "";
    return nameOrPath + "\n" + std::to_string(std::lround(place.pixels.width)) + "x" +
           std::to_string(std::lround(place.pixels.height)) + fit;
}

// The cached texture under the key; a kept picture is put back into the cache.
TexturePtr cachedTexture(const std::string& nameOrPath) {
    auto& c = cache();
    if (auto it = c.find(nameOrPath); it != c.end()) return it->second;
    if (!keepingPictures) return nullptr;
    auto kept = keptPictures().find(nameOrPath);
    if (kept == keptPictures().end()) return nullptr;
    c[nameOrPath] = kept->second;
    return kept->second;
}

void keepPicture(const std::string& nameOrPath, const TexturePtr& texture) {
    if (keepingPictures) keptPictures()[nameOrPath] = texture;
}

// A cache entry that is a kept picture: the removals spare it while pictures are kept.
bool isKept(const std::pair<const std::string, TexturePtr>& entry) {
    if (!keepingPictures) return false;
    auto kept = keptPictures().find(entry.first);
    return kept != keptPictures().end() && kept->second == entry.second;
}

std::atomic<int>& readsStarted() {
    static std::atomic<int> count{0};
    return count;
}

// Held by a read from its start until its hand-over to the main thread has run and been
// destroyed (or dropped unrun by the queue): the hand-over owns the last reference.
struct ReadInFlight {
    ReadInFlight() { readsStarted().fetch_add(1); }
    ~ReadInFlight() { readsStarted().fetch_sub(1); }
    ReadInFlight(const ReadInFlight&) = delete;
    ReadInFlight& operator=(const ReadInFlight&) = delete;
};

// One read of a picture for a key, and everyone waiting for it: the main thread adds the waiters
// asking for the key while it is read, and the read's hand-over answers them all. The reads
// under way, by key, watched (a hand-over the queue dropped takes its read with it).
struct Waiter {
    LifeGuard owner;
    std::function<void(TexturePtr)> done;
    std::shared_ptr<ReadInFlight> inFlight;
};
struct SharedRead {
    std::vector<Waiter> waiters;
};
std::unordered_map<std::string, std::weak_ptr<SharedRead>>& readsUnderWay() {
    static auto* reads = new std::unordered_map<std::string, std::weak_ptr<SharedRead>>;  // never destroyed (used at exit)
    return *reads;
}

thread_local bool threadContext = false;

// On the main thread: the texture of a decoded picture, named `nameOrPath` and cached under
// `key` (an earlier one of that key wins); null without a renderer or a picture.
TexturePtr textureOfPicture(const std::string& key, const std::string& nameOrPath,
                            const std::shared_ptr<SDL_Surface>& surface) {
    if (auto it = cache().find(key); it != cache().end() && !it->second->isPlaceholder()) return it->second;
    auto* renderer = detail::currentRenderer();
    if (!renderer || !surface) return nullptr;
    auto data = renderer->textureFromSurface(surface.get());
    if (!data) return nullptr;
    auto texture = std::make_shared<Texture>(std::move(data), nameOrPath);
    cache()[key] = texture;
    keepPicture(key, texture);
    return texture;
}

// tryAddImage on a thread other than the main one: the cache and the search paths are asked on
// the main thread, the picture is read here, its texture is made on the main thread.
TexturePtr tryAddImageOnThread(const std::string& nameOrPath, const PicturePlace& place) {
    if (!threadContext) {
        consoleWarning("TextureCache: " + escapeLogText(nameOrPath) + " asked for on a thread without a texture context");
        return nullptr;
    }
    const std::string key = cacheKey(nameOrPath, place);
    TexturePtr found;
    std::string path;
    MainQueue::postAndWait([&] {
        if (auto cached = cachedTexture(key))
            found = cached->isPlaceholder() ? nullptr : cached;
        else
            path = ResourcePaths::resolve(nameOrPath).string();
    });
    if (found || path.empty()) return found;
    const auto surface = detail::loadPictureOffMain(path, place);
    if (!surface) return nullptr;
    TexturePtr texture;
    MainQueue::postAndWait([&] { texture = textureOfPicture(key, nameOrPath, surface); });
    return texture;
}

}  // namespace

std::shared_ptr<void> detail::pictureReadUnderWay() { return std::make_shared<ReadInFlight>(); }

Texture::Texture(std::unique_ptr<detail::TextureData> data, std::string name)
    : data_(std::move(data)), name_(std::move(name)) {
    if (!data_) data_ = std::make_unique<detail::TextureData>();
}

Texture::~Texture() = default;

int Texture::pixelWidth() const { return data_->width; }
int Texture::pixelHeight() const { return data_->height; }

bool Texture::hasAlpha() const {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (!data_->texture || SDL_QueryTexture(data_->texture, &format, nullptr, nullptr, nullptr) != 0) return false;
    return SDL_ISPIXELFORMAT_ALPHA(format);
}

std::filesystem::path ResourcePaths::bundle() { return Paths::bundle(); }

std::filesystem::path ResourcePaths::resolve(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return {};
    std::filesystem::path given(nameOrPath);
    if (given.is_absolute()) return isFile(given) ? given : std::filesystem::path{};
    auto candidate = bundle() / given;
    if (isFile(candidate)) return candidate;
    for (const auto& folder : extraPaths()) {
        candidate = folder / given;
        if (isFile(candidate)) return candidate;
    }
    return {};
}

bool ResourcePaths::isFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::regular) return true;
    if (error || type == std::filesystem::file_type::not_found) return false;  // nothing there: the asker's to tell
    static std::mutex toldMutex;
    static auto* told = new std::set<std::string>;  // never destroyed (used at exit)
    std::lock_guard lock(toldMutex);
    if (told->insert(path.string()).second)
        consoleWarning(std::string("Resource not read, ") +
                       (type == std::filesystem::file_type::directory ? "a folder, not a file" : "not a regular file") +
                       ": " + path.string());
    return false;
}

TexturePtr TextureCache::tryAddImage(const std::string& nameOrPath) { return tryAddImage(nameOrPath, PicturePlace{}); }

TexturePtr TextureCache::tryAddImage(const std::string& nameOrPath, PicturePlace place) {
    if (!MainQueue::isMainThread()) return tryAddImageOnThread(nameOrPath, place);
    const std::string key = cacheKey(nameOrPath, place);
    if (auto cached = cachedTexture(key)) return cached->isPlaceholder() ? nullptr : cached;
    auto* renderer = detail::currentRenderer();
    if (!renderer) return nullptr;
    auto data = renderer->loadImage(ResourcePaths::resolve(nameOrPath).string(), place);
    if (!data) return nullptr;
    auto texture = std::make_shared<Texture>(std::move(data), nameOrPath);
    cache()[key] = texture;
    keepPicture(key, texture);
    return texture;
}

TexturePtr TextureCache::addImage(const std::string& nameOrPath) {
    if (auto texture = tryAddImage(nameOrPath)) return texture;
    if (!MainQueue::isMainThread()) {
        // The placeholder is the main thread's to make (and to log once).
        TexturePtr placeholder;
        if (threadContext) MainQueue::postAndWait([&] { placeholder = addImage(nameOrPath); });
        return placeholder;
    }
    auto& c = cache();
    if (auto it = c.find(nameOrPath); it != c.end()) return it->second;  // the placeholder, already logged
    static std::set<std::string> logged;
    if (logged.insert(nameOrPath).second) consoleWarning("Image not found: " + nameOrPath);
    auto* renderer = detail::currentRenderer();
    auto texture = std::make_shared<Texture>(renderer ? renderer->makePlaceholder() : nullptr, nameOrPath);
    texture->placeholder_ = true;
    if (renderer) c[nameOrPath] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& nameOrPath, PicturePlace place, LifeGuard owner,
                                 std::function<void(TexturePtr)> done) {
    assert(MainQueue::isMainThread() && "pictures are asked for on the main thread only");
    auto inFlight = std::make_shared<ReadInFlight>();  // let go with the hand-over, run or dropped
    const std::string key = cacheKey(nameOrPath, place);
    if (auto cached = cachedTexture(key)) {
        TexturePtr found = cached->isPlaceholder() ? nullptr : cached;
        MainQueue::post(std::move(owner), [found, done = std::move(done), inFlight = std::move(inFlight)] {
            if (done) done(found);
        });
        return;
    }
    // A read of the key under way answers this ask too: the picture is read once however many
    // ask for it meanwhile (the slots of a grid showing one item).
    auto& underWay = readsUnderWay();
    if (const auto it = underWay.find(key); it != underWay.end()) {
        if (const auto read = it->second.lock()) {
            read->waiters.push_back({std::move(owner), std::move(done), std::move(inFlight)});
            return;
        }
    }
    auto read = std::make_shared<SharedRead>();
    read->waiters.push_back({std::move(owner), std::move(done), std::move(inFlight)});
    underWay[key] = read;
    std::string path = ResourcePaths::resolve(nameOrPath).string();  // resolved here: search paths are main-thread state
    // The picture is the cache's whatever becomes of the owners: only each `done` is its owner's.
    OffMain::run(
        "Reading the picture " + escapeLogText(nameOrPath), LifeGuard(), [path, place] { return detail::loadPictureOffMain(path, place); },
        [key, nameOrPath, read = std::move(read)](std::shared_ptr<SDL_Surface> surface) {
            if (auto it = readsUnderWay().find(key); it != readsUnderWay().end() && it->second.lock() == read)
                readsUnderWay().erase(it);
            const TexturePtr texture = textureOfPicture(key, nameOrPath, surface);
            const std::vector<Waiter> waiters = std::move(read->waiters);
            read->waiters.clear();
            for (const Waiter& waiter : waiters)
                if (waiter.done && waiter.owner.alive()) waiter.done(texture);
        });
}

TexturePtr TextureCache::cachedImage(const std::string& nameOrPath, PicturePlace place) {
    auto cached = cachedTexture(cacheKey(nameOrPath, place));
    return cached && !cached->isPlaceholder() ? cached : nullptr;
}

void TextureCache::addTexture(const std::string& key, TexturePtr texture) {
    if (texture) cache()[key] = std::move(texture);
}

TexturePtr TextureCache::textureForKey(const std::string& key) {
    auto& c = cache();
    auto it = c.find(key);
    return it == c.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto& c = cache();
    if (auto it = c.find(key); it != c.end() && !isKept(*it)) c.erase(it);
}

void TextureCache::removeTexture(const TexturePtr& texture) {
    std::erase_if(cache(), [&](const auto& entry) { return entry.second == texture && !isKept(entry); });
}

void TextureCache::removeAllTextures() {
    if (!keepingPictures) return cache().clear();
    std::erase_if(cache(), [](const auto& entry) { return !isKept(entry); });
}

void TextureCache::removeUnusedTextures() {
    // The kept map holds a second reference to a kept picture, so it never counts as unused.
    std::erase_if(cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

int TextureCache::readsInFlight() { return readsStarted().load(); }

// The part of this class's interface that only the tests use.

void ResourcePaths::clearSearchPaths() { extraPaths().clear(); }

void ThreadTextureContext::makeCurrent() { threadContext = true; }

bool ThreadTextureContext::isCurrent() { return threadContext || MainQueue::isMainThread(); }

void TextureCache::addImageAsync(const std::string& nameOrPath, LifeGuard owner, std::function<void(TexturePtr)> done) {
    addImageAsync(nameOrPath, PicturePlace{}, std::move(owner), std::move(done));
}

void TextureCache::addImageAsync(const std::string& nameOrPath, std::function<void(TexturePtr)> done) {
    addImageAsync(nameOrPath, LifeGuard(), std::move(done));
}

void TextureCache::noteMainThreadDecodes(bool on) { detail::noteMainThreadDecodes(on); }

std::vector<std::string> TextureCache::mainThreadDecodes() { return detail::mainThreadDecodes(); }

void TextureCache::keepPicturesRead(bool on) {
    keepingPictures = on;
    if (!on) keptPictures().clear();
}

// The rest of this class's interface, which the game does not use.

void ThreadTextureContext::clear() { threadContext = false; }

void ResourcePaths::addSearchPath(const std::filesystem::path& folder) { extraPaths().push_back(folder); }

std::size_t TextureCache::count() { return cache().size(); }

}  // namespace tavix::platform
