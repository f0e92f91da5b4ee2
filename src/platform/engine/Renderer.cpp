/*
 * Opens the game's SDL window and renderer, turns engine and view points into output pixels, draws
 * quads and text, and keeps the fonts and textures this needs. open() comes first and close()
 * undoes it; between them a frame runs from beginFrame() through drawing to present(). Drawing
 * goes to the last entry of a stack of targets, each with its own stack of clip rectangles, and
 * the lowest target is the window. Text lines and rounded pictures are cached as textures, stamped
 * with the frame that last used them and swept by endOfFrame(). Texture objects enter a
 * process-wide set, so that close() can empty those still held elsewhere.
 */
#include "platform/engine/RenderImpl.h"

#include "platform/engine/LayoutRecord.h"
#include "platform/engine/PixelCut.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/TerminationSignals.h"

#include <SDL_image.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform::detail {
namespace {

// Not owned: open() sets it as its last step, and close() clears it only if it still points at the
// renderer being closed.
Renderer* gCurrent = nullptr;

// Normal leaves the switch and shares the final return, which also serves a value outside the
// enumeration.
SDL_BlendMode sdlBlend(Blend blend) {
    switch (blend) {
        case Blend::Additive: return SDL_BLENDMODE_ADD;
        case Blend::None: return SDL_BLENDMODE_NONE;
        case Blend::Normal: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Lengths of UTF-8 sequences, so that wrapping never cuts a character.
std::size_t utf8Next(std::string_view s, std::size_t i) {
    // The result is the index just past the character, not its length. A lead byte 0xC3 gives 0xC3
    // >> 5 = 6, so two bytes. A stray continuation byte such as 0x80 matches no pattern and counts
    // as one, so a caller's loop still moves forward on malformed text.
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the string stops at the end instead of running past it.
    return std::min(s.size(), i + n);
}

#ifdef TAVIX_LEAK_CHECKED
// In the sanitizer build the GL drivers a renderer loaded stay loaded to the program's end. The
// renderer's close unloads them, and what the system's driver keeps to its end (its shader
// compiler's), pointed to only from its own data, would then show as leaked at exit, from a
// library no longer there to be named by the leak checker's suppressions.
void keepGlDriversLoaded() {
    // The names are gathered first and opened after the walk, so that the loader's list is not
    // worked on while it is being iterated.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so") || name.find("/libgallium") != std::string_view::npos)
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            // Zero lets the walk go on; another value would end it at this library.
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD loads nothing new: it only finds the library already in memory, and
    // RTLD_NODELETE then marks that one to stay. The returned handle is not needed for this.
    for (const auto& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

}  // namespace

Renderer* currentRenderer() { return gCurrent; }
void setCurrentRenderer(Renderer* renderer) { gCurrent = renderer; }

namespace {
// Holds the address of each TextureData between its constructor and its destructor. Being a local
// static it is made at first use, so textures built during static initialisation find it ready.
std::set<TextureData*>& liveTextures() {
    static auto* live = new std::set<TextureData*>;  // never destroyed: textures may go at exit
    return *live;
}
}  // namespace

TextureData::TextureData() { liveTextures().insert(this); }

// The pointer is null if close() has already destroyed the SDL texture. That matters for objects
// that outlive the renderer, since destroying a renderer frees its textures and a second destroy
// would touch freed memory.
TextureData::~TextureData() {
    liveTextures().erase(this);
    if (texture) SDL_DestroyTexture(texture);
}

Renderer::~Renderer() { close(); }

// Returns true at once if already open, ignoring the new arguments. The hints come before the
// subsystem, window and renderer because SDL reads them while making those. sdl_ is set only when
// a renderer exists, and the other methods take it as the sign of being open.
bool Renderer::open(bool headless, int windowWidth, int windowHeight, const char* title) {
    if (sdl_) return true;
    headless_ = headless;
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no GL behind the window surface
        // SDL lets an environment variable outrank a hint of normal priority, so a driver named in
        // the user's environment is overwritten too.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // the window's close comes alone: AppHost answers it
    // A quit noted meanwhile (a termination signal during a slow start) ends the opening at its
    // next step: the GL renderer alone takes seconds to make on a busy machine.
    const auto quitNoted = [this] {
        if (!TerminationSignals::received()) return false;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return true;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        consoleWarning(std::string("SDL video init failed: ") + SDL_GetError());
        return false;
    }
    if (quitNoted()) return false;
    // With high DPI allowed, the renderer's output can have more pixels than the window has units;
    // windowToView() makes up for the difference.
    Uint32 flags = headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                               windowHeight, flags);
    if (!window_) {
        consoleWarning(std::string("SDL window failed: ") + SDL_GetError());
        return false;
    }
    if (quitNoted()) return false;
    // A headless run skips the accelerated attempt, and a windowed one that fails it falls through
    // to the software renderer below. Both ask for target textures, which pushTarget() and
    // drawScaledInto() draw into.
    if (!headless) {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                   SDL_RENDERER_TARGETTEXTURE);
    }
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) {
        consoleWarning(std::string("SDL renderer failed: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_RendererInfo info{};
    // A renderer that cannot describe itself counts as software, so its upright quads are cut to
    // the drawing area in drawQuad().
    software_ = SDL_GetRendererInfo(sdl_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
#ifdef TAVIX_LEAK_CHECKED
    // Has to follow the renderer's creation, because the drivers are loaded only by then.
    if (!software_) keepGlDriversLoaded();
#endif
    // Failure here does not stop the opening: ttfOpen_ stays false, font() returns null for fonts
    // it does not hold, and text is simply not drawn.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) consoleWarning(std::string("SDL_ttf init failed: ") + TTF_GetError());
    ttfOpen_ = TTF_WasInit() != 0;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // SDL 2 starts text input together with video on systems without an on-screen keyboard.
    // Stopping it leaves text events to startTextInput().
    SDL_StopTextInput();
    // From here on the stack has at least one entry, the screen; the coordinate methods and
    // popTarget() read its back() without checking.
    targets_.assign(1, screenTarget());
    setCurrentRenderer(this);
    return true;
}

// Everything made from the renderer goes before the renderer itself, and fonts go before
// TTF_Quit(). A second call finds the handles null and the lists empty and leaves the subsystems
// alone, so the destructor may follow an explicit close().
void Renderer::close() {
    if (gCurrent == this) setCurrentRenderer(nullptr);
    lines_.clear();
    rounded_.clear();
    // Several keys may hold one handle, and closing it once per key would free it twice. The set
    // keeps each handle once, and null entries are left out.
    std::set<TTF_Font*> distinct;
    for (auto& [key, f] : fonts_)
        if (f) distinct.insert(f);  // fallbacks share the game font's handle
    for (TTF_Font* f : distinct) TTF_CloseFont(f);
    fonts_.clear();
    // The caches were emptied above, so these are objects still owned elsewhere. The objects stay
    // alive, but their null texture tells their destructors and later drawing that nothing is
    // left.
    for (TextureData* t : liveTextures()) {
        if (t->texture && sdl_) SDL_DestroyTexture(t->texture);
        t->texture = nullptr;
    }
    // Noted before sdl_ is nulled, since it decides whether the subsystems are given back below.
    bool wasOpen = sdl_ != nullptr;
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    sdl_ = nullptr;
    window_ = nullptr;
    if (wasOpen) {
        if (ttfOpen_) TTF_Quit();
        ttfOpen_ = false;
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// Fits the engine's screen into the output at one scale for both axes and centres it, leaving bars
// on the longer side. Were the screen 480 by 320, an output of 1000 by 640 would give scale
// min(2.08, 2) = 2, offsetX (1000 - 960) / 2 = 20 and offsetY 0.
Renderer::Target Renderer::screenTarget() const {
    Target t;
    // With no renderer the output is taken to be the screen's own size, for a scale of about 1.
    int w = int(kScreenWidth), h = int(kScreenHeight);
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    t.scale = std::min(w / kScreenWidth, h / kScreenHeight);
    // An output of zero size would give scale 0, and windowToView() divides by the scale.
    if (t.scale <= 0) t.scale = 1;
    // Rounded down to a whole pixel, so that the screen's left and top edges do not fall inside
    // one.
    t.offsetX = std::floor((w - kScreenWidth * t.scale) / 2);
    t.offsetY = std::floor((h - kScreenHeight * t.scale) / 2);
    return t;
}

// Measures the output afresh, so a resized window takes effect with the next frame, and drops
// targets and clips left over from the last one.
void Renderer::beginFrame() {
    targets_.assign(1, screenTarget());
    clips_.clear();
    savedClips_.clear();
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);  // the whole window, the bars too
    // With no clip pushed this confines drawing to the screen's area, which keeps the bars black
    // for the rest of the frame.
    applyClip();
}

void Renderer::present() {
    SDL_RenderPresent(sdl_);
    endOfFrame();
}

// Sweeps the two caches every 60th frame and drops what has gone unused for more than 120. An
// entry last used at frame 10 survives the sweep at 120 (110 frames) and goes at 180 (170 frames).
// Pointers from lineTexture() and roundedCopy() are therefore for use at once, not for keeping
// across frames.
void Renderer::endOfFrame() {
    ++frame_;
    if (frame_ % 60 == 0) {
        for (auto it = lines_.begin(); it != lines_.end();) {
            if (frame_ - it->second.lastUsed > 120) it = lines_.erase(it);
            else ++it;
        }
        for (auto it = rounded_.begin(); it != rounded_.end();) {
            // A rounded copy also goes once its source texture is gone, since no later request can
            // match it.
            if (frame_ - it->second.lastUsed > 120 || it->second.source.expired()) it = rounded_.erase(it);
            else ++it;
        }
    }
}

// Sets the outer target's clips aside, because they are in that target's pixels and mean nothing
// in the new one. Each call needs a popTarget() to bring them back.
void Renderer::pushTarget(const Target& target) {
    targets_.push_back(target);
    savedClips_.push_back(std::move(clips_));
    // A moved-from vector has no promised contents; clearing it makes the new target start without
    // clips for certain.
    clips_.clear();
    SDL_SetRenderTarget(sdl_, target.texture);
    SDL_RenderSetClipRect(sdl_, nullptr);
}

// The screen at the bottom is never popped, so a surplus call only binds it again. The clip is
// applied after the target is switched, as it belongs to the target now current.
void Renderer::popTarget() {
    if (targets_.size() > 1) {
        targets_.pop_back();
        if (!savedClips_.empty()) {
            clips_ = std::move(savedClips_.back());
            savedClips_.pop_back();
        }
    }
    SDL_SetRenderTarget(sdl_, targets_.back().texture);
    applyClip();
}

// The part of the output between the bars, or nothing when drawing goes elsewhere than the screen.
// The size is rounded up, so a last pixel that is only partly covered is included.
std::optional<SDL_Rect> Renderer::screenArea() const {
    if (!drawsToScreen()) return std::nullopt;
    const Target& t = targets_.front();
    return SDL_Rect{int(t.offsetX), int(t.offsetY), int(std::ceil(kScreenWidth * t.scale)),
                    int(std::ceil(kScreenHeight * t.scale))};
}

// Hands SDL the innermost clip only. That is enough because pushClip() has already cut each one to
// those around it. With none pushed, the screen keeps to its own area and a texture is left
// unclipped.
void Renderer::applyClip() {
    if (clips_.empty()) {
        const auto area = screenArea();
        SDL_RenderSetClipRect(sdl_, area ? &*area : nullptr);
        return;
    }
    // SDL treats an empty clip rectangle as "no clipping": keep a 1-pixel rectangle off screen.
    const SDL_Rect r = clips_.back();
    const SDL_Rect apply = (r.w > 0 && r.h > 0) ? r : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(sdl_, &apply);
}

// Engine y grows upwards and pixel rows grow downwards, so y is measured from the top: with
// pointsHigh 320, scale 2 and offsetY 10, y = 300 lands on row 10 + 20 * 2 = 50. A bottomUp target
// keeps its rows the other way round and needs no turn.
SDL_FPoint Renderer::engineToPixels(Point p) const {
    const Target& t = targets_.back();
    if (t.bottomUp) return {t.offsetX + p.x * t.scale, t.offsetY + p.y * t.scale};
    return {t.offsetX + p.x * t.scale, t.offsetY + (t.pointsHigh - p.y) * t.scale};
}

// View points already count down from the top, so unlike engineToPixels() this needs neither a
// turn nor the bottomUp case.
SDL_FPoint Renderer::viewToPixels(Point p) const {
    const Target& t = targets_.back();
    return {t.offsetX + p.x * t.scale, t.offsetY + p.y * t.scale};
}

// The reverse of viewToPixels() for the screen. It measures screenTarget() instead of taking the
// current target, so the answer holds while a texture is being drawn into. A place over the bars
// gives a point outside the screen.
Point Renderer::windowToView(float x, float y) const {
    // Mouse coordinates are window coordinates; the output may be larger on high-DPI screens.
    float px = x, py = y;
    if (window_ && sdl_) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(sdl_, &ow, &oh);
        if (ww > 0 && wh > 0) {
            // With a window 800 wide and an output of 1600, x = 100 becomes pixel 200; offsetX 20
            // and scale 2 then give view x = 90.
            px = x * float(ow) / float(ww);
            py = y * float(oh) / float(wh);
        }
    }
    Target t = screenTarget();
    return {(px - t.offsetX) / t.scale, (py - t.offsetY) / t.scale};
}

// Draws part of a texture, or a plain coloured shape if there is none, into four pixel corners
// given from bottom left anticlockwise. uv is in the texture's pixels. Upright quads are copied or
// filled as rectangles and others go out as two triangles; the flips act through mirror flags in
// the first case and swapped texture coordinates in the second.
void Renderer::drawQuad(TextureData* texture, const SDL_FRect& uv, const SDL_FPoint corners[4],
                        SDL_Color colour, Blend blend, bool flipX, bool flipY) {
    // Without blending, a fully transparent colour still overwrites what lies beneath, so only the
    // blended modes can skip it.
    if (colour.a == 0 && blend != Blend::None) return;
    // The software renderer takes a quad's place in int pixels and overflows (reading outside
    // its surfaces) for places near the int range: a quad that reaches beyond kFarPixels, or
    // whose place is not a number, is not drawn. No picture of the game comes near that size.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(corners[i].x) <= kFarPixels && std::fabs(corners[i].y) <= kFarPixels)) return;
    // The limits above are written as a negated <=, so a NaN, which fails every comparison, is
    // turned away before it gets here.
    if (!reaches(corners)) return;
    SDL_Vertex v[4];
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->width > 0 && texture->height > 0) {
        // SDL_RenderGeometry wants fractions of the texture: in a picture 64 wide, uv.x = 16 and
        // uv.w = 32 become 0.25 and 0.75.
        u0 = uv.x / texture->width;
        u1 = (uv.x + uv.w) / texture->width;
        v0 = uv.y / texture->height;          // top of the picture
        v1 = (uv.y + uv.h) / texture->height;  // bottom
    }
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // corners: bottom-left, bottom-right, top-right, top-left
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v1, v1, v0, v0};
    for (int i = 0; i < 4; ++i) {
        v[i].position = corners[i];
        v[i].color = colour;
        v[i].tex_coord = {us[i], vs[i]};
    }
    // Both triangles share the diagonal from bottom left to top right, corners 0 and 2.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Texture* tex = texture ? texture->texture : nullptr;
    // SDL takes the blend mode from the texture when there is one and from the renderer's draw
    // state when there is not.
    if (tex) SDL_SetTextureBlendMode(tex, sdlBlend(blend));
    else SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(blend));
    // Axis-aligned quads go through the copy path: exact pixel coverage on every renderer.
    bool axisAligned = corners[0].y == corners[1].y && corners[2].y == corners[3].y &&
                       corners[0].x == corners[3].x && corners[1].x == corners[2].x;
    if (axisAligned) {
        float x0 = std::min(corners[0].x, corners[1].x), x1 = std::max(corners[0].x, corners[1].x);
        float y0 = std::min(corners[0].y, corners[3].y), y1 = std::max(corners[0].y, corners[3].y);
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        // Corners given right to left mirror the picture, and so does flipX; both together cancel
        // out, which the != expresses.
        bool mirrorX = (corners[1].x < corners[0].x) != flipX;
        bool mirrorY = (corners[3].y > corners[0].y) != flipY;  // top drawn below bottom
        if (!tex) {
            fillPixelRect(dst, colour, blend);
            return;
        }
        SDL_Rect src{int(std::lround(uv.x)), int(std::lround(uv.y)), int(std::lround(uv.w)), int(std::lround(uv.h))};
        // The cut rewrites src and dst to the visible part, and false means that nothing of the
        // quad shows. The mirrors go along because they decide which part of the source belongs to
        // the visible side.
        if (software_ && !everyQuadAsGiven_ && !cutToDrawingArea(*texture, src, dst, mirrorX, mirrorY)) return;
        SDL_SetTextureColorMod(tex, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(tex, colour.a);
        if (!mirrorX && !mirrorY) {
            SDL_RenderCopyF(sdl_, tex, &src, &dst);
        } else {
            const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(sdl_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        }
        // The tint stays on the texture until changed. Left there, it would be baked into the
        // copies drawScaledInto() makes, as that sets no tint of its own.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        return;
    }
    SDL_RenderGeometry(sdl_, tex, v, 4, indices, 6);
}

// The pixels that drawing can reach now: the innermost clip, otherwise the screen's area,
// otherwise the whole viewport of a texture target.
SDL_Rect Renderer::drawingArea() const {
    SDL_Rect area{};
    if (!clips_.empty()) area = clips_.back();
    else if (const auto screen = screenArea()) area = *screen;
    else SDL_RenderGetViewport(sdl_, &area);
    return area;
}

// Changes source and place in step and returns true if something is left to draw. On false the
// caller must not draw, and source may already have been changed.
bool Renderer::cutToDrawingArea(const TextureData& texture, SDL_Rect& source, SDL_FRect& place, bool mirrorX,
                                bool mirrorY) const {
    // SDL's software renderer takes the place's corner and size each cut to whole pixels, and
    // the source within the picture.
    const SDL_Rect picture{0, 0, texture.width, texture.height};
    SDL_Rect viewport{};
    SDL_Rect area = drawingArea();
    SDL_RenderGetViewport(sdl_, &viewport);
    // The source is held within the picture and the area within the viewport; if either comes out
    // empty there is nothing to draw.
    if (!SDL_IntersectRect(&source, &picture, &source) || !SDL_IntersectRect(&area, &viewport, &area)) return false;
    const PixelCopy copy{{source.x, source.y, source.w, source.h},
                         {int(place.x), int(place.y), int(place.w), int(place.h)},
                         mirrorX,
                         mirrorY};
    const auto cut = cutToArea(copy, {area.x, area.y, area.w, area.h});
    if (!cut) return false;
    // The place keeps its fractions here, while a cut one comes back in whole pixels.
    if (*cut == copy) return true;  // wholly inside: as it was given
    source = {cut->source.x, cut->source.y, cut->source.width, cut->source.height};
    place = {float(cut->place.x), float(cut->place.y), float(cut->place.width), float(cut->place.height)};
    return true;
}

// Compares the box around the corners with the drawing area. Merely touching an edge does not
// count. A turned quad may pass though its shape misses the area, but one that would show is not
// refused.
bool Renderer::reaches(const SDL_FPoint corners[4]) const {
    if (everyQuadAsGiven_) return true;
    const SDL_Rect area = drawingArea();
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, corners[i].x), right = std::max(right, corners[i].x);
        top = std::min(top, corners[i].y), bottom = std::max(bottom, corners[i].y);
    }
    return right > float(area.x) && left < float(area.x + area.w) && bottom > float(area.y) &&
           top < float(area.y + area.h);
}

// Sets blend mode and colour on each call, because both are renderer state that beginFrame() and
// drawScaledInto() change as well.
void Renderer::fillPixelRect(const SDL_FRect& r, SDL_Color colour, Blend blend) {
    SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(blend));
    SDL_SetRenderDrawColor(sdl_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(sdl_, &r);
}

// Stores the rectangle already cut to the clip around it, or to the screen's area if it is the
// first. Each call pushes exactly one entry, even an empty one, so that popClip() stays in step.
void Renderer::pushClip(const Rect& viewRect) {
    SDL_FPoint a = viewToPixels(viewRect.origin);
    SDL_FPoint b = viewToPixels({viewRect.maxX(), viewRect.maxY()});
    // The near edges round down and the far ones up, so partly covered pixels stay visible: from
    // 10.4 to 20.2 becomes 10 to 21, a width of 11.
    SDL_Rect r{int(std::floor(a.x)), int(std::floor(a.y)), 0, 0};
    r.w = std::max(0, int(std::ceil(b.x)) - r.x);
    r.h = std::max(0, int(std::ceil(b.y)) - r.y);
    const auto outer = !clips_.empty() ? std::optional<SDL_Rect>(clips_.back()) : screenArea();
    if (outer) {
        SDL_Rect out{};
        // Nothing in common gives a rectangle of zero size, which applyClip() turns into one off
        // screen, so nothing is drawn until it is popped.
        if (!SDL_IntersectRect(&*outer, &r, &out)) out = {r.x, r.y, 0, 0};
        r = out;
    }
    clips_.push_back(r);
    applyClip();
}

// With nothing pushed this only applies the default clip again.
void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

// The surface stays the caller's to free. A null one is accepted and gives null, so the result of
// a failed SDL call can be passed straight in.
std::unique_ptr<TextureData> Renderer::textureFromSurface(SDL_Surface* surface) {
    if (!surface || !sdl_) return nullptr;
    auto data = std::make_unique<TextureData>();
    data->texture = SDL_CreateTextureFromSurface(sdl_, surface);
    if (!data->texture) return nullptr;
    data->width = surface->w;
    data->height = surface->h;
    SDL_SetTextureBlendMode(data->texture, SDL_BLENDMODE_BLEND);
    return data;
}

// Null means that the renderer is closed, the path is empty, or the picture could not be loaded or
// made into a texture. The surface is freed here once its pixels are in the texture.
std::unique_ptr<TextureData> Renderer::loadImage(const std::string& path, const PicturePlace& place) {
    if (!sdl_ || path.empty()) return nullptr;
    SDL_Surface* surface = loadPicture(path, place);
    if (!surface) return nullptr;
    auto data = textureFromSurface(surface);
    SDL_FreeSurface(surface);
    return data;
}

// A magenta square of 32 by 32 pixels with a darker middle: the inner 24 start at 4 and end at 28,
// which leaves a border 4 wide on each side.
std::unique_ptr<TextureData> Renderer::makePlaceholder() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    SDL_Rect inner{4, 4, 24, 24};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 200, 0, 200, 255));
    auto data = textureFromSurface(s);
    SDL_FreeSurface(s);
    return data;
}

// SDL does not define a new texture's contents, so the caller has to fill or clear it before
// drawing it. access is passed to SDL as it is.
std::unique_ptr<TextureData> Renderer::makeTexture(int w, int h, int access) {
    if (!sdl_ || w <= 0 || h <= 0) return nullptr;
    auto data = std::make_unique<TextureData>();
    data->texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, access, w, h);
    if (!data->texture) return nullptr;
    data->width = w;
    data->height = h;
    SDL_SetTextureBlendMode(data->texture, SDL_BLENDMODE_BLEND);
    return data;
}

namespace {

// How much of the pixel whose centre is (x, y) lies inside the rounded rectangle: 1 inside, 0
// outside, a one-pixel ramp across the edge (from the rounded box's signed distance).
float roundedCoverage(float x, float y, const SDL_FRect& r, float radius) {
    if (r.w <= 0 || r.h <= 0) return 0;
    const float hx = r.w / 2, hy = r.h / 2;
    // The radius is held between 0 and half the shorter side, beyond which the corner arcs would
    // overlap.
    const float rad = std::clamp(radius, 0.0f, std::min(hx, hy));
    // qx and qy tell how far the point lies beyond the box formed by the arcs' centres; both are
    // positive only in a corner. For a 20 by 20 box with radius 8, the centre (2.5, 2.5) gives 5.5
    // twice, a distance of 7.78 - 8 = -0.22 and a coverage of 0.72.
    const float qx = std::fabs(x - (r.x + hx)) - (hx - rad);
    const float qy = std::fabs(y - (r.y + hy)) - (hy - rad);
    const float distance =
        std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - rad;
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

}  // namespace

// Makes a texture of w by h pixels holding the uv part of the given one, mirrored if asked. Any
// failing step returns null, and the half-made copy is destroyed with its TextureData.
std::unique_ptr<TextureData> Renderer::scaledCopy(TextureData& texture, const SDL_FRect& uv, int w, int h, int mirror) {
    if (!sdl_ || !texture.texture || w <= 0 || h <= 0) return nullptr;
    // Used only if the query fails; otherwise the copy takes the source's own format.
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    SDL_QueryTexture(texture.texture, &format, nullptr, nullptr, nullptr);
    auto copy = std::make_unique<TextureData>();
    copy->texture = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy->texture) return nullptr;
    if (mirror == SDL_FLIP_NONE) {
        if (!drawScaledInto(copy->texture, texture.texture, uv)) return nullptr;
    } else {
        // Scaled as above, read back and mirrored pixel by pixel: the very pixels a mirrored draw
        // of the unmirrored copy puts on the screen.
        const int size = SDL_BYTESPERPIXEL(format);
        const std::size_t pitch = std::size_t(w) * std::size_t(size);
        std::vector<Uint8> pixels(pitch * std::size_t(h)), mirrored(pixels.size());
        // The pixels are read through the callback because the copy is the render target only
        // while drawScaledInto() runs.
        if (size <= 0 || !drawScaledInto(copy->texture, texture.texture, uv, [&] {
                return SDL_RenderReadPixels(sdl_, nullptr, format, pixels.data(), int(pitch)) == 0;
            }))
            return nullptr;
        for (int y = 0; y < h; ++y) {
            // Each pixel fetches its opposite: with w = 4 and a horizontal flip, x = 0 reads
            // column 3 and x = 3 reads column 0.
            const int fromY = (mirror & SDL_FLIP_VERTICAL) ? h - 1 - y : y;
            for (int x = 0; x < w; ++x) {
                const int fromX = (mirror & SDL_FLIP_HORIZONTAL) ? w - 1 - x : x;
                const std::size_t to = std::size_t(y) * pitch + std::size_t(x) * std::size_t(size);
                const std::size_t from = std::size_t(fromY) * pitch + std::size_t(fromX) * std::size_t(size);
                std::memcpy(&mirrored[to], &pixels[from], std::size_t(size));
            }
        }
        if (SDL_UpdateTexture(copy->texture, nullptr, mirrored.data(), int(pitch)) != 0) return nullptr;
    }
    SDL_SetTextureBlendMode(copy->texture, SDL_BLENDMODE_BLEND);
    copy->width = w;
    copy->height = h;
    // Remembered so that drawScaledOnce() can tell whether a kept copy has the mirroring it needs.
    copy->mirrored = mirror;
    return copy;
}

// Scales the picture once into copy, which the caller keeps between calls, and then draws that
// unscaled. A kept copy is matched by size and mirroring only, so the caller has to reset it when
// the texture or uv changes.
void Renderer::drawScaledOnce(Texture& texture, const SDL_FRect& uv, std::array<SDL_FPoint, 4> corners,
                              SDL_Color colour, Blend blend, bool flipX, bool flipY, TexturePtr& copy) {
    const bool upright = corners[0].y == corners[1].y && corners[2].y == corners[3].y &&
                         corners[0].x == corners[3].x && corners[1].x == corners[2].x;
    // The whole pixels the picture covers, as the software renderer takes a quad (its top left
    // corner and its size each cut to whole pixels): the copy has that size, so drawing it
    // scales nothing, and it lands where the picture scaled in the frame would.
    const float left = std::min(corners[0].x, corners[1].x), top = std::min(corners[0].y, corners[3].y);
    // Edges at 10.6 and 52.9 lie 42.3 apart, which gives a copy 42 pixels wide.
    const int w = int(std::max(corners[0].x, corners[1].x) - left);
    const int h = int(std::max(corners[0].y, corners[3].y) - top);
    const bool scaled = w != int(std::lround(uv.w)) || h != int(std::lround(uv.h));
    // The mirrors drawQuad would take from the corners and the flips, made once into the copy.
    const bool mirrorX = (corners[1].x < corners[0].x) != flipX;
    const bool mirrorY = (corners[3].y > corners[0].y) != flipY;
    const int mirror =
        everyQuadAsGiven_ ? SDL_FLIP_NONE : (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    // Turned quads, pictures already at their size and unmirrored, empty places, and times when
    // copies do not pay are drawn directly. The old copy is let go, so that it holds no memory
    // unused.
    if (!upright || (!scaled && mirror == SDL_FLIP_NONE) || w <= 0 || h <= 0 || !scaledCopiesPay()) {
        copy.reset();
        return drawQuad(&texture.data(), uv, corners.data(), colour, blend, flipX, flipY);
    }
    const float right = left + float(w), bottom = top + float(h);
    const SDL_FPoint placed[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    // An earlier copy is left in place here, ready for when the picture comes back into view.
    if (!reaches(placed)) return;  // nothing to make a copy for
    if (!copy || copy->pixelWidth() != w || copy->pixelHeight() != h || copy->data().mirrored != mirror) {
        copy = std::make_shared<Texture>(scaledCopy(texture.data(), uv, w, h, mirror), texture.name());
        if (copy->pixelWidth() != w) {  // could not be made: the picture is scaled as it is drawn
            copy.reset();
            return drawQuad(&texture.data(), uv, corners.data(), colour, blend, flipX, flipY);
        }
    }
    if (everyQuadAsGiven_) {  // the copy unmirrored, mirrored as the picture is
        for (auto& corner : corners) {
            // The exact comparison works because left and top were taken from these very corners,
            // and the quad is upright. Moving values but not order lets drawQuad() find the same
            // mirroring as before.
            corner.x = corner.x == left ? left : right;
            corner.y = corner.y == top ? top : bottom;
        }
        return drawQuad(&copy->data(), {0, 0, float(w), float(h)}, corners.data(), colour, blend, flipX, flipY);
    }
    // No flips are passed: the copy already holds them, and placed runs in the plain order.
    drawQuad(&copy->data(), {0, 0, float(w), float(h)}, placed, colour, blend);
}

// May be called in the middle of a frame, so it puts the render target and clip back as they were,
// though not the draw colour and blend mode. read, if given, runs after the copy while target is
// still bound; its false makes the whole call fail.
bool Renderer::drawScaledInto(SDL_Texture* target, SDL_Texture* source, const SDL_FRect& uv,
                              const std::function<bool()>& read) {
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(sdl_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(sdl_, &clip);
    bool drawn = false;
    if (SDL_SetRenderTarget(sdl_, target) == 0) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_RenderClear(sdl_);
        // Without blending, the source's alpha is copied as it is instead of being mixed with the
        // cleared target.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_Rect src{int(std::lround(uv.x)), int(std::lround(uv.y)), int(std::lround(uv.w)), int(std::lround(uv.h))};
        drawn = SDL_RenderCopy(sdl_, source, &src, nullptr) == 0 && (!read || read());
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    }
    // The target is restored before the clip, because the clip is set on whichever target is
    // current.
    SDL_SetRenderTarget(sdl_, previous);
    if (clipped) SDL_RenderSetClipRect(sdl_, &clip);
    else SDL_RenderSetClipRect(sdl_, nullptr);
    return drawn;
}

// Gives a copy of w by h pixels with everything outside the rounded rectangle inside made
// transparent; inside is in the copy's pixels. The cache owns the result. Null means a bad size,
// no texture, or a failed SDL step.
TextureData* Renderer::roundedCopy(const TexturePtr& texture, const SDL_FRect& uv, int w, int h,
                                   const SDL_FRect& inside, float radius) {
    if (!sdl_ || !texture || w <= 0 || h <= 0 || !texture->data().texture) return nullptr;
    char key[256];
    std::snprintf(key, sizeof key, "%p|%g,%g,%g,%g|%dx%d|%g,%g,%g,%g|%g", static_cast<const void*>(texture.get()),
                  double(uv.x), double(uv.y), double(uv.w), double(uv.h), w, h, double(inside.x), double(inside.y),
                  double(inside.w), double(inside.h), double(radius));
    if (auto it = rounded_.find(key); it != rounded_.end()) {
        // The entry holds its source weakly, so the cache does not keep it alive. Comparing the
        // locked pointer tells the same texture from a new one at a reused address.
        if (it->second.source.lock() == texture) {
            it->second.lastUsed = frame_;
            return it->second.texture.get();
        }
        rounded_.erase(it);  // another texture now lives at that address
    }
    // Draw the source into a picture of the copy's size, then read it back.
    SDL_Texture* target = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    std::vector<Uint8> pixels(std::size_t(w) * std::size_t(h) * 4);
    const bool read = drawScaledInto(target, texture->data().texture, uv, [&] {
        return SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) == 0;
    });
    SDL_DestroyTexture(target);
    if (!read) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // RGBA32 stores red, green, blue and alpha in that byte order, so alpha is byte 3 of
            // each pixel.
            Uint8& alpha = pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3];
            // Half a pixel is added because coverage is measured at pixel centres. An alpha of 200
            // at a coverage of 0.5 becomes 100, so transparency the picture already has is kept.
            alpha = Uint8(std::lround(alpha * roundedCoverage(float(x) + 0.5f, float(y) + 0.5f, inside, radius)));
        }
    auto data = std::make_unique<TextureData>();
    data->texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!data->texture) return nullptr;
    SDL_UpdateTexture(data->texture, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(data->texture, SDL_BLENDMODE_BLEND);
    data->width = w;
    data->height = h;
    auto& entry = rounded_[key];
    entry.source = texture;
    entry.texture = std::move(data);
    entry.lastUsed = frame_;
    return entry.texture.get();
}

// Fonts are opened at the pixel size they will show at, so 12 points at scale 1.5 and 18 at scale
// 1 share one entry of 18 pixels. Handles belong to fonts_ until close(), and callers must not
// close them.
TTF_Font* Renderer::font(const std::string& name, float points, float scale) {
    int pixels = std::max(1, int(std::lround(points * scale)));
    auto key = std::make_pair(name, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!ttfOpen_) return nullptr;
    std::filesystem::path path;
    // The bundle's sans stands for the game font and for the system's "Arial" that the battle's
    // small texts ask for: neither is a font this computer lacks.
    const bool gameFont = name == "Windsor" || name == "Arial" || name.empty();
    if (gameFont) {
        path = ResourcePaths::resolve("fonts/DejaVuSans.ttf");
    } else if (name == "Windsor-Bold") {
        path = ResourcePaths::resolve("fonts/DejaVuSans-Bold.ttf");
    } else {
        // An unknown name is tried as a path first, then as a file in fonts, then with .ttf added.
        path = ResourcePaths::resolve(name);
        if (path.empty()) path = ResourcePaths::resolve("fonts/" + name + ".ttf");
        if (path.empty()) path = ResourcePaths::resolve(name + ".ttf");
    }
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.string().c_str(), pixels);
    if (!f && !gameFont) {
        static std::set<std::string> logged;
        if (logged.insert(name).second) consoleWarning("Font not found, using the game font: " + name);
        // The name asked for here counts as the game font, so the recursion goes one level deep at
        // most. Its result is stored under the missing name as well, even if null, and the search
        // is not repeated.
        f = font("Windsor", points, scale);
        fonts_[key] = f;
        return f;
    }
    if (!f) {
        static bool logged = false;
        if (!logged) consoleWarning("The game font is missing: fonts/DejaVuSans.ttf");
        logged = true;
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

// Splits the text at line breaks and, if wrapWidth is above 0, wraps it at spaces. Widths are
// measured at the real pixel size and divided by scale, so the results are in points. Empty text
// gives one empty line, while a missing font gives no lines and no height.
TextLayout Renderer::layoutText(std::string_view text, const Font& fontSpec, float wrapWidth, float scale) {
    TextLayout layout;
    TTF_Font* f = font(fontSpec.name, fontSpec.size, scale);
    if (!f) return layout;
    layout.lineHeight = float(TTF_FontLineSkip(f)) / scale;
    auto width = [&](const std::string& s) {
        int w = 0, h = 0;
        if (!s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return float(w) / scale;
    };
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view para = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (wrapWidth <= 0) {
            std::string line(para);
            layout.lines.push_back({line, width(line)});
        } else {
            // Greedy word wrap; a word longer than the width is cut between characters.
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t wordEnd = para.find(' ', i);
                if (wordEnd == std::string_view::npos) wordEnd = para.size();
                std::string word(para.substr(i, wordEnd - i));
                std::string candidate = line.empty() ? word : line + " " + word;
                // An empty line takes the word without a space before it, so single leading spaces
                // vanish, both in a paragraph and after a wrap.
                if (width(candidate) <= wrapWidth || (line.empty() && word.empty())) {
                    line = std::move(candidate);
                } else if (!line.empty()) {
                    layout.lines.push_back({line, width(line)});
                    line.clear();
                    // Skips the step to the next word. If "aa bb" is too wide, "aa" is stored and
                    // "bb" is tried again with the line now empty.
                    continue;  // the same word again on a fresh line
                } else {
                    std::size_t j = 0;
                    while (j < word.size()) {
                        std::size_t next = utf8Next(word, j);
                        std::string more = line + word.substr(j, next - j);
                        // A line takes at least one character, however narrow the width; without
                        // that check the loop would never end.
                        if (!line.empty() && width(more) > wrapWidth) {
                            layout.lines.push_back({line, width(line)});
                            line.clear();
                            continue;
                        }
                        line = std::move(more);
                        j = next;
                    }
                }
                // Steps over the space. What is left of a cut word stays in line, so the next word
                // can still join it.
                i = wordEnd + 1;
            }
            layout.lines.push_back({line, width(line)});
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    float widest = 0;
    for (auto& l : layout.lines) widest = std::max(widest, l.width);
    layout.size = {widest, layout.lineHeight * float(layout.lines.size())};
    return layout;
}

// The text is rendered in white, so that one texture serves every colour through the tint set when
// drawing. The cache owns the result. A failed rendering is cached as null and not tried again
// while the entry is in use.
TextureData* Renderer::lineTexture(const std::string& text, const Font& fontSpec, float scale) {
    if (text.empty()) return nullptr;
    TTF_Font* f = font(fontSpec.name, fontSpec.size, scale);
    if (!f) return nullptr;
    // Uses the same rounding as font(), so scales that lead to one pixel size share a texture.
    std::string key = fontSpec.name + '\x01' + std::to_string(std::max(1L, std::lround(fontSpec.size * scale))) + '\x01' + text;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        CachedLine line{textureFromSurface(s), frame_};
        if (s) SDL_FreeSurface(s);
        it = lines_.emplace(key, std::move(line)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

// Lays the text out in points and draws each line's texture at its own pixel size, so nothing is
// scaled. outSize is filled even if no line can be drawn.
void Renderer::drawTextInView(std::string_view utf8, const Font& fontSpec, Color4B colour, Point topLeft,
                              float wrapWidth, TextAlign align, Size* outSize) {
    float scale = screenScale();
    TextLayout layout = layoutText(utf8, fontSpec, wrapWidth, scale);
    if (outSize) *outSize = layout.size;
    // Without wrapping, lines are aligned within the widest of them. In a box of 100, a line of 40
    // moves by 30 when centred and by 60 when set right.
    float box = wrapWidth > 0 ? wrapWidth : layout.size.width;
    float y = topLeft.y;
    for (auto& line : layout.lines) {
        TextureData* tex = lineTexture(line.text, fontSpec, scale);
        if (tex) {
            float x = topLeft.x;
            if (align == TextAlign::Center) x += (box - line.width) / 2;
            else if (align == TextAlign::Right) x += box - line.width;
            SDL_FPoint p = viewToPixels({x, y});
            // Whole pixels keep the glyphs sharp; between two pixels they would be smeared by the
            // linear filter.
            SDL_FRect dst{std::round(p.x), std::round(p.y), float(tex->width), float(tex->height)};
            SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(tex->texture, colour.r, colour.g, colour.b);
            SDL_SetTextureAlphaMod(tex->texture, colour.a);
            SDL_RenderCopyF(sdl_, tex->texture, nullptr, &dst);
            recordTextLine(line.text, fontSpec, scale, colour, dst);
        }
        // Empty lines have no texture but still take up their height.
        y += layout.lineHeight;
    }
}

// Reports a line of text to the active layout recorder. It does nothing without one, for empty
// text, or while drawing into a pushed target, whose pixels are not the screen's. shownSize, if
// above 0, replaces the size reported, but the glyphs are still rendered at fontSpec's.
void Renderer::recordTextLine(const std::string& text, const Font& fontSpec, float scale, Color4B colour,
                              const SDL_FRect& pixels, bool withGlyphs, float shownSize) {
    auto* recorder = LayoutRecorder::active();
    if (!recorder || targets_.size() != 1 || text.empty()) return;
    std::optional<Rect> clip;
    if (!clips_.empty()) clip = Rect{float(clips_.back().x), float(clips_.back().y), float(clips_.back().w), float(clips_.back().h)};
    const Rect box{pixels.x, pixels.y, pixels.w, pixels.h};
    TTF_Font* f = withGlyphs ? font(fontSpec.name, fontSpec.size, scale) : nullptr;
    SDL_Surface* rendered = f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_Surface* s = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    Font shown = fontSpec;
    if (shownSize > 0) shown.size = shownSize;
    LayoutRecorder::Coverage coverage;
    if (s && SDL_LockSurface(s) == 0) {
        // Points at the first pixel's alpha, with 4 bytes from one pixel to the next. The memory
        // belongs to the surface, so the recorder has to take what it needs before the surface is
        // unlocked and freed.
        coverage = {static_cast<const std::uint8_t*>(s->pixels) + 3, s->w, s->h, s->pitch, 4};
        recorder->textLine(text, shown, colour, box, clip, coverage);
        SDL_UnlockSurface(s);
    } else {
        recorder->textLine(text, shown, colour, box, clip, coverage);
    }
    if (s) SDL_FreeSurface(s);
    if (rendered) SDL_FreeSurface(rendered);
}

// Reads the window's picture even if a texture is the current target, and then binds that target
// again. Take it before present(), after which SDL no longer defines the back buffer's contents.
bool Renderer::saveScreenshot(const std::string& path) {
    if (!sdl_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    SDL_SetRenderTarget(sdl_, nullptr);
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    SDL_SetRenderTarget(sdl_, previous);
    if (ok) {
        // Screenshots are opaque, whatever alpha the back buffer kept.
        auto* px = static_cast<Uint8*>(s->pixels);
        // Rows are stepped by the surface's pitch, which may be larger than w * 4.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * s->pitch + x * 4 + 3] = 255;
        ok = IMG_SavePNG(s, path.c_str()) == 0;
    }
    if (!ok) consoleWarning("Screenshot failed: " + path + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// May be called again while input is on: the rectangle follows the caret each time, but SDL's
// input is started only once.
void Renderer::startTextInput(const Rect& caret) {
    SDL_FPoint a = viewToPixels(caret.origin);
    SDL_Rect r{int(a.x), int(a.y), int(caret.size.width * screenScale()), int(caret.size.height * screenScale())};
    SDL_SetTextInputRect(&r);
    if (!textInput_) SDL_StartTextInput();
    textInput_ = true;
}

// Stops SDL's input only if startTextInput() began it, so repeated calls do nothing.
void Renderer::stopTextInput() {
    if (textInput_) SDL_StopTextInput();
    textInput_ = false;
}

}  // namespace tavix::platform::detail
