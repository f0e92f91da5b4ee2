#pragma once
// The square cell of one item in the flea market's grid and the trade view's item list: a frame
// picture that is also the cell's button, the item's picture inset 10 points within it (read on
// a worker thread, so a grid shows at once and its pictures follow), the id its owner gave it,
// and a selection ring over the whole cell. An empty cell (id -1) shows the frame only and takes
// no taps. A tap sends the action with the cell's button, whose tag is the item's index in the
// owner's list. A grid that reuses its cells as its list scrolls shows another item (or none) in
// a cell with showItem. Main thread.

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::market {

class CustomItem : public platform::ui::Control {
public:
    static constexpr int kEmpty = -1;
    static constexpr float kInset = 10;
    static constexpr const char* kRingImage = "i_khung_vat_pham_chon.png";
    using Action = std::function<void(platform::ui::Button& sender)>;

    // `itemImage` is a picture name or a cached file's path; the action runs while `target` lives.
    static std::shared_ptr<CustomItem> initWithBackGroundImage(const std::string& backgroundImage,
                                                               const std::string& itemImage, int itemID, int itemIndex,
                                                               float size, platform::ui::LifeGuard target, Action action);
    CustomItem(const std::string& backgroundImage, const std::string& itemImage, int itemID, int itemIndex, float size,
               platform::ui::LifeGuard target, Action action);

    int itemID() const { return itemID_; }

    // The cell shows another item: its picture (read anew; one still on its way for the item
    // before is dropped), its id and its index; an id of -1 empties it. The ring goes.
    void showItem(const std::string& itemImage, int itemID, int itemIndex);

    void setAroundEffect();     // shows the ring (made on first use)
    void removeAroundEffect();  // hides it, kept for the next showing

    platform::ui::Button* btnItem() const { return btnItem_.get(); }

private:
    void wireAction();  // the button's tap to the action, once

    std::shared_ptr<platform::ui::ImageView> imgItem_;
    std::shared_ptr<platform::ui::ImageView> aroundImg_;
    std::shared_ptr<platform::ui::Button> btnItem_;
    platform::ui::LifeGuard target_;  // the action's receiver, not owned
    Action action_;
    bool wired_ = false;
    int itemID_ = kEmpty;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::ImageView* imgItem() const { return imgItem_.get(); }       // nullptr for an empty cell
    platform::ui::ImageView* aroundImg() const { return aroundImg_.get(); }   // nullptr until first shown

    // The rest of this class's interface, which the game does not use.
    void setItemID(int id) { itemID_ = id; }
};

}  // namespace tavix::market
