#pragma once
// The base every screen is built on: an engine layer that
//   - is the current screen from its construction (GameController::getScreen()),
//   - owns the overlay views it lays over the game view (addView) and the dialogs it shows
//     later (keepView), and
//   - when it goes (its scene leaves the director, or it is destroyed) removes those views and
//     empties every screen slot naming it, so no handler and no slot reaches a screen that is
//     gone.
// Its lifetime token (Trackable) is the one check for callbacks that may run after the screen
// went: timers, the resource update's end, view actions (LifeGuard(*this)). A screen is made
// for one showing; opening it again makes a new one (scene()). Main thread only.

#include "core/Screen.h"
#include "platform/engine/Layer.h"
#include "platform/ui/Trackable.h"

#include <memory>
#include <utility>
#include <vector>

namespace tavix {
namespace platform::ui {
class View;
}

class ScreenLayer : public platform::Layer, public Screen, public platform::ui::Trackable {
public:
    ScreenLayer();            // becomes the current screen
    ~ScreenLayer() override;  // removes its views and empties its slots

    // A new scene holding a new T made with `args`: the makers the screen kinds install.
    template <class T, class... Args>
    static std::shared_ptr<platform::Scene> scene(Args&&... args) {
        auto scene = platform::Scene::create();
        scene->addChild(std::make_shared<T>(std::forward<Args>(args)...));
        return scene;
    }

    // Lays `view` on top of the game view; the screen owns it until it goes.
    void addView(std::shared_ptr<platform::ui::View> view);
    // A view the screen shows later (a dialog made once and shown with addToOpenGLView): not
    // laid now, but taken away with the screen wherever it then lies.
    void keepView(std::shared_ptr<platform::ui::View> view);

    // The scene leaves: the views go and the slots are emptied. Screens that override this
    // (to stop their own work first) call it last.
    void onExit() override;

private:
    void removeViews();

    std::vector<std::shared_ptr<platform::ui::View>> views_;

public:
    // The rest of this class's interface, which the game does not use.
    // The views this screen owns, oldest first.
    const std::vector<std::shared_ptr<platform::ui::View>>& views() const { return views_; }
};

}  // namespace tavix
