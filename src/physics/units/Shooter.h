#pragma once
// The picture of one fighter on the battle map. A player's figure is a paper doll: the body of
// the gender and the hair, clothes, hat and staff the avatar string names, cut out of their
// item pictures piece by piece as each item's cut file says and drawn once into a 384 x 384
// pose sheet of nine 128 x 128 poses (three rows of three). A boss is a ready-made sprite
// sheet chosen by its boss type. Either way one sprite, nowSprite, shows the fighter; its
// animations switch poses or sheet frames; a winged boss has a second sprite for its wings,
// and every fighter has a picture that replaces it while dead.
//
// A Shooter is a plain object: the character unit adds its sprites to itself. Animation times
// run on the engine's clock (platform::Clock), so they keep pace with the frames. Main thread
// only.

#include "physics/units/ItemCutFile.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Sprite.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

// What a fighter's picture is made of: 0 and 1 a paper doll from an avatar string (0 a player,
// 1 a boss with a figure of its own), 2 to 10 a boss sprite set; 7 (the gate) has no picture.
enum BossType : int {
    BOSS_PLAYER = 0,
    BOSS_FIGURE = 1,
    BOSS_MINI = 2,
    BOSS_VALKYRIE = 3,
    BOSS_PRINCESS = 4,
    BOSS_POISON = 5,
    BOSS_ARCHER = 6,
    BOSS_GATE = 7,
    BOSS_ORB_WATER = 8,
    BOSS_ORB_POISON = 9,
    BOSS_ORB_EARTH = 10,
};

// The animation a fighter's picture is asked to play.
enum ShooterAnimation : int {
    ANIM_STAND = 0,       // standing; the immortal hold while the immortal status is on
    ANIM_HOLD = 1,        // the hold animation whatever the immortal status
    ANIM_MOVE = 2,
    ANIM_READY_FIRE = 3,  // charging a shot; plays once and keeps its last frame
    ANIM_FIRE = 4,        // releasing a shot; plays once and keeps its last frame
    ANIM_FALL_DOWN = 5,
    ANIM_DAMAGED = 6,     // not while immortal
    ANIM_DIE = 7,         // sticky: afterwards only ANIM_REBORN is honoured
    ANIM_REBORN = 8,      // honoured only while dead
};

class Shooter : public std::enable_shared_from_this<Shooter> {
public:
    static constexpr float kBaseScale = 0.45f;    // nowSprite's scale for every kind
    static constexpr int kDollSide = 384;         // the pose sheet
    static constexpr int kPoseSide = 128;         // one pose, and one boss frame
    static constexpr int kNoBody = -1;            // gender field other than 0 or 1

    // initWithAvata:bossType:. For a boss the string is not read. A paper doll composes at
    // once and queues its first animation update on the main thread.
    static std::shared_ptr<Shooter> initWithAvata(const std::string& avatar, int bossType);
    Shooter(const Shooter&) = delete;
    Shooter& operator=(const Shooter&) = delete;
    ~Shooter();

    // ---- frames
    platform::SpriteFramePtr getFrame(int n) const;          // boss sheet frame n (from 1); null for none
    platform::SpriteFramePtr getWingFrame(int n) const;      // the winged boss's wing frame n
    platform::SpriteFramePtr getFrameAtX(int x, int y) const;  // pose (column, row from the top); null for a boss

    // ---- sprites and looks
    const platform::Sprite::Ptr& nowSprite() const { return nowSprite_; }
    const platform::Sprite::Ptr& deadSprite() const { return deadSprite_; }  // null until made
    const platform::Sprite::Ptr& wingSprite() const { return wingSprite_; }  // the winged boss only
    const platform::RenderTexture::Ptr& poseSheet() const { return render_; }  // paper dolls only
    platform::Size boxSize() const { return {kBaseScale * kPoseSide, kBaseScale * kPoseSide}; }  // 57.6 x 57.6
    float scaleWidth() const { return scaleWidth_; }
    float scaleHeight() const { return scaleHeight_; }
    int bossType() const { return bossType_; }
    int gender() const { return gender_; }
    bool isBoss() const { return isBoss_; }
    bool isWing() const { return isWing_; }
    bool isDie() const { return isDie_; }
    bool isImortal() const { return isImortal_; }
    void setIsImortal(bool immortal) { isImortal_ = immortal; }

    // ---- animations
    int animation_type() const { return animationType_; }
    void setAnimation_type(int type) { animationType_ = type; }  // starts nothing by itself
    // Starts the wanted animation when it differs from the last one started or the running one's
    // time is over; called once a frame by the character unit.
    void updateAnimation();
    int lastAnimationStarted() const { return animation_type_old_; }
    float animationTime() const { return animation_time_; }
    void initDeadSprite();  // the paper doll's dead picture, made on its first death

    // ---- threads and textures
    // Takes the textures of the pieces still held (body, hair, clothes, hat, staff) out of the
    // shared texture cache. A finished doll holds none: composing lets its pieces go.
    void deallocAllTexture();
    void initGate() {}  // the gate has no picture of its own: nothing

private:
    Shooter(int bossType);
    enum Part : std::size_t { kBodyPart, kHairPart, kClothesPart, kHatPart, kStaffPart, kParts };

    // ---- the paper doll: the composition's steps
    void initShooterWithAvata(const std::string& avatar);          // the piece lists, then the sprite
    void initNowSpriteWithAvatar(const std::string& avatar);       // its properties, then its picture
    void initNowSpriteProperties();                                // anchor, scale, place, flipped
    void addImageToNowSpriteWithAvata(const std::string& avatar);  // the items, the pose sheet, its frames
    void addAllSprite();                                           // every piece into the pose sheet
    // Loading one item into its part (item id each), and drawing its pieces.
    void getBody(int itemId);
    void getHair(int itemId);
    void getHat(int itemId);
    void getClothes(int itemId);
    void getStaff(int itemId);
    void drawBody(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts);
    void drawHair(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts);
    void drawHat(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts);
    void drawClothes(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts);
    void drawStaff(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts);
    static std::string getAvata(int itemId);                          // the item picture's path
    static std::optional<std::vector<CutPiece>> getTxt(int itemId);   // its cut file's pieces; none when missing
    // One piece: the source area of the picture, placed by the destination in the sheet's upward
    // points; null when it lies outside the picture.
    static platform::Sprite::Ptr getSpriteWithTexture(const platform::TexturePtr& texture, const CutRect& source,
                                                      const CutRect& destination);
    void loadItem(int itemId, void (Shooter::*draw)(const platform::TexturePtr&, const std::vector<CutPiece>&));
    void drawPart(Part part, const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts);

    // ---- bosses: each kind's set-up
    void initMini();
    void initValkyrie();
    void initPrincess();
    void initPoison();
    void initArcher();
    void init_orb_water();
    void init_orb_poison();
    void init_orb_earth();
    void setUpBoss(int type);
    void placeNowSprite();

    std::vector<platform::SpriteFramePtr> poses(std::initializer_list<std::pair<int, int>> cells) const;
    std::vector<platform::SpriteFramePtr> sheetFrames(const std::vector<int>& numbers) const;
    std::vector<platform::SpriteFramePtr> wingFrames(const std::vector<int>& numbers) const;
    void play(int kind);  // hold, holdImortal, move, readyFire, fire, damaged, fallDown by index
    // Each kind's animation (play of its index).
    void hold();
    void holdImortal();
    void move();
    void readyFire();
    void fire();
    void fallDown();
    void damaged();
    void animationWithFrame(const std::vector<platform::SpriteFramePtr>& frames);
    void updateWingAnimationWithFrame(const std::vector<platform::SpriteFramePtr>& frames);
    void die();
    void reborn();

    float width_ = 0;   // the source picture's side: the pose sheet's (384) or a boss frame's (128)
    float height_ = 0;
    int bossType_;
    int gender_ = 0;
    bool isBoss_ = false;
    bool isWing_ = false;
    bool isDie_ = false;
    bool isImortal_ = false;
    bool doneLoadingResources_ = false;
    float scaleWidth_ = kBaseScale;
    float scaleHeight_ = kBaseScale;
    int animationType_ = ANIM_STAND;
    int animation_type_old_ = ANIM_STAND;
    double beginAnimationTime_;  // engine clock seconds; far in the past until the first start
    float animation_time_ = 0;
    std::array<platform::SpriteFramePtr, 9> frames_;  // the poses, bottom row of the sheet first
    // The doll's pieces by part, in drawing order: body, hair, clothes, hat, staff; empty once drawn.
    std::array<std::vector<platform::Sprite::Ptr>, kParts> pieces_;
    platform::RenderTexture::Ptr render_;
    platform::Sprite::Ptr nowSprite_;
    platform::Sprite::Ptr deadSprite_;
    platform::Sprite::Ptr wingSprite_;

public:
    // The rest of this class's interface, which the game does not use.
    // Readies the calling thread for texture work: it gets a texture context of its own
    // (platform::ThreadTextureContext), so that the texture cache, asked on it, reads and decodes
    // a picture there and makes its texture on the main thread through the main queue.
    static void createNowSpriteInThread();
    // The fields alone: the character unit has already added the sprites it was given.
    void setNowSprite(platform::Sprite::Ptr sprite) { nowSprite_ = std::move(sprite); }
    void setDeadSprite(platform::Sprite::Ptr sprite) { deadSprite_ = std::move(sprite); }
    void setWingSprite(platform::Sprite::Ptr sprite) { wingSprite_ = std::move(sprite); }
    void setScaleWidth(float scale) { scaleWidth_ = scale; }
    void setScaleHeight(float scale) { scaleHeight_ = scale; }
    void setIsDie(bool dead) { isDie_ = dead; }
    void setIsWing(bool winged) { isWing_ = winged; }
    void setIsBoss(bool boss) { isBoss_ = boss; }
};

}  // namespace tavix
