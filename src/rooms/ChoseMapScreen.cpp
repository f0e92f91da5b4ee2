/*
 * Builds the chooser from the registry's map list and keeps one marked map in step across three
 * places: the selected button, the name label and mapCurrent_. The constructor filters the list,
 * lays out the panel and then fills the grid, where each button's tag is its map's index in
 * mapList_. A tap goes through mapSelected, which moves the mark; the back button goes through
 * closeTouched, which runs the room's action and then tears everything down. The backdrop sprites
 * are children of this layer, while the controls hang on a panel in the game view, so the two are
 * removed separately.
 */
#include "rooms/ChoseMapScreen.h"

#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/RoomRecords.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "views/Widgets.h"

#include <cmath>

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

ChoseMapScreen::ChoseMapScreen(const LifeGuard& target, std::function<void()> closeAction, bool normalMaps)
    : targetClose_(target), closeAction_(std::move(closeAction)) {
    auto& registry = ObjectRegistry::getInstance();
    // Null entries and maps of level -1 are dropped here, before any button exists, so positions
    // in mapList_ stay the same as the button tags until removeallObject clears both.
    for (const auto& map : normalMaps ? registry.normalMapList() : registry.bossMapList())
        if (map && map->mapLevel() != -1) mapList_.push_back(map);
    initBackground();
    // The chooser's views lie on one panel over the room: a modal one, whose Escape is Back.
    panel_ = make<View>(Rect(0, 0, kScreenWidth, kScreenHeight));
    panel_->setModal(true);
    views::glView().addSubview(panel_);

    const std::string backNormal = GameResources::getImageNameOf("WAITING_BACK_NORMAL", kTable).value_or("");
    const std::string backPressed = GameResources::getImageNameOf("WAITING_BACK_CLICK", kTable).value_or("");
    btnBack_ = views::imageButton(backNormal, backPressed, {0, 0}, {40, 40});
    btnBack_->addTarget(*this, TouchUpInside, [this](Control&) { closeTouched(); });
    btnBack_->setCancelControl(true);
    panel_->addSubview(btnBack_);

    mapName_ = make<Label>();
    GameResources::resetUI(*mapName_, "WAITING_ITEM", "CHOOSEMAP", "NAME");
    mapName_->setTextAlignment(TextAlign::Center);
    mapName_->setTextColor({0, 0, 0, 255});
    mapName_->setBackgroundColor(views::kClear);
    mapName_->setUserInteractionEnabled(false);
    mapName_->setText(kNoMapName);
    panel_->addSubview(mapName_);

    myScroll_ = make<ScrollView>();
    GameResources::resetUI(*myScroll_, "WAITING_ITEM", "CHOOSEMAP", "SCROLL");
    myScroll_->setBackgroundColor(views::kClear);
    panel_->addSubview(myScroll_);
    // Set before initGrid, which compares each map with it to find the button to mark; the name
    // label and the scroll view must also exist by then.
    mapCurrent_ = registry.map();
    initGrid();
}

// The game view holds the panel too, so letting go of panel_ alone would leave the controls on
// screen.
ChoseMapScreen::~ChoseMapScreen() { removeViews(); }

void ChoseMapScreen::initBackground() {
    auto left = GameResources::createSprite(kBackgroundKey, kTable);
    addChild(left, 0);
    auto right = GameResources::createSpriteFlipX(true, kBackgroundKey, kTable);
    right->setPosition(left->getPosition().x + right->getContentSize().width, left->getPosition().y);
    addChild(right, 0);
}

void ChoseMapScreen::initGrid() {
    // Rounded up, so an odd last map gets its own column: 5 maps give 3 columns and a content
    // width of 128 x 3 + 25 = 409.
    const std::size_t columns = (mapList_.size() + 1) / 2;
    for (std::size_t i = 0; i < mapList_.size(); ++i) {
        const Map& map = *mapList_[i];
        // The integer division and remainder fill downwards first: map 3 gets column 1, row 1, and
        // so its button starts at (25 + 128, 108) = (153, 108).
        const float column = float(i / 2), row = float(i % 2);
        auto button = make<Button>(Rect(kMargin + kColumn * column, kRow * row, kButton.width, kButton.height));
        // The map's icons, read for the button's place off the main thread, show as they come.
        const auto icons = GameResources::getMapIcons(map.mapID());
        // The callback may run after the chooser is gone. It captures a raw pointer, and the guard
        // on the button ties the read to that button's life.
        views::readPicture(icons.at(0), views::artPixels(kButton), LifeGuard(*button),
                           [raw = button.get()](Image normal) { raw->setBackgroundImage(normal, Normal); });
        views::readPicture(icons.at(1), views::artPixels(kButton), LifeGuard(*button), [raw = button.get()](Image pressed) {
            raw->setBackgroundImage(pressed, Highlighted);
            raw->setBackgroundImage(pressed, Selected);
        });
        button->setAdjustsImageWhenHighlighted(false);
        button->setTag(int(i));
        button->addTarget(*this, TouchUpInside, [this](Control& sender) { mapSelected(static_cast<Button&>(sender)); });
        myScroll_->addSubview(button);
        // The first match takes the mark, and mapCurrent_ then points to the list's own object.
        // Without a match nothing is marked, the label keeps kNoMapName and mapCurrent_ stays the
        // registry's map, which is what the room reads on Back.
        if (mapCurrent_ && map.mapID() == mapCurrent_->mapID() && !btnMapCurrent_) {
            button->setSelected(true);
            btnMapCurrent_ = button.get();
            mapCurrent_ = mapList_[i];
            mapName_->setText(map.mapName());
        }
        buttons_.push_back(std::move(button));
    }
    myScroll_->setContentSize(Size(kColumn * float(columns) + kMargin, kButton.height));
}

void ChoseMapScreen::mapSelected(Button& button) {
    if (&button == btnMapCurrent_) return;
    if (btnMapCurrent_) btnMapCurrent_->setSelected(false);
    button.setSelected(true);
    btnMapCurrent_ = &button;
    const auto index = std::size_t(button.tag());
    // A negative tag becomes a huge value in the unsigned conversion, so this one comparison
    // covers both ends of the range.
    if (index >= mapList_.size()) return;
    mapCurrent_ = mapList_[index];
    mapName_->setText(mapCurrent_->mapName());
}

void ChoseMapScreen::closeTouched() {
    auto keep = std::static_pointer_cast<ChoseMapScreen>(shared_from_this());  // the action may let go of it
    // The action comes before the teardown, so the room reads mapCurrent while the chooser is
    // still whole.
    if (closeAction_ && targetClose_.alive()) closeAction_();
    removeallObject();
}

void ChoseMapScreen::removeViews() {
    if (panel_) panel_->removeFromSuperview();
}

void ChoseMapScreen::removeallObject() {
    removeViews();
    // This raw pointer refers to a button owned by buttons_, so it is dropped before that list is
    // emptied.
    btnMapCurrent_ = nullptr;
    buttons_.clear();
    mapList_.clear();
    // The parent may hold the last reference; this one keeps the object alive until
    // removeFromParent has returned.
    auto keep = shared_from_this();
    removeFromParent(true);
}

}  // namespace tavix::rooms
