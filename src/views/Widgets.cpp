/*
 * Turns picture names into images and sized views, and gives the screens their text measuring. A
 * name goes through the game's lookup to a texture and from there to an image, either at once on
 * the calling thread or through a read made for a place's pixel size. The builders size a frame
 * from the picture they show, so a missing picture costs the art but not the layout. The one piece
 * of shared state is the installed text measure, which measureText consults and fittingFont leaves
 * aside.
 */
#include "views/Widgets.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {
// Held inside a function so that it exists at its first use, whatever the start-up order of other
// files. The reference lets setTextMeasure replace it in place; there is no lock, hence main
// thread only.
TextMeasure& installedMeasure() {
    static TextMeasure measure;
    return measure;
}
}  // namespace

View& glView() { return Window::shared().engineView(); }

Image picture(const std::string& name) {
    auto texture = GameController::getResourceImage(name);
    return texture ? Image::fromTexture(std::move(texture)) : Image();
}

// An empty `done` is allowed: the read is still asked for and its result dropped.
void readPicture(const std::string& name, Size pixels, LifeGuard owner, std::function<void(Image)> done) {
    GameController::readResourceImage(name, pixels, std::move(owner), [done = std::move(done)](TexturePtr texture) {
        if (done) done(texture ? Image::fromTexture(std::move(texture)) : Image());
    });
}

void showPicture(ImageView& view, const std::string& name, Size pixels) {
    if (const auto path = GameController::resourceImagePath(name))
        view.readImage(path->string(), pixels);
    else
        view.setImage(view.image());  // none: what it shows stays, and no earlier read shows
}

void showItemPicture(ImageView& view, const std::string& name) { showPicture(view, name, kItemPicturePixels); }

// Width and height scale apart, so the proportions may change: a 100 x 50 source for a place of 75
// x 75 points fills 150 x 150 pixels, scaled 1.5 across and 3 up.
Image redrawnPicture(const Image& image, Size points) {
    const auto texture = image.texture();
    const Size pixels = artPixels(points);
    // Rounded to whole pixels: a side of 0.2 points is 0.4 pixels, becomes 0 and gives the empty
    // picture below.
    const int width = int(std::lround(pixels.width)), height = int(std::lround(pixels.height));
    if (!texture || width < 1 || height < 1) return Image();
    // An empty source rectangle stands for the whole texture.
    const Rect from = image.source().empty() ? Rect(Point(0, 0), texture->contentSize()) : image.source();
    // Both sides are divisors in the scales below.
    if (from.size.width <= 0 || from.size.height <= 0) return Image();
    auto sheet = RenderTexture::create(width, height);
    auto sprite = Sprite::createWithTexture(texture, from);
    // Anchored at its corner, the sprite grows from the sheet's origin and covers it exactly;
    // anchored at its middle, three quarters would fall outside.
    sprite->setAnchorPoint({0, 0});
    sprite->setScaleX(float(width) / from.size.width);
    sprite->setScaleY(float(height) / from.size.height);
    sprite->setFlipY(true);  // the sheet keeps its bottom row first; a picture shows its top row first
    sheet->begin();
    sheet->visitNode(*sprite);
    sheet->end();
    // A sheet without pixels means nothing was drawn.
    return sheet->getTexture()->pixelWidth() > 0 ? Image::fromTexture(sheet->getTexture()) : Image();
}

Image layoutPicture(std::string_view key) {
    const auto name = GameResources::getImageNameOf(key);
    return name ? picture(*name) : Image();
}

Size imageSize(const std::string& name, Size fallback) {
    const Size size = picture(name).size();
    return size.empty() ? fallback : size;
}

// Only `normal` decides the frame; a `pressed` picture of another size does not change it.
std::shared_ptr<Button> imageButton(const std::string& normal, const std::string& pressed, Point origin, Size fallback) {
    auto button = make<Button>(Rect(origin, imageSize(normal, fallback)));
    button->setBackgroundImage(picture(normal));
    if (!pressed.empty()) {
        button->setBackgroundImage(picture(pressed), Highlighted);
        button->setAdjustsImageWhenHighlighted(false);
    }
    return button;
}

// Unlike imageButton, this leaves the frame as it is and sets the pressed background
// unconditionally.
void dressButton(Button& button, const std::string& normal, const std::string& pressed, std::string title,
                 const Font& font, Color4B colour) {
    button.setBackgroundImage(picture(normal), Normal);
    button.setBackgroundImage(picture(pressed), Highlighted);
    button.setAdjustsImageWhenHighlighted(false);
    button.setTitle(std::move(title), Normal);
    button.setTitleFont(font);
    button.setTitleColor(colour, Normal);
}

void replaceSubview(View& parent, const std::shared_ptr<View>& old, const std::shared_ptr<View>& view) {
    // Without the first test, a view given as its own replacement would end up removed.
    if (old == view || !old || !view || old->superview() != &parent) return;
    // `old` marks the place in the order, so the new view goes in before it comes out.
    parent.insertSubviewAbove(view, old.get());
    old->removeFromSuperview();
}

std::shared_ptr<View> backdrop(const Rect& frame) {
    auto view = make<View>(frame);
    view->setBackgroundColor(Color4B{0, 0, 0, 255});
    view->setAlpha(0.5f);
    return view;
}

std::shared_ptr<ImageView> imageView(const std::string& name, Point origin, Size fallback) {
    auto view = make<ImageView>(Rect(origin, imageSize(name, fallback)));
    view->setImage(picture(name));
    view->setUserInteractionEnabled(false);
    return view;
}

std::shared_ptr<Label> gameLabel(const Rect& frame, std::string text, float size, Color4B colour) {
    auto label = make<Label>(frame, std::move(text));
    label->setFont({"Windsor", size});
    label->setTextColor(colour);
    label->setTextAlignment(TextAlign::Center);
    label->setUserInteractionEnabled(false);
    return label;
}

Size measureText(std::string_view text, const Font& font) {
    if (const auto& measure = installedMeasure()) return measure(text, font);
    return sizeOfText(text, font);
}

void setTextMeasure(TextMeasure measure) { installedMeasure() = std::move(measure); }

// The result can still be too wide: from 16 with `smallest` 12, a long text tries 15, 14, 13 and
// stops at 12 whatever its width. A font already at or below `smallest` comes back unchanged.
Font fittingFont(std::string_view text, Font font, float width, float smallest) {
    // What is drawn must fit: the renderer's own measure, whatever metrics the layout uses.
    while (font.size > smallest && sizeOfText(text, font).width > width) font.size -= 1;
    return font;
}

}  // namespace tavix::views
