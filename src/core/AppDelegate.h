#pragma once
// The application delegate: start-up (credential store, sound output, life-cycle events, the
// payment store's observer, the first scene, the device header of the client log) and the reactions to the life-cycle
// events: the director's animation stopped (nothing drawn) and paused while the window is
// inactive or minimised, started and resumed when it is active again; the memory-warning purge;
// the come-back reminder; the window and the director let go at termination. Main thread.

#include "platform/lifecycle/AppLifecycle.h"
#include "platform/ui/Trackable.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace tavix {
namespace platform {
class Scene;
namespace ui {
class ImageView;
class ViewController;
class Window;
}  // namespace ui
}  // namespace platform

class AppDelegate final : public platform::AppLifecycleListener {
public:
    static constexpr double kSplashSeconds = 1.0;
    static constexpr long kComeBackSeconds = 172800;  // two days
    static constexpr const char* kReminderAction = "Open";  // the come-back reminder's action

    static AppDelegate& shared();

    // Start-up once the director has started; answers the scene to run first: the first screen,
    // or in the carrier edition an empty scene under the splash picture, which gives way to the
    // first screen after a second. Nothing once a quit was noted (a termination signal): the start
    // then goes no further than the step it is at.
    std::shared_ptr<platform::Scene> applicationDidFinishLaunching();
    static std::shared_ptr<platform::Scene> firstScene();  // login when "IS_NOT_FIRST_TIME" is YES, else first-run
    // The carrier edition's splash picture, an image view over the whole screen on the engine's
    // view (kept in imgBrosk), and initScene after a second.
    void showBroskSplash();
    // Replaces the running scene with the first screen and takes the splash picture away.
    void initScene();
    void writeDeviceLog();
    static std::vector<std::string> deviceHeader(std::time_t now);  // the five header lines
    void scheduleNotification();

    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidReceiveMemoryWarning() override;
    void applicationWillTerminate() override;
    // The window's close button: true to quit at once, false when the current screen asks the
    // player first (Screen::askBeforeClosingIfNeeded).
    static bool windowShouldClose();

    // The one window and its root view controller (the platform's, set at start-up; not owned).
    void setWindow(platform::ui::Window* window) { window_ = window; }
    void setViewController(platform::ui::ViewController* controller) { viewController_ = controller; }
    void removeStartupFlicker() {}  // the first frame is drawn whole: no flicker to hide

private:
    AppDelegate() = default;

    platform::ui::Window* window_ = nullptr;
    platform::ui::ViewController* viewController_ = nullptr;
    platform::ui::WeakRef<platform::ui::ImageView> imgBrosk_;

public:
    // The part of this class's interface that only the tests use.
    // The splash picture while it shows (its superview owns it); null otherwise.
    platform::ui::ImageView* imgBrosk() const { return imgBrosk_.get(); }
    platform::ui::Window* window() const { return window_; }
    platform::ui::ViewController* viewController() const { return viewController_; }

    // The rest of this class's interface, which the game does not use.
    // A crash reporter's callback after a crash was saved: touches on again and an alert that
    // asks for feedback. No crash reporter runs in this client, so nothing calls it.
    void onCrash();
    // No desktop event delivers it.
    void applicationSignificantTimeChange() override;  // the next frame's elapsed time counts as none
};

}  // namespace tavix
