/*
 * Builds one piece of terrain from a collision map and a colour picture and keeps the two aligned
 * at one map position. initPhysicMap loads the collision bits, registers and places them in the
 * physics world, then sizes the node and obtains the picture. Whichever way a picture arrives, it
 * passes through setColorMapTexture, which disconnects the previous picture, and showPicture,
 * which builds the texture and sprite and connects an uploader. From then on, changes applied to
 * the picture reach the screen through that uploader.
 */
#include "physics/UnitMap.h"

#include "core/GameController.h"
#include "physics/CollisionMapFile.h"
#include "physics/PhysicsWorld.h"
#include "physics/ScaledPicture.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace tavix {

namespace {

// Created on first use and shared by the units. While it is empty, pictures are read from files.
UnitMap::PictureLoader& pictureLoader() {
    static UnitMap::PictureLoader loader;
    return loader;
}

}  // namespace

// The size is given in points; kScreenScale turns it into pixels, rounded to the nearest whole
// one.
MutablePicture UnitMap::imageWithImage(const MutablePicture& picture, float width, float height) {
    return scaledPicture(picture, int(std::lround(width * kScreenScale)), int(std::lround(height * kScreenScale)));
}

// The unit must be owned by a shared_ptr, because the asynchronous picture read refers back to it
// through weak_from_this.
std::shared_ptr<UnitMap> UnitMap::create(const Vector2& position, std::string colorMapImg,
                                         std::filesystem::path alphaMapImg) {
    return std::make_shared<UnitMap>(position, std::move(colorMapImg), std::move(alphaMapImg));
}

UnitMap::UnitMap(const Vector2& position, std::string colorMapImg, std::filesystem::path alphaMapImg)
    : alphaFile_(std::move(alphaMapImg)), colorFile_(std::move(colorMapImg)), mapPos_(position) {
    // Anchored at its lower left corner, the node's position coincides with the lower bound of the
    // placed plan.
    setAnchorPoint({0, 0});
    setPosition(position.x(), position.y());
}

UnitMap::~UnitMap() {
    if (colorMapTexture_ != nullptr) {
        // The uploader holds raw pointers to this unit's texture and sprite, so it must be gone
        // before they are.
        colorMapTexture_->setUploader({});  // the picture may outlive the unit
    }
    platform::consoleDebug(" -= Dealloced: UnitMap " + colorFile_ + " =-");
}

bool UnitMap::initPhysicMap(SkarnelPhysicSystem& world) {
    std::optional<CollisionMap> map = CollisionMapFile::load(alphaFile_);
    if (!map) {
        return false;
    }
    // Checked before anything is registered, so a refused map leaves the world unchanged. The
    // product is taken in 64 bits because two int sides could overflow.
    if (map->width > kMaxPictureSide || map->height > kMaxPictureSide ||
        std::int64_t{map->width} * map->height > kMaxPicturePoints) {
        platform::consoleWarning("Collision map " + alphaFile_.string() + " refused: size " + std::to_string(map->width) +
                                 " x " + std::to_string(map->height) + " is larger than a terrain's pictures are made for");
        return false;
    }
    // A carve gives the placed plan its own copy, so colisionMap_ does not show later craters.
    colisionMap_ = map->bits;
    planIndex_ = world.registerPlan(colisionMap_, map->width, map->height);
    // The centre passed here cancels the halves that addPlan subtracts: for width 101 both are 50,
    // which leaves the lower bound exactly at mapPos_.
    world.addPlan(planIndex_, mapPos_,
                  Vector2(static_cast<float>(map->width / 2), static_cast<float>(map->height / 2)));
    initColormapWithWidth(static_cast<float>(map->width), static_cast<float>(map->height));
    return true;
}

bool UnitMap::initPhysicMap() {
    const std::shared_ptr<SkarnelPhysicSystem> world = physicsWorld();
    return world != nullptr && initPhysicMap(*world);
}

void UnitMap::initColormapWithWidth(float width, float height) {
    contentWidth_ = width;
    contentHeight_ = height;
    setContentSize({width, height});
    const auto clear = [width, height] {
        return std::make_shared<MutablePicture>(static_cast<int>(width), static_cast<int>(height));
    };
    // An installed loader takes precedence, and then the picture is obtained at once even if it is
    // a downloaded one.
    if (!pictureLoader() && GameController::isDownloadedPicture(colorFile_)) {
        // A clear picture of the map's size stands in, so the unit has a picture while the read is
        // under way.
        setColorMapTexture(clear());
        pictureRead_ = false;
        // A weak reference, so a pending read does not keep a discarded unit alive; the callback
        // then finds nothing to lock and returns.
        const std::weak_ptr<UnitMap> self = std::static_pointer_cast<UnitMap>(weak_from_this().lock());
        // Brought to the collision map's size whatever the file's (scaled down or up), so the
        // ground is drawn where the fighters stand and craters are carved into both alike.
        const platform::PicturePlace place(platform::Size(width, height), platform::PicturePlace::Fit::Fill);
        platform::MutableTexture::readImageAsync(
            colorFile_, place, platform::LifeGuard(self), [self](platform::MutableTexture::Ptr read) {
                const auto terrain = self.lock();
                if (!terrain) return;
                // Set before the result is examined: a failed read also counts as finished, and
                // the clear picture stays.
                terrain->pictureRead_ = true;
                if (read == nullptr) {
                    platform::consoleWarning("Terrain picture " + terrain->colorFile_ + " missing; the terrain shows clear");
                    return;
                }
                const std::uint8_t* bytes = read->data();
                terrain->setColorMapTexture(std::make_shared<MutablePicture>(
                    read->pixelWidth(), read->pixelHeight(),
                    std::vector<std::uint8_t>(bytes, bytes + std::size_t(read->pixelWidth()) * std::size_t(read->pixelHeight()) * 4)));
            });
        return;
    }
    std::shared_ptr<MutablePicture> picture = pictureLoader() ? pictureLoader()(colorFile_) : readPicture(colorFile_);
    if (picture == nullptr) {
        platform::consoleWarning("Terrain picture " + colorFile_ + " missing; the terrain shows clear");
        picture = clear();
    }
    setColorMapTexture(std::move(picture));
}

void UnitMap::setColorMapTexture(std::shared_ptr<MutablePicture> picture) {
    // The old picture may still be held elsewhere, and its uploader points at the texture and
    // sprite that showPicture is about to replace, so it is disconnected first.
    if (colorMapTexture_ != nullptr) {
        colorMapTexture_->setUploader({});
    }
    colorMapTexture_ = std::move(picture);
    showPicture();
}

void UnitMap::showPicture() {
    if (colorMap_ != nullptr) {
        colorMap_->removeFromParent();
        colorMap_ = nullptr;
    }
    // Dropped before the null check, so a null picture leaves neither sprite nor texture behind.
    texture_ = nullptr;
    if (colorMapTexture_ == nullptr) {
        return;
    }
    MutablePicture& picture = *colorMapTexture_;
    texture_ = platform::MutableTexture::create(picture.width(), picture.height());
    // The uploader copies changed rectangles only, so the texture has to start as a full copy of
    // the picture.
    std::memcpy(texture_->data(), picture.bytes(),
                std::size_t(picture.width()) * std::size_t(picture.height()) * 4);
    const platform::TexturePtr shown = texture_->texture();  // null without a window
    colorMap_ = shown != nullptr ? platform::Sprite::createWithTexture(shown) : platform::Sprite::create();
    colorMap_->setAnchorPoint({0, 0});
    colorMap_->setPosition(0, 0);
    addChild(colorMap_);
    // Every apply copies the changed rectangle into the engine's texture and uploads just that.
    platform::MutableTexture* texture = texture_.get();
    // Raw pointers are enough for the uploader because the unit owns both objects and clears the
    // uploader before replacing or releasing them. Code that resets texture_ or colorMap_
    // elsewhere must do the same.
    platform::Sprite* sprite = colorMap_.get();
    picture.setUploader([texture, sprite](const MutablePicture& changed, const PixelRect& rect) {
        // Clips the rectangle to the picture: x = -3 with width 10 becomes columns 0 to 6. One
        // wholly outside returns early, without copying or uploading.
        const int left = std::max(rect.x, 0);
        const int right = std::min(rect.x + rect.width, changed.width());
        const int top = std::max(rect.y, 0);
        const int bottom = std::min(rect.y + rect.height, changed.height());
        if (left >= right || top >= bottom) return;
        for (int y = top; y < bottom; ++y) {
            // Picture and texture have the same size and four bytes per pixel, so one offset
            // serves both.
            const std::size_t offset = (std::size_t(y) * std::size_t(changed.width()) + std::size_t(left)) * 4;
            std::memcpy(texture->data() + offset, changed.bytes() + offset, std::size_t(right - left) * 4);
        }
        texture->upload(left, top, right - left, bottom - top);  // only the changed rows and columns
        // A sprite made while no engine texture existed receives it here, on the first upload
        // after which there is one.
        if (sprite->getTexture() == nullptr && texture->texture() != nullptr) {
            sprite->setTexture(texture->texture());
        }
    });
}

// The part of this class's interface that only the tests use.

void UnitMap::setPictureLoader(PictureLoader loader) {
    // Affects only pictures fetched afterwards, so it has to be set before initPhysicMap; an empty
    // loader restores reading from files.
    pictureLoader() = std::move(loader);
}

}  // namespace tavix
