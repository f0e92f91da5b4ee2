#include "physics/units/Shooter.h"

#include "core/GameResources.h"
#include "core/resources/ResourceCache.h"
#include "core/model/AvatarString.h"
#include "core/model/ItemInfo.h"
#include "physics/units/ItemCutFile.h"
#include "platform/engine/Action.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

#include <algorithm>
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

struct BossSheet {
    int type;
    const char* sheet;
    const char* pattern;        // frame names, numbered from 1
    const char* deadFrame;      // the dead picture as a sheet frame, or
    const char* deadImage;      // as an image file
};

constexpr BossSheet kBossSheets[] = {
    {BOSS_MINI, "mini.plist", "Boss_Water_mini_%d.png", "Boss_Water_mini_4.png", nullptr},
    {BOSS_VALKYRIE, "valkyrie.plist", "Boss_Valkyrie_Fire_%d.png", "Boss_Valkyrie_Firewings_4.png", nullptr},
    {BOSS_PRINCESS, "princess.plist", "princess_%d.png", "princess_5.png", nullptr},
    {BOSS_POISON, "boss_poison.plist", "poison_%d.png", nullptr, "poison_dead.png"},
    {BOSS_ARCHER, "archer.plist", "archer_%d.png", nullptr, "archer_dead.png"},
    {BOSS_ORB_WATER, "orb_water.plist", "water_%d.png", nullptr, "orb_water_dead.png"},
    {BOSS_ORB_POISON, "orb_poison.plist", "poi_%d.png", nullptr, "orb_poison_dead.png"},
    {BOSS_ORB_EARTH, "orb_earth.plist", "earth_%d.png", nullptr, "orb_earth_dead.png"},
};
constexpr const char* kWingSheet = "valkyrie_wing.plist";
constexpr const char* kWingPattern = "Boss_Valkyrie_Firewings_%d.png";

const BossSheet* bossSheet(int type) {
    for (const BossSheet& sheet : kBossSheets)
        if (sheet.type == type) return &sheet;
    return nullptr;
}

}  // namespace

// ---- loading one item into its part

std::string Shooter::getAvata(int itemId) {
    return GameResources::getCachedResource(std::to_string(itemId), "ITEM", "png", kResourceCharacter);
}

std::optional<std::vector<CutPiece>> Shooter::getTxt(int itemId) {
    const std::string cutFile = GameResources::getCachedResource(std::to_string(itemId), "ITEM", "txt", kResourceText);
    if (cutFile == ResourceCache::kFallback) return std::nullopt;
    const std::optional<std::string> text = platform::Files::read(cutFile);
    if (!text) return std::nullopt;
    return ItemCutFile::parse(*text);
}

Sprite::Ptr Shooter::getSpriteWithTexture(const platform::TexturePtr& texture, const CutRect& source, const CutRect& destination) {
    // Clipped to the picture: a rectangle reaching outside it draws only what lies inside.
    const int left = std::max(source.left, 0);
    const int top = std::max(source.top, 0);
    const int right = std::min(source.right, texture->pixelWidth());
    const int bottom = std::min(source.bottom, texture->pixelHeight());
    if (right <= left || bottom <= top) return nullptr;
    auto sprite = Sprite::createWithTexture(texture, {float(left), float(top), float(right - left), float(bottom - top)});
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(float(destination.left + (left - source.left)),
                        float(kDollSide - destination.bottom + (source.bottom - bottom)));
    return sprite;
}

// One item's pieces, cut from its picture as its cut file says, into the part `draw` fills. A
// missing picture or cut file (the look-up's fallback) gives no pieces. The picture leaves the
// texture cache at once: its pieces keep what they need.
void Shooter::loadItem(int itemId, void (Shooter::*draw)(const platform::TexturePtr&, const std::vector<CutPiece>&)) {
    const std::string picture = getAvata(itemId);
    const std::optional<std::vector<CutPiece>> cuts = getTxt(itemId);
    if (picture == ResourceCache::kFallback || !cuts) {
        platform::consoleWarning("Figure part " + std::to_string(itemId) + " is not downloaded; the figure is drawn without it");
        return;
    }
    const platform::TexturePtr texture = platform::TextureCache::tryAddImage(picture);
    if (texture == nullptr) return;
    (this->*draw)(texture, *cuts);
    platform::TextureCache::removeTexture(texture);
}

void Shooter::getBody(int itemId) { loadItem(itemId, &Shooter::drawBody); }
void Shooter::getHair(int itemId) { loadItem(itemId, &Shooter::drawHair); }
void Shooter::getHat(int itemId) { loadItem(itemId, &Shooter::drawHat); }
void Shooter::getClothes(int itemId) { loadItem(itemId, &Shooter::drawClothes); }
void Shooter::getStaff(int itemId) { loadItem(itemId, &Shooter::drawStaff); }

void Shooter::drawPart(Part part, const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts) {
    for (const CutPiece& cut : cuts)
        if (auto piece = getSpriteWithTexture(texture, cut.source, cut.destination)) pieces_[part].push_back(std::move(piece));
}

void Shooter::drawBody(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts) { drawPart(kBodyPart, texture, cuts); }
void Shooter::drawHair(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts) { drawPart(kHairPart, texture, cuts); }
void Shooter::drawHat(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts) { drawPart(kHatPart, texture, cuts); }
void Shooter::drawClothes(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts) {
    drawPart(kClothesPart, texture, cuts);
}
void Shooter::drawStaff(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts) { drawPart(kStaffPart, texture, cuts); }

std::shared_ptr<Shooter> Shooter::initWithAvata(const std::string& avatar, int bossType) {
    std::shared_ptr<Shooter> shooter(new Shooter(bossType));
    if (bossType == BOSS_PLAYER || bossType == BOSS_FIGURE) {
        shooter->width_ = shooter->height_ = float(kDollSide);
        shooter->initShooterWithAvata(avatar);
        // The first animation starts on the main thread's next turn, not inside the constructor.
        platform::MainQueue::post([weak = std::weak_ptr<Shooter>(shooter)] {
            if (auto alive = weak.lock()) alive->updateAnimation();
        });
    } else {
        shooter->isBoss_ = true;
        shooter->width_ = shooter->height_ = float(kPoseSide);
        shooter->isWing_ = bossType == BOSS_VALKYRIE;
        switch (bossType) {  // the kind's set-up; none for the gate or a kind without a sheet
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
        shooter->updateAnimation();
    }
    return shooter;
}

Shooter::Shooter(int bossType)
    : bossType_(bossType), beginAnimationTime_(-std::numeric_limits<double>::infinity()), nowSprite_(Sprite::create()) {
    doneLoadingResources_ = true;
}

Shooter::~Shooter() { platform::consoleDebug(" -= Dealloced: Shooter =-"); }

void Shooter::placeNowSprite() {
    nowSprite_->setAnchorPoint({0.5f, 0.5f});
    nowSprite_->setScaleX(scaleWidth_);
    nowSprite_->setScaleY(scaleHeight_);
    nowSprite_->setPosition(boxSize().width / 2, boxSize().height / 2);
}

// ---- the paper doll

void Shooter::initShooterWithAvata(const std::string& avatar) {
    for (auto& part : pieces_) part.clear();
    isDie_ = false;
    initNowSpriteWithAvatar(avatar);
}

void Shooter::initNowSpriteWithAvatar(const std::string& avatar) {
    initNowSpriteProperties();
    addImageToNowSpriteWithAvata(avatar);
}

void Shooter::initNowSpriteProperties() {
    placeNowSprite();
    nowSprite_->setFlipY(true);  // the sheet keeps its bottom row first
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

    render_ = platform::RenderTexture::create(int(width_), int(height_));
    addAllSprite();
    for (auto& part : pieces_) part.clear();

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
    for (const auto& part : pieces_)
        for (const auto& piece : part) render_->visitNode(*piece);
    render_->end();
}

// ---- bosses: one set-up, the kind's sheet and dead picture

void Shooter::initMini() { setUpBoss(BOSS_MINI); }
void Shooter::initValkyrie() { setUpBoss(BOSS_VALKYRIE); }
void Shooter::initPrincess() { setUpBoss(BOSS_PRINCESS); }
void Shooter::initPoison() { setUpBoss(BOSS_POISON); }
void Shooter::initArcher() { setUpBoss(BOSS_ARCHER); }
void Shooter::init_orb_water() { setUpBoss(BOSS_ORB_WATER); }
void Shooter::init_orb_poison() { setUpBoss(BOSS_ORB_POISON); }
void Shooter::init_orb_earth() { setUpBoss(BOSS_ORB_EARTH); }

void Shooter::setUpBoss(int type) {
    const BossSheet* sheet = bossSheet(type);
    if (sheet == nullptr) return;  // the gate, and types no sheet belongs to
    SpriteFrameCache::addSpriteFramesWithFile(sheet->sheet);
    if (isWing_) {
        SpriteFrameCache::addSpriteFramesWithFile(kWingSheet);
        wingSprite_ = Sprite::create();
        if (auto first = getWingFrame(1)) wingSprite_->setDisplayFrame(first);
    }
    if (auto first = getFrame(1)) nowSprite_->setDisplayFrame(first);
    placeNowSprite();
    if (wingSprite_ != nullptr) {
        wingSprite_->setAnchorPoint({0.5f, 0.5f});
        wingSprite_->setScaleX(scaleWidth_);
        wingSprite_->setScaleY(scaleHeight_);
        wingSprite_->setPosition(boxSize().width / 2, boxSize().height);
    }
    isDie_ = false;
    if (sheet->deadFrame != nullptr) {
        deadSprite_ = Sprite::createWithSpriteFrameName(sheet->deadFrame);
    } else {
        deadSprite_ = Sprite::create(sheet->deadImage);
    }
    deadSprite_->setPosition(nowSprite_->getPosition());
    deadSprite_->setAnchorPoint({0.5f, 0.5f});
    deadSprite_->setScale(0.5f);
    deadSprite_->setVisible(false);
}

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

void Shooter::deallocAllTexture() {
    for (const auto& part : pieces_)
        for (const auto& piece : part)
            if (piece != nullptr && piece->getTexture() != nullptr) platform::TextureCache::removeTexture(piece->getTexture());
}

void Shooter::initDeadSprite() {
    deadSprite_ = Sprite::create("death.png");
    deadSprite_->setPosition(nowSprite_->getPosition());
    deadSprite_->setAnchorPoint({0.5f, 0.5f});
    deadSprite_->setScale(0.5f);
    deadSprite_->setVisible(false);
    if (platform::Node* parent = nowSprite_->getParent()) parent->addChild(deadSprite_);
    using platform::MoveBy;
    deadSprite_->runAction(platform::RepeatForever::create(platform::Sequence::create(
        {MoveBy::create(1.0f, {0, 2}), MoveBy::create(1.0f, {0, -2}), MoveBy::create(1.0f, {0, -2}),
         MoveBy::create(1.0f, {0, 2})})));
}

// The rest of this class's interface, which the game does not use.

void Shooter::createNowSpriteInThread() { platform::ThreadTextureContext::makeCurrent(); }

}  // namespace tavix
