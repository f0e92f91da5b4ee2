#include "physics/units/Shooter.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/resources/ResourceCache.h"
#include "core/model/AvatarString.h"
#include "core/model/ItemInfo.h"
#include "physics/units/ItemCutFile.h"
#include "platform/engine/Action.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace tavix {
namespace {

using platform::Sprite;
using platform::SpriteFrameCache;
using platform::SpriteFramePtr;

// Item ids of the paper doll's body and its default hair and clothes, by gender 0 and 1.
constexpr int kBodyItem[2] = {-7, -6};
constexpr int kDefaultHair[2] = {-2, -1};
constexpr int kDefaultClothes[2] = {-4, -3};

std::string numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// What the construction gives every boss kind beside its own sheets: the frames' names
// (numbered from 1; the first is shown at once) and the dead picture.
struct BossSheet {
    int type;
    const char* pattern;
    const char* deadFrame;  // the dead picture as a sheet frame, or
    const char* deadImage;  // as an image file
};

constexpr BossSheet kBossSheets[] = {
    {BOSS_MINI, "Boss_Water_mini_%d.png", "Boss_Water_mini_4.png", nullptr},
    {BOSS_VALKYRIE, "Boss_Valkyrie_Fire_%d.png", "Boss_Valkyrie_Firewings_4.png", nullptr},
    {BOSS_PRINCESS, "princess_%d.png", "princess_5.png", nullptr},
    {BOSS_POISON, "poison_%d.png", nullptr, "poison_dead.png"},
    {BOSS_ARCHER, "archer_%d.png", nullptr, "archer_dead.png"},
    {BOSS_ORB_WATER, "water_%d.png", nullptr, "orb_water_dead.png"},
    {BOSS_ORB_POISON, "poi_%d.png", nullptr, "orb_poison_dead.png"},
    {BOSS_ORB_EARTH, "earth_%d.png", nullptr, "orb_earth_dead.png"},
};
constexpr const char* kWingPattern = "Boss_Valkyrie_Firewings_%d.png";

const BossSheet* bossSheet(int type) {
    for (const BossSheet& sheet : kBossSheets)
        if (sheet.type == type) return &sheet;
    return nullptr;
}

// A dead picture stands where the fighter stands, at half its size, hidden until the death.
void hideAsDeadPicture(Sprite& picture, platform::Point at) {
    picture.setPosition(at);
    picture.setAnchorPoint({0.5f, 0.5f});
    picture.setScale(0.5f);
    picture.setVisible(false);
}

}  // namespace

// ---- construction

std::shared_ptr<Shooter> Shooter::initWithAvata(const std::string& avatar, int bossType) {
    std::shared_ptr<Shooter> shooter(new Shooter(bossType));
    if (bossType == BOSS_PLAYER || bossType == BOSS_FIGURE) {
        shooter->width_ = shooter->height_ = float(kDollSide);
        shooter->initShooterWithAvata(avatar);
        return shooter;
    }
    shooter->isBoss_ = true;
    shooter->width_ = shooter->height_ = float(kPoseSide);
    shooter->isWing_ = bossType == BOSS_VALKYRIE;
    switch (bossType) {  // the kind's sheets; the gate and unknown kinds have none
        case BOSS_MINI: shooter->initMini(); break;
        case BOSS_VALKYRIE: shooter->initValkyrie(); break;
        case BOSS_PRINCESS: shooter->initPrincess(); break;
        case BOSS_POISON: shooter->initPoison(); break;
        case BOSS_ARCHER: shooter->initArcher(); break;
        case BOSS_ORB_WATER: shooter->init_orb_water(); break;
        case BOSS_ORB_POISON: shooter->init_orb_poison(); break;
        case BOSS_ORB_EARTH: shooter->init_orb_earth(); break;
        default: break;
    }
    if (const BossSheet* sheet = bossSheet(bossType)) {
        if (auto first = shooter->getFrame(1)) shooter->nowSprite_->setDisplayFrame(first);
        shooter->initNowSpriteProperties();
        shooter->deadSprite_ = sheet->deadFrame != nullptr ? Sprite::createWithSpriteFrameName(sheet->deadFrame)
                                                           : Sprite::create(sheet->deadImage);
        hideAsDeadPicture(*shooter->deadSprite_, shooter->nowSprite_->getPosition());
    }
    shooter->updateAnimation();
    return shooter;
}

Shooter::Shooter(int bossType)
    : bossType_(bossType), beginAnimationTime_(-std::numeric_limits<double>::infinity()), nowSprite_(Sprite::create()) {
    doneLoadingResources_ = true;
}

Shooter::~Shooter() { platform::consoleDebug(" -= Dealloced: Shooter =-"); }

// Every kind: centred on the unit's box at the base scale. The pose sheet keeps its bottom row
// first, so the doll's sprite is flipped to show each pose upright.
void Shooter::initNowSpriteProperties() {
    nowSprite_->setAnchorPoint({0.5f, 0.5f});
    nowSprite_->setScaleX(scaleWidth_);
    nowSprite_->setScaleY(scaleHeight_);
    nowSprite_->setPosition(boxSize().width / 2, boxSize().height / 2);
    nowSprite_->setFlipY(!isBoss_);
}

// ---- the paper doll

void Shooter::initShooterWithAvata(const std::string& avatar) {
    isDie_ = false;  // the piece lists are empty from the start
    initNowSpriteWithAvatar(avatar);
    // The first animation starts on the main thread's next turn, not inside the construction.
    platform::MainQueue::post([weak = weak_from_this()] {
        if (auto alive = weak.lock()) alive->updateAnimation();
    });
}

void Shooter::initNowSpriteWithAvatar(const std::string& avatar) {
    initNowSpriteProperties();
    addImageToNowSpriteWithAvata(avatar);
}

void Shooter::addImageToNowSpriteWithAvata(const std::string& avatar) {
    const AvatarString look = AvatarString::parse(avatar);
    const std::optional<std::int32_t> gender = look.gender();
    if (gender == 0 || gender == 1) {
        gender_ = *gender;
        getBody(kBodyItem[gender_]);
    }
    for (const AvatarGear& gear : look.gears()) {
        switch (gear.gearType) {
            case ItemInfo::kStaff: getStaff(gear.itemId); break;
            case ItemInfo::kClothes: getClothes(gear.itemId); break;
            case ItemInfo::kHat: getHat(gear.itemId); break;
            case ItemInfo::kHair: getHair(gear.itemId); break;
            default: break;
        }
    }
    if (!look.wears(ItemInfo::kClothes)) getClothes(kDefaultClothes[gender_]);
    if (!look.wears(ItemInfo::kHair)) getHair(kDefaultHair[gender_]);

    // The pose sheet is transparent until every part's picture has come and been drawn into it.
    render_ = platform::RenderTexture::create(int(width_), int(height_));
    readParts();

    // Poses row by row from the sheet's bottom (texture y 0) upward.
    std::size_t entry = 0;
    for (int y = 0; y < kDollSide; y += kPoseSide)
        for (int x = 0; x < kDollSide; x += kPoseSide)
            frames_[entry++] = platform::SpriteFrame::create(render_->getTexture(),
                                                             {float(x), float(y), float(kPoseSide), float(kPoseSide)});
    nowSprite_->setDisplayFrame(getFrameAtX(0, 0));
    doneLoadingResources_ = true;
}

void Shooter::addAllSprite() {
    render_->begin();
    for (const auto* pieces : spriteLists())
        for (const auto& piece : *pieces) render_->visitNode(*piece);
    render_->end();
}

std::array<std::vector<Sprite::Ptr>*, 5> Shooter::spriteLists() {
    return {&bodySpriteArr_, &hairSpriteArr_, &clothesSpriteArr_, &hatSpriteArr_, &staffSpriteArr_};
}

// ---- loading one item into its part

void Shooter::getBody(int itemId) { askPart(itemId, bodyPosArr_, &Shooter::drawBody); }
void Shooter::getHair(int itemId) { askPart(itemId, hairPosArr_, &Shooter::drawHair); }
void Shooter::getHat(int itemId) { askPart(itemId, hatPosArr_, &Shooter::drawHat); }
void Shooter::getClothes(int itemId) { askPart(itemId, clothesPosArr_, &Shooter::drawClothes); }
void Shooter::getStaff(int itemId) { askPart(itemId, staffPosArr_, &Shooter::drawStaff); }

void Shooter::askPart(int itemId, std::vector<CutPiece>& partCuts, PartDrawing draw) {
    PartAsked part;
    part.itemId = itemId;
    part.partCuts = &partCuts;
    part.draw = draw;
    partsAsked_.push_back(std::move(part));
}

void Shooter::readParts() {
    // Each item's picture is read off the main thread for the pose sheet its pieces are laid on
    // (a picture with a side over four times the sheet's is refused at its header), at its own
    // pixels, which the pieces are cut by. A picture that is not downloaded (the look-up's
    // fallback) or a missing cut file gives no pieces.
    partsLeft_ = partsAsked_.size();
    const std::weak_ptr<Shooter> self = weak_from_this();
    for (std::size_t i = 0; i < partsAsked_.size(); ++i) {
        PartAsked& part = partsAsked_[i];
        const std::string picture = getAvata(part.itemId);
        part.pieces = getTxt(part.itemId);
        if (!GameController::isDownloadedPicture(picture) || !part.pieces) {
            platform::consoleWarning("Figure part " + std::to_string(part.itemId) +
                                     " is not downloaded or cannot be read; the figure is drawn without it");
            --partsLeft_;
            continue;
        }
        const platform::PicturePlace sheet{platform::Size{float(kDollSide), float(kDollSide)}, platform::PicturePlace::Fit::Cut};
        platform::TextureCache::addImageAsync(picture, sheet, platform::LifeGuard(self),
                                              [self, i](platform::TexturePtr read) {
                                                  if (const auto shooter = self.lock()) shooter->partRead(i, std::move(read));
                                              });
    }
    if (partsLeft_ == 0) drawParts();
}

void Shooter::partRead(std::size_t index, platform::TexturePtr picture) {
    partsAsked_[index].picture = std::move(picture);
    if (--partsLeft_ == 0) drawParts();
}

void Shooter::drawParts() {
    for (PartAsked& part : partsAsked_) {
        if (!part.picture || !part.pieces) continue;
        *part.partCuts = std::move(*part.pieces);
        (this->*part.draw)(part.picture);
    }
    addAllSprite();
    for (auto* pieces : spriteLists()) pieces->clear();
    for (auto* cuts : {&bodyPosArr_, &hairPosArr_, &clothesPosArr_, &hatPosArr_, &staffPosArr_}) cuts->clear();
    // The pictures leave the texture cache: the pose sheet holds what was drawn of them.
    for (const PartAsked& part : partsAsked_)
        if (part.picture) platform::TextureCache::removeTexture(part.picture);
    partsAsked_.clear();
}

void Shooter::drawBody(const platform::TexturePtr& texture) { cutPieces(texture, bodyPosArr_, bodySpriteArr_); }
void Shooter::drawHair(const platform::TexturePtr& texture) { cutPieces(texture, hairPosArr_, hairSpriteArr_); }
void Shooter::drawHat(const platform::TexturePtr& texture) { cutPieces(texture, hatPosArr_, hatSpriteArr_); }
void Shooter::drawClothes(const platform::TexturePtr& texture) { cutPieces(texture, clothesPosArr_, clothesSpriteArr_); }
void Shooter::drawStaff(const platform::TexturePtr& texture) { cutPieces(texture, staffPosArr_, staffSpriteArr_); }

void Shooter::cutPieces(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts, std::vector<Sprite::Ptr>& pieces) {
    for (const CutPiece& cut : cuts)
        if (auto piece = getSpriteWithTexture(texture, cut.source, cut.destination)) pieces.push_back(std::move(piece));
}

std::string Shooter::getAvata(int itemId) {
    return GameResources::getCachedResource(std::to_string(itemId), "ITEM", "png", kResourceCharacter);
}

std::optional<std::vector<CutPiece>> Shooter::getTxt(int itemId) {
    const std::string cutFile = GameResources::getCachedResource(std::to_string(itemId), "ITEM", "txt", kResourceText);
    if (cutFile == ResourceCache::kFallback) return std::nullopt;
    return ItemCutFile::read(cutFile);
}

Sprite::Ptr Shooter::getSpriteWithTexture(const platform::TexturePtr& texture, const CutRect& source, const CutRect& destination) {
    // Clipped to the picture: a rectangle reaching outside it draws only what lies inside, where
    // it would have lain whole. Worked in 64 bits, as a cut file's numbers may be any a 32-bit
    // integer holds. A piece with nothing of the picture left, or lying wholly outside the pose
    // sheet, would draw nothing and is not made.
    const std::int64_t width = texture->pixelWidth(), height = texture->pixelHeight();
    const std::int64_t left = std::clamp<std::int64_t>(source.left, 0, width);
    const std::int64_t top = std::clamp<std::int64_t>(source.top, 0, height);
    const std::int64_t right = std::clamp<std::int64_t>(source.right, left, width);
    const std::int64_t bottom = std::clamp<std::int64_t>(source.bottom, top, height);
    if (left == right || top == bottom) return nullptr;
    // Its lower-left corner in the sheet's upward points.
    const std::int64_t x = std::int64_t{destination.left} + (left - source.left);
    const std::int64_t y = kDollSide - std::int64_t{destination.bottom} + (std::int64_t{source.bottom} - bottom);
    if (x >= kDollSide || y >= kDollSide || x + (right - left) <= 0 || y + (bottom - top) <= 0) return nullptr;
    auto sprite = Sprite::createWithTexture(texture, {float(left), float(top), float(right - left), float(bottom - top)});
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(float(x), float(y));
    return sprite;
}

// ---- bosses: each kind's sheets

void Shooter::initMini() { SpriteFrameCache::addSpriteFramesWithFile("mini.plist"); }

// The valkyrie's wings: a sprite of their own over the fighter, placed like it but standing on
// the top of the unit's box.
void Shooter::initValkyrie() {
    SpriteFrameCache::addSpriteFramesWithFile("valkyrie.plist");
    SpriteFrameCache::addSpriteFramesWithFile("valkyrie_wing.plist");
    wingSprite_ = Sprite::create();
    if (auto first = getWingFrame(1)) wingSprite_->setDisplayFrame(first);
    wingSprite_->setAnchorPoint({0.5f, 0.5f});
    wingSprite_->setScaleX(scaleWidth_);
    wingSprite_->setScaleY(scaleHeight_);
    wingSprite_->setPosition(boxSize().width / 2, boxSize().height);
}

void Shooter::initPrincess() { SpriteFrameCache::addSpriteFramesWithFile("princess.plist"); }
void Shooter::initPoison() { SpriteFrameCache::addSpriteFramesWithFile("boss_poison.plist"); }
void Shooter::initArcher() { SpriteFrameCache::addSpriteFramesWithFile("archer.plist"); }
void Shooter::init_orb_water() { SpriteFrameCache::addSpriteFramesWithFile("orb_water.plist"); }
void Shooter::init_orb_poison() { SpriteFrameCache::addSpriteFramesWithFile("orb_poison.plist"); }
void Shooter::init_orb_earth() { SpriteFrameCache::addSpriteFramesWithFile("orb_earth.plist"); }

// ---- frames

SpriteFramePtr Shooter::getFrame(int n) const {
    const BossSheet* sheet = isBoss_ ? bossSheet(bossType_) : nullptr;
    return sheet == nullptr ? nullptr : SpriteFrameCache::spriteFrameByName(numbered(sheet->pattern, n));
}

SpriteFramePtr Shooter::getWingFrame(int n) const {
    return SpriteFrameCache::spriteFrameByName(numbered(kWingPattern, n));
}

SpriteFramePtr Shooter::getFrameAtX(int x, int y) const {
    if (isBoss_ || x < 0 || x > 2 || y < 0 || y > 2) return nullptr;
    return frames_[std::size_t(x - 3 * y + 6)];
}

void Shooter::initDeadSprite() {
    deadSprite_ = Sprite::create("death.png");
    hideAsDeadPicture(*deadSprite_, nowSprite_->getPosition());
    if (platform::Node* parent = nowSprite_->getParent()) parent->addChild(deadSprite_);
    using platform::MoveBy;
    deadSprite_->runAction(platform::RepeatForever::create(platform::Sequence::create(
        {MoveBy::create(1.0f, {0, 2}), MoveBy::create(1.0f, {0, -2}), MoveBy::create(1.0f, {0, -2}),
         MoveBy::create(1.0f, {0, 2})})));
}

// The part of this class's interface that only the tests use.

void Shooter::createNowSpriteInThread() { platform::ThreadTextureContext::makeCurrent(); }

// The rest of this class's interface, which the game does not use.

void Shooter::deallocAllTexture() {
    for (const auto* pieces : spriteLists())
        for (const auto& piece : *pieces)
            if (piece->getTexture() != nullptr) platform::TextureCache::removeTexture(piece->getTexture());
}

}  // namespace tavix
