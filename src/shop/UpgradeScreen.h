#pragma once
// The workshop: the screen on which the player upgrades one owned item at a time, in one of
// five modes (shop/UpgradeRules.h): transfer clothes (another look of the same type), transfer
// level (to a chosen level, paid in stone or gold), increase stats, add magic (an element into a
// staff, paid in stone and gold or with that element's card) and reset. All modes share one
// frame: the hall, the player's stone and gold, the grid of his items, the selected item's
// preview and stats board, the mode's list at the right (looks, levels or elements), the
// action button, the confirmation pop-up, the request, the result spoken by the mode's
// character, the way to the top-up view when stone or gold falls short, and back to the
// workshop menu.
//
// While it is open it holds the workshop slot (GameController::getUpgradeScreen), through which
// its answers come, and leaves the current-screen slot empty (so an in-app purchase's answer
// shows as a toast, not through this screen). Costs come from the server's tables when the
// screen opens, and the player waits for them (an AnswerWait: tables that do not come in time
// end the connection); prices are 64-bit. A request names the selected item only while
// the player still owns it: an item sold or traded away is never asked about (the grid is built
// anew instead). A refusal is weighed against the balances shown before its answer and the
// price of the request it answers. An action waits for its answer (MoneyWaits): the action
// button is off and dimmed meanwhile (in a workshop opened again too), and none goes out twice.
// The grid has cells (and shelves) only for the rows in view, passed on as it scrolls. Main
// thread.

#include "core/ScreenLayer.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/MarketCallbacks.h"
#include "net/AnswerWait.h"
#include "platform/ui/Image.h"
#include "shop/UpgradeRules.h"
#include "views/PopupView.h"
#include "views/RecyclingCells.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {
class PurchaseScreen;
}
namespace tavix::platform {
class Menu;
class MenuItemSprite;
class Scene;
}  // namespace tavix::platform
namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace tavix::platform::ui
namespace tavix::views {
class CustomUIButton;
}

namespace tavix::shop {

class UpgradeInfo;

class UpgradeScreen final : public ScreenLayer,
                            public OnLoadTransformClothesCost,
                            public OnLoadTransformLevelCost,
                            public OnLoadShopWithType,
                            public OnLoadIncreaseItemStatCost,
                            public OnLoadMagicCost,
                            public TransformItemResponse,
                            public AlertPopup,
                            public ShowErrorMessage,
                            public ExchangeSuccess,
                            public OnSysPaymentData,
                            public DrawAllMyItems {
public:
    // The pop-up's role (its tag): 0 to 4 the confirmation of that mode, then the results.
    static constexpr int kSuccessRole = -1;
    static constexpr int kRefusalRole = -2;
    static constexpr int kShortfallRole = -3;
    static constexpr double kTopUpDelay = 0.01;     // the busy overlay is drawn before the top-up view
    static constexpr int kToastSeconds = 4;
    static constexpr platform::Color3B kWaitingTint{128, 128, 128};  // the action button while its action waits
    static constexpr std::int8_t kCatalogueLimit = 100;
    static constexpr const char* kSelectImage = "i_ncuu_khung_vat_pham_chon.png";
    static constexpr const char* kShelfImage = "i_gia_do.png";
    static constexpr const char* kLevelImage = "i_khung_lv.png";
    static constexpr const char* kLevelSelectedImage = "i_khung_lv_click.png";
    static constexpr platform::Point kPreviewCentre{240, 72};

    // A bare layer in `mode`; the mode's constructor below builds it.
    explicit UpgradeScreen(int mode);
    ~UpgradeScreen() override;
    void onExit() override;  // its views leave the game view, its slot is emptied
    // A new scene with the workshop in `mode`; an empty scene for a number that is no mode.
    static std::shared_ptr<platform::Scene> scene(int mode);
    // The five modes' constructors: a new workshop built by its mode's initialiser.
    static std::shared_ptr<UpgradeScreen> clothesScreen();
    static std::shared_ptr<UpgradeScreen> levelScreen();
    static std::shared_ptr<UpgradeScreen> cuongHoaScreen();
    static std::shared_ptr<UpgradeScreen> khamNamScreen();
    static std::shared_ptr<UpgradeScreen> resetScreen();
    // Owned items by the level they require, lowest first (equal levels keep their order).
    static void sortItemWithLevel_fix(ItemVector& items);

    // ---- the server's callbacks
    void onLoadTransformClothesCost(int stone, int gold) override;
    void onLoadTransformLevelCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) override;
    void onLoadShopWithType(int itemType, int totalItem, const ItemVector& items) override;
    void onLoadIncreaseItemStatCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) override;
    void onLoadMagicCost(const std::vector<MagicCost>& costs, int maxLevel) override;
    void transformItemResponse(const std::string& text, bool success) override;
    UpdateWithItemInfo* alert() override;  // the pop-up shown now, if any
    void showErrorMessage(const std::string& text) override;
    void exchangeSuccess() override;
    void onSysPaymentData(int kind, const std::string& thumpUrl, const std::string& data) override;

    // ---- the frame
    void drawAllMyItems(int index) override;  // builds the grid again, keeping the item at `index` selected
    void drawItemWithInfo(const ItemPtr& item);
    void myItemSelected(std::size_t index);   // a touch on a cell of the grid
    void transferSelected();                   // the action button: the confirmation
    void okAlert(platform::ui::Button& button);  // a button of the pop-up
    void backTouched();

    // ---- the modes' lists
    void transferItemSelected(std::size_t index);  // a look of the clothes transfer
    void transferItemLevelSelected(int level);     // a level of the level transfer
    void magicItemSelected(int element);           // an element to add

    // ---- the top-up view
    void sendPurchaseScreenOnBoard();  // the shortfall notice's OK: the top-up tab
    void sendGetStoneScreenOnBoard();  // the shortfall notice's OK: the exchange tab
    void sendGetGoldScreenOnBoard();   // a gold shortfall's OK: the top-up tab, the exchange giving gold
    void mGoldTouched();
    void loadPurchaseScreen();
    void mGoldClose();  // the top-up view's back
    void enableScreen(bool enabled);

    // ---- what the screen shows (tests read these)
    std::int64_t stoneTransform() const { return price_.stone; }                // the shown price's stone
    std::optional<std::int64_t> goldTransform() const { return price_.gold; }  // and its gold, if gold can pay

private:
    struct Request {  // what a sent request asked, to weigh its refusal
        upgrade::Price price;
        std::optional<bool> paidWithStone;
    };

    // The modes' initialisers: the frame, the mode's first action, the busy overlay hidden.
    void initUpgradeClothesScreen();
    void initUpgradeLevelScreen();
    void initUpgradeCuongHoaScreen();
    void initUpgradeKhamNamScreen();
    void initResetScreen();

    // Layout.
    void removeObjects();
    void initBackgroundMenu();
    void initInfoBoard();
    void initBalanceBoards();
    void initCostBoards();
    std::shared_ptr<platform::ui::Label> titleLabel(const platform::Rect& frame, std::string text);
    void setActionEnabled(bool enabled);  // the button and its look together; off while the price is not offered
    bool priceOffered() const;            // the shown (or the chosen level's) price keeps the price rule
    // Lays a view on the game view under the pop-up when one is shown, else on top.
    void placeBelowPopup(const std::shared_ptr<platform::ui::View>& view);
    std::shared_ptr<platform::ui::ScrollView> makeList();  // a scrolling list kept by the screen
    // Lays `items` on `list` two a row, `gap` points from its left and apart, a shelf under each
    // row; a touch on a cell runs `touched` with its index. The list takes a shelf's width and
    // the place and height of the layout rectangle `area`, its content the rows.
    std::vector<std::shared_ptr<views::CustomUIButton>> layItems(platform::ui::ScrollView& list, const ItemVector& items,
                                                                 float gap, void (UpgradeScreen::*touched)(std::size_t),
                                                                 const char* area);
    platform::Size cellSize() const;
    platform::Size shelfSize() const;
    void addShelf(platform::ui::View& list, float y);
    void makeMyItemCells();  // the grid's cells and shelves, made as far as its rows in view need
    void layMyItems();       // the player's items on the grid, from the row in view
    void showMyItemSelection();  // the cells in view show which item is selected
    static constexpr float kShelfDrop = 10;  // a shelf's top stands this far above its row's bottom

    // The frame.
    void drawBalances();
    void drawTransferCost(const upgrade::Price& price);
    void showNothingSelected();
    ItemPtr selectedOwnedItem() const;  // the selected item while the player still owns it
    void discardPopup();
    void openResult(int role);  // a new result pop-up of that role with the mode's speaker
    // The confirmation pop-up filled with the mode's row; OK runs okAlert.
    void openAlertWithMessage(const views::PopupView::Confirmation& row);
    // The result pop-up's title, body and OK action; then it is put on the game view.
    void openAlertWithMessage(const std::string& text, const std::string& title, std::function<void()> ok);
    std::optional<upgrade::ShortfallNotice> shortfallOfLastRequest(std::int64_t stone, std::int64_t gold) const;

    // The modes' parts.
    void showItemForMode(const ItemPtr& item, const ItemPtr& before);
    bool fillConfirmation(const ItemPtr& item, views::PopupView::Confirmation& row) const;
    void sendRequest(const ItemInfo& item, int tag);
    void drawAllTransferItems();
    void drawAllLevelItemsTransferWithType(std::int32_t type);
    void clearLevelSelection();
    void markOwnLevel();  // the shown item's own level is not offered
    void drawMagicItemsListWithType(std::int32_t element);
    upgrade::Price levelPrice(int level) const;

    int mode_;
    AnswerWait costWait_;          // the mode's cost table asked for at the opening
    std::int64_t stoneShown_ = 0;  // the balances as the labels show them
    std::int64_t goldShown_ = 0;
    upgrade::Price price_;         // the shown item's price (stoneTransform, goldTransform)
    std::optional<Request> lastRequest_;

    // The grid, the preview and the board.
    ItemVector myArrayItems_;
    std::shared_ptr<platform::ui::ScrollView> myItemsScrollView_;
    std::unique_ptr<views::RecyclingCells> myShelves_;    // a shelf under each row in view
    std::unique_ptr<views::RecyclingCells> myItemCells_;  // only the rows in view have cells
    std::optional<std::size_t> myItemSelected_;
    ItemPtr shownItem_;
    ItemPtr myItemSelectedBefore_;
    std::shared_ptr<views::CustomUIButton> myItemAvatar_;
    std::shared_ptr<UpgradeInfo> upgradeInfoBoard_;

    // Transfer clothes.
    upgrade::Price transferClothesPrice_;  // one price for every item
    std::map<std::int32_t, ItemVector> itemsListCached_;
    ItemVector arrayTransferItems_;
    std::vector<std::shared_ptr<views::CustomUIButton>> transferCells_;
    std::shared_ptr<platform::ui::ScrollView> transferItemsScrollView_;
    std::optional<std::size_t> transferItemsSelected_;

    // Transfer level.
    std::shared_ptr<std::map<int, LevelCost>> arrayTransferLevelCost_;
    int maxLevelCurrent_ = 0;
    std::int32_t levelBase_ = 0;  // the shown type's base amount (the entry's gold)
    std::shared_ptr<platform::ui::ScrollView> itemsLevelTransferScrollView_;
    std::vector<std::shared_ptr<platform::ui::Button>> levelButtons_;
    int transferItemLevelSelected_ = 0;  // 0: none
    bool usingStone_ = false;

    // Increase stats.
    std::shared_ptr<std::map<int, LevelCost>> arrayIncreaseItemStatCost_;
    int maxLevelIncreaseStatCurrent_ = 0;
    std::shared_ptr<platform::ui::Label> cuonghoa_content_inside_;

    // Add magic.
    std::vector<MagicCost> arrayMagicCost_;
    int maxLevelMagicCurrent_ = 0;
    std::shared_ptr<platform::ui::View> magicItemsListView_;
    std::vector<std::shared_ptr<views::CustomUIButton>> magicCells_;
    int magicItemSelected_ = 0;  // 0: none

    // Views and controls.
    platform::ui::Image buttonSelect_;  // the selection frame every item cell is given
    std::shared_ptr<platform::ui::ImageView> stoneBoardLeftView_, goldBoardLeftView_;    // the balances' boards
    std::shared_ptr<platform::ui::ImageView> stoneBoardRightView_, goldBoardRightView_;  // the price's boards
    std::shared_ptr<platform::Menu> allButton_;
    std::shared_ptr<platform::MenuItemSprite> btnTransfer_;
    bool actionEnabled_ = false;
    bool actionChosen_ = false;    // the selection allows the action (the button is off while one waits)
    std::shared_ptr<platform::ui::Button> btnBack_;
    std::shared_ptr<platform::ui::Label> lbTuido_;
    std::shared_ptr<platform::ui::Label> lbDoMuonchuyen_;
    std::shared_ptr<platform::ui::Label> lbMystone_;
    std::shared_ptr<platform::ui::Label> lbMymoney_;
    std::shared_ptr<platform::ui::Label> lbStonetransferCost_;
    std::shared_ptr<platform::ui::Label> lbMoneytransferCost_;
    std::shared_ptr<views::PopupView> alert_;
    std::shared_ptr<PurchaseScreen> pur_;
    int touchMGoldTab_ = 0;

public:
    // The part of this class's interface that only the tests use.
    int mode() const { return mode_; }
    const ItemVector& myArrayItems() const { return myArrayItems_; }
    std::optional<std::size_t> selectedIndex() const { return myItemSelected_; }
    ItemPtr shownItem() const { return shownItem_; }
    // The grid's cells in view (only those have cells), in the order of their items.
    std::vector<std::shared_ptr<views::CustomUIButton>> itemCells() const;
    views::CustomUIButton* preview() const { return myItemAvatar_.get(); }
    UpgradeInfo* infoBoard() const { return upgradeInfoBoard_.get(); }
    views::PopupView* popup() const { return alert_.get(); }
    platform::MenuItemSprite* actionButton() const { return btnTransfer_.get(); }
    platform::Menu* allButton() const { return allButton_.get(); }
    bool actionEnabled() const;
    platform::ui::Label* stoneLabel() const { return lbMystone_.get(); }
    platform::ui::Label* goldLabel() const { return lbMymoney_.get(); }
    platform::ui::Label* stoneCostLabel() const { return lbStonetransferCost_.get(); }
    platform::ui::Label* goldCostLabel() const { return lbMoneytransferCost_.get(); }
    platform::ui::Label* rightTitle() const { return lbDoMuonchuyen_.get(); }
    platform::ui::ScrollView* itemsScrollView() const { return myItemsScrollView_.get(); }
    const ItemVector& arrayTransferItems() const { return arrayTransferItems_; }
    const std::vector<std::shared_ptr<views::CustomUIButton>>& transferCells() const { return transferCells_; }
    const std::vector<std::shared_ptr<platform::ui::Button>>& levelButtons() const { return levelButtons_; }
    const std::vector<std::shared_ptr<views::CustomUIButton>>& magicCells() const { return magicCells_; }
    int selectedLevel() const { return transferItemLevelSelected_; }
    int selectedElement() const { return magicItemSelected_; }
    bool waitsForCosts() const { return costWait_.waiting(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* backButton() const { return btnBack_.get(); }
    platform::ui::ScrollView* transferItemsScrollView() const { return transferItemsScrollView_.get(); }
    platform::ui::ScrollView* levelScrollView() const { return itemsLevelTransferScrollView_.get(); }
    platform::ui::View* magicItemsListView() const { return magicItemsListView_.get(); }
    std::optional<std::size_t> selectedTarget() const { return transferItemsSelected_; }
    upgrade::Price price() const { return price_; }
    PurchaseScreen* purchase() const { return pur_.get(); }
    static inline int screenCurrent = upgrade::kTransferClothes;  // the mode scene() opened last (each layer keeps its own)
    void setAlert(std::shared_ptr<views::PopupView> alert);
    // The workshop leaves no current screen while its top-up view is open: no in-app answer comes here.
    void responseInAppPayment(int resultFlag, const std::string& resultString);
};

}  // namespace tavix::shop
