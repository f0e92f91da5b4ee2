#pragma once
// Textures: images on the renderer, shared by sprites, labels and the overlay views.
// A texture's content size in points equals its pixel size; callers that want an image at
// half its pixel size (the artwork is double density) scale the sprite by 0.5.

#include "platform/engine/Geometry.h"
#include "platform/foundation/Trackable.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform {

namespace detail {
struct TextureData;  // renderer-side handle, defined by the back end
}

class Texture {
public:
    explicit Texture(std::unique_ptr<detail::TextureData> data, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int pixelWidth() const;
    int pixelHeight() const;
    Size contentSize() const { return {float(pixelWidth()), float(pixelHeight())}; }
    // Whether its pixels carry an alpha channel (a picture file without one is opaque).
    bool hasAlpha() const;
    const std::string& name() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }

    detail::TextureData& data() { return *data_; }

private:
    friend class TextureCache;
    std::unique_ptr<detail::TextureData> data_;
    std::string name_;
    bool placeholder_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

// The place a picture is read for, in pixels (empty: the picture whole). A picture with a side
// more than four times the place's is no picture for it and is refused at its header. Any other
// is brought to the place as it says:
// - Inside: one larger than the place is scaled down to fit inside it, its proportions kept; a
//   smaller one keeps its size.
// - Cut: a picture cut into pieces by its pixels' coordinates (a figure's part, whose pieces all
//   lie within the place) keeps its pixels.
// - Fill: scaled down or up, each side on its own, to the place's size (a terrain's picture,
//   which lies over its collision map pixel for pixel whatever size the file is).
struct PicturePlace {
    enum class Fit { Inside, Cut, Fill };
    PicturePlace() = default;
    PicturePlace(Size size, Fit how = Fit::Inside) : pixels(size), fit(how) {}  // NOLINT: a place is its size
    bool whole() const { return pixels.empty(); }

    Size pixels;
    Fit fit = Fit::Inside;
};

// Where images, sheets and fonts given by a bare name are looked for: the bundle folder
// first, then further folders added by the application (downloaded resources) or tests.
class ResourcePaths {
public:
    static std::filesystem::path resolve(const std::string& nameOrPath);  // empty when absent
    static std::filesystem::path bundle();
    // Whether `path` names a regular file. Something else there (a folder, a pipe, a device) is
    // never opened, and told once a run for each path, with why.
    static bool isFile(const std::filesystem::path& path);

    // The part of this class's interface that only the tests use.
    static void clearSearchPaths();  // back to the bundle only

    // The rest of this class's interface, which the game does not use.
    static void addSearchPath(const std::filesystem::path& folder);
};

// A thread's texture context, in place of a second rendering context that shares the main
// one's resources: the renderer's textures belong to the main thread. On a thread whose context
// is current, TextureCache::addImage and tryAddImage read and decode the picture on that thread
// and make its texture on the main thread through the main queue, waiting for it there (so the
// main thread must be draining its queue, never waiting for this thread). On another thread
// without one they refuse (logged) and give nothing. The main thread needs none.
class ThreadTextureContext {
public:
    // The part of this class's interface that only the tests use.
    static void makeCurrent();  // for the calling thread, until it ends or clear()
    static bool isCurrent();    // true on the main thread

    // The rest of this class's interface, which the game does not use.
    static void clear();
};

// The shared texture cache, keyed by the name an image was asked for.
class TextureCache {
public:
    // The image's texture; a missing or unreadable image gives a magenta placeholder and
    // one log line per name.
    static TexturePtr addImage(const std::string& nameOrPath);
    // The image's texture, or null when it cannot be loaded (no placeholder, no log).
    // Both work on another thread whose texture context is current (ThreadTextureContext).
    static TexturePtr tryAddImage(const std::string& nameOrPath);
    // Reads the picture for a place (an item's slot, PicturePlace) off the main thread (OffMain)
    // and hands its texture (null when it cannot be read) to `done` on the main thread, unless
    // `owner` has gone by then; cached like addImage (also when the owner has gone), apart from
    // the picture read whole, under the same texture name. The picture is brought to the place
    // where it is read (one larger than it scaled down to fit inside it, its proportions kept,
    // unless the place says otherwise: PicturePlace), and one with a side more than four times
    // the place's is refused at its header, as a picture too large for any place is. A read under
    // way answers every ask for the same picture and place that comes meanwhile. Main thread only
    // (asserted): it asks the cache, the reads under way and the search paths, which are the main
    // thread's.
    static void addImageAsync(const std::string& nameOrPath, PicturePlace place, LifeGuard owner,
                              std::function<void(TexturePtr)> done);
    // As tryAddImage, for a place as above (read on the calling thread).
    static TexturePtr tryAddImage(const std::string& nameOrPath, PicturePlace place);
    // The picture read for the place (empty: read whole) that the cache holds; null when it
    // holds none, or only its placeholder.
    static TexturePtr cachedImage(const std::string& nameOrPath, PicturePlace place);
    // Reads addImageAsync has started whose `done` has not yet run on the main thread (or whose
    // hand-over the queue dropped). Asked on the main thread, none means every picture asked
    // for so far has been applied.
    static int readsInFlight();
    // Keeps a texture made elsewhere (render texture, mutable texture) under a name.
    static void addTexture(const std::string& key, TexturePtr texture);
    static TexturePtr textureForKey(const std::string& key);
    static void removeTextureForKey(const std::string& key);
    static void removeTexture(const TexturePtr& texture);
    static void removeAllTextures();
    static void removeUnusedTextures();  // those only the cache still holds

    // The part of this class's interface that only the tests use.
    // As addImageAsync, the picture read whole.
    static void addImageAsync(const std::string& nameOrPath, LifeGuard owner, std::function<void(TexturePtr)> done);
    static void addImageAsync(const std::string& nameOrPath, std::function<void(TexturePtr)> done);  // for nobody in particular
    // While on, the picture files decoded on the main thread are noted, in order, from the moment
    // it was turned on: the tests' proof that nothing a place reads for itself is.
    static void noteMainThreadDecodes(bool on);
    static std::vector<std::string> mainThreadDecodes();
    // While on, a picture read from a file stays in the cache, decoded, as long as the process
    // runs: the remove calls above spare it. Only the live screens' fuzz target turns it on. The
    // removals must spare kept pictures because screens empty the cache as they go (the waiting
    // room and the battle empty it whole, the heads-up display takes its pictures out), and the fuzz
    // target plays screen after screen, input after input: without the sparing, each input would
    // read and decode the same files again, time spent on the decoder rather than on the code
    // under test. Turning it off forgets what was kept (the cache lets the pictures go at its
    // next removals).
    static void keepPicturesRead(bool on);

    // The rest of this class's interface, which the game does not use.
    static std::size_t count();
};

}  // namespace tavix::platform
