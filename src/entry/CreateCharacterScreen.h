#pragma once
// Character creation for an account without a character: a boy and a girl portrait; a tap
// marks one and asks for confirmation, YES sends the creation with the account's name. Once the
// server has made the character, the element choice covers the screen; its accepted answer
// opens the main menu. No world-chat banner shows over it (nor over the element choice). Main thread.

#include "core/ScreenLayer.h"
#include "core/social/ChatController.h"
#include "handlers/LoginCallbacks.h"

#include <memory>

namespace tavix::platform {
class MenuItem;
class Scene;
class Sprite;
}  // namespace tavix::platform

namespace tavix::views {
class AlertDialog;
}

namespace tavix::entry {

class ChoseElementScreen;

class CreateCharacterScreen final : public ScreenLayer,
                                    public OnCreateCharacterSuccess,
                                    public OnChoseMagicSuccess,
                                    public ShowErrorMessage,
                                    public QuietForWorldChat {  // no world-chat banner over it
public:
    static constexpr std::int8_t kBoy = 1;
    static constexpr std::int8_t kGirl = 0;

    CreateCharacterScreen();
    ~CreateCharacterScreen() override;
    static std::shared_ptr<platform::Scene> scene();

    void pickBoyCharacter();
    void pickGirlCharacter();
    void alertViewClickedButtonAtIndex(int index);  // the confirmation: YES (1) creates
    void doCreateCharacter();

    // Server callbacks.
    void onCreateCharacterSuccess() override;
    void onChoseMagicSuccess(int success, const std::string& reason) override;
    void showErrorMessage(const std::string& text) override;

private:
    void initBackground();
    void initView();
    void pick(std::int8_t gender);

    std::shared_ptr<platform::Sprite> shadowBoy_, shadowGirl_, chose_;
    std::shared_ptr<platform::Node> mnu_;
    std::shared_ptr<views::AlertDialog> confirm_;
    std::shared_ptr<platform::MenuItem> girl_, boy_;
    std::int8_t pickBoy_ = kBoy;
    std::shared_ptr<ChoseElementScreen> choseElement_;

public:
    // The part of this class's interface that only the tests use.
    ChoseElementScreen* choseElement() const { return choseElement_.get(); }
    platform::Sprite* chose() const { return chose_.get(); }
    platform::Sprite* shadowBoy() const { return shadowBoy_.get(); }
    platform::Sprite* shadowGirl() const { return shadowGirl_.get(); }
    platform::MenuItem* girl() const { return girl_.get(); }
    bool menuShown() const;
    views::AlertDialog* confirm() const { return confirm_.get(); }

    // The rest of this class's interface, which the game does not use.
    std::int8_t pickBoy() const { return pickBoy_; }
    platform::MenuItem* boy() const { return boy_.get(); }
};

}  // namespace tavix::entry
