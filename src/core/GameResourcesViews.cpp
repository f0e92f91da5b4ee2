// Overlay views laid out and dressed from layout entries.

#include "core/GameController.h"
#include "core/GameResources.h"
#include "platform/engine/MutableTexture.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace tavix {
using platform::PlistValue;
using platform::Rect;
namespace ui = platform::ui;

namespace {

// Applies an entry to a view in two independent steps. A frame equal to the default Rect counts as
// no layout, so the view keeps the frame it already has. The font size comes from the field "f",
// and setFont ignores a size of 0.
void layOut(ui::View& view, const PlistValue& entry) {
    const Rect frame = GameResources::entryFrame(entry);
    if (frame != Rect()) view.setFrame(frame);
    GameResources::setFont(view, GameResources::valueOfMeta(entry, "f"));
}

// A missing field and a texture that cannot be loaded both end in an empty Image, so callers need
// no null check. Loading goes through getResourceImage, so an absolute path that is not yet in its
// cache gives an empty Image too.
ui::Image imageNamed(const PlistValue& entry, std::string_view field) {
    const auto* name = entry.find(field);
    if (name == nullptr) return {};
    auto texture = GameController::getResourceImage(name->asString());
    return texture ? ui::Image::fromTexture(texture) : ui::Image();
}

// Chooses which frame function turns the position and the image size into the button's frame.
enum class Placement { Centred, TopLeft };

// `at`: the top-left corner in place of the entry's position.
void dress(std::string_view key, std::string_view table, const ui::LifeGuard& target,
           GameResources::ButtonAction action, ui::Button& button, Placement placement,
           std::optional<platform::Point> at = std::nullopt) {
    const auto entry = GameResources::entry(key, table);
    const auto normal = imageNamed(entry, "Image");
    const auto pressed = imageNamed(entry, "ImageClick");
    button.setBackgroundImage(normal, ui::Normal);
    button.setBackgroundImage(pressed, ui::Highlighted);
    // The pressed picture serves both states, so an entry without "ImageClick" hands an empty
    // image to each.
    button.setBackgroundImage(pressed, ui::Selected);
    // W x H: the normal image's pixels.
    platform::Size pixels;
    if (auto texture = normal.texture()) pixels = {float(texture->pixelWidth()), float(texture->pixelHeight())};
    // The argument of value_or is evaluated in either case, so the position is looked up even when
    // `at` is given and then wins.
    const auto position = at.value_or(GameResources::getPositionOf(key, table));
    button.setFrame(placement == Placement::Centred ? GameResources::centredButtonFrame(position, pixels)
                                                    : GameResources::topLeftButtonFrame(position, pixels));
    // An empty action registers no target, which leaves the button dressed but without a handler
    // from here.
    if (action) button.addTarget(target, ui::TouchUpInside, std::move(action));
}

}  // namespace

void GameResources::resetUI(ui::View& view, std::string_view group, std::string_view key) {
    layOut(view, entry(group)[key]);
}

void GameResources::resetUI(ui::View& view, std::string_view group1, std::string_view group2, std::string_view key) {
    layOut(view, entry(group1)[group2][key]);
}

// Size 0 means "keep the present font". The view's kind is found by dynamic_cast and the first
// match wins; a button takes the font through its title, and a view of another kind is left
// unchanged.
void GameResources::setFont(ui::View& view, float size) {
    if (size == 0) return;
    const platform::Font font{"Windsor", size};
    if (auto* label = dynamic_cast<ui::Label*>(&view))
        label->setFont(font);
    else if (auto* field = dynamic_cast<ui::TextField*>(&view))
        field->setFont(font);
    else if (auto* text = dynamic_cast<ui::TextView*>(&view))
        text->setFont(font);
    else if (auto* button = dynamic_cast<ui::Button*>(&view))
        button->setTitleFont(font);
}

void GameResources::setButtonPropertiesWithResource(std::string_view key, std::string_view table,
                                                    const ui::LifeGuard& target, ButtonAction action,
                                                    ui::Button& button) {
    dress(key, table, target, std::move(action), button, Placement::Centred);
}

void GameResources::setButtonWithResource(std::string_view key, std::string_view table, const ui::LifeGuard& target,
                                          ButtonAction action, ui::Button& button) {
    dress(key, table, target, std::move(action), button, Placement::TopLeft);
}

// The rest of this class's interface, which the game does not use.

std::shared_ptr<ui::Button> GameResources::allocButtonWithKey(std::string_view key, const ui::LifeGuard& target,
                                                              ButtonAction action) {
    auto button = ui::make<ui::Button>();
    setButtonPropertiesWithResource(key, kMainTable, target, std::move(action), *button);
    return button;
}

// Fills all four pixels with the one colour, so the image can be stretched without showing a
// pattern. When no texture can be made from the pixels the result is an empty Image.
ui::Image GameResources::getImageFromColor(platform::Color4B colour) {
    auto pixels = platform::MutableTexture::create(2, 2);  // one point at twice the point size
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) pixels->setPixelAt(x, y, colour);
    auto texture = pixels->texture();
    return texture ? ui::Image::fromTexture(std::move(texture)) : ui::Image();
}

// Only the origin of `rect` counts: the size still comes from the normal image. With rect (10, 20,
// 300, 50) and an image of 64 x 32 pixels, topLeftButtonFrame receives position (10, 20) and size
// 64 x 32.
void GameResources::setButtonWithResource(std::string_view key, std::string_view table, const Rect& rect,
                                          const ui::LifeGuard& target, ButtonAction action, ui::Button& button) {
    dress(key, table, target, std::move(action), button, Placement::TopLeft, rect.origin);
}

}  // namespace tavix
