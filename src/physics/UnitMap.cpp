#include "physics/UnitMap.h"

#include "physics/CollisionMapFile.h"
#include "platform/foundation/Log.h"

namespace tavix {

namespace {

UnitMap::PictureLoader& pictureLoader() {
    static UnitMap::PictureLoader loader;
    return loader;
}

}  // namespace

void UnitMap::setPictureLoader(PictureLoader loader) {
    pictureLoader() = std::move(loader);
}

UnitMap::UnitMap(const Vector2& position, std::string colorMapImg, std::filesystem::path alphaMapImg)
    : alphaFile_(std::move(alphaMapImg)), colorFile_(std::move(colorMapImg)), mapPos_(position) {}

UnitMap::~UnitMap() {
    platform::consoleLog(" -= Dealloced: UnitMap " + colorFile_ + " =-");
}

bool UnitMap::initPhysicMap(SkarnelPhysicSystem& world) {
    std::optional<CollisionMap> map = CollisionMapFile::load(alphaFile_);
    if (!map) {
        return false;
    }
    colisionMap_ = map->bits;
    planIndex_ = world.registerPlan(colisionMap_, map->width, map->height);
    world.addPlan(planIndex_, mapPos_,
                  Vector2(static_cast<float>(map->width / 2), static_cast<float>(map->height / 2)));
    initColormapWithWidth(static_cast<float>(map->width), static_cast<float>(map->height));
    return true;
}

void UnitMap::initColormapWithWidth(float width, float height) {
    std::shared_ptr<MutablePicture> picture;
    if (pictureLoader()) {
        picture = pictureLoader()(colorFile_);
    }
    if (picture == nullptr) {
        picture = std::make_shared<MutablePicture>(static_cast<int>(width), static_cast<int>(height));
    }
    colorMapTexture_ = std::move(picture);
    contentWidth_ = width;
    contentHeight_ = height;
}

}  // namespace tavix
