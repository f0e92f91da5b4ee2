/*
 * Turns a room list into a row of touchable cards and keeps their thumbnails and the scroll marker
 * up to date. initListRooms drops the old cards and builds new ones, asking getThumbMapById for
 * each picture; a picture that comes later passes through thumbnailRead to the cards then in the
 * row. A touched card goes to button_touched, which records its room and runs the target's action.
 * Cards are kept only as tagged subviews, so cards() is the way to reach them.
 */
#include "rooms/RoomScrollView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "rooms/RoomButton.h"
#include "views/Widgets.h"

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

RoomScrollView::RoomScrollView(const Rect& frame) : ScrollView(frame) {
    setPagingEnabled(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDelegate(this);
    loader_ = downloadedThumbnail;

    markerRest_ = GameController::getResourcePositionByKey("ROOM_SCREEN_SCROOLBAR_BALL");
    // When the table names no line picture the length stays 0, and the marker then keeps one place
    // in the frame while the row scrolls.
    if (const auto line = GameResources::getImageNameOf("SCROLLBAR_LINE", kScrollTable))
        lineLength_ = views::picture(*line).size().width;
    const Image marker = views::layoutPicture("SCROLLBAR_BAR");
    scrollBar_ = make<ImageView>(Rect(markerRest_, marker.size()));
    scrollBar_->setImage(marker);
    scrollBar_->setUserInteractionEnabled(false);
    addSubview(scrollBar_);

    icon_ = make<ActivityIndicator>(IndicatorStyle::WhiteLarge);
    icon_->setFrame(GameController::getResourceRectByKey("ROOM_SCREEN_ICON_LOADING"));
    selectedImage_ = views::picture(RoomButton::kCardPressed);
}

void RoomScrollView::setTarget(const LifeGuard& target, std::function<void()> action) {
    targetForSelect_ = target;
    actionForSelect_ = std::move(action);
}

std::vector<RoomButton*> RoomScrollView::cards() const {
    std::vector<RoomButton*> found;
    for (const auto& view : subviews())
        if (view->tag() == kCardTag)
            if (auto* card = dynamic_cast<RoomButton*>(view.get())) found.push_back(card);
    return found;
}

void RoomScrollView::initListRooms(const std::vector<RoomInfo>& rooms) {
    showLoading();
    roomList_ = rooms;
    removeAllButton();

    const Point place = GameController::getResourcePositionByKey("ROOM_BUTTON_POS");
    const Rect area = GameController::getResourceRectByKey("ROOM_SCREEN_SCROLL");
    const std::string roomText = GameResources::textOf("ROOM");
    const std::string levelText = GameResources::textOf("LEVEL");
    const Image normal = views::picture(RoomButton::kCard);
    const Size cardSize = normal.size();
    // With a pitch of 110, five rooms stand at x = 0, 110, 220, 330 and 440 and the content is 550
    // wide; an empty list gives width 0.
    for (std::size_t i = 0; i < roomList_.size(); ++i) {
        const RoomInfo& room = roomList_[i];
        auto card = std::make_shared<RoomButton>(Rect(place.x * float(i), place.y, cardSize.width, cardSize.height), room,
                                                 selectedImage_, normal, getThumbMapById(room.mapID()), roomText,
                                                 levelText);
        card->addTarget(*this, TouchUpInside, [this](Control& sender) {
            if (auto* touched = dynamic_cast<RoomButton*>(&sender)) button_touched(*touched);
        });
        card->setTag(kCardTag);
        // Cards lie under the marker, which stays the front view.
        insertSubviewBelow(card, scrollBar_.get());
    }
    setContentSize(Size(place.x * float(roomList_.size()), area.size.height));
    hideLoading();
}

void RoomScrollView::removeAllButton() {
    // cards() returns a separate vector, so removing a card does not disturb the sequence being
    // walked.
    for (auto* card : cards()) card->removeFromSuperview();
}

// The spinner is a subview of the scrolled content, so the row goes back to its left end first;
// otherwise the spinner could lie outside the visible part. Touches stay off until hideLoading.
void RoomScrollView::showLoading() {
    setContentOffset(Point(0, contentOffset().y));
    addSubview(icon_);
    icon_->startAnimating();
    setUserInteractionEnabled(false);
}

void RoomScrollView::hideLoading() {
    icon_->stopAnimating();
    icon_->removeFromSuperview();
    setUserInteractionEnabled(true);
}

Image RoomScrollView::getThumbMapById(std::int32_t mapId) {
    for (const auto& thumb : thumpMapImageList_)
        if (thumb.mapId == mapId) return thumb.image;
    // A map whose thumbnail cannot be read is kept too, so it is not tried again.
    const std::size_t at = thumpMapImageList_.size();
    // The entry must exist before the loader runs: a loader that answers at once calls
    // thumbnailRead, which looks the entry up by map id. It also keeps reads to one per map: three
    // rooms on one map find this entry from the second card on, even while its picture is still
    // empty.
    thumpMapImageList_.push_back({mapId, Image()});
    if (loader_)
        loader_(mapId, LifeGuard(*this), [this, mapId](Image image) { thumbnailRead(mapId, image); });
    return thumpMapImageList_[at].image;  // read at once, or empty until it comes
}

void RoomScrollView::thumbnailRead(std::int32_t mapId, const Image& image) {
    for (auto& thumb : thumpMapImageList_)
        if (thumb.mapId == mapId) thumb.image = image;
    // A card still being built is not in the row yet; it gets a picture read at once through
    // getThumbMapById's return value instead.
    for (auto* card : cards())
        if (card->roomInfo().mapID() == mapId) card->setThumbnail(image);
}

void RoomScrollView::downloadedThumbnail(std::int32_t mapId, const LifeGuard& owner, std::function<void(Image)> done) {
    const std::string path = GameResources::getThumbMap(mapId);
    if (!GameController::isDownloadedPicture(path)) return done(Image());  // the lookup's stand-in is no thumbnail
    const Size place = GameController::getResourceRectByKey("ROOM_BUTTON_THUMP_MAP").size;
    views::readPicture(path, views::artPixels(place), owner, std::move(done));
}

void RoomScrollView::scrollViewDidScroll(ScrollView&) {
    const float offset = contentOffset().x;
    const float scrollable = contentSize().width - frame().size.width;
    const float slide = scrollable > 0 ? offset * lineLength_ / scrollable : 0;
    Rect marker = scrollBar_->frame();
    marker.origin.x = markerRest_.x + offset + slide;
    scrollBar_->setFrame(marker);
}

void RoomScrollView::button_touched(RoomButton& card) {
    card.animateSelect();
    // Stored before the action runs, so that the action can read activeRoom(). It is a copy that
    // outlives the card, and a new list does not clear it.
    activeRoom_ = card.roomInfo();
    if (targetForSelect_.alive() && actionForSelect_) actionForSelect_();
}

}  // namespace tavix::rooms
