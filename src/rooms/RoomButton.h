#pragma once
// One room of a room list: a card that draws the table's number, name, owner's level, bet
// (game channel only), map thumbnail clipped to its rounded corners, a lamp that is red while
// a battle runs, a lock when the table has a password, and one small lamp per seat (red taken,
// green free), as many as fit on the card whatever the server counts. The card keeps its own
// copy of the room. Main thread.

#include "core/model/RoomRecords.h"
#include "platform/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::rooms {

class RoomButton : public platform::ui::Button {
public:
    static constexpr const char* kCard = "i_khung_phong.png";
    static constexpr const char* kCardPressed = "i_khung_phong_click.png";
    static constexpr const char* kLampFree = "i_den_xanh_nho.png";
    static constexpr const char* kLampTaken = "i_den_do_nho.png";
    static constexpr float kSeatRowY = 187;
    static constexpr float kSeatGap = 3;
    static constexpr double kPulseSeconds = 0.2;
    static constexpr float kPulse = 5;

    RoomButton(const platform::Rect& frame, const RoomInfo& roomInfo, const platform::ui::Image& selectedImage,
               const platform::ui::Image& normalImage, const platform::ui::Image& thumbMapImage,
               const std::string& roomText, const std::string& levelText);

    // The seat lamps a row across the card holds.
    static int lampsThatFit(float cardWidth, float lampWidth);

    const RoomInfo& roomInfo() const { return roomInfo_; }
    // The map's thumbnail, once it has been read (the card shows none until then).
    void setThumbnail(const platform::ui::Image& thumbMapImage);
    void animateSelect();       // the thumbnail and its frame grow by 5 points a side in 0.2 s, then
    void animateSelectSmall();  // shrink back in 0.2 s

private:
    void initLabels();
    void initPictures();
    void initSeatLamps();

    RoomInfo roomInfo_;
    platform::ui::Image norImage_;     // the card, normal
    platform::ui::Image selectImage_;  // the card, pressed
    platform::ui::Image thumpMapImg_;
    std::string roomName_;
    std::string levelText_;
    std::shared_ptr<platform::ui::Label> number_;
    std::shared_ptr<platform::ui::Label> name_;
    std::shared_ptr<platform::ui::Label> level_;
    std::shared_ptr<platform::ui::Label> bet_;
    std::shared_ptr<platform::ui::ImageView> betIcon_;
    std::shared_ptr<platform::ui::ImageView> battleLamp_;
    std::shared_ptr<platform::ui::ImageView> backgroundView_;
    std::shared_ptr<platform::ui::ImageView> thumpMapView_;
    std::shared_ptr<platform::ui::ImageView> lock_;
    std::vector<std::shared_ptr<platform::ui::ImageView>> seats_;

public:
    // The part of this class's interface that only the tests use.
    // What the card shows (for tests and probes).
    platform::ui::Label* numberLabel() const { return number_.get(); }
    platform::ui::Label* nameLabel() const { return name_.get(); }
    platform::ui::Label* levelLabel() const { return level_.get(); }
    platform::ui::Label* betLabel() const { return bet_.get(); }              // null in the boss channel
    platform::ui::ImageView* betIcon() const { return betIcon_.get(); }      // null in the boss channel
    platform::ui::ImageView* battleLamp() const { return battleLamp_.get(); }
    platform::ui::ImageView* backgroundView() const { return backgroundView_.get(); }
    platform::ui::ImageView* thumpMapView() const { return thumpMapView_.get(); }  // corners rounded by 5
    platform::ui::ImageView* lock() const { return lock_.get(); }            // null without a password
    const std::vector<std::shared_ptr<platform::ui::ImageView>>& seatLamps() const { return seats_; }

    // The rest of this class's interface, which the game does not use.
    const std::string& roomName() const { return roomName_; }    // the number's caption ("ROOM")
    const std::string& levelText() const { return levelText_; }  // kept; the level is written "Lv <level>"
};

}  // namespace tavix::rooms
