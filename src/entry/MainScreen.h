#pragma once
// The main menu: the town with its six buildings, the corner buttons (settings, forum, help),
// the event button while an event runs and the new-mail indicator. All of it is overlay views
// in one full-screen container laid over the game view.
//
// On its first showing after a login it runs the load chain first, one answer before the next
// request: the game configuration, the spells (the catalogue and the player's own), the own
// character, the friend list, the inbox and the lobby list, while the busy overlay names the
// step; the lobby list builds the menu. Later showings build it at once. The chain always runs
// to its end: new-message counts arriving during it build the menu early while the chain goes
// on; a server error during it builds the menu too. Until the chain ends each step's answer is
// awaited (AnswerWait), whether the town is built early or not: one that does not come within
// the connection's time-out (15 s) ends the connection, and the player takes the lost
// connection's road. The menu is built once per showing. A building whose channel is
// not known yet asks for the lobby list first and opens once it is in. The first visit's
// welcome comes before a pending level-up reward: the reward scene opens once the welcome has
// gone (its OK, or a touch beside it), never over it. The first visit's veil (all but the arena
// dimmed until a touch) goes as a reward opens: once its cards go, the town answers every tap.
//
// What a tap does: the arena opens the tutorial once after the server asked for it, else the
// room list; market, lab, social house and flea market are locked below their level (a notice
// with a portrait says from which level), else open the shop, the workshop, the social screen
// and (after a question) the flea market; the boss gate asks for the passport. Screens of other
// subsystems open by kind. Main thread.

#include "core/ScreenLayer.h"
#include "core/ScreenScenes.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/SocialCallbacks.h"
#include "handlers/SystemCallbacks.h"
#include "net/AnswerWait.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix::platform {
class Scene;
}
namespace tavix::platform::ui {
class Button;
class ImageView;
class View;
}  // namespace tavix::platform::ui
namespace tavix::views {
class NPCWithTextDialog;
class PopupView;
}  // namespace tavix::views

namespace tavix::entry {

class ArenaButton;
class AskFleaMarketDialog;
class BlackView;
class BountyHuntingDialog;
class EventView;
class FleaButton;
class GateButton;
class HouseButton;
class LabButton;
class LvUpScene;
class MarketButton;
class SettingView;
class SocialButton;

class MainScreen final : public ScreenLayer,
                         public OnGameConfig,
                         public OnReceiveSpellList,
                         public OnGetCharacterInfo,
                         public ResponseGetFriendsListSuccess,
                         public OnMsgInbox,
                         public InitMainScreenLayout,
                         public OnNewMsg,
                         public OnRecieveMessage,
                         public CheckPassPortResponse,
                         public OnGiftExchangeInfo,
                         public OnReceiveGiftsList,
                         public ShowErrorMessage,
                         public OnChangePassSuccess,
                         public SubViewHost {
public:
    static constexpr double kSwitchDelay = 0.016;
    static constexpr const char* kForumPath = "/forum.php";
    static constexpr const char* kForumHostKey = "FORUM_HOST";
    static constexpr const char* kForumHostDefault = "https://forum.tavix.example";
    static constexpr const char* kNoBrowserKey = "FORUM_NO_BROWSER";  // the notice where no browser answers

    // The steps of the load chain, by the answer each waits for.
    enum class Step { None, Config, Spells, Character, Friends, Inbox, Lobby, Done };

    MainScreen();
    ~MainScreen() override;
    static std::shared_ptr<platform::Scene> scene();

    // The load chain.
    void startGetGameConfig();
    void startRequestCharacterInfo();  // the spell catalogue and the player's own spells

    // Server callbacks.
    void onGameConfig() override;
    void onReceiveSpellList(const std::vector<std::shared_ptr<ItemInfo>>& spells, int total) override;
    void onGetCharacterInfo() override;
    void responseGetFriendsListSuccess() override;
    void onMsgInbox() override;
    void initMainScreenLayout() override;
    void onNewMsg(bool hasNew) override;
    void onRecieveMessage(const std::shared_ptr<const ChatMessage>& line) override;
    void checkPassPortResponse(const std::optional<std::string>& reason, bool success) override;
    void onGiftExchangeInfo() override;
    void onReceiveGiftsList(const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType) override;
    void showErrorMessage(const std::string& text) override;
    void enterSubView() override {}  // the town has nothing to pause under a trade view
    void onChangePassSuccess() override;  // the settings' password page empties and closes
    // A trade view over the town closed: the town takes the current-screen slot back.
    void exitFromSubView() override;

    // The controls' actions.
    void checkTutorial();             // arena
    void moveToShopScreen();          // market
    void moveToUpgradeMenuScreen();   // research lab
    void moveToSocialScreen();        // social house
    void moveToFleaMarketScreen();    // flea market
    void requireMoveFleaMarket();     // the flea market's level-gate notice
    void updateSocialScene();         // the social house's switch, once the overlay is up
    void moveToBossScreen();          // boss gate
    void settingTouched();
    void forumTouched();
    void helpTouched();
    void eventTouched();
    void okMoveToFlea();
    void updateFleaMarketScene();     // the town's shop sheet unloaded, then the flea market
    void closePopup();                // the settings dialog's close action
    void resetTexts();                // every building's name in the language in force
    void onCloseGiftScreen();         // the reward scene's close action
    void addIconNewMsgOnView();       // the new-mail indicator follows the friends and mail store
    // The load chain's requests: the own character, the friends list, the inbox.
    void requestCharacterInfo();
    void requestFriendList();
    void requestGetNewMsg();

private:
    void buildMenu();  // once per showing
    void initMainView();
    void initCornerButtons();
    void initEventButton();
    void initBuildings();
    void runFirstTime();
    void initWelcomePopup();
    void okAlert();            // the welcome's OK: it goes, and a pending reward opens
    bool welcomeShowing() const;
    void openPendingReward();  // the reward scene, when an offer is pending
    void caption(const std::string& text);
    void awaitStep();  // the player waits for the step's answer until the menu is built
    void showRequirement(const std::string& portrait, const std::string& text);
    // Shows the overlay and runs `open` 0.016 s later, once the overlay blocks every touch.
    void delayedSwitch(std::function<void()> open);
    // Runs `action` now when the channel is known, else after the lobby list has come.
    void withChannel(int (*channel)(), std::function<void()> action);
    void open(ScreenScenes::Kind kind);

    std::array<HouseButton*, 6> buildings() const;  // by kind; null before the menu is built

    std::shared_ptr<ArenaButton> mArenaButton_;
    std::shared_ptr<MarketButton> mMarketButton_;
    std::shared_ptr<LabButton> mLabButton_;
    std::shared_ptr<SocialButton> mSocialButton_;
    std::shared_ptr<FleaButton> mFleaButton_;
    std::shared_ptr<GateButton> mGateButton_;
    std::shared_ptr<platform::ui::ImageView> mNewMsg_;
    std::shared_ptr<BlackView> mBlackView_;
    std::shared_ptr<views::PopupView> alertWelcome_;
    std::shared_ptr<SettingView> setting_;
    std::shared_ptr<BountyHuntingDialog> askBossDialog_;
    std::shared_ptr<AskFleaMarketDialog> askFleaMarketDialog_;
    std::shared_ptr<views::NPCWithTextDialog> mRequireDialog_;
    std::shared_ptr<platform::ui::View> mMainView_;
    std::shared_ptr<EventView> mEventView_;
    std::shared_ptr<platform::ui::Button> eventButton_;
    std::shared_ptr<platform::ui::Button> settingButton_;
    std::shared_ptr<LvUpScene> reward_;
    std::function<void()> afterLobby_;  // an action waiting for the channels
    AnswerWait stepWait_;
    Step step_ = Step::None;
    bool built_ = false;

public:
    // The part of this class's interface that only the tests use.
    bool built() const { return built_; }

    // What the menu shows (tests read these).
    HouseButton* building(int kind) const;
    platform::ui::View* mainView() const { return mMainView_.get(); }
    platform::ui::ImageView* newMessage() const { return mNewMsg_.get(); }
    platform::ui::Button* eventButton() const { return eventButton_.get(); }
    BlackView* blackView() const { return mBlackView_.get(); }
    views::PopupView* welcome() const { return alertWelcome_.get(); }
    views::NPCWithTextDialog* requireDialog() const { return mRequireDialog_.get(); }
    SettingView* settingView() const { return setting_.get(); }
    EventView* eventView() const { return mEventView_.get(); }
    BountyHuntingDialog* bossDialog() const { return askBossDialog_.get(); }
    AskFleaMarketDialog* fleaDialog() const { return askFleaMarketDialog_.get(); }
    LvUpScene* rewardScene() const { return reward_.get(); }

    // The rest of this class's interface, which the game does not use.
    Step step() const { return step_; }
    platform::ui::Button* settingButton() const { return settingButton_.get(); }
    void createNewMessageOnSocial();  // the same as addIconNewMsgOnView
};

}  // namespace tavix::entry
