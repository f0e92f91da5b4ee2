#pragma once
// The battle's units share UnitObject (a scene node with an integer state and a per-frame
// update); UnitMap is one battle's terrain: it loads the map's collision bits, registers and
// places them in the physics world, and shows the colour picture (a mutable picture craters
// are blended into) with its lower-left pixel on the placed plan's lower-left corner.

#include "physics/BitVector.h"
#include "physics/MutablePicture.h"
#include "physics/SkarnelPhysicSystem.h"

#include "platform/engine/MutableTexture.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tavix {

class UnitObject : public platform::Node {
public:
    void update(float seconds) override {}  // a unit that does not move per frame (the map)

protected:
    int _status = 0;

public:
    // The part of this class's interface that only the tests use.
    int status() const { return _status; }

    // The rest of this class's interface, which the game does not use.
    void setStatus(int status) { _status = status; }
};

class UnitMap : public UnitObject {
public:
    // Loads a colour picture by name; null when there is none. The default reads the image
    // through the engine's resource folders; when the image is missing the terrain picture
    // starts clear at the bit map's size.
    using PictureLoader = std::function<std::shared_ptr<MutablePicture>(const std::string& name)>;

    // initWithPosition:colorMapImg:alphaMapImg: keeps the values; loads nothing yet.
    static std::shared_ptr<UnitMap> create(const Vector2& position, std::string colorMapImg,
                                           std::filesystem::path alphaMapImg);
    UnitMap(const Vector2& position, std::string colorMapImg, std::filesystem::path alphaMapImg);
    ~UnitMap() override;

    // The largest terrain whose pictures are made, in points (one picture pixel each): 4096 a
    // side and half its square in all (8 Mi points), well above the largest map in use (1600 x
    // 560). At the bound the picture, its engine copy and the texture take 32 MB each; beyond it a
    // collision map (a damaged or hostile file from the resource host; the file itself may hold
    // up to 2^27 bits, a file of 16 MiB) would cost gigabytes and seconds a frame, and is refused
    // as a damaged one.
    static constexpr int kMaxPictureSide = 4096;
    static constexpr std::int64_t kMaxPicturePoints = std::int64_t{kMaxPictureSide} * kMaxPictureSide / 2;

    // Loads the collision file, registers and places it in the world and builds the picture.
    // False (logged) when the file is refused or its map is larger than the terrain's pictures
    // are made for (kMaxPictureSide); the world is then left unchanged.
    bool initPhysicMap(SkarnelPhysicSystem& world);
    bool initPhysicMap();  // into the app-wide store's world
    // The colour picture at the collision map's size. A downloaded one (an absolute path) is read
    // for the terrain's place off the main thread: scaled down or up to the collision map's size
    // (each side on its own), refused at its header when a side is over four times the place's;
    // the terrain shows clear until it has come (isPictureRead), and when it cannot be read. A
    // bundle picture is read at once.
    void initColormapWithWidth(float width, float height);
    bool isPictureRead() const { return pictureRead_; }
    // imageWithImage:scaledToSize: the picture redrawn smoothly at a size in points, at the
    // screen's two pixels a point (the art's density).
    static MutablePicture imageWithImage(const MutablePicture& picture, float width, float height);
    static constexpr float kScreenScale = 2;

    const std::shared_ptr<MutablePicture>& colorMapTexture() const { return colorMapTexture_; }
    void setColorMapTexture(std::shared_ptr<MutablePicture> picture);

    const Vector2& mapPosition() const { return mapPos_; }
    float contentHeight() const { return contentHeight_; }

private:
    void showPicture();  // the engine side: texture, sprite and uploads

    std::filesystem::path alphaFile_;
    std::string colorFile_;
    Vector2 mapPos_;
    BitData colisionMap_;
    std::shared_ptr<MutablePicture> colorMapTexture_;
    float contentWidth_ = 0;
    float contentHeight_ = 0;
    int planIndex_ = -1;
    bool pictureRead_ = true;  // false while a downloaded colour picture is read
    platform::MutableTexture::Ptr texture_;  // what the engine draws; mirrors colorMapTexture_
    platform::Sprite::Ptr colorMap_;

public:
    // The part of this class's interface that only the tests use.
    static void setPictureLoader(PictureLoader loader);  // empty: back to the default
    float contentWidth() const { return contentWidth_; }
    int planIndex() const { return planIndex_; }  // -1 until loaded
    const BitData& colisionMap() const { return colisionMap_; }

    // The rest of this class's interface, which the game does not use.
    const std::string& colorFile() const { return colorFile_; }
    const std::filesystem::path& alphaFile() const { return alphaFile_; }
};

}  // namespace tavix
