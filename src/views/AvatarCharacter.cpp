/*
 * Turns an avatar string into a stack of sprites and keeps the labels and plates that go with it
 * in step. Parsing picks the body and the items, each item goes through wear to showItemPicture,
 * and the loaded textures are noted in textures_ so that the destructor can drop them from the
 * cache. The shadow and marks are child nodes, while the name, level and money are native views
 * outside the node tree, so moving, hiding and removing have to handle them separately. The
 * optional parts stay null for an avatar made without them, and the methods that touch them check
 * for that.
 */
#include "views/AvatarCharacter.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/AvatarString.h"
#include "core/model/ItemInfo.h"
#include "core/resources/ResourceCache.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/AvaMoney.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr const char* kShadowImage = "i_bong_den.png";
constexpr const char* kReadyImage = "i_click.png";
constexpr const char* kOwnerKeyImage = "i_icon_chu_phong.png";
constexpr const char* kLevelPlateImage = "i_khung_ghi_lv.png";
constexpr Point kShadowAt{65, 10};
constexpr Point kReadyAt{65, 60};
constexpr float kMirroredMarkX = 65;   // the shadow's and the ready mark's x while facing right
constexpr float kFacingLeftMarkX = 55;
constexpr float kNameLeft = 13;        // the name label starts this far left of the avatar
constexpr float kMoneyRight = 35;      // the money plate starts this far right of it
constexpr float kOwnerKeyCentre = 53;  // the key stands left of the name centred here
constexpr float kOwnerKeyGap = 1;      // between the key and the name's first letter
constexpr float kOwnerKeyY = -2;

}  // namespace

AvatarCharacter::AvatarCharacter(std::int32_t playerID) : playerID_(playerID) {}

AvatarCharacter::~AvatarCharacter() {
    platform::consoleDebug(" -= Dealloced: AvatarCharacter " + std::to_string(playerID_) + " =-");
    removeAllTexture();
    // The native views are not children of this node, so they would stay on the screen after it if
    // not taken off here.
    for (const auto& view : nativeViews()) view->removeFromSuperview();
}

void AvatarCharacter::removeAllTexture() {
    for (const auto& texture : textures_) TextureCache::removeTexture(texture);
    textures_.clear();
}

std::shared_ptr<AvatarCharacter> AvatarCharacter::initWithAvataString(const std::string& avatarString,
                                                                      std::int32_t playerID,
                                                                      const std::string& playerName, std::int32_t level,
                                                                      std::int64_t gold, std::int64_t stone) {
    auto avatar = std::make_shared<AvatarCharacter>(playerID);
    avatar->initAvatarLayout(avatarString);
    avatar->setVisible(false);
    if (playerID != -1) {
        avatar->initNameLevelAndChatContent(playerName, level, gold, stone);
        avatar->initShadow();
        // Possible only after initAvatarLayout, which makes the body.
        if (avatar->body_) avatar->setContentSize(avatar->body_->getContentSize());
    }
    avatar->slotAppear_ = -1;
    // Only the holder is scaled; the shadow, ready mark and key hang on the avatar itself and keep
    // their own scale.
    avatar->avaLayout_->setScale(kLayoutScale);
    return avatar;
}

std::shared_ptr<AvatarCharacter> AvatarCharacter::initWithAvataString(const std::string& avatarString,
                                                                      std::int32_t playerID, bool shadow) {
    auto avatar = std::make_shared<AvatarCharacter>(playerID);
    avatar->initAvatarLayout(avatarString);
    if (shadow) avatar->initShadow();
    avatar->avaLayout_->setScale(kLayoutScale);
    return avatar;
}

void AvatarCharacter::installFactory() {
    tavix::AvatarCharacter::setFactory([](const std::string& avatarString, std::int32_t playerID,
                                          const std::string& playerName, std::int32_t level, std::int64_t gold,
                                          std::int64_t stone) -> std::shared_ptr<tavix::AvatarCharacter> {
        return initWithAvataString(avatarString, playerID, playerName, level, gold, stone);
    });
}

// ---- pictures

TexturePtr AvatarCharacter::bundlePicture(const std::string& name) {
    const auto path = GameController::resourceImagePath(name);
    // Null when the name has no path or the picture does not load; textures_ then gets no entry,
    // so it holds no nulls.
    TexturePtr texture = path ? TextureCache::tryAddImage(path->string()) : nullptr;
    if (texture) textures_.push_back(texture);
    return texture;
}

void AvatarCharacter::showItemPicture(const std::shared_ptr<Sprite>& layer, std::int32_t itemId, int depth) {
    // The downloaded item picture of the dressed avatar ("shop"), named by the id in decimal;
    // the fallback picture when it is not among the downloads. A picture in the cache shows at
    // once; another is read and decoded off the main thread, fitted to the layer's place there,
    // and shows when it arrives, unless the layer was dressed anew meanwhile.
    const std::uint64_t asked = ++layerAsks_[depth];
    const auto path = GameController::resourceImagePath(
        GameResources::getCachedResource(std::to_string(itemId), "ITEM", "png", kResourceShop));
    if (!path) {
        layer->setTexture(nullptr);
        return;
    }
    const std::string name = path->string();
    if (TexturePtr cached = TextureCache::cachedImage(name, kLayerPixels)) {
        textures_.push_back(cached);
        layer->setTexture(std::move(cached));
        return;
    }
    // Weak, so that a pending read does not keep a layer alive. Until the read ends the layer goes
    // on showing its former picture.
    const std::weak_ptr<Sprite> shownLayer = layer;
    // The callback reads layerAsks_ through a plain this, before any check of its own, so it
    // relies on the LifeGuard passed here.
    TextureCache::addImageAsync(name, kLayerPixels, LifeGuard(self()), [this, shownLayer, depth, asked](TexturePtr picture) {
        if (layerAsks_[depth] != asked) return;  // dressed anew since
        const auto shown = shownLayer.lock();
        if (!shown) return;
        if (picture) textures_.push_back(picture);
        // A failed read arrives as null and empties the layer, rather than leaving the former
        // item's picture on it.
        shown->setTexture(std::move(picture));
    });
}

std::shared_ptr<Sprite> AvatarCharacter::halfSizeSprite(const std::string& name, Point position) {
    auto sprite = Sprite::createWithTexture(bundlePicture(name));
    sprite->setScale(0.5f);
    sprite->setPosition(position);
    return sprite;
}

// ---- dressing

void AvatarCharacter::initAvatarLayout(const std::string& avatarString) {
    // The holder has to exist before any dressing, as the body and every new layer are added to
    // it.
    avaLayout_ = Node::create();
    addChild(avaLayout_);
    // An empty string reads as a female look with the default hair and clothes.
    // The gender property is its owner's to set; the string's gender only picks the body and
    // the defaults here.
    const AvatarString look = AvatarString::parse(avatarString);
    checkDefaultItem(look);
    // A gear type named twice: the later pair wins.
    for (const AvatarGear& gear : look.gears()) changeGear(gear.itemId, gear.gearType);
}

// Defaults go on only where the string names nothing, which spares a load that the gear would
// replace at once: a male look naming hair but no clothes gets clothes 31 here and its hair from
// the gear loop.
void AvatarCharacter::checkDefaultItem(const AvatarString& look) {
    body_ = Sprite::createWithTexture(bundlePicture(look.isMale() ? kMaleBody : kFemaleBody));
    // The body and the layers share this anchor and origin, which is what makes the pictures line
    // up.
    body_->setAnchorPoint({0, 0});
    body_->setPosition(0, 0);
    avaLayout_->addChild(body_, kBodyDepth);
    if (!look.wears(ItemInfo::kClothes)) wear(clothes_, look.isMale() ? kMaleClothes : kFemaleClothes, kClothesDepth);
    if (!look.wears(ItemInfo::kHair)) wear(hair_, look.isMale() ? kMaleHair : kFemaleHair, kHairDepth);
}

// Takes the member pointer by reference, so the first item of a kind creates the layer and later
// ones reuse it. A reused layer may have been hidden by changeHat or changeStaff with 0 and is
// shown again.
void AvatarCharacter::wear(std::shared_ptr<Sprite>& layer, std::int32_t itemId, int depth) {
    if (layer) {
        layer->setVisible(true);
    } else {
        layer = Sprite::create();
        layer->setAnchorPoint({0, 0});
        layer->setPosition(0, 0);
        // An avatar already mirrored would otherwise get, say, a new hat facing the other way from
        // its head.
        layer->setFlipX(mirrored_);
        avaLayout_->addChild(layer, depth);
    }
    showItemPicture(layer, itemId, depth);
}

// Hair and clothes have no "off" value: unlike for a hat or staff, 0 here would be looked up as an
// item id.
void AvatarCharacter::changeHair(std::int32_t itemId) { wear(hair_, itemId, kHairDepth); }

void AvatarCharacter::changeClothes(std::int32_t itemId) { wear(clothes_, itemId, kClothesDepth); }

void AvatarCharacter::changeHat(std::int32_t itemId) {
    // Hides the layer but keeps it for the next hat. The ask count is untouched, so a pending
    // picture may still land on the hidden sprite, unseen.
    if (itemId == 0) {
        if (hat_) hat_->setVisible(false);
        return;
    }
    wear(hat_, itemId, kHatDepth);
}

void AvatarCharacter::changeStaff(std::int32_t itemId) {
    if (itemId == 0) {
        if (staff_) staff_->setVisible(false);
        return;
    }
    wear(staff_, itemId, kStaffDepth);
}

void AvatarCharacter::changeGear(std::int32_t itemId, std::int32_t gearType) {
    switch (gearType) {
        case ItemInfo::kStaff: changeStaff(itemId); break;
        case ItemInfo::kClothes: changeClothes(itemId); break;
        case ItemInfo::kHat: changeHat(itemId); break;
        case ItemInfo::kHair: changeHair(itemId); break;
        default: break;
    }
}

// Clears to the defaults first, so that a hat or staff missing from the new string does not
// linger. The defaults follow gender_, not the string, so setGender has to come before this call.
// Where the string names hair or clothes too, the second ask for that layer outdates the
// default's.
void AvatarCharacter::resetAvatarLayout(const std::string& avatarString) {
    changeStaff(0);
    changeHat(0);
    changeHair(gender_ ? kMaleHair : kFemaleHair);
    changeClothes(gender_ ? kMaleClothes : kFemaleClothes);
    // The body stays whatever the new string's gender says.
    const AvatarString look = AvatarString::parse(avatarString);
    for (const AvatarGear& gear : look.gears()) changeGear(gear.itemId, gear.gearType);
}

// ---- the marks and the native views

void AvatarCharacter::initShadow() {
    shadow_ = halfSizeSprite(kShadowImage, kShadowAt);
    // Depth -1 puts it beneath the holder.
    addChild(shadow_, -1);
}

// Makes the native labels and plates and the two marks, all in one go. The name label comes first:
// the key's place needs its measured text, and the level plate its frame and font.
void AvatarCharacter::initNameLevelAndChatContent(const std::string& name, std::int32_t level, std::int64_t gold,
                                                  std::int64_t stone) {
    pNameLabel_ = make<Label>();
    GameResources::resetUI(*pNameLabel_, "WAITING_ITEM", "AVATAR", "NAME");
    pNameLabel_->setBackgroundColor(kClear);
    pNameLabel_->setTextColor(kNameColour);
    pNameLabel_->setText(name);
    pNameLabel_->setTextAlignment(TextAlign::Center);
    pNameLabel_->setTag(playerID_);
    pNameLabel_->setUserInteractionEnabled(false);

    const float nameWidth = measureText(name, pNameLabel_->font()).width;
    ownerKey_ = halfSizeSprite(kOwnerKeyImage, {0, kOwnerKeyY});
    // Wholly left of the name, clear of its first letter.
    const float keyWidth = ownerKey_->getContentSize().width * ownerKey_->getScaleX();
    // Sets the key's right edge one point left of the name, whatever its anchor. For a name 40
    // wide and a key drawn 10 wide with its anchor at 0.5, x is 53 - 20 - 1 - 5 = 27: the key ends
    // at 32 and the name starts at 33.
    ownerKey_->setPosition(kOwnerKeyCentre - nameWidth / 2 - kOwnerKeyGap - keyWidth * (1 - ownerKey_->getAnchorPoint().x), kOwnerKeyY);
    ownerKey_->setVisible(false);
    addChild(ownerKey_, 0);

    initLevelLbl(level);

    avaMoney_ = make<AvaMoney>(gold, stone);

    ready_ = halfSizeSprite(kReadyImage, kReadyAt);
    ready_->setVisible(false);
    addChild(ready_, 0);
}

void AvatarCharacter::initLevelLbl(std::int32_t level) {
    // The plate centred under the name label, the level text on it in the name's font.
    const Rect nameFrame = pNameLabel_->frame();
    pLevelBG_ = imageView(kLevelPlateImage, {0, 0}, {44, 14});
    const Size plate = pLevelBG_->frame().size;
    // Under a name label 100 wide, a plate 44 wide starts 28 in from the label's left edge.
    pLevelBG_->setFrame(Rect(nameFrame.minX() + (nameFrame.size.width - plate.width) / 2, nameFrame.maxY(), plate.width,
                             plate.height));
    pLevelBG_->setTag(playerID_);

    // The text takes the plate's whole frame and is centred in it; setCustomPosition keeps the two
    // frames equal.
    pLevel_ = make<Label>(pLevelBG_->frame(), "Lv: " + std::to_string(level));
    pLevel_->setFont(pNameLabel_->font());
    pLevel_->setBackgroundColor(kClear);
    pLevel_->setTextColor(kLevelColour);
    pLevel_->setTextAlignment(TextAlign::Center);
    pLevel_->setTag(playerID_);
    pLevel_->setUserInteractionEnabled(false);
}

// The plate comes before the level text, so that an owner adding the views in this order gets the
// text on top. Parts that were not made are left out.
std::vector<std::shared_ptr<View>> AvatarCharacter::nativeViews() const {
    std::vector<std::shared_ptr<View>> views;
    if (pLevelBG_) views.push_back(pLevelBG_);
    if (pLevel_) views.push_back(pLevel_);
    if (pNameLabel_) views.push_back(pNameLabel_);
    if (avaMoney_) views.push_back(avaMoney_);
    return views;
}

void AvatarCharacter::showOwnerKey(bool show) {
    if (ownerKey_) ownerKey_->setVisible(show);
}

void AvatarCharacter::ready(bool show) {
    if (ready_) ready_->setVisible(show);
}

void AvatarCharacter::showName(bool show) {
    if (pNameLabel_) pNameLabel_->setHidden(!show);
    if (pLevel_) pLevel_->setHidden(!show);
}

void AvatarCharacter::showMoney(bool show) {
    if (avaMoney_) avaMoney_->setHidden(!show);
}

void AvatarCharacter::updateStone(std::int64_t stone, std::int64_t gold) {
    if (avaMoney_) avaMoney_->updateStone(stone, gold);
}

// ---- seating, moving and mirroring

void AvatarCharacter::appearAtSlot(std::int32_t slot) { seat(slot, kSeats, slot == 0 || slot == 1, false); }

void AvatarCharacter::appearInBossAtSlot(std::int32_t slot) { seat(slot, kBossSeats, true, true); }

// Seats 0 to 3 set both place and facing. Any other slot leaves the avatar where it stands, and
// turns it only when mirrorOutside is set, yet the slot is still recorded and the avatar shown.
void AvatarCharacter::seat(std::int32_t slot, const Point (&seats)[4], bool mirrored, bool mirrorOutside) {
    slotAppear_ = slot;
    if (slot >= 0 && slot < 4) {
        setCustomPosition(seats[slot]);
        flip(mirrored);
        isFlip_ = mirrored;
    } else if (mirrorOutside) {
        flip(true);
        isFlip_ = true;
    }
    setVisible(true);
}

// Moves the node and carries the native views along, sideways only: they keep their own y whatever
// position.y is. At seat 2 of a normal table, x 250, the name label starts at 237 and the money
// plate at 285.
void AvatarCharacter::setCustomPosition(Point position) {
    // The name label, level text and level plate are made together, so this one check stands for
    // all three.
    if (pNameLabel_) {
        Rect name = pNameLabel_->frame();
        name.origin.x = position.x - kNameLeft;
        pNameLabel_->setFrame(name);
        Rect plate = pLevelBG_->frame();
        // Centred under the moved name again: a plate 44 wide below a label 100 wide at 237 starts
        // at 265.
        plate.origin.x = name.minX() + (name.size.width - plate.size.width) / 2;
        plate.origin.y = pLevel_->frame().minY();
        plate.size = pLevel_->frame().size;
        pLevelBG_->setFrame(plate);
        pLevel_->setFrame(plate);
    }
    if (avaMoney_) {
        Rect money = avaMoney_->frame();
        money.origin.x = position.x + kMoneyRight;
        avaMoney_->setFrame(money);
    }
    setPosition(position);
}

// Records the facing for layers made later and turns the present ones; items not worn are null and
// skipped. isFlip_ is left alone, as it tells how the avatar was seated. The marks move in x only,
// and the owner's key stays by the name.
void AvatarCharacter::flip(bool mirrored) {
    mirrored_ = mirrored;
    for (const auto& layer : {hat_, hair_, staff_, body_, clothes_})
        if (layer) layer->setFlipX(mirrored);
    const float markX = mirrored ? kMirroredMarkX : kFacingLeftMarkX;
    if (shadow_) shadow_->setPosition(markX, shadow_->getPosition().y);
    if (ready_) ready_->setPosition(markX, ready_->getPosition().y);
}

// The part of this class's interface that only the tests use.

std::shared_ptr<AvatarCharacter> AvatarCharacter::initWithAvataString(const std::string& avatarString,
                                                                      std::int32_t playerID) {
    auto avatar = std::make_shared<AvatarCharacter>(playerID);
    avatar->initAvatarLayout(avatarString);
    avatar->initShadow();
    return avatar;
}

// The body layer exists already, so this only changes its picture. resetAvatarLayout does not
// bring the former body back.
void AvatarCharacter::changeBody(std::int32_t itemId) { wear(body_, itemId, kBodyDepth); }

// Goes by the flag passed in, not by gender_, and leaves gender_ as it was.
void AvatarCharacter::changeGearDefaultOfType(std::int32_t gearType, bool male) {
    switch (gearType) {
        case ItemInfo::kStaff: changeStaff(0); break;
        case ItemInfo::kClothes: changeClothes(male ? kMaleClothes : kFemaleClothes); break;
        case ItemInfo::kHat: changeHat(0); break;
        case ItemInfo::kHair: changeHair(male ? kMaleHair : kFemaleHair); break;
        default: break;
    }
}

// The level plate and the money plate are not touched here.
void AvatarCharacter::imInShop(bool inShop) {
    if (pNameLabel_) pNameLabel_->setHidden(inShop);
    if (pLevel_) pLevel_->setHidden(inShop);
    setVisible(inShop);
}

// The rest of this class's interface, which the game does not use.

void AvatarCharacter::setAvaMoney(std::shared_ptr<AvaMoney> money) { avaMoney_ = std::move(money); }

}  // namespace tavix::views
