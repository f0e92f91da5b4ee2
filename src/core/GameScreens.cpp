// Screen switching, the way back to the rooms, and images by name of GameController.

#include "core/CoreServices.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/Resources.h"
#include "core/ScreenScenes.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace tavix {
namespace fs = std::filesystem;

namespace {

// State shared by the screen switches: the blank scene, kept once made, and an optional function
// that takes the director's place.
struct Switching {
    std::shared_ptr<platform::Scene> emptyScene;
    GameController::SceneReplacer replacer;
};

Switching& switching() {
    static Switching instance;
    return instance;
}

// An installed replacer receives the scene instead of the director, so the director is not touched
// at all in that case.
void replaceScene(std::shared_ptr<platform::Scene> scene) {
    if (auto& replacer = switching().replacer)
        replacer(std::move(scene));
    else
        platform::Director::instance().replaceScene(std::move(scene));
}

}  // namespace

std::shared_ptr<platform::Scene> GameController::emptyScene() {
    auto& s = switching();
    if (!s.emptyScene) s.emptyScene = platform::Scene::create();
    return s.emptyScene;
}

// Each change makes two replacements in a row, first the shared empty scene and then the wanted
// one, so an installed replacer is called twice per change. The chat window gives up its view
// before the first of them, while the old scene has not yet been replaced.
void GameController::changeScreen(std::shared_ptr<platform::Scene> scene) {
    auto empty = emptyScene();
    if (auto chat = CoreServices::chatWindow()) chat->releaseView();
    replaceScene(std::move(empty));
    replaceScene(std::move(scene));
}

// The scene is built before anything is switched. When make returns null the current screen and
// the chat view stay as they are, and the caller learns it from false.
bool GameController::openScreen(ScreenScenes::Kind kind) {
    auto scene = ScreenScenes::make(kind);
    if (!scene) return false;
    changeScreen(std::move(scene));
    return true;
}

// The current room id decides the screen. The boss channel is compared first, and an id that
// matches neither channel opens nothing, so the player stays on the present screen.
void GameController::backToRoomScreen() {
    const int room = getRoomID();
    if (room == getBossChannelId())
        openScreen(ScreenScenes::Kind::RoomBossScreen);
    else if (room == getGameChannelId())
        openScreen(ScreenScenes::Kind::RoomScreen);
}

void GameController::backToWaitingScreen() {
    const int room = getRoomID();
    if (room == getBossChannelId())
        openScreen(ScreenScenes::Kind::WaitingBossScreen);
    else if (room == getGameChannelId())
        openScreen(ScreenScenes::Kind::WaitingScreen);
}

void GameController::removeTransactionScreen() {
    // The game view, where the trade views are laid; a snapshot: removing is safe.
    const auto views = platform::ui::Window::shared().engineView().subviews();
    for (const auto& view : views) {
        // Only the first view with the tag is removed, and the stored transaction screen is
        // cleared only when such a view was found.
        if (view->tag() != kTransactionScreenTag) continue;
        view->removeFromSuperview();
        setTransactionScreen(nullptr);
        return;
    }
}

void GameController::removeInviteTransactionPopup() {
    const auto views = platform::ui::Window::shared().engineView().subviews();
    // Unlike the transaction screen, every view with this tag is removed, so several popups lying
    // on top of each other go together.
    for (const auto& view : views)
        if (view->tag() == kInviteTransactionTag) view->removeFromSuperview();
}

// The form of the name tells the two sources apart: an absolute path is a downloaded picture, a
// relative name is a bundled one, and an empty name is neither.
bool GameController::isDownloadedPicture(std::string_view name) {
    return !name.empty() && fs::path(name).is_absolute();
}

// Each kind of name has its own folder: caches for downloads, the bundle for the rest. The joined
// path must be a file and lie inside that folder, so a name like "../a.png", which leads out of
// the bundle, gives nullopt.
std::optional<fs::path> GameController::resourceImagePath(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const bool download = isDownloadedPicture(name);
    const fs::path folder = download ? platform::Paths::caches() : platform::Paths::bundle();
    const fs::path candidate = download ? fs::path(name) : folder / fs::path(name);
    // Something there that is no regular file, also through a link, is told (once) with why.
    if (platform::ResourcePaths::isFile(candidate) && platform::Files::isInside(candidate, folder)) return candidate;
    return std::nullopt;
}

std::shared_ptr<platform::Texture> GameController::getResourceImage(std::string_view name) {
    auto& cache = ObjectRegistry::getInstance().resourceImageDict();
    const std::string key(name);
    // A name already in the cache returns before any path or file check. Failures are not stored,
    // so a missing picture is looked for again at the next call.
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    if (isDownloadedPicture(key)) {
        platform::consoleWarning("A downloaded picture is read only for its place: " + platform::escapeLogText(key));
        return nullptr;
    }
    const auto path = resourceImagePath(name);
    if (!path) return nullptr;
    auto texture = platform::TextureCache::tryAddImage(path->string());
    if (!texture) return nullptr;
    cache.emplace(key, texture);
    return texture;
}

// `done` can run before this method returns: with null when the name has no usable path, or with
// the texture when it is cached at this size. Otherwise it is handed to the asynchronous load.
// Callers must therefore finish their own set-up before calling. The immediate calls are skipped
// once the owner is gone. Results are not put into resourceImageDict.
void GameController::readResourceImage(std::string_view name, platform::Size pixels, platform::LifeGuard owner,
                                       std::function<void(std::shared_ptr<platform::Texture>)> done) {
    const auto path = resourceImagePath(name);
    if (!path) {
        if (done && owner.alive()) done(nullptr);
        return;
    }
    if (auto cached = platform::TextureCache::cachedImage(path->string(), pixels)) {
        if (done && owner.alive()) done(std::move(cached));
        return;
    }
    platform::TextureCache::addImageAsync(path->string(), pixels, std::move(owner), std::move(done));
}

void GameController::purgeResourceImages() {
    // The texture cache is emptied of these textures first, because the dictionary is the only
    // list of them here; clearing it earlier would leave nothing to go through.
    for (const auto& [name, texture] : ObjectRegistry::getInstance().resourceImageDict())
        if (texture) platform::TextureCache::removeTexture(texture);
    ObjectRegistry::getInstance().resourceImageDict().clear();
}

platform::Point GameController::getResourcePositionByKey(std::string_view key) {
    const auto& entry = Resources::getInstance().vkResourcePosition()[key];
    return {GameResources::valueOfMeta(entry, "x"), GameResources::valueOfMeta(entry, "y")};
}

platform::Rect GameController::getResourceRectByKey(std::string_view key) {
    return GameResources::entryFrame(Resources::getInstance().vkResourcePosition()[key]);
}

// The part of this class's interface that only the tests use.

void GameController::setSceneReplacer(SceneReplacer replacer) { switching().replacer = std::move(replacer); }

}  // namespace tavix
