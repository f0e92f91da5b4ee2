#pragma once
// A picture button of the workshop menu: the picture, a dark plate under it with a white
// title (wrapped onto more lines when long), the plate lit while the finger is down; a
// release on the button runs its action. The plate may be wider than the picture and stands
// centred under it. Main thread.

#include "platform/ui/Control.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::shop {

class UpMenuSceneBtn : public platform::ui::Control {
public:
    static constexpr const char* kPlate = "upmenu_khung_ghi.png";
    static constexpr const char* kPlatePressed = "upmenu_khung_ghi_click.png";
    static constexpr float kTitleSize = 9;

    // `picture` at `topLeft` (in the parent's coordinates), half its pixel size; the plate's top
    // at `plateTop`, in the parent's coordinates too.
    UpMenuSceneBtn(const platform::ui::Image& picture, const std::string& text, platform::Point topLeft, float plateTop);

    // Runs `action` on a release inside while `target` lives.
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> action);

private:
    // The construction's steps, in this order.
    void initContentImg(const platform::ui::Image& picture);  // the picture; the button takes its size
    void initLblBGWithY(float plateTop);                      // the plate under it, the button down to its foot
    void initLabelWithTxt(const std::string& text);           // the title over the plate
    void initAction();                                        // the button's own touch handlers
    void touchDown();
    void touchUpInside();   // the plate again, then the action
    void touchUpOutside();  // the plate again

    std::shared_ptr<platform::ui::ImageView> bgLblView_;
    std::shared_ptr<platform::ui::ImageView> contentView_;
    std::shared_ptr<platform::ui::Label> title_;
    platform::ui::LifeGuard target_;
    std::function<void()> touchUpInside_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* title() const { return title_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::ImageView* plate() const { return bgLblView_.get(); }
    platform::ui::ImageView* content() const { return contentView_.get(); }
};

}  // namespace tavix::shop
