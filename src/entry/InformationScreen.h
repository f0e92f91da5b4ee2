#pragma once
// The first-run screen: stands before the login road at every start until the player has once
// reached the main menu, and whenever the login road finds the network unreachable or cannot
// connect. It checks the network, shows one of three warnings (reachable over Wi-Fi; only over
// the carrier network, with a choice of the two; no network), lets the player check again,
// and on the very first run asks for the language with the full-screen picker. OK leads on to
// the login scene. Opened because the game server could not be reached or refused the client,
// it says so where the network is there (in place of the first run's data warning). On the
// desktop the warning is a modal notice: Escape presses its OK where that is its one button (not
// under the picker). Main thread.

#include "core/ScreenLayer.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace tavix::platform::ui {
class Button;
class Label;
class TextView;
}  // namespace tavix::platform::ui

namespace tavix::entry {

// The language picker: a full-screen view with the Vietnamese and the English flag; a choice
// sets the language, tells the owner through its close action and removes the picker.
class InforScreenLanguage final : public platform::ui::View {
public:
    // Its title, asked in both languages (no language is chosen yet).
    static constexpr const char* kTitle = "Chọn ngôn ngữ\nChoose your language";

    InforScreenLanguage(const platform::Rect& frame, const platform::ui::LifeGuard& target, std::function<void()> closeAction);
    void touchVN();
    void touchUSA();

private:
    void initBackground();
    void initTitle();
    std::shared_ptr<platform::ui::Button> resetButtonWithFrame(const platform::Rect& frame, const std::string& normalImage,
                                                               const std::string& selectImage, void (InforScreenLanguage::*action)());
    void choose(const char* textTable);

    platform::ui::LifeGuard targetClose_;
    std::function<void()> closeAction_;
    std::shared_ptr<platform::ui::Button> vn_;
    std::shared_ptr<platform::ui::Button> en_;

public:
    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* vietnameseButton() const { return vn_.get(); }
    platform::ui::Button* englishButton() const { return en_.get(); }
};

class InformationScreen final : public ScreenLayer {
public:
    enum Tag { kGoOn = 0, kCheckAgain = 1, kWifi = 1, kCarrier = 2 };

    explicit InformationScreen(bool connectFailed = false);
    static std::shared_ptr<platform::Scene> scene();
    static std::shared_ptr<platform::Scene> connectFailScene();  // after a failed connection

    void connectToServer();          // the network check (it opens no connection)
    void setWarningData();
    void setWarningSelectNetwork();
    void setWarningNoNetwork();
    void touchYes();                 // OK
    void networkSelected(int tag);   // the Wi-Fi (1) and carrier-network (2) buttons
    void closePopup();               // the picker's close action
    void comeToLoginScreen();

private:
    void initAllImage() {}  // the screen's pictures come with the background and the notice
    void initBackground();
    void initWarning();
    void initLanguage();
    std::shared_ptr<platform::ui::Button> warningButton(const char* layoutKey, int tag);

    std::shared_ptr<platform::ui::View> notice_;  // holds the warning and its buttons
    std::shared_ptr<platform::ui::TextView> txtWarning_;
    std::shared_ptr<platform::ui::Button> btnOk_;
    std::shared_ptr<platform::ui::Button> btnUseWifi_;
    std::shared_ptr<platform::ui::Button> btnUseCarrierNetwork_;
    std::shared_ptr<platform::ui::Label> lbOk_;
    std::shared_ptr<platform::ui::Label> lbUseWifi_;
    std::shared_ptr<platform::ui::Label> lbUseCarrierNetwork_;
    std::shared_ptr<InforScreenLanguage> lang_;
    bool connectFailed_;  // opened because the game server could not be reached or refused the client

public:
    // The part of this class's interface that only the tests use.
    // What the screen shows (tests and the input script read these).
    platform::ui::TextView* txtWarning() const { return txtWarning_.get(); }
    platform::ui::Button* btnOk() const { return btnOk_.get(); }
    platform::ui::Button* btnUseWifi() const { return btnUseWifi_.get(); }
    platform::ui::Label* lbOk() const { return lbOk_.get(); }
    platform::ui::Label* lbUseWifi() const { return lbUseWifi_.get(); }
    InforScreenLanguage* lang() const { return lang_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* btnUseCarrierNetwork() const { return btnUseCarrierNetwork_.get(); }
    platform::ui::Label* lbUseCarrierNetwork() const { return lbUseCarrierNetwork_.get(); }
};

}  // namespace tavix::entry
