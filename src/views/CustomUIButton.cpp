/*
 * Builds an item slot from layers: the frame image, the picture, the selection overlay, the cover
 * and, for a counted stone, a number. A slot made from an item starts as the bare frame;
 * initialLoading asks for the picture and doneLoading adds the other views once the answer comes,
 * while the other factories add theirs at once. A grid may select, check or disable a slot in
 * between, so those calls keep their state in flags that the late build reads. A reused slot goes
 * through showItem, and a request number keeps an earlier item's picture out.
 */
#include "views/CustomUIButton.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/MainQueue.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

// The item fields a slot keeps, in the order the grids rely on; everything else stays as in a
// fresh record.
ItemInfo slotCopy(const ItemInfo& item) {
    // A field that a grid reads back through itemInfo() has to be copied here, or it arrives with
    // its default value.
    ItemInfo copy;
    copy.setItemId(item.itemId());
    copy.setInventoryItemId(item.inventoryItemId());
    copy.setItemIdForImage(item.itemIdForImage());
    copy.setItemType(item.itemType());
    copy.setItemName(item.itemName());
    copy.setItemGenderRequire(item.itemGenderRequire());
    copy.setItemGoldCost(item.itemGoldCost());
    copy.setItemCost(item.itemCost());
    copy.setItemLevelRequire(item.itemLevelRequire());
    copy.setAttack(item.attack());
    copy.setDefend(item.defend());
    copy.setAccuracy(item.accuracy());
    copy.setStrength(item.strength());
    copy.setHp(item.hp());
    copy.setEvade(item.evade());
    copy.setCooldown(item.cooldown());
    copy.setCooldownForShow(item.cooldownForShow());
    copy.setItemDescription(item.itemDescription());
    copy.setStrengRequire(item.strengRequire());
    copy.setExtraAccuaracy(item.extraAccuaracy());
    copy.setExtraAttack(item.extraAttack());
    copy.setExtraDefend(item.extraDefend());
    copy.setExtraEvade(item.extraEvade());
    copy.setExtraHp(item.extraHp());
    copy.setExtraStrength(item.extraStrength());
    copy.setIncreaseStatsLevel(item.increaseStatsLevel());
    copy.setMagicBasicPoint(item.magicBasicPoint());
    copy.setMagicExtraPoint(item.magicExtraPoint());
    copy.setMagicLevel(item.magicLevel());
    copy.setMagicType(item.magicType());
    copy.setCount(item.count());
    return copy;
}

}  // namespace

CustomUIButton::CustomUIButton(const Rect& frame) : Button(frame) {
    // Whole points, cut down: a frame 50.5 wide gives 50. The overlay, the picture's place and the
    // count are laid out from these, the cover from bounds().
    width_ = int(frame.size.width);
    height_ = int(frame.size.height);
}

std::shared_ptr<CustomUIButton> CustomUIButton::initWithFrame(const Rect& frame, const ItemInfo& item, bool showFull,
                                                              Image imageSelect) {
    auto slot = make<CustomUIButton>(frame);
    // The record goes in first, because initImageSelect starts the loading, which takes the
    // picture's name from it.
    slot->initProperty(showFull, item, frame);
    slot->initImageSelect(std::move(imageSelect));
    return slot;
}

std::shared_ptr<CustomUIButton> CustomUIButton::initWithFrame(const Rect& frame, bool showFull, Image imgContent,
                                                              Image imageSelect) {
    auto slot = make<CustomUIButton>(frame);
    // Both flags are set before the views are made: addSelectView and initDisableView read them to
    // decide what starts hidden.
    slot->isShowFull_ = showFull;
    slot->isSelecting_ = false;
    slot->initImageContent(std::move(imgContent), std::move(imageSelect));
    return slot;
}

std::shared_ptr<CustomUIButton> CustomUIButton::initWithBoostItem(const ItemInfo& item, const Rect& frame,
                                                                  Image imageSelect) {
    auto slot = make<CustomUIButton>(frame);
    slot->initBackground();
    slot->contentView_ = make<ImageView>(Rect(kInset, kInset, frame.size.width - 2 * kInset, frame.size.height - 2 * kInset));
    showPicture(*slot->contentView_, GameResources::getBoot(item.itemIdForImage()), kSpellPicturePixels);
    slot->addContentView();
    slot->addSelectView(std::move(imageSelect));
    slot->setSelectedState(false);
    // isShowFull_ is still false here, so the cover starts visible. It is added last and lies over
    // the picture and the overlay.
    slot->initDisableView();
    slot->setItemInfo(item);
    return slot;
}

void CustomUIButton::initProperty(bool showFull, const ItemInfo& item, const Rect& frame) {
    isShowFull_ = showFull;
    setItemInfo(item);
    setFrame(frame);
    width_ = int(frame.size.width);
    height_ = int(frame.size.height);
    isSelecting_ = false;
}

void CustomUIButton::setItemInfo(const ItemInfo& item) { itemInfo_ = slotCopy(item); }

void CustomUIButton::showItem(const ItemInfo& item, bool showFull) {
    setItemInfo(item);
    isShowFull_ = showFull;
    // Until addDisableImage is called the cover follows showFull; after that the grid's own choice
    // stands. A cover not made yet takes its state from isShowFull_ in initDisableView.
    if (disableView_ && !disableAsked_) disableView_->setHidden(showFull);
    resetCountView();
    if (contentView_) contentView_->setImage(Image());  // no picture of the item before meanwhile
    initialLoading();
}

void CustomUIButton::initBackground() { setBackgroundImage(picture(kFrameImage), Normal); }

void CustomUIButton::initDisableView() {
    const Rect slot = bounds();
    disableView_ = make<View>(Rect(kInset, kInset, slot.size.width - 2 * kInset, slot.size.height - 2 * kInset));
    disableView_->setBackgroundColor(Color4B{0, 0, 0, 255});
    disableView_->setAlpha(kCoverAlpha);
    disableView_->setCornerRadius(kCoverRadius);
    disableView_->setClipsToBounds(true);
    disableView_->setUserInteractionEnabled(false);
    disableView_->setHidden(isShowFull_);
    addSubview(disableView_);
}

void CustomUIButton::addSelectView(Image imageSelect) {
    selectView_ = make<ImageView>(Rect(0, 0, float(width_), float(height_)));
    selectView_->setImage(std::move(imageSelect));
    // The slot may have been selected before the overlay existed, so the flag decides rather than
    // a fixed hidden start.
    selectView_->setHidden(!isSelecting_);
    addSubview(selectView_);
}

void CustomUIButton::initImageContent(Image imgContent, Image imageSelect) {
    initBackground();
    // The size is read before the image is moved into its view. A 30 by 20 picture in a 50 by 50
    // slot lands at (10, 15).
    const Size size = imgContent.size();
    contentView_ = make<ImageView>(Rect((float(width_) - size.width) / 2, (float(height_) - size.height) / 2, size.width, size.height));
    contentView_->setImage(std::move(imgContent));
    addContentView();
    addSelectView(std::move(imageSelect));
    initDisableView();
}

void CustomUIButton::initImageSelect(Image imageSelect) {
    initBackground();
    // The overlay's image waits here until doneLoading, so that the overlay is added above the
    // picture.
    selectImage_ = std::move(imageSelect);
    initialLoading();
}

void CustomUIButton::initialLoading() {
    // The picture is read on a worker thread and made a texture on the main thread; the slot
    // may be gone by then.
    const std::string name = itemInfo_.itemType() == ItemInfo::kMagicStone
                                 ? GameResources::getMagic(itemInfo_.itemIdForImage())
                                 : GameResources::getItemObject(itemInfo_.itemIdForImage());
    const LifeGuard slot(*this);
    // Each request takes the next number. If item A asked as 1 and showItem then asked as 2 for
    // item B, A's picture finds 2 instead of 1 and is dropped, whichever of them arrives first.
    const int request = ++pictureRequest_;
    auto done = [this, request](TexturePtr loaded) {
        if (pictureRequest_ == request) doneLoading(std::move(loaded));
    };
    if (const auto path = GameController::resourceImagePath(name)) {
        TextureCache::addImageAsync(path->string(), kItemPicturePixels, slot, std::move(done));
    } else {
        // Without a path the answer is still posted, with no texture: the slot gets its overlay,
        // cover and count around an empty picture, by the same way as a loaded one.
        MainQueue::post(slot, [done = std::move(done)] { done(nullptr); });
    }
}

void CustomUIButton::doneLoading(TexturePtr loaded) {
    if (contentView_) {  // shown again with another item: only the picture changes
        // A failed load leaves the picture empty, as showItem has already cleared the one before.
        if (loaded) contentView_->setImage(Image::fromTexture(std::move(loaded)));
        return;
    }
    // Made even when nothing was loaded, because contentView_ also marks the slot as built: the
    // next answer then takes the short way above.
    contentView_ = make<ImageView>(Rect(kInset, kInset, float(width_) - 2 * kInset, float(height_) - 2 * kInset));
    if (loaded) contentView_->setImage(Image::fromTexture(std::move(loaded)));
    contentView_->setCornerRadius(kPictureRadius);
    contentView_->setClipsToBounds(true);
    // The order of these calls is the order of the layers: the picture, then the overlay, then the
    // cover.
    addContentView();
    addSelectView(std::move(selectImage_));
    selectImage_ = Image();
    initDisableView();
    resetCountView();
    // What the grid set while the picture was on its way still holds.
    if (isChecking_) {
        // setCheckedState stopped before the border when there was no picture view, so the border
        // is set here. The pop has already run and is not repeated.
        contentView_->setBorderWidth(kCheckedBorder);
        contentView_->setBorderColor(kCheckedColour);
        contentView_->setCornerRadius(kCoverRadius);
    }
    // initDisableView has just added the cover, so an earlier request to take it off has to be
    // carried out now.
    if (disableAsked_) addDisableImage(customDisable_);
}

void CustomUIButton::addContentView() { addSubview(contentView_); }

void CustomUIButton::setSelectedState(bool selected) {
    setSelected(selected);
    isSelecting_ = selected;
    // Without an overlay yet, only the flag is kept, and addSelectView applies it later.
    if (selectView_) selectView_->setHidden(!selected);
}

void CustomUIButton::setCheckedState(bool checked) {
    isChecking_ = checked;
    // The pop moves the whole slot, so it runs even before the picture is there; the border needs
    // the picture's view.
    if (checked) animateSelect();
    if (!contentView_) return;
    if (checked) {
        contentView_->setBorderWidth(kCheckedBorder);
        contentView_->setBorderColor(kCheckedColour);
        contentView_->setCornerRadius(kCoverRadius);
    } else {
        contentView_->setBorderWidth(0);
        contentView_->setCornerRadius(0);
        contentView_->setBorderColor(kUncheckedColour);
    }
}

void CustomUIButton::animateSelect() {
    // The completion may run after the slot is gone, so it holds a weak pointer. Only a growth
    // that finished starts the way back.
    std::weak_ptr<View> weak = weak_from_this();
    animate(kPopSeconds, [this] { setTransform(ViewTransform::scale(kPop)); }, [weak](bool finished) {
        auto slot = std::static_pointer_cast<CustomUIButton>(weak.lock());
        if (slot && finished) slot->animateSelectSmall();
    });
}

void CustomUIButton::animateSelectSmall() {
    // The scale is set to 1 outright, not divided by the pop, so repeated checks cannot make the
    // slot's size drift.
    animate(kPopSeconds, [this] { setTransform(ViewTransform::scale(1)); });
}

void CustomUIButton::addDisableImage(bool disable) {
    // The request is recorded before the early return, so one made while the picture is loading is
    // carried out by doneLoading.
    customDisable_ = disable;
    disableAsked_ = true;
    if (!disableView_) return;
    // The member keeps the cover alive while it is off the slot, so a later call can put the same
    // view back.
    if (disable)
        addSubview(disableView_);
    else
        disableView_->removeFromSuperview();
}

void CustomUIButton::resetCountView() {
    // Only a magic stone with at least one owned shows a number: a count of 1 shows "1", while 0,
    // or any count on another kind of item, shows none.
    const bool counted = itemInfo_.itemType() == ItemInfo::kMagicStone && itemInfo_.count() >= 1;
    if (!counted) {
        // A stack that is used up (or a slot reused for another kind) shows no stale number.
        if (countLabel_) countLabel_->setHidden(true);
        return;
    }
    if (!countLabel_) {
        countLabel_ = make<Label>();
        countLabel_->setFont({"Windsor", kCountFontSize});
        countLabel_->setTextColor({255, 255, 255, 255});
        countLabel_->setBackgroundColor(kClear);
        countLabel_->setUserInteractionEnabled(false);
        addSubview(countLabel_);
    }
    const std::string text = std::to_string(itemInfo_.count());
    const Size size = measureText(text, countLabel_->font());
    countLabel_->setText(text);
    // Sized to each new number, so a count that grows a digit is never cut.
    countLabel_->setFrame(Rect(float(width_) - size.width - 2, float(height_) - size.height, size.width, size.height));
    countLabel_->setHidden(false);
}

// The part of this class's interface that only the tests use.

void CustomUIButton::setRoundedView(View& view, float diameter) {
    // The centre is read first, because setFrame keeps the origin and so moves it. A 40 by 20 view
    // at (0, 0) with diameter 20 has its centre at (20, 10); the new frame shifts it to (10, 10),
    // and setCenter brings it back, leaving the origin at (10, 0).
    const Point centre = view.center();
    view.setFrame(Rect(view.frame().origin, Size(diameter, diameter)));
    view.setCornerRadius(diameter / 2);
    view.setCenter(centre);
}

}  // namespace tavix::views
