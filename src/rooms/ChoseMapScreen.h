#pragma once
// The owner's map chooser, laid over a waiting room: a full-screen backdrop (one picture and its
// mirror image side by side), a back button, the marked map's name and a sideways-scrolling
// grid of map icons in two rows (the normal maps, or the boss maps; never one of level -1).
// Tapping an icon marks its map; the back button hands the marked map to the room (its close
// action reads mapCurrent) and then takes the chooser away. It sends nothing itself. Its views
// lie on one full-screen modal panel over the game view: on the desktop Escape is Back.
//
// Column c, row r of the grid: a 103 x 88 button at (25 + 128 c, 108 r) of the scroll view;
// map i sits in column i / 2, row i % 2. The content is 128 x columns + 25 wide. Main thread.

#include "platform/engine/Layer.h"
#include "platform/ui/Trackable.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavix {
class Map;
}
namespace tavix::platform::ui {
class Button;
class Label;
class ScrollView;
}  // namespace tavix::platform::ui

namespace tavix::rooms {

class ChoseMapScreen final : public platform::Layer, public platform::ui::Trackable {
public:
    static constexpr const char* kTable = "ResourceWaiting.plist";
    static constexpr const char* kBackgroundKey = "WAITING_CHOSE_MAP";
    static constexpr const char* kNoMapName = "World Map";
    static constexpr platform::Size kButton{103, 88};
    static constexpr float kColumn = 128;  // a button and the gap after it
    static constexpr float kRow = 108;
    static constexpr float kMargin = 25;

    ChoseMapScreen(const platform::ui::LifeGuard& target, std::function<void()> closeAction, bool normalMaps);
    ~ChoseMapScreen() override;

    const std::shared_ptr<Map>& mapCurrent() const { return mapCurrent_; }
    void mapSelected(platform::ui::Button& button);
    void closeTouched();    // hands the marked map over, then removeallObject
    void removeallObject();  // its views off the game view, and itself off its parent

private:
    void initBackground();
    void initGrid();
    void removeViews();

    platform::ui::LifeGuard targetClose_;
    std::function<void()> closeAction_;
    std::shared_ptr<platform::ui::View> panel_;  // holds the views below on the game view
    std::shared_ptr<platform::ui::Button> btnBack_;
    std::shared_ptr<platform::ui::ScrollView> myScroll_;
    std::vector<std::shared_ptr<platform::ui::Button>> buttons_;
    platform::ui::Button* btnMapCurrent_ = nullptr;
    std::shared_ptr<platform::ui::Label> mapName_;
    std::shared_ptr<Map> mapCurrent_;
    std::vector<std::shared_ptr<Map>> mapList_;

public:
    // The part of this class's interface that only the tests use.
    const std::vector<std::shared_ptr<Map>>& mapList() const { return mapList_; }
    const std::vector<std::shared_ptr<platform::ui::Button>>& mapButtons() const { return buttons_; }
    platform::ui::Button* backButton() const { return btnBack_.get(); }
    platform::ui::Button* markedButton() const { return btnMapCurrent_; }
    platform::ui::Label* nameLabel() const { return mapName_.get(); }
    platform::ui::ScrollView* grid() const { return myScroll_.get(); }

    // The rest of this class's interface, which the game does not use.
    void setMapCurrent(std::shared_ptr<Map> map) { mapCurrent_ = std::move(map); }
};

}  // namespace tavix::rooms
