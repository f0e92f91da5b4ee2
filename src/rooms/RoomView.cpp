/*
 * Draws the surroundings of a room list in two steps and passes button touches on. The constructor
 * lays down the backdrop alone; initOtherThings adds the frame, the scroll line, the buttons and
 * then the captions. Each button calls its touch method, which goes through perform, where the
 * target and the action are checked at the moment of the touch. Target and actions can therefore
 * be set or replaced before or after the buttons exist.
 */
#include "rooms/RoomView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

#include <cmath>

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kCaption{221, 199, 90, 255};

// An image view of the picture at half its pixel size, mirrored left to right when asked.
std::shared_ptr<ImageView> halfPicture(const Image& image, Rect frame, bool mirrored) {
    auto view = make<ImageView>(frame);
    view->setImage(image);
    view->setUserInteractionEnabled(false);
    if (mirrored) view->setTransform(ViewTransform::scale(-1, 1));
    return view;
}

}  // namespace

RoomView::RoomView() : View(Rect(0, 0, 480, 320)) { initBackground(); }

void RoomView::initBackground() {
    const Image backdrop = views::picture(kBackground);
    addSubview(halfPicture(backdrop, Rect(0, 0, 240, 320), false));
    addSubview(halfPicture(backdrop, Rect(240, 0, 240, 320), true));
}

void RoomView::initOtherThings() {
    // The back button, made in initAllButton, marks the whole set as built, so a second call adds
    // nothing twice.
    if (hasOtherThings()) return;
    initBGRoomScrollView();
    // Must come before initAllLabel, which puts its captions inside these buttons and reads their
    // frames.
    initAllButton();
    initAllLabel();
}

void RoomView::initBGRoomScrollView() {
    // The frame is one half drawn twice: its right edge on the centre line, then mirrored.
    const Image frame = views::picture(kFramePicture);
    const Size pixels{frame.size().width * 2, frame.size().height * 2};
    // The doubling and halving cancel out: a picture of 200 x 280 gives x = 240 - 200 = 40, y =
    // 160 - 140 = 20 and a size of 200 x 280, so its right edge meets the mirrored half at 240.
    const Rect left(std::floor(240 - pixels.width / 2), std::floor(160 - pixels.height / 4), pixels.width / 2,
                    pixels.height / 2);
    addSubview(halfPicture(frame, left, false));
    addSubview(halfPicture(frame, Rect(240, left.origin.y, left.size.width, left.size.height), true));

    const auto lineName = GameResources::getImageNameOf("SCROLLBAR_LINE", kScrollTable);
    const Image line = lineName ? views::picture(*lineName) : Image();
    const Size lineSize = line.size();
    const float y = GameController::getResourcePositionByKey("ROOM_SCREEN_SCROOLBAR_LINE_POS").y;
    addSubview(halfPicture(line, Rect(std::floor(240 - lineSize.width / 2), y, lineSize.width, lineSize.height), false));
}

void RoomView::initAllButton() {
    const auto button = [this](const char* key, const char* table, void (RoomView::*touched)()) {
        auto made = make<Button>();
        // The method pointer is captured by value because this helper is gone by the time a touch
        // comes.
        GameResources::setButtonPropertiesWithResource(key, table, *this, [this, touched](Control&) { (this->*touched)(); },
                                                       *made);
        addSubview(made);
        return made;
    };
    backButton_ = button("BACK_BUTTON_UIKIT", GameResources::kMainTable, &RoomView::backTouched);
    playNowBtn_ = button("PLAYNOW_BUTTON_UKIT", kButtonTable, &RoomView::playNowTouched);
    makeRoomBtn_ = button("MAKEROOM_BUTTON_UKIT", kButtonTable, &RoomView::makeRoomTouched);
    gotoRoomBtn_ = button("GOTOROOM_BUTTON_UKIT", kButtonTable, &RoomView::gotoRoomTouched);
    refreshRoomBtn_ = button("REFRESHROOM_BUTTON_UKIT", kButtonTable, &RoomView::refreshRoomTouched);
}

void RoomView::initAllLabel() {
    const std::pair<Button*, const char*> captions[] = {{gotoRoomBtn_.get(), "ROOM_GOTOROOM"},
                                                        {makeRoomBtn_.get(), "ROOM_CREATE"},
                                                        {playNowBtn_.get(), "ROOM_PLAYNOW"},
                                                        {refreshRoomBtn_.get(), "ROOM_REFRESH"}};
    for (const auto& [button, key] : captions) {
        // The caption's frame is in its button's own coordinates, hence the origin 0, 0.
        setLabel(make<Label>(), GameResources::textOf(key), Rect(0, 0, button->frame().size.width, button->frame().size.height),
                 *button);
    }
}

void RoomView::setLabel(const std::shared_ptr<Label>& label, const std::string& text, const Rect& frame, View& parent) {
    label->setFrame(frame);
    label->setText(text);
    label->setBackgroundColor(views::kClear);
    label->setTextAlignment(TextAlign::Center);
    label->setTextColor(kCaption);
    label->setFont({"Windsor", 11});
    // The caption covers its whole button and must leave the touches to it.
    label->setUserInteractionEnabled(false);
    parent.addSubview(label);
}

void RoomView::setTarget(const LifeGuard& target) {
    target_ = target;
    hasTarget_ = true;
}

void RoomView::perform(const std::function<void()>& action) const {
    // The flag is tested first, so a guard that was never set is not asked; an empty action is
    // skipped too.
    if (hasTarget_ && target_.alive() && action) action();
}

}  // namespace tavix::rooms
