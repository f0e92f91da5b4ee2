/*
 * Draws one room as a button card. The constructor does all the layout: it gives the base button
 * its two card pictures, then adds the labels, the pictures and the seat lamps as subviews, most
 * of them placed by named layout resources. The card is a snapshot of its room, so a changed bet
 * or player count needs a new card. After construction only the map thumbnail can be replaced, and
 * the selection pulse moves the thumbnail and its frame together.
 */
#include "rooms/RoomButton.h"

#include "core/GameController.h"
#include "core/model/Money.h"
#include "core/model/ServerBounds.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/DarkPlate.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kInfoColour{221, 199, 90, 255};
constexpr float kThumbnailCorner = 5;
constexpr Color4B kBetShadow{60, 34, 20, 255};
// The owner's level keeps this far from the info band's rounded right end, a point smaller at a
// time (down to 8) when a long level would otherwise reach it.
constexpr float kLevelRim = 5;
constexpr float kLevelSmallest = 8;

std::shared_ptr<Label> infoLabel(const Rect& frame, std::string text, TextAlign alignment) {
    auto label = views::gameLabel(frame, std::move(text), 10, kInfoColour);
    label->setTextAlignment(alignment);
    return label;
}

// The view takes the picture's size times `scale`, so a 40 by 30 picture at 0.5 fills 20 by 15.
// Touches are turned off because the picture lies on a button, which has to receive them itself.
std::shared_ptr<ImageView> scaledPictureAt(const Image& image, Point origin, float scale = 1) {
    const Size size = image.size();
    auto view = make<ImageView>(Rect(origin, Size(size.width * scale, size.height * scale)));
    view->setImage(image);
    view->setUserInteractionEnabled(false);
    return view;
}

// Moves every side outward by `by`, keeping the centre: (10, 20, 100, 80) grown by 5 is (5, 15,
// 110, 90), and growing that by -5 gives the first rectangle back.
Rect grown(const Rect& r, float by) {
    return Rect(r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by);
}

}  // namespace

RoomButton::RoomButton(const Rect& frame, const RoomInfo& roomInfo, const Image& selectedImage,
                       const Image& normalImage, const Image& thumbMapImage, const std::string& roomText,
                       const std::string& levelText)
    : Button(frame),
      roomInfo_(roomInfo),
      norImage_(normalImage),
      selectImage_(selectedImage),
      thumpMapImg_(thumbMapImage),
      roomName_(roomText),
      levelText_(levelText) {
    setBackgroundImage(norImage_, Normal);
    setBackgroundImage(selectImage_, Highlighted);
    setAdjustsImageWhenHighlighted(false);
    initLabels();
    initPictures();
    initSeatLamps();
}

void RoomButton::initLabels() {
    // Every card writes the owner's level as "Lv" and the number; the level text is not shown.
    number_ = infoLabel(Rect(35, 119, 62, 20), roomName_ + ": " + std::to_string(roomInfo_.roomID()), TextAlign::Left);
    addSubview(number_);
    name_ = infoLabel(GameController::getResourceRectByKey("ROOM_BUTTON_INFO_ROOM_NAME"), roomInfo_.roomName(),
                      TextAlign::Center);
    addSubview(name_);
    Rect levelPlace = GameController::getResourceRectByKey("ROOM_BUTTON_INFO_ROOM_LEVEL");
    // Narrowing the place ends the right-aligned text short of the rim. The same narrowed width
    // goes to `fittingFont` below, so the font is chosen for the room the label really has: a
    // place 60 wide leaves 55.
    levelPlace.size.width -= kLevelRim;
    level_ = infoLabel(levelPlace, "Lv " + std::to_string(roomInfo_.ownerLevel()), TextAlign::Right);
    level_->setFont(views::fittingFont(level_->text(), level_->font(), levelPlace.size.width, kLevelSmallest));
    addSubview(level_);

    // Returning here leaves `bet_` and `betIcon_` null, so a label meant for every channel has to
    // be added above this line.
    if (GameController::getRoomID() != GameController::getGameChannelId()) return;  // no bets on boss hunts
    // An amount that `isOfferedPrice` turns down is treated like zero: a dash and no currency
    // icon.
    const bool hasBet = roomInfo_.betMoney() != 0 && isOfferedPrice(roomInfo_.betMoney());
    bet_ = infoLabel(GameController::getResourceRectByKey("ROOM_BUTTON_BET_MONEY_RECT"),
                     hasBet ? std::to_string(roomInfo_.betMoney()) : "-", TextAlign::Left);
    bet_->setNumberOfLines(0);
    if (hasBet) {
        bet_->setShadowColor(kBetShadow);
        bet_->setShadowOffset({1, 1});
        views::standOnDarkPlate(*bet_, 4);  // gold on the bare paper does not read
    } else {
        bet_->setTextColor(views::kPaperInk);  // no bet: the dash alone, in ink on the paper
    }
    addSubview(bet_);
    const Image currency = views::picture(roomInfo_.betType() == RoomInfo::kBetGold ? "i_icon_vang_nap_tien.png"
                                                                                    : "i_icon_da_nap_tien.png");
    // The icon is built even without a bet and merely hidden, so in the game channel `betIcon_` is
    // not null.
    betIcon_ = scaledPictureAt(currency, GameController::getResourcePositionByKey("ROOM_BUTTON_BET_TYPE_POS"), 0.5f);
    betIcon_->setHidden(!hasBet);
    addSubview(betIcon_);
}

void RoomButton::initPictures() {
    const bool playing = roomInfo_.isPlaying();
    const float width = frame().size.width;

    battleLamp_ = scaledPictureAt(views::picture(playing ? "i_den_do_to.png" : "i_den_xanh_to.png"),
                            GameController::getResourcePositionByKey("ROOM_BUTTON_LIGHT_POS"));
    addSubview(battleLamp_);

    const Image frameImage = views::picture(playing ? "i_khung_map_day.png" : "i_khung_map_chua_day.png");
    // Only the height comes from the layout; the picture is centred by its own width, since the
    // two frame pictures may differ. On a card 150 wide a picture of 130 starts at x = 10. The
    // lock below is placed the same way.
    backgroundView_ = scaledPictureAt(frameImage, {(width - frameImage.size().width) / 2,
                                             GameController::getResourcePositionByKey("ROOM_BUTTON_BACKGROUND_POS").y});
    addSubview(backgroundView_);

    thumpMapView_ = make<ImageView>(GameController::getResourceRectByKey("ROOM_BUTTON_THUMP_MAP"));
    thumpMapView_->setImage(thumpMapImg_);
    thumpMapView_->setCornerRadius(kThumbnailCorner);
    thumpMapView_->setClipsToBounds(true);
    thumpMapView_->setUserInteractionEnabled(false);
    addSubview(thumpMapView_);

    if (roomInfo_.checkPass()) {
        const Image lock = views::picture("i_khung_map_khoa.png");
        lock_ = scaledPictureAt(lock, {(width - lock.size().width) / 2,
                                 GameController::getResourcePositionByKey("ROOM_BUTTON_PASS_POS").y});
        addSubview(lock_);
    }
}

// Works at any time after construction, because `initPictures` makes the thumbnail view
// unconditionally, even when the picture is still empty.
void RoomButton::setThumbnail(const Image& thumbMapImage) {
    thumpMapImg_ = thumbMapImage;
    thumpMapView_->setImage(thumpMapImg_);
}

// n lamps take n widths and n - 1 gaps, so adding one gap to the card's width lets a plain
// division count them. A card of 150 with lamps of 12 gives 153 / 15 = 10.2, so 10 lamps, which
// take 147. The negated test also turns away a width that is not a number, and the gap keeps the
// divisor above zero when the lamp picture is empty.
int RoomButton::lampsThatFit(float cardWidth, float lampWidth) {
    if (!(cardWidth > 0)) return 0;
    return static_cast<int>(std::floor((cardWidth + kSeatGap) / (std::max(lampWidth, 0.0f) + kSeatGap)));
}

void RoomButton::initSeatLamps() {
    const Image taken = views::picture(kLampTaken);
    const Image free = views::picture(kLampFree);
    const float lampWidth = free.size().width;
    // The server's counts as far as the card holds lamps: one row, never wider than the card.
    const int fit = lampsThatFit(frame().size.width, lampWidth);
    // Both counts are limited before they are compared, so neither can push the row past the
    // card's edge.
    const int seats = bounds::countWithin(roomInfo_.limitPlayer(), fit);
    const int players = bounds::countWithin(roomInfo_.countPlayer(), fit);
    // More players than seats: every player's lamp is red and no green one is left; the row is
    // centred on the lamps it draws, so it never leaves the card.
    const int lamps = std::max(seats, players);
    // Half of what the row leaves over: 4 lamps of 12 on a card of 150 take 48 + 9 = 57, so the
    // first starts at 46.5. With no lamps the value goes unused, as the loop does not run.
    float x = (frame().size.width - float(lamps) * lampWidth - kSeatGap * float(lamps - 1)) / 2;
    for (int i = 0; i < lamps; ++i) {
        // Red lamps fill the row from the left: 2 players on 4 seats give two red, then two green.
        const bool isTaken = i < players;
        auto lamp = scaledPictureAt(isTaken ? taken : free, {x, kSeatRowY});
        addSubview(lamp);
        seats_.push_back(std::move(lamp));
        x += lampWidth + kSeatGap;
    }
}

// The growth is relative to the current frames, and its completion starts the matching shrink
// whatever the flag says. The guard is tested first because the card may be destroyed during the
// 0.2 s, when `this` would dangle.
void RoomButton::animateSelect() {
    animate(kPulseSeconds,
            [this] {
                backgroundView_->setFrame(grown(backgroundView_->frame(), kPulse));
                thumpMapView_->setFrame(grown(thumpMapView_->frame(), kPulse));
            },
            [guard = LifeGuard(*this), this](bool) {
                if (guard.alive()) animateSelectSmall();
            });
}

// Takes back exactly one growth. Called without `animateSelect` before it, it would leave both
// views 10 points narrower and lower than their layout.
void RoomButton::animateSelectSmall() {
    animate(kPulseSeconds, [this] {
        backgroundView_->setFrame(grown(backgroundView_->frame(), -kPulse));
        thumpMapView_->setFrame(grown(thumpMapView_->frame(), -kPulse));
    });
}

}  // namespace tavix::rooms
