#pragma once
// The picture of one fighter on the battle map. A player's figure is a paper doll: the body of
// the gender and the hair, clothes, hat and staff the avatar string names, cut out of their
// item pictures piece by piece as each item's cut file says and drawn once into a 384 x 384
// pose sheet of nine 128 x 128 poses (three rows of three), once every item's picture, read off
// the main thread, has come (the sheet is transparent until then). A boss is a ready-made sprite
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

    // initWithAvata:bossType:. For a boss the string is not read. A paper doll asks for its
    // items' pictures, composes once they have come, and queues its first animation update on
    // the main thread.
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
    platform::Size boxSize() const { return {kBaseScale * kPoseSide, kBaseScale * kPoseSide}; }  // 57.6 x 57.6
    float scaleWidth() const { return scaleWidth_; }
    float scaleHeight() const { return scaleHeight_; }
    bool isBoss() const { return isBoss_; }
    bool isWing() const { return isWing_; }
    bool isDie() const { return isDie_; }
    void setIsImortal(bool immortal) { isImortal_ = immortal; }

    // ---- animations
    int animation_type() const { return animationType_; }
    void setAnimation_type(int type) { animationType_ = type; }  // starts nothing by itself
    // Starts the wanted animation when it differs from the last one started or the running one's
    // time is over; called once a frame by the character unit.
    void updateAnimation();
    void initDeadSprite();  // the paper doll's dead picture, made on its first death

private:
    Shooter(int bossType);
    // One item of the paper doll, asked for: the part's cut list and drawing, then its cut file's
    // pieces and its picture once read.
    using PartDrawing = void (Shooter::*)(const platform::TexturePtr&);
    struct PartAsked {
        int itemId = 0;
        std::vector<CutPiece>* partCuts = nullptr;
        PartDrawing draw = nullptr;
        std::optional<std::vector<CutPiece>> pieces;
        platform::TexturePtr picture;
    };

    // ---- the paper doll: the composition's steps
    void initShooterWithAvata(const std::string& avatar);          // alive, the sprite; queues the first update
    void initNowSpriteWithAvatar(const std::string& avatar);       // its properties, then its picture
    void initNowSpriteProperties();                                // anchor, scale, place; the doll's flipped
    void addImageToNowSpriteWithAvata(const std::string& avatar);  // the items, the pose sheet, its frames
    void addAllSprite();                                           // every piece into the pose sheet
    // Loading one item into its part: its picture (read off the main thread, readParts), and its
    // cut file's pieces as the part's cut list, then the part drawn from them once every part's
    // picture has come (drawParts); an item without either gives no pieces.
    void getBody(int itemId);
    void getHair(int itemId);
    void getHat(int itemId);
    void getClothes(int itemId);
    void getStaff(int itemId);
    void askPart(int itemId, std::vector<CutPiece>& partCuts, PartDrawing draw);  // its picture read by readParts
    void readParts();
    void partRead(std::size_t index, platform::TexturePtr picture);
    void drawParts();  // every part from its picture and pieces, into the pose sheet
    // Drawing one part: a piece of the picture for each entry of the part's cut list.
    void drawBody(const platform::TexturePtr& texture);
    void drawHair(const platform::TexturePtr& texture);
    void drawHat(const platform::TexturePtr& texture);
    void drawClothes(const platform::TexturePtr& texture);
    void drawStaff(const platform::TexturePtr& texture);
    static std::string getAvata(int itemId);                          // the item picture's path
    static std::optional<std::vector<CutPiece>> getTxt(int itemId);   // its cut file's pieces; none when missing
    // The part's pieces cut from its picture by its cut list, in order, each a sprite.
    static void cutPieces(const platform::TexturePtr& texture, const std::vector<CutPiece>& cuts,
                          std::vector<platform::Sprite::Ptr>& pieces);
    // One piece: the source area of the picture (clipped to it), placed by the destination in the
    // sheet's upward points; null for a piece that would draw nothing: none of the picture left
    // after clipping, or wholly outside the sheet.
    static platform::Sprite::Ptr getSpriteWithTexture(const platform::TexturePtr& texture, const CutRect& source,
                                                      const CutRect& destination);
    // The five piece lists in drawing order: body, hair, clothes, hat, staff.
    std::array<std::vector<platform::Sprite::Ptr>*, 5> spriteLists();

    // ---- bosses: each kind's sheets (the construction gives every kind its first frame, its
    // place and its dead picture from the kinds' table)
    void initMini();
    void initValkyrie();
    void initPrincess();
    void initPoison();
    void initArcher();
    void init_orb_water();
    void init_orb_poison();
    void init_orb_earth();

    // ---- animations: each builds its frame list (poses, or the boss sheet's and the wings'
    // frames) and starts it
    std::vector<platform::SpriteFramePtr> poses(std::initializer_list<std::pair<int, int>> cells) const;
    std::vector<platform::SpriteFramePtr> sheetFrames(const std::vector<int>& numbers) const;
    std::vector<platform::SpriteFramePtr> wingFrames(const std::vector<int>& numbers) const;
    void hold();
    void holdImortal();
    void move();  // the walking animation (as a member it hides std::move here: write that in full)
    void readyFire();
    void fire();
    void fallDown();
    void damaged();
    void animationWithFrame(const std::vector<platform::SpriteFramePtr>& frames);
    void updateWingAnimationWithFrame(const std::vector<platform::SpriteFramePtr>& frames);  // the winged boss only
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
    // Each part's cut list (from its item's cut file) and the pieces cut with it; all empty
    // once the pose sheet is drawn.
    std::vector<CutPiece> bodyPosArr_;
    std::vector<platform::Sprite::Ptr> bodySpriteArr_;
    std::vector<CutPiece> hairPosArr_;
    std::vector<platform::Sprite::Ptr> hairSpriteArr_;
    std::vector<CutPiece> hatPosArr_;
    std::vector<platform::Sprite::Ptr> hatSpriteArr_;
    std::vector<CutPiece> staffPosArr_;
    std::vector<platform::Sprite::Ptr> staffSpriteArr_;
    std::vector<CutPiece> clothesPosArr_;
    std::vector<platform::Sprite::Ptr> clothesSpriteArr_;
    std::vector<PartAsked> partsAsked_;  // in the order asked, until drawn
    std::size_t partsLeft_ = 0;          // of them, whose pictures are still on their way
    platform::RenderTexture::Ptr render_;
    platform::Sprite::Ptr nowSprite_;
    platform::Sprite::Ptr deadSprite_;
    platform::Sprite::Ptr wingSprite_;

public:
    // The part of this class's interface that only the tests use.
    // Readies the calling thread for texture work: it gets a texture context of its own
    // (platform::ThreadTextureContext), so that the texture cache, asked on it, reads and decodes
    // a picture there and makes its texture on the main thread through the main queue.
    static void createNowSpriteInThread();

    // ---- sprites and looks
    const platform::RenderTexture::Ptr& poseSheet() const { return render_; }  // paper dolls only
    bool isImortal() const { return isImortal_; }

    // ---- animations
    int lastAnimationStarted() const { return animation_type_old_; }
    float animationTime() const { return animation_time_; }

    // The rest of this class's interface, which the game does not use.
    // Takes the textures of the pieces still held (body, hair, clothes, hat, staff) out of the
    // shared texture cache. A finished doll holds none: composing lets its pieces go.
    void deallocAllTexture();
    void initGate() {}  // the gate has no picture of its own to set up: the battle scene draws it
    // The fields alone: the character unit has already added the sprites it was given.
    void setNowSprite(platform::Sprite::Ptr sprite) { nowSprite_ = std::move(sprite); }
    void setDeadSprite(platform::Sprite::Ptr sprite) { deadSprite_ = std::move(sprite); }
    void setWingSprite(platform::Sprite::Ptr sprite) { wingSprite_ = std::move(sprite); }
    void setScaleWidth(float scale) { scaleWidth_ = scale; }
    void setScaleHeight(float scale) { scaleHeight_ = scale; }
    void setIsDie(bool dead) { isDie_ = dead; }
    void setIsWing(bool winged) { isWing_ = winged; }
    void setIsBoss(bool boss) { isBoss_ = boss; }

    // ---- sprites and looks
    int bossType() const { return bossType_; }
    int gender() const { return gender_; }
};

}  // namespace tavix
