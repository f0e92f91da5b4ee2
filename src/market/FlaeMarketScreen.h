#pragma once
// The flea market, where players sell owned items to each other for gold and stone. Two views
// on one flipping card: the market view (the other players' listings of one item kind, asked
// for by tab, in one of six orders) and the my-items view (the player's own items of that kind,
// to list for sale). A pick fills the item panel and the seller panel; the action button buys
// a listing, withdraws an own listing or lists an own item at the typed prices, after the
// player's OK; each waits for its answer (MoneyWaits: the action button is off meanwhile, and
// none goes out twice). A bag at its bound buys or withdraws nothing (a toast; nothing is sent).
// The screen books what the server accepts (own listings, which leave the own items at once,
// withdrawals, a sale's proceeds; a purchase the handler books, its price only with its item) and
// shows the player's money; its own listings carry a ring. A request refused before it goes out
// (a listing at no price) holds no wait: the player is told why and the button is on again. The
// grid has cells only for the rows in view, passed on as it scrolls. A listing of an earlier session withdrawn comes back to the bag
// through the own-character answer it asks for, as the server keeps the item.
//
// The screen takes no touches of its own: every control is an overlay view on one full-screen
// container. It opens the chat window on the seller (or the world tab) and asks the seller for
// a trade; a trade view open when the screen goes is taken away with it. While a tab's
// listings are asked for the player waits for them (an AnswerWait: listings that do not come in
// time end the connection). Main thread.

#include "core/ScreenLayer.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/MoneyWaits.h"
#include "handlers/SocialCallbacks.h"
#include "market/MarketRules.h"
#include "net/AnswerWait.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "views/RecyclingCells.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace tavix::platform::ui

namespace tavix::views {
class AlertDialog;
}

namespace tavix::market {

class CustomItem;

class FlaeMarketScreen : public ScreenLayer,
                         public OnViewMarketList,
                         public OnSubmitMarketItemWithID,
                         public OnCancleMarketItemWithID,
                         public OnBuyMarketItemWithInfo,
                         public OnSoldMarketItemWithID,
                         public ShowErrorMessage,
                         public OnRecieveMessage,
                         public UpdateMoney {
public:
    enum Shown : std::int32_t { kMarketView = 0, kMyItemsView = 1 };  // itemType: the view shown
    enum BuyStatus : std::int32_t { kBuy = 0, kSell = 1, kRemove = 2 };
    static constexpr std::size_t kPriceDigits = 5;
    static constexpr std::size_t kOtherFieldLimit = 160;
    static constexpr float kEditLift = 160;
    static constexpr double kFlipSeconds = 0.5;
    static constexpr int kCatcherTag = 999;
    static constexpr const char* kCellFrame = "i_ncuu_khung_vat_pham.png";

    static std::shared_ptr<platform::Scene> scene();

    FlaeMarketScreen();
    ~FlaeMarketScreen() override;
    void onExit() override;

    // ---- browsing
    void doExit();
    void backToMainScreen();  // the main menu, once the busy overlay is drawn
    void doSwitch();
    // The flip's perspective turn: the transform with the perspective term of a turn to the
    // right (true) or to the left, and the two turns that take a view's picture away.
    static platform::ui::ViewTransform get3DTransformRight(bool right);
    static void rotateScrollLeft(platform::ui::View& view);
    static void rotateScrollRight(platform::ui::View& view);
    void doViewStaff();
    void doViewHat();
    void doViewClothes();
    void doViewHair();
    void doViewOther();
    void doSortNew();
    void doSortPrize();
    void doSortStar();
    void doSortItemBy(std::int32_t sort);
    void markItemSortNew();  // each listing's place in the list as it came (itemSortNew)
    void refreshListItem();
    void gridDidScroll();  // the grid's cells follow its offset
    void refreshMyItemInfo();
    void refreshItemInfo(const ItemInfo& item);
    void setDefaultItemInfo();
    void refreshMoneyWithStoneGet(std::int32_t stoneGet, std::int32_t goldGet);

    // OnViewMarketList: a list of listings of a kind (whichever the answer names)
    void onViewStaff(const Listings& listings) override { onViewList(listings); }
    void onViewClothes(const Listings& listings) override { onViewList(listings); }
    void onViewHat(const Listings& listings) override { onViewList(listings); }
    void onViewHair(const Listings& listings) override { onViewList(listings); }
    void onViewOther(const Listings& listings) override { onViewList(listings); }
    void showErrorMessage(const std::string& text) override;

    // ---- trading
    void doPickItem(platform::ui::Button& cell);
    bool isPickItem();
    bool checkSellItem(std::int32_t id) const;
    void doBuy();
    void showDialog(const std::string& text);
    void alertView(int buttonIndex);  // the confirmation's answer: OK (1) sends the action
    void doSendBuyItem();
    void doSendSellItem();
    void doSendRemoveItem();
    void endEditPrize();
    void returnDefaultScreen();
    void onSubmitMarketItemWithID(int inventoryId) override;
    void onCancleMarketItemWithID(int inventoryId) override;
    void onBuyMarketItemWithInfo(const std::shared_ptr<ItemInfo>& item) override;
    void onSoldMarketItemWithID(int inventoryId, std::int32_t goldGet, std::int32_t stoneGet) override;
    void sellingItemEffect();
    void setAroundEffectForItem(std::int32_t id);
    void removeSellingEffectForItem(std::int32_t id);
    void updateMoney() override;
    void doTrade();
    void doChat();
    void onRecieveMessage(const std::shared_ptr<const ChatMessage>&) override {}  // the screen shows no chat

    // The price fields' delegate role.
    void textFieldDidBeginEditing(platform::ui::TextField& field);
    bool shouldChangeCharactersInRange(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement);
    bool textFieldShouldReturn(platform::ui::TextField& field);

    // ---- state, for tests
    std::vector<CustomItem*> cells() const;  // the grid's cells in view, in the list's order

private:
    class Delegates;

    void initViewItemList();
    void initViewItemInfo();
    void initViewSellerInfo();
    std::shared_ptr<platform::ui::Button> initButtonWithPosition(platform::Point position, const std::string& backgroundImage,
                                                                 const std::string& clickImage, std::function<void()> action);
    std::shared_ptr<platform::ui::ImageView> initImageWithPosition(platform::Point position, const std::string& image);
    std::shared_ptr<platform::ui::Label> initLabelWithPosition(platform::Rect frame, const std::string& text = {});
    void showInfoView();
    void hideInfoView();
    void openTab(std::int32_t itemKind);
    void onViewList(const Listings& listings);
    void applySort(platform::ui::Button& button, std::int32_t sort);
    void resetAllTabToDefault();
    void resetAllSortToDefault();
    void showMoney();
    void setActionTitle(BuyStatus status);
    void sendTrading(MoneyAction action, const std::function<Sent()>& request);  // the button off until its answer
    void holdActionWhileTradingWaits();  // the action button off while one sent earlier waits
    // Takes the first listing with that id (its inventory id, or its listing id) out of the
    // grid's list and draws the grid again; false when the list holds none.
    bool removeListed(std::int32_t id, bool byInventoryId);
    Items* ownListOf(std::int32_t itemKind);  // the own list of a kind; nullptr for no kind
    std::shared_ptr<platform::ui::Button>& tabOf(std::int32_t itemKind);  // the tab of a kind (other: magic stones)
    CustomItem* cellWithId(std::int32_t id) const;
    void fillCell(int index, CustomItem& cell);        // the grid's cell `index` of the list, at its place
    bool isOwnListing(const ItemInfo& entry) const;    // ringed: listed by the player
    void finishFlip();

    std::shared_ptr<Delegates> delegates_;
    std::shared_ptr<platform::ui::View> mainView_;
    Items itemList_;
    Items itemMyStaffList_, itemMyHatList_, itemMyClothesList_, itemMyHairList_, itemMyOtherList_;
    std::int32_t itemType_ = kMarketView;
    std::int32_t buyStatus_ = kBuy;
    std::int32_t itemSort_ = kNewest;
    std::int32_t nowItemID_ = -1;
    std::int32_t nowGold_ = 0;
    std::int32_t nowStone_ = 0;
    std::int32_t nowSellerID_ = 0;
    std::int32_t nowGenterItem_ = 0;
    std::string nowSellerName_;
    bool isBtnExit_ = false;
    bool flipping_ = false;
    std::int32_t shownKind_ = ItemInfo::kHat;  // the lit tab
    bool showingOwnList_ = false;             // the grid shows an own list as it is (not a sorted copy)
    AnswerWait listingsWait_;                 // a tab's listings asked for

    platform::Font textFont_;  // the game font at 11 points, for the screen's labels and titles
    std::shared_ptr<platform::ui::TextField> txtInputGold_, txtInputStone_;
    std::shared_ptr<platform::ui::Button> btnStaff_, btnHat_, btnClothes_, btnHair_, btnOther_;
    std::shared_ptr<platform::ui::Button> btnExit_, btnSwitch_, btnTrade_, btnChat_, btnBuy_;
    std::shared_ptr<platform::ui::Button> btnSortPrize_, btnSortNew_, btnSortStar_;
    std::shared_ptr<platform::ui::View> vItemInfo_, vSellerInfo_, vItemList_, vScrollList_;
    std::shared_ptr<platform::ui::ScrollView> srcSellItems_;
    std::unique_ptr<views::RecyclingCells> gridCells_;  // only the rows in view have cells
    std::shared_ptr<platform::ui::Button> btnItemName_, btnSellerName_;
    std::shared_ptr<platform::ui::Label> lblLevel_, lblCuongHoa_, lblKhamNam_, lblCong_, lblThu_, lblMau_, lblMana_,
        lblNeTranh_, lblChinhXac_, lblVang_, lblDa_, lblMyVang_, lblMyDa_;
    std::shared_ptr<platform::ui::ImageView> imgKhamNam_, imgItem_, imgPickItem_, imgBgItemList_, imgGioiTinh_, imgSort_,
        iconSwitch_;
    std::shared_ptr<views::AlertDialog> confirm_;

public:
    // The part of this class's interface that only the tests use.
    std::int32_t itemType() const { return itemType_; }
    std::int32_t buyStatus() const { return buyStatus_; }
    std::int32_t itemSort() const { return itemSort_; }
    std::int32_t nowItemID() const { return nowItemID_; }
    const Items& itemList() const { return itemList_; }
    platform::ui::View* itemInfoPanel() const { return vItemInfo_.get(); }
    platform::ui::ScrollView* grid() const { return srcSellItems_.get(); }
    platform::ui::View* card() const { return vScrollList_.get(); }  // the flipping card
    platform::ui::View* listPanel() const { return vItemList_.get(); }
    platform::ui::Button* actionButton() const { return btnBuy_.get(); }
    platform::ui::Button* tradeButton() const { return btnTrade_.get(); }
    platform::ui::Button* switchButton() const { return btnSwitch_.get(); }
    platform::ui::Button* sortButton(int which) const;  // 0 newest, 1 price, 2 stars
    platform::ui::Button* tab(int itemKind) const;      // by item type code
    platform::ui::TextField* goldField() const { return txtInputGold_.get(); }
    platform::ui::TextField* stoneField() const { return txtInputStone_.get(); }
    platform::ui::Label* myGoldLabel() const { return lblMyVang_.get(); }
    platform::ui::ImageView* genderIcon() const { return imgGioiTinh_.get(); }  // the picked item's
    bool isFlipping() const { return flipping_; }
    bool waitsForListings() const { return listingsWait_.waiting(); }

    // The rest of this class's interface, which the game does not use.
    std::int32_t nowSellerID() const { return nowSellerID_; }
    platform::ui::View* mainView() const { return mainView_.get(); }
    platform::ui::View* sellerPanel() const { return vSellerInfo_.get(); }
    platform::ui::Label* myStoneLabel() const { return lblMyDa_.get(); }
    views::AlertDialog* confirmAlert() const { return confirm_.get(); }
    bool addChatLine(const std::shared_ptr<const ChatMessage>&) { return false; }  // no chat to add the line to
    void refreshChatHistory() {}  // no chat history shown to redraw
};

// The price fields' and the grid's delegate, passing on to the screen.
class FlaeMarketScreen::Delegates : public platform::ui::TextFieldDelegate, public platform::ui::ScrollViewDelegate {
public:
    explicit Delegates(FlaeMarketScreen& screen) : screen_(screen) {}
    void textFieldDidBeginEditing(platform::ui::TextField& field) override { screen_.textFieldDidBeginEditing(field); }
    bool shouldChangeCharactersInRange(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override {
        return screen_.shouldChangeCharactersInRange(field, range, replacement);
    }
    bool textFieldShouldReturn(platform::ui::TextField& field) override { return screen_.textFieldShouldReturn(field); }
    void scrollViewDidScroll(platform::ui::ScrollView&) override { screen_.gridDidScroll(); }

private:
    FlaeMarketScreen& screen_;
};

}  // namespace tavix::market
