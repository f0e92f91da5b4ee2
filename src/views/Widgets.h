#pragma once
// The small helpers every screen's views share: the game view, pictures by name, image
// buttons, labels in the game font, and text measuring. Main thread.

#include "platform/engine/Canvas.h"
#include "platform/engine/Geometry.h"
#include "platform/foundation/Trackable.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace tavix::platform::ui

namespace tavix::views {

inline constexpr platform::Color4B kGold{247, 227, 121};       // titles of dialog buttons
inline constexpr platform::Color4B kTitleGold{221, 199, 90};   // dialog titles and toasts
inline constexpr platform::Color4B kClear{0, 0, 0, 0};
inline constexpr platform::Color4B kWhite{255, 255, 255};
inline constexpr platform::Color4B kPaperInk{90, 52, 24};  // captions on the paper, where gold would not read

// The game view: where screens, dialogs and toasts lay their views.
platform::ui::View& glView();

// A bundle picture by name through the game's image lookup, read on the main thread; an empty
// picture when there is none. A download is read only for its place (readPicture below).
platform::ui::Image picture(const std::string& name);
// A place of `points`, in the art's pixels: two a point (the art is drawn at double density).
constexpr platform::Size artPixels(platform::Size points) { return {points.width * 2, points.height * 2}; }
// A picture by the game's image lookup's name (a download the resource host served, or a
// bundle picture) read for a place of `pixels` off the main thread
// (GameController::readResourceImage: scaled down there to fit inside the place when larger,
// refused at its header when a side is more than four times the place's), handed to `done` at
// two pixels a point while `owner` lives: before this returns when it is read already or there
// is none, else once read; an empty picture when there is none or it cannot be read. Every
// picture from the resource host is read so, for the place where it shows.
void readPicture(const std::string& name, platform::Size pixels, platform::LifeGuard owner,
                 std::function<void(platform::ui::Image)> done);
// The same, shown in `view` (ImageView::readImage): until it has been read, and when it cannot
// be, the view shows what it showed; a later picture set or asked for wins.
void showPicture(platform::ui::ImageView& view, const std::string& name, platform::Size pixels);
// An item's picture (a piece of gear or a magic stone) is read for kItemPicturePixels, the item
// art's own 150 pixels (75 points): the largest place an item's picture fills (the buy dialog's
// 70 points) draws it scaled down, never up.
inline constexpr platform::Size kItemPicturePixels{150, 150};
void showItemPicture(platform::ui::ImageView& view, const std::string& name);
// A spell's picture is read for kSpellPicturePixels, the spell art's own 120 pixels (60 points):
// the largest place a spell's picture fills (the shop's spell cells).
inline constexpr platform::Size kSpellPicturePixels{120, 120};
// The picture drawn, stretched, into a new transparent picture of `points` at two pixels a point
// (main thread); empty when a side is below a pixel or nothing can draw (no window).
platform::ui::Image redrawnPicture(const platform::ui::Image& image, platform::Size points);
// The picture of a layout key of the main layout table; empty when the key names none.
platform::ui::Image layoutPicture(std::string_view key);
// A picture's size in points (half its pixels), or `fallback` when it cannot be read.
platform::Size imageSize(const std::string& name, platform::Size fallback);

// A button showing `normal` (and `pressed` while held) at half their pixel size, at `origin`.
std::shared_ptr<platform::ui::Button> imageButton(const std::string& normal, const std::string& pressed,
                                                  platform::Point origin, platform::Size fallback);
// An image view of a picture at half its pixel size, at `origin`; it takes no touches.
std::shared_ptr<platform::ui::ImageView> imageView(const std::string& name, platform::Point origin,
                                                   platform::Size fallback);
// Dresses a button: its backgrounds (normal, and pressed while held), its title in `font` and
// `colour`.
void dressButton(platform::ui::Button& button, const std::string& normal, const std::string& pressed,
                 std::string title, const platform::Font& font, platform::Color4B colour);
// A new view in `old`'s place in `parent`'s view order, `old` taken out; nothing unless both
// are given and `old` is a subview of `parent`.
void replaceSubview(platform::ui::View& parent, const std::shared_ptr<platform::ui::View>& old,
                    const std::shared_ptr<platform::ui::View>& view);
// The half-dark backdrop of a full-screen dialog: black at half opacity.
std::shared_ptr<platform::ui::View> backdrop(const platform::Rect& frame);
// A label in the game font, centred, on a clear background; it takes no touches.
std::shared_ptr<platform::ui::Label> gameLabel(const platform::Rect& frame, std::string text, float size,
                                               platform::Color4B colour);

// Text measuring of the common views: one line of `text` (explicit line breaks still break).
// The renderer's measure unless tests fix the metrics.
platform::Size measureText(std::string_view text, const platform::Font& font);
using TextMeasure = std::function<platform::Size(std::string_view text, const platform::Font& font)>;
void setTextMeasure(TextMeasure measure);  // empty: the renderer's
// `font` a point at a time smaller until one line of `text`, as the renderer draws it, is at
// most `width` wide, down to `smallest` points: a caption that keeps to its plate.
platform::Font fittingFont(std::string_view text, platform::Font font, float width, float smallest);

}  // namespace tavix::views
