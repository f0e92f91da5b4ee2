#pragma once
// A player's dressed avatar: an engine node stacking the body and the hair, hat, clothes and
// staff pictures of the worn items (downloaded item pictures, each one whole layer over the
// body from the same corner), with a shadow, a ready mark and the table owner's key, plus the
// name and level labels, the level plate and the money plate, which the avatar makes and places
// and its owner lays over the game view. The avatar string (core/model/AvatarString.h) says what
// is worn; hair and clothes the string does not name are the gender's defaults.
//
// Layers, bottom to top: body, hair, hat, clothes, staff, inside a holder scaled by 0.8. Node
// coordinates: the holder at (0, 0); the shadow at (65, 10) (below everything), the ready mark
// centred on (65, 60), both at x 55 while the avatar faces left (not mirrored). The pictures are
// shown one point per pixel, like the battle's figure parts.
//
// It is the core's AvatarCharacter seam as well (installFactory): the room handlers build and
// re-dress avatars through it. Its pictures leave the engine's texture cache when it goes, so
// item pictures do not outlive the screens that show them. An item picture not yet in the cache
// is read and decoded off the main thread (a downloaded file may be large or broken) and shows
// when it arrives; of the pictures asked for one layer, only the last one shows. Main thread.

#include "core/AvatarCharacter.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavix {
class AvatarString;
}
namespace tavix::platform::ui {
class ImageView;
class Label;
class View;
}  // namespace tavix::platform::ui

namespace tavix::views {

class AvaMoney;

class AvatarCharacter : public platform::Node, public tavix::AvatarCharacter {
public:
    static constexpr const char* kMaleBody = "body_nam.png";
    static constexpr const char* kFemaleBody = "body_nu.png";
    static constexpr std::int32_t kMaleHair = 11, kFemaleHair = 12;
    static constexpr std::int32_t kMaleClothes = 31, kFemaleClothes = 32;
    static constexpr float kLayoutScale = 0.8f;
    // The pixels of the bodies' pictures, which every item layer is drawn over at its own pixel
    // size: an item's picture is read for a place of that size (scaled down to it when larger,
    // refused when a side is more than four times as long).
    static constexpr platform::Size kLayerPixels{150, 150};
    static constexpr platform::Color4B kNameColour{63, 46, 23, 255};
    static constexpr platform::Color4B kLevelColour{197, 152, 83, 255};
    // Layer depths inside the holder.
    static constexpr int kBodyDepth = 1, kHairDepth = 2, kHatDepth = 3, kClothesDepth = 4, kStaffDepth = 5;
    // The seats of a normal table (slots 0 and 1 face right) and of a boss table (all face right).
    static constexpr platform::Point kSeats[4] = {{0, 35}, {90, 35}, {250, 35}, {340, 35}};
    static constexpr platform::Point kBossSeats[4] = {{0, 35}, {90, 35}, {180, 35}, {270, 35}};

    // A hidden avatar with its name, level, owner key, ready mark, shadow and money plate; an
    // avatar for player id -1 has the layers only.
    static std::shared_ptr<AvatarCharacter> initWithAvataString(const std::string& avatarString, std::int32_t playerID,
                                                                const std::string& playerName, std::int32_t level,
                                                                std::int64_t gold, std::int64_t stone);
    // The layers only (the social screen's cards), with a shadow when asked.
    static std::shared_ptr<AvatarCharacter> initWithAvataString(const std::string& avatarString, std::int32_t playerID,
                                                                bool shadow);
    // Makes these the avatars the core's seam builds.
    static void installFactory();

    explicit AvatarCharacter(std::int32_t playerID);
    ~AvatarCharacter() override;

    // ---- the seam
    std::int32_t playerID() const override { return playerID_; }
    void resetAvatarLayout(const std::string& avatarString) override;  // re-dresses (the body stays)
    void setGender(std::int8_t gender) override { gender_ = gender == 1; }
    void showOwnerKey(bool show) override;

    // ---- trying items on (catalogue ids). A hat or staff of 0 takes it off.
    void changeHair(std::int32_t itemId);
    void changeClothes(std::int32_t itemId);
    void changeHat(std::int32_t itemId);
    void changeStaff(std::int32_t itemId);
    void changeGear(std::int32_t itemId, std::int32_t gearType);  // by gear type; other types do nothing

    // ---- seating and moving
    void appearAtSlot(std::int32_t slot);        // a normal table's seat 0 to 3; shows the avatar
    void appearInBossAtSlot(std::int32_t slot);  // a boss table's seat; always mirrored
    void setCustomPosition(platform::Point position);  // the node and its labels and plates
    void flip(bool mirrored);                    // the layers face right when mirrored

    void ready(bool show);
    void showName(bool show);   // the name and level labels (the level plate stays)
    void showMoney(bool show);
    void updateStone(std::int64_t stone, std::int64_t gold);

    std::int32_t slotAppear() const { return slotAppear_; }
    bool isFlip() const { return isFlip_; }

    platform::ui::Label* pNameLabel() const { return pNameLabel_.get(); }
    // The native views the owner lays over the game view (none for player id -1).
    std::vector<std::shared_ptr<platform::ui::View>> nativeViews() const;

private:
    void initAvatarLayout(const std::string& avatarString);
    // The body of the string's gender, and its default hair and clothes where the string names none.
    void checkDefaultItem(const AvatarString& look);
    void initShadow();
    void initNameLevelAndChatContent(const std::string& name, std::int32_t level, std::int64_t gold, std::int64_t stone);
    void initLevelLbl(std::int32_t level);  // the level plate under the name and the level text on it
    void removeAllTexture();                // every picture it loaded leaves the engine's texture cache
    void seat(std::int32_t slot, const platform::Point (&seats)[4], bool mirrored, bool mirrorOutside);
    // A layer of the item's picture; made, shown and mirrored like the others when it is new.
    void wear(std::shared_ptr<platform::Sprite>& layer, std::int32_t itemId, int depth);
    // The item's downloaded picture on the layer: at once from the cache, else once read off the
    // main thread.
    void showItemPicture(const std::shared_ptr<platform::Sprite>& layer, std::int32_t itemId, int depth);
    platform::TexturePtr bundlePicture(const std::string& name);
    std::shared_ptr<platform::Sprite> halfSizeSprite(const std::string& name, platform::Point position);

    std::int32_t playerID_ = -1;
    std::shared_ptr<platform::Sprite> body_, hat_, clothes_, hair_, staff_;
    std::shared_ptr<platform::Sprite> shadow_;
    std::shared_ptr<platform::Sprite> ready_;
    std::shared_ptr<platform::Sprite> ownerKey_;
    std::shared_ptr<platform::Node> avaLayout_;
    std::int32_t slotAppear_ = -1;
    bool isKicked_ = false;
    bool gender_ = false;       // true: male
    bool isFlip_ = false;       // as seated
    bool mirrored_ = false;     // as the layers face now; new layers follow it
    std::shared_ptr<platform::ui::Label> pNameLabel_;
    std::shared_ptr<platform::ui::Label> pLevel_;
    std::shared_ptr<platform::ui::ImageView> pLevelBG_;
    std::shared_ptr<AvaMoney> avaMoney_;
    std::vector<platform::TexturePtr> textures_;  // every picture it loaded, dropped from the cache at the end
    std::map<int, std::uint64_t> layerAsks_;       // by layer depth: the pictures asked for, the last one wins

public:
    // The part of this class's interface that only the tests use.
    // The layers only with a shadow, the holder at full size.
    static std::shared_ptr<AvatarCharacter> initWithAvataString(const std::string& avatarString, std::int32_t playerID);

    void changeBody(std::int32_t itemId);  // the body layer shows the item's picture
    // Takes the staff (0) or the hat (2) off, or puts the gender's default clothes (1) or hair (3)
    // on (`male` true: the male ones); other types do nothing.
    void changeGearDefaultOfType(std::int32_t gearType, bool male);
    // In the shop: the avatar shown or hidden with the flag, and its name and level labels hidden
    // or shown with it the same way round (shown: the labels hidden).
    void imInShop(bool inShop);

    // ---- seating and moving
    bool gender() const { return gender_; }
    platform::ui::Label* pLevel() const { return pLevel_.get(); }
    platform::ui::ImageView* pLevelBG() const { return pLevelBG_.get(); }
    AvaMoney* avaMoney() const { return avaMoney_.get(); }

    platform::Node* avaLayout() const { return avaLayout_.get(); }
    platform::Sprite* body() const { return body_.get(); }
    platform::Sprite* hair() const { return hair_.get(); }
    platform::Sprite* hat() const { return hat_.get(); }
    platform::Sprite* clothes() const { return clothes_.get(); }
    platform::Sprite* staff() const { return staff_.get(); }
    platform::Sprite* shadow() const { return shadow_.get(); }
    platform::Sprite* readyMark() const { return ready_.get(); }
    platform::Sprite* ownerKey() const { return ownerKey_.get(); }

    // The rest of this class's interface, which the game does not use.
    // The fields alone: nothing is placed, mirrored or shown again (the owner lays the native
    // views over the game view).
    void setPlayerID(std::int32_t playerID) { playerID_ = playerID; }
    void setSlotAppear(std::int32_t slot) { slotAppear_ = slot; }
    void setIsFlip(bool flipped) { isFlip_ = flipped; }
    void setPNameLabel(std::shared_ptr<platform::ui::Label> label) { pNameLabel_ = std::move(label); }
    void setPLevel(std::shared_ptr<platform::ui::Label> label) { pLevel_ = std::move(label); }
    void setPLevelBG(std::shared_ptr<platform::ui::ImageView> plate) { pLevelBG_ = std::move(plate); }
    void setAvaMoney(std::shared_ptr<AvaMoney> money);

    // ---- seating and moving
    bool isKicked() const { return isKicked_; }
    void setIsKicked(bool kicked) { isKicked_ = kicked; }
};

}  // namespace tavix::views
