#pragma once
// Small pieces the entry screens share: texts by key, image sizes, image buttons, the
// reachability of the servers, and the two app-wide views the handlers reach through their
// seams: the busy overlay (`LoginLoadingView`) and the toasts and alerts (`Notices`).
// Main thread.

#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "platform/engine/Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace tavix::platform::ui

namespace tavix::entry {

inline constexpr platform::Color4B kGold{247, 227, 121};

// The text of a key in the language in force; the key itself when it has none.
std::string text(std::string_view key);
// An image's size in points (half its pixels), or `fallback` when it cannot be read.
platform::Size imageSize(const std::string& name, platform::Size fallback);
// A button showing `normal` (and `pressed` while held) at half their pixel size, at `origin`.
std::shared_ptr<platform::ui::Button> imageButton(const std::string& normal, const std::string& pressed,
                                                  platform::Point origin, platform::Size fallback);
// A label in the game font, on a clear background.
std::shared_ptr<platform::ui::Label> gameLabel(const platform::Rect& frame, std::string text, float size,
                                               platform::Color4B colour);

// The game's servers count as reachable when the internet is, and always when the resource
// host of the language in force is on this machine (a local stand-in needs no network).
bool serversReachable();
bool localNetworkReachable();  // the same for the local ("Wi-Fi") network
bool isLoopbackLink(std::string_view link);

// The busy overlay: a dimmed screen with the clock; while shown, every touch is ignored.
class BusyOverlay final : public LoginLoadingView {
public:
    void showLoading() override;
    void hideLoading() override;
    bool getIsLoading() const { return view_ != nullptr; }
    void changeText(std::string caption);

private:
    std::shared_ptr<platform::ui::View> view_;
    std::shared_ptr<platform::ui::Label> caption_;
    std::string text_;
};

// Toasts near the bottom of the screen (stacked upwards, one copy of a text at a time) and
// alerts through the overlay kit.
class ToastNotices final : public Notices, public std::enable_shared_from_this<ToastNotices> {
public:
    void makeText(const std::string& text, int seconds) override;
    void showAlert(Alert alert) override;
    std::vector<std::string> shownTexts() const;  // the toasts on screen, oldest first

private:
    void layout();
    struct Shown {
        std::string text;
        std::shared_ptr<platform::ui::View> view;
    };
    std::vector<Shown> toasts_;
};

}  // namespace tavix::entry
