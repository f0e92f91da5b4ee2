#pragma once
// What the shopkeeper's two dialogs (buy or sell, and the magic stones' amount) are made of:
// labels, the item's picture in its frame with its name under it, and the OK button, each placed
// by an entry of the layout group "SHOP_ITEM" / `layout`. Main thread.

#include "platform/engine/Geometry.h"
#include "platform/ui/Trackable.h"

#include <functional>
#include <memory>

namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace tavix::platform::ui

namespace tavix::shop::dialog_parts {

inline constexpr const char* kGroup = "SHOP_ITEM";

// A plain label of the dialogs: the game font at 13 points, clear, taking no touches.
std::shared_ptr<platform::ui::Label> label(bool centred, bool manyLines);
// The same, placed by the layout entry `key` and added to `parent`.
std::shared_ptr<platform::ui::Label> layoutLabel(platform::ui::View& parent, const char* layout, const char* key,
                                                 bool centred, bool manyLines);
// The frame an item's picture stands in: a tan plate with rounded corners and a thin border.
std::shared_ptr<platform::ui::View> pictureFrame(const platform::Rect& frame);

// The item's picture in its frame ("IMG_BG") and its name under it ("NAME"), added to `parent`.
struct ItemPicture {
    std::shared_ptr<platform::ui::ImageView> image;
    std::shared_ptr<platform::ui::Label> name;
};
ItemPicture itemPicture(platform::ui::View& parent, const char* layout, bool nameOnManyLines);

// The OK button ("OK_BTN"), added to `parent`: `ok` runs on touch up inside while `target` lives.
std::shared_ptr<platform::ui::Button> okButton(platform::ui::View& parent, const char* layout,
                                               const platform::ui::LifeGuard& target, std::function<void()> ok);

}  // namespace tavix::shop::dialog_parts
