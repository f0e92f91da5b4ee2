#pragma once
// The horizontal row of room cards of a room list: one card per room of the list it is given,
// rebuilt whole for every list, at (pitch x i, top) with the pitch and top of "ROOM_BUTTON_POS".
// Map thumbnails are read once per map for the life of the view, off the main thread. A marker slides along the
// scroll bar's line as the row scrolls, and a touched card pulses and is reported to the target
// as activeRoom. Main thread.

#include "core/model/RoomRecords.h"
#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavix::platform::ui {
class ActivityIndicator;
class ImageView;
}  // namespace tavix::platform::ui

namespace tavix::rooms {

class RoomButton;

struct ThumbMap {
    std::int32_t mapId = 0;
    platform::ui::Image image;  // empty while it is read, and when the file could not be read
};

class RoomScrollView : public platform::ui::ScrollView, public platform::ui::ScrollViewDelegate {
public:
    static constexpr int kCardTag = 1;
    static constexpr const char* kScrollTable = "roomScrResource.plist";

    explicit RoomScrollView(const platform::Rect& frame);

    // Performs `action` after a card was touched, while `target` lives.
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> action);
    void initListRooms(const std::vector<RoomInfo>& rooms);  // every card anew, in list order
    const std::optional<RoomInfo>& activeRoom() const { return activeRoom_; }

    // The map's thumbnail as far as it has been read (empty until then): each map's is read once,
    // and the cards of that map show it when it comes.
    platform::ui::Image getThumbMapById(std::int32_t mapId);
    void showLoading();
    void hideLoading();
    void removeAllButton();
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
    void button_touched(RoomButton& card);

    // How a map's thumbnail is read (tests count the reads): it hands the picture (empty when
    // there is none) to `done` on the main thread, at once or later, while `owner` lives. By
    // default the downloaded file, read for the thumbnail's place off the main thread.
    using ThumbnailLoader = std::function<void(std::int32_t mapId, const platform::ui::LifeGuard& owner,
                                               std::function<void(platform::ui::Image)> done)>;

    std::vector<RoomButton*> cards() const;

private:
    static void downloadedThumbnail(std::int32_t mapId, const platform::ui::LifeGuard& owner,
                                    std::function<void(platform::ui::Image)> done);
    void thumbnailRead(std::int32_t mapId, const platform::ui::Image& image);  // kept, and shown on its cards

    std::vector<RoomInfo> roomList_;
    std::optional<RoomInfo> activeRoom_;
    platform::ui::LifeGuard targetForSelect_;
    std::function<void()> actionForSelect_;
    std::shared_ptr<platform::ui::ImageView> scrollBar_;
    std::shared_ptr<platform::ui::ActivityIndicator> icon_;
    platform::ui::Image selectedImage_;
    std::vector<ThumbMap> thumpMapImageList_;
    platform::Point markerRest_;  // the marker's place while the row is at its left end
    float lineLength_ = 0;         // the scroll bar's line, along which the marker slides
    ThumbnailLoader loader_;

public:
    // The part of this class's interface that only the tests use.
    void setThumbnailLoader(ThumbnailLoader loader) { loader_ = std::move(loader); }
    platform::ui::ImageView* scrollBar() const { return scrollBar_.get(); }
    platform::ui::ActivityIndicator* icon() const { return icon_.get(); }

    // The rest of this class's interface, which the game does not use.
    const std::vector<ThumbMap>& thumbMaps() const { return thumpMapImageList_; }
};

}  // namespace tavix::rooms
