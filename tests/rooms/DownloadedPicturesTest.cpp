// The rooms' places that show a picture the resource host served, each tried with pictures that
// cost far more than their files or lie about themselves: each is read for the place it fills
// off the main thread, refused at its header or scaled down to the place, and a place whose
// picture comes to nothing shows what it showed before.

#include "rooms/WaitingFixture.h"

#include "core/GameResources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "rooms/ChoseMapScreen.h"
#include "rooms/ResultScreen.h"
#include "rooms/RoomButton.h"
#include "rooms/RoomScrollView.h"
#include "support/HostilePictures.h"
#include "support/InflatingPicture.h"

#include <algorithm>
#include <fstream>

namespace tavix::rooms::test {
namespace {

using platform::Size;
using platform::TexturePtr;

class DownloadedPicturesTest : public WaitingTest {
protected:
    void SetUp() override {
        WaitingTest::SetUp();
        platform::TextureCache::noteMainThreadDecodes(true);
    }
    void TearDown() override {
        platform::TextureCache::noteMainThreadDecodes(false);
        WaitingTest::TearDown();
    }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

TEST_F(DownloadedPicturesTest, EachPlaceReadsItsPictureForItselfOffTheMainThread) {
    const Size thumbnail = views::artPixels(GameController::getResourceRectByKey("ROOM_BUTTON_THUMP_MAP").size);
    // Each place: where its picture lies among the downloads, the place's pixels, the name the
    // game looks it up by, and what it shows once built for the picture of an id (a texture, or
    // null for nothing).
    const struct {
        const char* what;
        const char* folder;  // and the index's kind
        const char* kind;
        Size place;
        std::function<std::string(int id)> name;
        std::function<std::function<TexturePtr()>(int id)> show;
    } places[] = {
        {"a table's map", "map", "map", views::artPixels({480, 320}), GameResources::getMap,
         [this](int id) {
             auto* room = join(kGameChannel, kMe, {mine()}, {{kMe, 0}}, id);
             testing::deliver(table::mapList(0, {{id, "Hostile", 0}}));
             return [room, id]() -> TexturePtr {
                 auto* map = room ? room->mapBackground(id) : nullptr;
                 return map ? map->getTexture() : nullptr;
             };
         }},
        {"a room card's thumbnail", "thumb", "map", thumbnail, GameResources::getThumbMap,
         [](int id) {
             auto row = std::make_shared<RoomScrollView>(GameController::getResourceRectByKey("ROOM_SCREEN_SCROLL"));
             auto info = room(1);
             info.setMapID(id);
             row->initListRooms({info});
             return [row]() -> TexturePtr { return row->cards().at(0)->thumpMapView()->image().texture(); };
         }},
        {"the map chooser's button", "mapicon", "mapicon", views::artPixels(ChoseMapScreen::kButton),
         [](int id) { return GameResources::getMapIcons(id).at(0); },
         [this](int id) {
             auto* room = join(kGameChannel, kMe, {mine()}, {{kMe, 0}});
             testing::deliver(table::mapList(0, {{id, "Hostile", 0}}));
             auto chooser = std::make_shared<ChoseMapScreen>(platform::ui::LifeGuard(), [] {}, true);
             if (room) room->addChild(chooser);
             return [chooser, id]() -> TexturePtr {
                 const auto& maps = chooser->mapList();
                 const auto at = std::find_if(maps.begin(), maps.end(), [id](const auto& map) { return map->mapID() == id; });
                 if (at == maps.end()) return nullptr;
                 return chooser->mapButtons().at(std::size_t(at - maps.begin()))->backgroundImageForState(platform::ui::Normal).texture();
             };
         }},
        {"a reward item on the result board", "demo", "magic", views::kItemPicturePixels, GameResources::getItemObject,
         [this](int id) {
             join(kGameChannel, kMe, {mine(), seated(9001, "Bao")}, {{kMe, 0}, {9001, 1}});
             table::ResultRow alice = table::row(kMe, 7, 1800, 50, 20);
             alice.items = {{id, 1}};
             testing::deliver(table::finish(kGameChannel, kBoard, 0, {alice}, {table::row(9001, 6, 900, 0, 5)}));
             GameController::setShowWinnerScreen(true);
             GameController::backToWaitingScreen();
             EXPECT_TRUE(framesUntil([] {
                 const auto* back = dynamic_cast<WaitingRoom*>(GameController::getScreen());
                 return back && back->resultBoard();
             })) << "the room with its board";
             auto* room = dynamic_cast<WaitingRoom*>(GameController::getScreen());
             auto* board = room ? room->resultBoard() : nullptr;
             const ItemView* reward = board ? board->rows().at(0)->rewards().at(2).get() : nullptr;
             return [room, reward]() -> TexturePtr {
                 return room && room->resultBoard() ? reward->itemIcon()->image().texture() : nullptr;
             };
         }},
    };
    const std::filesystem::path folder = root_ / "hostile";
    int id = 700;
    for (const auto& place : places) {
        const auto hostile = tavix::testing::hostilePictures(place.place);
        for (std::size_t i = 0; i < hostile.size(); ++i, ++id) {
            const std::string file = std::string(place.folder) + "/" + std::to_string(id) +
                                     (std::string(place.folder) == "mapicon" ? ".0.png" : ".png");
            write(folder / file, hostile[i].bytes);
            // A thumbnail's map is listed by its picture, a harmless one.
            if (std::string(place.folder) == "thumb")
                write(folder / "map" / (std::to_string(id) + ".png"), tavix::testing::inflatingPng(4, 4));
        }
    }
    tavix::testing::cacheResourceFolder(folder, {"map", "mapicon", "magic"});

    tavix::testing::tryEveryPlace(places, 700);
}

}  // namespace
}  // namespace tavix::rooms::test
