/*
 * Turns the layers of a received map into the stored list and finds particular layers in it. The
 * split puts a collision layer directly before its colour layer, and terrainColourPlan relies on
 * that order. The look-ups return pointers into plans_, so replacing or resizing the list leaves
 * them dangling.
 */
#include "core/model/RoomRecords.h"

#include <algorithm>
#include <limits>

namespace tavix {

void Map::setReceivedPlans(const std::vector<MapPlan>& received) {
    std::vector<MapPlan> layers;
    layers.reserve(received.size() * 2);
    for (const auto& layer : received) {
        // The lowest id has no negation: such a layer (refused when read) gets no collision half.
        if (layer.posZ() == MapPlan::kTerrainDepth && layer.imgID() != std::numeric_limits<std::int32_t>::min()) {
            MapPlan collision;
            // A terrain layer with id 12 yields -12 here, followed by the unchanged layer with 12.
            collision.setImgID(0 - layer.imgID());
            collision.setPosX(layer.posX());
            collision.setPosY(layer.posY());
            collision.setPosZ(layer.posZ());
            layers.push_back(std::move(collision));
        }
        layers.push_back(layer);
    }
    plans_ = std::move(layers);
}

const MapPlan* Map::terrainCollisionPlan() const {
    const auto found = std::find_if(plans_.begin(), plans_.end(),
                                    [](const MapPlan& p) { return p.posZ() == MapPlan::kTerrainDepth; });
    return found == plans_.end() ? nullptr : &*found;
}

const MapPlan* Map::terrainColourPlan() const {
    const MapPlan* collision = terrainCollisionPlan();
    // A collision layer in the last place has no successor, and the pointer would otherwise be one
    // past the end.
    if (collision == nullptr || collision + 1 == plans_.data() + plans_.size()) return nullptr;
    return collision + 1;
}

const MapPlan* Map::middleBackgroundPlan() const {
    const auto found = std::find_if(plans_.begin(), plans_.end(),
                                    [](const MapPlan& p) { return p.posZ() == MapPlan::kMiddleBackgroundDepth; });
    return found == plans_.end() ? nullptr : &*found;
}

void Map::sortMapList(std::vector<std::shared_ptr<Map>>& maps) {
    // Entries are dereferenced without a test, so the list must hold no null pointer.
    std::stable_sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) {
        if (a->mapLevel() != b->mapLevel()) return a->mapLevel() < b->mapLevel();
        return a->mapID() < b->mapID();
    });
}

}  // namespace tavix
