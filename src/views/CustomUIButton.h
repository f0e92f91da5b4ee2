#pragma once
// The square slot that shows one item in the grids of the bag, the shop, the workshop and the
// spell lists: the slot frame, the item's picture inset in it, a selection overlay, a gold
// border with a small pop when checked, a dark cover over items that cannot be used, and for a
// magic stone the number owned in the bottom right corner. The grid adds its own touch-up-inside
// action and reads the slot's state and item back.
//
// Three ways to make one:
//   - from an item (initWithFrame with an ItemInfo): the picture (the item's, or the magic
//     stone's) is read on a worker thread while the grid is already shown; the picture, the
//     overlay, the cover and the count join the slot on the main thread when it has arrived,
//     clipped to rounded corners;
//   - from a ready picture (the workshop's magic stones): half its size, centred;
//   - from a spell (initWithBoostItem): the spell's picture, the cover shown from the start.
// A slot keeps its own copy of the item record. A grid that reuses its slots as its list scrolls
// shows another item in one (showItem): the record, the cover, the count and the picture follow.
// Main thread.

#include "core/model/ItemInfo.h"
#include "platform/ui/Button.h"

#include <memory>

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::views {

class CustomUIButton : public platform::ui::Button {
public:
    static constexpr const char* kFrameImage = "i_ncuu_khung_vat_pham.png";
    static constexpr float kInset = 7;                   // the picture and the cover inside the frame
    static constexpr float kPictureRadius = 5;           // the downloaded picture's corners
    static constexpr float kCoverRadius = 4;
    static constexpr float kCoverAlpha = 0.4f;
    static constexpr float kCheckedBorder = 2;
    static constexpr platform::Color4B kCheckedColour{252, 230, 174, 255};
    static constexpr platform::Color4B kUncheckedColour{111, 91, 91, 255};
    static constexpr float kCountFontSize = 10;
    static constexpr float kPop = 1.1f;                  // the checked pop's scale
    static constexpr double kPopSeconds = 0.05;          // each way

    // The item's slot; its picture arrives later (isLoaded). `showFull` keeps the cover hidden.
    static std::shared_ptr<CustomUIButton> initWithFrame(const platform::Rect& frame, const ItemInfo& item, bool showFull,
                                                         platform::ui::Image imageSelect);
    // A slot of a ready picture, without an item record.
    static std::shared_ptr<CustomUIButton> initWithFrame(const platform::Rect& frame, bool showFull,
                                                         platform::ui::Image imgContent, platform::ui::Image imageSelect);
    // A spell's slot: its picture by the spell's image id (read for a spell's place off the main
    // thread, shown once it has come), the cover shown.
    static std::shared_ptr<CustomUIButton> initWithBoostItem(const ItemInfo& item, const platform::Rect& frame,
                                                             platform::ui::Image imageSelect);

    explicit CustomUIButton(const platform::Rect& frame);

    // Copies the item fields a slot shows and the grids read into a fresh record of its own.
    void setItemInfo(const ItemInfo& item);
    // The slot of an item made with initWithFrame shows another item: its record, its picture
    // (read anew; one still on its way for the item before is dropped), the cover unless
    // `showFull`, and a stone's count. The selection and the check stay as the grid sets them.
    void showItem(const ItemInfo& item, bool showFull);
    const ItemInfo& itemInfo() const { return itemInfo_; }

    void setSelectedState(bool selected);  // the overlay shows exactly while selected
    void setCheckedState(bool checked);    // the border and the pop
    void addDisableImage(bool disable);    // puts the cover on top, or takes it off
    void resetCountView();                 // the magic stone's count, after a new record

    bool isSelecting() const { return isSelecting_; }
    bool isChecking() const { return isChecking_; }

private:
    void initProperty(bool showFull, const ItemInfo& item, const platform::Rect& frame);
    void initBackground();
    void initDisableView();
    void initImageSelect(platform::ui::Image imageSelect);
    void initImageContent(platform::ui::Image imgContent, platform::ui::Image imageSelect);
    void initialLoading();
    void doneLoading(platform::TexturePtr picture);  // the worker's picture, on the main thread
    void addContentView();                           // the picture's view joins the slot
    void addSelectView(platform::ui::Image imageSelect);
    void animateSelect();       // to 1.1 in 0.05 s, then animateSelectSmall
    void animateSelectSmall();  // back to 1.0 in 0.05 s

    std::shared_ptr<platform::ui::ImageView> selectView_;
    std::shared_ptr<platform::ui::View> disableView_;
    std::shared_ptr<platform::ui::ImageView> contentView_;
    platform::ui::Image selectImage_;  // held until the overlay is made
    bool isShowFull_ = false;
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<platform::ui::Label> countLabel_;
    ItemInfo itemInfo_;
    bool isSelecting_ = false;
    bool isChecking_ = false;
    bool customDisable_ = false;
    bool disableAsked_ = false;        // addDisableImage was called (before the picture came, too)
    int pictureRequest_ = 0;           // the latest picture asked for; an older one that arrives is dropped

public:
    // The part of this class's interface that only the tests use.
    bool customDisable() const { return customDisable_; }
    bool isLoaded() const { return contentView_ != nullptr; }  // the picture and the slot's views are in

    platform::ui::ImageView* contentView() const { return contentView_.get(); }
    platform::ui::ImageView* selectView() const { return selectView_.get(); }
    platform::ui::View* disableView() const { return disableView_.get(); }
    platform::ui::Label* countLabel() const { return countLabel_.get(); }

    // Makes `view` a square `diameter` points a side about its centre, its corners rounded by
    // half the diameter: a circle.
    static void setRoundedView(platform::ui::View& view, float diameter);

    // The rest of this class's interface, which the game does not use.
    bool isShowFull() const { return isShowFull_; }            // the cover stays hidden
    // The flags alone: nothing on the slot changes (setSelectedState, setCheckedState and
    // addDisableImage change what shows).
    void setIsSelecting(bool selecting) { isSelecting_ = selecting; }
    void setIsChecking(bool checking) { isChecking_ = checking; }
    void setCustomDisable(bool disable) { customDisable_ = disable; }
};

}  // namespace tavix::views
