/*
 * Turns sheet files into named frames, shows them on sprites and steps through them over time. A
 * sheet is parsed into SheetData, joined with one texture and put into a process-wide store by
 * frame name. A sprite copies a frame's texture and rectangle and does not hold the frame itself;
 * changes of picture end in setTextureRect, which also sets the content size and drops the scaled
 * copy that draw may use. Animate picks a frame from the action's progress and hands it to the
 * sprite, and can put the earlier picture back when it stops.
 */
#include "platform/engine/Sprite.h"

#include "platform/engine/LayoutRecord.h"

#include "platform/engine/RenderImpl.h"
#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>
#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace tavix::platform {
namespace {

// frames holds the frames of all sheets under one set of names. bySheet lists the names each sheet
// brought in, and a key in it also marks that sheet as loaded.
struct FrameStore {
    std::unordered_map<std::string, SpriteFramePtr> frames;
    std::map<std::string, std::vector<std::string>> bySheet;
};

FrameStore& store() {
    // Never destroyed, so the store stays usable while other static objects go at exit.
    static auto* s = new FrameStore;
    return *s;
}

std::unordered_map<std::string, AnimationPtr>& animations() {
    static auto* a = new std::unordered_map<std::string, AnimationPtr>;
    return *a;
}

struct SheetData {
    std::string image;
    std::vector<std::pair<std::string, Rect>> frames;
};

bool readFile(const std::filesystem::path& path, std::string& out) {
    // Binary mode hands the bytes over unchanged, which a binary property list needs.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool parseJsonSheet(const std::string& text, SheetData& sheet) {
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    if (auto it = doc.find("image"); it != doc.end() && it->is_string()) sheet.image = it->get<std::string>();
    auto frames = doc.find("frames");
    if (frames == doc.end() || !frames->is_object()) return false;
    for (auto& [name, value] : frames->items()) {
        // A malformed entry, such as [0, 0, 64], is passed over alone and the rest of the sheet
        // still loads. Only a missing or wrongly typed "frames" fails the whole sheet.
        if (!value.is_array() || value.size() != 4) continue;
        bool numbers = std::all_of(value.begin(), value.end(), [](auto& v) { return v.is_number(); });
        if (!numbers) continue;
        sheet.frames.emplace_back(name, Rect{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                             value[3].get<float>()});
    }
    return true;
}

// A missing node or one that is not a number counts as 0, so a property list entry with a bad
// number is kept, where the JSON reader would skip it.
double plistNumber(plist_t node) {
    if (!node) return 0;
    if (plist_get_node_type(node) == PLIST_REAL) {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    if (plist_get_node_type(node) == PLIST_UINT) {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // A negative integer can arrive as a huge unsigned one; the signed cast turns 2^64 - 4
        // back into -4.
        return double(static_cast<int64_t>(u));
    }
    return 0;
}

bool parsePlistSheet(const std::string& text, SheetData& sheet) {
    plist_t root = nullptr;
    plist_from_memory(text.data(), uint32_t(text.size()), &root);
    if (!root) return false;
    bool ok = false;
    if (plist_get_node_type(root) == PLIST_DICT) {
        if (plist_t image = plist_dict_get_item(root, "image"); image && plist_get_node_type(image) == PLIST_STRING) {
            char* s = nullptr;
            // The library allocates this copy of the string, so it is freed here once taken over.
            plist_get_string_val(image, &s);
            if (s) sheet.image = s;
            free(s);
        }
        plist_t frames = plist_dict_get_item(root, "frames");
        if (frames && plist_get_node_type(frames) == PLIST_DICT) {
            // Having the dictionary is enough: an empty one, or one whose entries are all skipped,
            // still counts as a readable sheet.
            ok = true;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(frames, &it);
            while (true) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(frames, it, &key, &value);
                // A null key marks the end of the dictionary. Each key is an allocated copy to
                // free, while value belongs to the tree and goes with root.
                if (!key) break;
                if (value && plist_get_node_type(value) == PLIST_ARRAY && plist_array_get_size(value) == 4) {
                    sheet.frames.emplace_back(key, Rect{float(plistNumber(plist_array_get_item(value, 0))),
                                                        float(plistNumber(plist_array_get_item(value, 1))),
                                                        float(plistNumber(plist_array_get_item(value, 2))),
                                                        float(plistNumber(plist_array_get_item(value, 3)))});
                }
                free(key);
            }
            free(it);
        }
    }
    plist_free(root);
    return ok;
}

void logOnce(const std::string& line) {
    static std::set<std::string> logged;
    // insert reports true only for a line not seen before, so repeated attempts at the same
    // missing file log one warning.
    if (logged.insert(line).second) consoleWarning(line);
}

}  // namespace

SpriteFramePtr SpriteFrame::create(TexturePtr texture, Rect rect, std::string name) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture = std::move(texture);
    f->rect = rect;
    f->name = std::move(name);
    return f;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile) {
    return addSpriteFramesWithFile(sheetFile, {});
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile, const std::string& imageFile) {
    auto& s = store();
    // A loaded sheet is not read again, even when another imageFile is given; it has to be removed
    // first. A failed load records nothing, so the next call tries again.
    if (s.bySheet.count(sheetFile)) return true;
    auto path = ResourcePaths::resolve(sheetFile);
    std::string text;
    SheetData sheet;
    if (path.empty() || !readFile(path, text)) {
        logOnce("Sprite sheet not found: " + sheetFile);
        return false;
    }
    std::size_t first = text.find_first_not_of(" \t\r\n");
    // The content decides the format, not the file's extension: an opening brace means JSON, and
    // anything else, an empty file included, goes to the property list parser.
    bool parsed = (first != std::string::npos && text[first] == '{') ? parseJsonSheet(text, sheet)
                                                                       : parsePlistSheet(text, sheet);
    if (!parsed) {
        logOnce("Sprite sheet unreadable: " + sheetFile);
        return false;
    }
    std::string image = imageFile.empty() ? sheet.image : imageFile;
    // A texture the caller names that is not there (a compressed texture of another platform,
    // "name.pvr.ccz") gives way to the picture the sheet itself names.
    if (!imageFile.empty() && !sheet.image.empty()) {
        std::error_code missing;
        if (!std::filesystem::is_regular_file(path.parent_path() / imageFile, missing) && ResourcePaths::resolve(imageFile).empty())
            image = sheet.image;
    }
    // With no image named anywhere, the sheet's own name serves: "ui/battle.plist" gives
    // "battle.png".
    if (image.empty()) image = path.stem().string() + ".png";
    TexturePtr texture;
    auto beside = path.parent_path() / image;
    std::error_code ec;
    // The file beside the sheet comes first, so sheets in different folders can use the same image
    // name. The error_code form reports a bad path as false instead of throwing.
    if (std::filesystem::is_regular_file(beside, ec)) texture = TextureCache::tryAddImage(beside.string());
    if (!texture) texture = TextureCache::addImage(image);
    // Creates the sheet's entry even if no frame is added below, which is what marks it as loaded.
    auto& names = s.bySheet[sheetFile];
    for (auto& [name, rect] : sheet.frames) {
        // A name already taken is not listed under this sheet either, so removing this sheet later
        // leaves the other sheet's frame in place.
        if (s.frames.count(name)) continue;
        s.frames[name] = SpriteFrame::create(texture, rect, name);
        names.push_back(name);
    }
    return true;
}

SpriteFramePtr SpriteFrameCache::spriteFrameByName(const std::string& name) {
    auto& f = store().frames;
    auto it = f.find(name);
    return it == f.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetFile) {
    auto& s = store();
    auto it = s.bySheet.find(sheetFile);
    if (it == s.bySheet.end()) return;
    // Sprites showing these frames keep their picture, having copied the texture pointer and
    // rectangle.
    for (auto& name : it->second) s.frames.erase(name);
    s.bySheet.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    auto& s = store();
    // A count of 1 means only the store holds the frame. A sprite showing it does not count as a
    // user; an animation that lists it does.
    std::erase_if(s.frames, [](const auto& kv) { return kv.second.use_count() == 1; });
    for (auto it = s.bySheet.begin(); it != s.bySheet.end();) {
        std::erase_if(it->second, [&](const std::string& n) { return !s.frames.count(n); });
        // A sheet with no names left is forgotten and can be loaded again; one with a name left
        // still counts as loaded.
        if (it->second.empty()) it = s.bySheet.erase(it);
        else ++it;
    }
}

void SpriteFrameCache::removeAllSpriteFrames() {
    store().frames.clear();
    store().bySheet.clear();
}

// --- Sprite

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::Ptr Sprite::create() { return std::make_shared<Sprite>(); }

Sprite::Ptr Sprite::create(const std::string& imageName) {
    auto s = create();
    s->setTexture(TextureCache::addImage(imageName));
    return s;
}

Sprite::Ptr Sprite::createWithTexture(TexturePtr texture) {
    auto s = create();
    s->setTexture(std::move(texture));
    return s;
}

Sprite::Ptr Sprite::createWithTexture(TexturePtr texture, const Rect& rect) {
    auto s = create();
    // Set directly, since setTexture would first select the whole texture.
    s->texture_ = std::move(texture);
    s->setTextureRect(rect);
    return s;
}

Sprite::Ptr Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
    auto s = create();
    s->setDisplayFrame(frame);
    return s;
}

Sprite::Ptr Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto frame = SpriteFrameCache::spriteFrameByName(frameName);
    // An unknown name still gives a sprite, so callers get no null from here.
    if (!frame) {
        logOnce("Sprite frame not found: " + frameName);
        auto s = create();
        s->setTexture(TextureCache::addImage("#" + frameName));  // the placeholder
        return s;
    }
    return createWithSpriteFrame(frame);
}

void Sprite::setTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    // Selects the whole texture, so a smaller rectangle must be set after this call. A null
    // texture leaves an empty rectangle and a content size of zero.
    setTextureRect(texture_ ? Rect{{0, 0}, texture_->contentSize()} : Rect{});
}

// Code that assigns texture_ directly must call this afterwards, or the scaled copy would still
// show the old picture. It also overrides a content size set by hand.
void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    scaledCopy_.reset();  // of the picture shown before
    setContentSize(rect.size);
}

void Sprite::setKeepsScaledCopy(bool keep) {
    keepsScaledCopy_ = keep;
    if (!keep) scaledCopy_.reset();
}

void Sprite::setDisplayFrame(const SpriteFramePtr& frame) {
    // A null frame leaves the present picture as it is.
    if (!frame) return;
    texture_ = frame->texture;
    setTextureRect(frame->rect);
}

// Builds a new, unnamed frame on each call, so compare with isFrameDisplayed and not by pointer.
SpriteFramePtr Sprite::displayFrame() const { return SpriteFrame::create(texture_, rect_); }

bool Sprite::isFrameDisplayed(const SpriteFramePtr& frame) const {
    return frame && frame->texture == texture_ && frame->rect == rect_;
}

void Sprite::describeLayout(LayoutElement& element) const {
    // Additive drawing lets what lies behind show through, so such a sprite does not count as
    // filled.
    element.filled = texture_ != nullptr && !additive_;
    if (texture_) element.picture = texture_->name();
}

void Sprite::draw(DrawContext& context) {
    if (!texture_) return;
    Color3B c = getColor();
    // Rounded to the nearest step: 0.5 gives 128, and 0.001 gives 0, which draws nothing. That
    // test comes before the blend is chosen, so full transparency hides an opaque sprite too.
    auto a = std::uint8_t(std::lround(displayedOpacity(context) * 255.0f));
    if (a == 0) return;
    Rect source = rect_;
    // The rectangle refers to the missing picture's pixels, so the whole placeholder is stretched
    // over the rectangle's size instead.
    if (texture_->isPlaceholder()) source = {{0, 0}, texture_->contentSize()};
    // The picture covers the texture rectangle's size from the node's origin, whatever the
    // content size says.
    const Rect local{0, 0, rect_.size.width, rect_.size.height};
    // Opaque wins when both flags are set.
    const DrawBlend blend = opaque_ ? DrawBlend::Opaque : additive_ ? DrawBlend::Additive : DrawBlend::Normal;
    if (keepsScaledCopy_) {
        context.drawTextureScaledOnce(*texture_, source, local, {c.r, c.g, c.b, a}, blend, isFlipX(), isFlipY(),
                                      scaledCopy_);
    } else {
        context.drawTexture(*texture_, source, local, {c.r, c.g, c.b, a}, blend, isFlipX(), isFlipY());
    }
}

SpriteBatchNode::Ptr SpriteBatchNode::create(const std::string& imageName, std::size_t) {
    auto n = std::make_shared<SpriteBatchNode>();
    n->texture_ = TextureCache::addImage(imageName);
    return n;
}

// --- animations

AnimationPtr Animation::create(std::vector<SpriteFramePtr> frames, float delay) {
    return std::make_shared<Animation>(std::move(frames), delay);
}

void AnimationCache::removeAll() { animations().clear(); }

std::shared_ptr<Animate> Animate::create(AnimationPtr animation, bool restoreOriginalFrame) {
    return std::make_shared<Animate>(std::move(animation), restoreOriginalFrame);
}

// The base class is initialised before the members, so the duration is read before the pointer is
// moved away. It is fixed here: frames or delays changed later do not alter it. A null animation
// gives 0.
Animate::Animate(AnimationPtr animation, bool restoreOriginalFrame)
    : ActionInterval(animation ? animation->duration() : 0), animation_(std::move(animation)),
      restore_(restoreOriginalFrame) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken at each start and not at creation, so it is the picture shown just before this run. On
    // a target that is not a Sprite, update does nothing.
    if (auto* sprite = dynamic_cast<Sprite*>(target)) original_ = sprite->displayFrame();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->getFrames().empty()) return;
    const auto& frames = animation_->getFrames();
    std::size_t n = frames.size();
    // With 4 frames, t = 0.5 gives index 2, while t = 1 gives 4 and is held to 3. t must not be
    // negative, as it is converted to an unsigned index.
    std::size_t index = std::min(n - 1, std::size_t(t * float(n)));
    // Setting the same frame again would needlessly drop the scaled copy and reset the content
    // size. A null frame in the list leaves the previous picture showing.
    if (!sprite->isFrameDisplayed(frames[index])) sprite->setDisplayFrame(frames[index]);
}

void Animate::stop() {
    // Also applies when the action is removed before its end, since ActionManager calls stop()
    // then too. The restore needs target_, so it precedes the base class's stop().
    if (restore_ && original_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setDisplayFrame(original_);
    ActionInterval::stop();
}

// The rest of this class's interface, which the game does not use.

void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
    // Replaces a frame of the same name, unlike loading a sheet, and does not enter the name under
    // any sheet.
    if (frame) store().frames[name] = std::move(frame);
}

// The name stays in its sheet's list, where a later erase of it finds nothing, and the sheet still
// counts as loaded.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { store().frames.erase(name); }

std::size_t SpriteFrameCache::count() { return store().frames.size(); }

Sprite::Ptr Sprite::create(const std::string& imageName, const Rect& rect) {
    auto s = create();
    s->texture_ = TextureCache::addImage(imageName);
    s->setTextureRect(rect);
    return s;
}

void Animation::addFrameWithFileName(const std::string& imageName) {
    auto texture = TextureCache::addImage(imageName);
    // The texture is read at once, so addImage has to return one even for a missing image.
    frames_.push_back(SpriteFrame::create(texture, {{0, 0}, texture->contentSize()}, imageName));
}

void AnimationCache::addAnimation(AnimationPtr animation, const std::string& name) {
    // A null animation is ignored and leaves an earlier one of that name in place.
    if (animation) animations()[name] = std::move(animation);
}

AnimationPtr AnimationCache::animationByName(const std::string& name) {
    auto it = animations().find(name);
    return it == animations().end() ? nullptr : it->second;
}

void AnimationCache::removeAnimationByName(const std::string& name) { animations().erase(name); }

}  // namespace tavix::platform
