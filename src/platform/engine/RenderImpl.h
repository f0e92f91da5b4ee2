#pragma once
// Private to the engine: the SDL2 renderer behind the public engine classes.
// Nothing outside src/platform/engine includes this header.

#include "platform/engine/Canvas.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavix::platform::detail {

// Every live TextureData is known to the renderer, which releases the SDL textures when it
// closes; a texture object that outlives the renderer is then simply empty.
struct TextureData {
    SDL_Texture* texture = nullptr;
    int width = 0;   // pixels
    int height = 0;
    int mirrored = 0;  // a scaled copy's: the SDL_RendererFlip its pixels were made with (scaledCopy)
    TextureData();
    ~TextureData();
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;
};

// A picture file decoded into a surface, when its header shows a PNG, JPEG or BMP of at most
// kMaxPictureSide pixels a side and kMaxPicturePixels in all; any other file gives nullptr
// before the decoder runs, so a downloaded file cannot make it allocate without bound.
//
// Read for a place (not whole): a picture with a side more than kFarLarger times the place's is
// no picture for it and is refused at its header too; any other is brought to the place as it is
// read (fittedSize, resizedPicture): one larger than the place scaled down to fit inside it, its
// proportions kept, one cut into pieces kept at its pixels, and one for a place it fills scaled
// down or up to the place's size. So a small file that inflates to a huge picture costs what the
// picture the place was made for costs, once decoded, and nothing of its size is kept or drawn.
constexpr int kMaxPictureSide = 8192;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 4096;
constexpr int kFarLarger = 4;
// The farthest a drawn quad may reach from the output's origin, in pixels (see drawQuad).
constexpr float kFarPixels = 1 << 24;
SDL_Surface* loadPicture(const std::string& path, const PicturePlace& place = {});  // the caller frees it
// loadPicture on a thread other than the main one (null for an empty path), freed with its last
// holder; what SDL keeps of the thread's error text is let go.
std::shared_ptr<SDL_Surface> loadPictureOffMain(const std::string& path, const PicturePlace& place);
// A picture read under way off the main thread: counted by TextureCache::readsInFlight until
// the token is let go (with its hand-over to the main thread, run or dropped).
std::shared_ptr<void> pictureReadUnderWay();
// The files loadPicture decoded on the main thread while noting them (TextureCache's
// noteMainThreadDecodes).
void noteMainThreadDecodes(bool on);
std::vector<std::string> mainThreadDecodes();
// The size a picture of width x height pixels is brought to for the place (see loadPicture).
std::pair<int, int> fittedSize(int width, int height, const PicturePlace& place);
// A copy of the picture scaled, down or up, to width x height pixels: each pixel the average of
// the picture's pixels it covers (their colours weighted by their alpha; scaled up, the pixel it
// lies on, or the two or four at an edge between them), in SDL_PIXELFORMAT_RGBA32; nullptr when
// it cannot be made. The picture is read a row at a time: beside it only the copy and a few rows
// are made. The caller frees both.
SDL_Surface* resizedPicture(SDL_Surface* picture, int width, int height);

enum class Blend { Normal, Additive, None };

// One line of laid-out text.
struct TextLine {
    std::string text;
    float width = 0;  // points
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0;  // points
    Size size;             // points
};

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Opens the window and renderer. Headless: offscreen video driver, software renderer, a
    // window of the size given. A quit noted meanwhile (TerminationSignals) ends the
    // opening at its next step, what was opened closed again, with false.
    bool open(bool headless, int windowWidth, int windowHeight, const char* title);
    void close();
    bool isOpen() const { return sdl_ != nullptr; }
    bool headless() const { return headless_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdl() const { return sdl_; }

    // A frame: the screen target, cleared to black.
    void beginFrame();
    void present();

    // Where drawing goes: the screen (null) or a texture made with SDL_TEXTUREACCESS_TARGET.
    // `pointsHigh` is the target's height in points; pixels per point is `scale`.
    struct Target {
        SDL_Texture* texture = nullptr;
        float scale = 1;
        float offsetX = 0;
        float offsetY = 0;
        float pointsHigh = kScreenHeight;
        float pointsWide = kScreenWidth;
        bool bottomUp = false;  // render textures keep their bottom row first
    };
    void pushTarget(const Target& target);
    void popTarget();
    bool drawsToScreen() const { return targets_.size() == 1; }
    Target screenTarget() const;
    float screenScale() const { return screenTarget().scale; }

    // Engine points (bottom-left origin) of the current target to its pixels.
    SDL_FPoint engineToPixels(Point p) const;
    // View points (top-left origin) of the current target to its pixels.
    SDL_FPoint viewToPixels(Point p) const;
    // Window pixels (as SDL reports mouse positions) to view points of the screen.
    Point windowToView(float x, float y) const;

    // A textured (or plain, when texture is null) quad given by its four corners in target
    // pixels: bottom-left, bottom-right, top-right, top-left of the picture; `uv` gives the
    // source rectangle in texture pixels.
    // A quad that lies wholly outside the target's drawing area (its clip, else the whole target)
    // lands no pixel and is left out before the SDL renderer sees it: the software one makes the
    // scratch pictures of a mirrored, turned or blended quad before it clips (a fighter out of
    // view, the own turn's banner parked off the screen). An upright quad that reaches past the
    // area is handed to the software renderer cut to it (cutToDrawingArea): that one scales a
    // copy reaching past its target, and mirrors any, through a scratch picture of the copy's
    // whole scaled size, made and zeroed in every draw (the battle's terrain, many times the
    // screen's size in a large window).
    void drawQuad(TextureData* texture, const SDL_FRect& uv, const SDL_FPoint corners[4],
                  SDL_Color colour, Blend blend, bool flipX = false, bool flipY = false);
    void fillPixelRect(const SDL_FRect& r, SDL_Color colour, Blend blend = Blend::Normal);

    // Clipping in view points; nested clips intersect. Each target keeps its own clips: a
    // pushed target starts unclipped and its pop brings back the clips of the one below.
    void pushClip(const Rect& viewRect);
    void popClip();

    // Textures.
    std::unique_ptr<TextureData> loadImage(const std::string& path, const PicturePlace& place = {});  // see loadPicture
    std::unique_ptr<TextureData> makePlaceholder();
    std::unique_ptr<TextureData> makeTexture(int w, int h, int access);
    std::unique_ptr<TextureData> textureFromSurface(SDL_Surface* surface);

    // A copy of the texture's `uv` pixels scaled to w x h pixels, made as the renderer scales a
    // picture it draws (so it looks the same), in the texture's own pixel format, mirrored as
    // `mirror` (an SDL_RendererFlip) asks; null when it cannot be made. Drawn at its own size and
    // unmirrored, it costs a copy of its pixels, not a scaling nor a mirroring.
    std::unique_ptr<TextureData> scaledCopy(TextureData& texture, const SDL_FRect& uv, int w, int h, int mirror = 0);
    // Whether a picture scaled once beforehand draws faster than one scaled as it is drawn: only
    // on the software renderer, which scales on the CPU in every frame. A GL renderer samples a
    // scaled picture as fast as one at its own size (Mesa's on the CPU too), so there a copy
    // saves nothing, and its making (a texture of the screen's size, for a backdrop) would cost
    // the frame of every change of the window's size.
    bool scaledCopiesPay() const { return software_; }
    // drawQuad for a picture drawn upright at another size than `uv`'s, or mirrored, from `copy`:
    // the pixels scaled once to the whole pixels the quad covers and mirrored once as the quad and
    // the flips mirror them, made here when it is missing or of another size or mirror, and drawn
    // unmirrored where the picture scaled in the frame would land. (The software renderer mirrors
    // a picture through a scratch picture of its size, made and zeroed in every draw: the bag's
    // mirrored backdrop cost that in every frame.) Draws the texture itself, letting the copy go,
    // where no copy pays: a turned quad, one of its source's size unmirrored, a renderer that
    // scales as it draws (scaledCopiesPay).
    void drawScaledOnce(Texture& texture, const SDL_FRect& uv, std::array<SDL_FPoint, 4> corners, SDL_Color colour,
                        Blend blend, bool flipX, bool flipY, TexturePtr& copy);
    // A copy of the texture's `uv` pixels scaled to w x h pixels, keeping only what lies inside
    // the rounded rectangle `inside` (pixels of the copy) with corners of `radius` pixels: the
    // rest turns transparent, the edge is anti-aliased. Made on the CPU (render into a target,
    // read back, mask the alpha), so it works on every renderer, the software one included.
    // Cached by texture, source, size and shape; null when it cannot be made.
    TextureData* roundedCopy(const TexturePtr& texture, const SDL_FRect& uv, int w, int h, const SDL_FRect& inside,
                             float radius);

    // Fonts and text. Sizes are points; glyphs are rasterised at the screen's pixel scale.
    TTF_Font* font(const std::string& name, float points, float scale);
    TextLayout layoutText(std::string_view utf8, const Font& font, float wrapWidth, float scale);
    // A white rendering of one line of text (colour it with the texture's colour mod), cached.
    TextureData* lineTexture(const std::string& text, const Font& font, float scale);
    void drawTextInView(std::string_view utf8, const Font& font, Color4B colour, Point topLeft,
                        float wrapWidth, TextAlign align, Size* outSize);
    // While a layout recorder is active and drawing goes to the screen: a line of text whose
    // rendering lies over `pixels`, with its glyph coverage (none when `withGlyphs` is false);
    // `shownSize` is the font's size as shown (0: the font's own).
    void recordTextLine(const std::string& text, const Font& font, float scale, Color4B colour, const SDL_FRect& pixels,
                        bool withGlyphs = true, float shownSize = 0);

    // The current frame's pixels as a PNG file.
    bool saveScreenshot(const std::string& path);

    // A fresh frame number for cache ageing.
    void endOfFrame();

    // Text input.
    void startTextInput(const Rect& caret);
    void stopTextInput();

    Canvas& canvas() { return canvas_; }

private:
    // Draws the texture's `uv` pixels over the whole of `target` (a target texture), replacing
    // what it held, then runs `read` (if any) while the target is current; the target and clip
    // in use before come back. False when the target could not be drawn into or `read` failed.
    bool drawScaledInto(SDL_Texture* target, SDL_Texture* source, const SDL_FRect& uv,
                        const std::function<bool()>& read = {});
    // The current target's drawing area, in its pixels: its innermost clip, else the screen's
    // area or a texture target's viewport.
    SDL_Rect drawingArea() const;
    // Whether any of the quad (corners in pixels of the current target) lies inside its drawing area.
    bool reaches(const SDL_FPoint corners[4]) const;
    // An upright copy of the texture's `source` pixels over `place` (pixels of the current
    // target), mirrored as asked, cut to the part inside the drawing area (cutToArea, in the whole
    // pixels the software renderer takes the place in); as given where it lies wholly inside.
    // False where none of it lands.
    bool cutToDrawingArea(const TextureData& texture, SDL_Rect& source, SDL_FRect& place, bool mirrorX,
                          bool mirrorY) const;
    // Drawing to the screen: the pixels of the game's 480 x 320 points. Nothing is drawn beside
    // them, in the bars of a window wider or taller than the game, where the views parked off
    // the screen would show. nullopt while drawing into a texture.
    std::optional<SDL_Rect> screenArea() const;
    void applyClip();  // SDL's clip: the innermost clip, else the screen's area, else none

    bool headless_ = false;
    bool software_ = true;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::vector<Target> targets_{Target{}};
    std::vector<SDL_Rect> clips_;  // in pixels of the current target
    std::vector<std::vector<SDL_Rect>> savedClips_;  // those of the targets below it
    bool textInput_ = false;
    Canvas canvas_{*this};

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    struct CachedLine {
        std::unique_ptr<TextureData> texture;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, CachedLine> lines_;
    struct RoundedCopy {
        std::weak_ptr<Texture> source;  // the copy is only valid for the texture it was made from
        std::unique_ptr<TextureData> texture;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, RoundedCopy> rounded_;
    std::uint64_t frame_ = 0;
    bool ttfOpen_ = false;

    bool everyQuadAsGiven_ = false;  // see setDrawsEveryQuadAsGiven

public:
    // The part of this class's interface that only the tests use.
    // Every quad to SDL as it is given (on): none left out by reaches() nor cut to the drawing
    // area, and drawScaledOnce's copies made unmirrored and mirrored in each draw, as before they
    // were.
    void setDrawsEveryQuadAsGiven(bool on) { everyQuadAsGiven_ = on; }

    // The rest of this class's interface, which the game does not use.
    const Target& target() const { return targets_.back(); }
    bool textInputActive() const { return textInput_; }
};

// The renderer the director opened; null before that.
Renderer* currentRenderer();
void setCurrentRenderer(Renderer* renderer);

}  // namespace tavix::platform::detail
