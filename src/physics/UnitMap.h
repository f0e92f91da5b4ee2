#pragma once
// The battle's units share UnitObject (an integer state and a per-frame update); UnitMap is
// one battle's terrain: it loads the map's collision bits, registers and places them in the
// physics world, and keeps the colour picture (a mutable picture craters are blended into),
// whose lower-left pixel sits on the placed plan's lower-left corner.

#include "physics/BitVector.h"
#include "physics/MutablePicture.h"
#include "physics/SkarnelPhysicSystem.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tavix {

class UnitObject {
public:
    virtual ~UnitObject() = default;
    virtual void update(float seconds) {}
    int status() const { return _status; }
    void setStatus(int status) { _status = status; }

protected:
    int _status = 0;
};

class UnitMap : public UnitObject {
public:
    // Loads a colour picture by name; null when there is none. Until the application sets
    // one, the terrain picture starts clear at the bit map's size.
    using PictureLoader = std::function<std::shared_ptr<MutablePicture>(const std::string& name)>;
    static void setPictureLoader(PictureLoader loader);

    // initWithPosition:colorMapImg:alphaMapImg: keeps the values; loads nothing yet.
    UnitMap(const Vector2& position, std::string colorMapImg, std::filesystem::path alphaMapImg);
    ~UnitMap() override;

    // Loads the collision file, registers and places it in the world and builds the picture.
    // False (logged) when the file is refused; the world is then left unchanged.
    bool initPhysicMap(SkarnelPhysicSystem& world);
    void initColormapWithWidth(float width, float height);

    const std::shared_ptr<MutablePicture>& colorMapTexture() const { return colorMapTexture_; }
    void setColorMapTexture(std::shared_ptr<MutablePicture> picture) { colorMapTexture_ = std::move(picture); }

    const Vector2& position() const { return mapPos_; }         // the node's position
    float contentWidth() const { return contentWidth_; }
    float contentHeight() const { return contentHeight_; }
    int planIndex() const { return planIndex_; }                // -1 until loaded
    const BitData& colisionMap() const { return colisionMap_; }
    const std::string& colorFile() const { return colorFile_; }
    const std::filesystem::path& alphaFile() const { return alphaFile_; }

private:
    std::filesystem::path alphaFile_;
    std::string colorFile_;
    Vector2 mapPos_;
    BitData colisionMap_;
    std::shared_ptr<MutablePicture> colorMapTexture_;
    float contentWidth_ = 0;
    float contentHeight_ = 0;
    int planIndex_ = -1;
};

}  // namespace tavix
