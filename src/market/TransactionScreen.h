#pragma once
// The face-to-face trade (tag -999 on the game view): my panel on the left with my offer (at
// most one owned item, an amount of gold and of stone) and its confirm button, the partner's
// panel on the right with his last confirmed offer and whether it stands, my items sliding in
// from the right (cells only for the rows in view, passed on as the list scrolls), the money I
// keep, and the do-trade button that shows once both offers stand.
//
// The server runs the trade: every change of state waits for its message (126/62 confirmed or
// withdrawn, 126/63 do-trade, 126/64 left, 126/66 done), matched to this view by player id; the
// view never changes a balance or an item before 126/66. My offer and my do-trade wait for their
// answers (MoneyWaits): both buttons are off meanwhile, and nothing goes out twice; the view's
// closing ends those waits. Balances stay 64-bit; typed amounts are at most five digits, and
// tapping the editing backdrop cuts them back to what I owned at opening (confirming without
// that sends them as typed: the server decides). A bag at its bound takes no item: the do-trade
// is not sent while the partner offers one (a toast says why), and a finished trade whose
// received item the bag cannot take books nothing.
//
// It is registered in the trade slot while open and tells the screen that was current when it
// opened (its host, never owned, forgotten when that screen goes) through SubViewHost and the
// redraw callbacks. Closing itself (back button, 126/64, 126/66) tells the host; removed from
// outside (GameController::removeTransactionScreen) while connected, it tells the server it
// left, so the server does not hold the trade. On the desktop it is a modal panel whose Escape
// is Back. Main thread.

#include "core/Screen.h"
#include "core/model/ItemInfo.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/MoneyWaits.h"
#include "market/MarketRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "views/RecyclingCells.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {
class TextView;
}

namespace tavix::market {

class CustomItem;

class TransactionScreen : public platform::ui::View,
                          public Screen,
                          public platform::ui::TextFieldDelegate,
                          public platform::ui::ScrollViewDelegate,
                          public OnConfirmItemTransactionWithID,
                          public OnUnconfirmItemTransactionWithID,
                          public OnConfirmTransactionWithID,
                          public OnFinishTransactionWithGold,
                          public OnLeaveTransactionWithKey,
                          public OnChatTransactionWithID,
                          public ShowErrorMessage {
public:
    // Tags of the controls, found with getControlByTag.
    enum Tag : int {
        kDoTrade = -963, kEditingBackdrop = -962, kBack = -961, kChat = -960,
        kMyLevel = -1000, kMyName = -999, kMyUpgrade = -998, kMyInlay = -997,
        kMyAttack = -996, kMyDefend = -995, kMyStrength = -994, kMyHp = -993, kMyAccuracy = -992, kMyEvade = -991,
        kMyGold = -990, kMyStone = -989, kMyPicture = -988, kMyInlayIcon = -987, kMyGender = -986,
        kMyConfirm = -985, kMyRemove = -984, kMyItemButton = -983, kGoldLeft = -982, kStoneLeft = -981,
        kHisLevel = -980, kHisName = -979, kHisUpgrade = -978, kHisInlay = -977,
        kHisAttack = -976, kHisDefend = -975, kHisStrength = -974, kHisHp = -973, kHisAccuracy = -972, kHisEvade = -971,
        kHisGold = -970, kHisStone = -969, kHisPicture = -968, kHisInlayIcon = -967, kHisGender = -966,
        kHisStatus = -965, kItemGrid = -964,
    };
    static constexpr std::size_t kAmountDigits = 5;
    static constexpr double kBlinkSeconds = 0.15;
    static constexpr float kEditLift = 160;
    static constexpr float kListWidth = 280;
    static constexpr float kListHeight = 210;
    static constexpr const char* kDoTradeImage = "i_button_tien_hanh_giao_dich.png";
    static constexpr const char* kDoTradePressedImage = "i_button_tien_hanh_giao_dich_click.png";
    static constexpr const char* kConfirmImage = "i_button_xac_nhan1.png";
    static constexpr const char* kConfirmedImage = "i_button_xac_nhan_click.png";
    static constexpr const char* kWaitingImage = "i_button_cho_xac_nhan.png";
    static constexpr const char* kBagImage = "i_icon_tui_do_nho.png";

    // initWithtransactionKey:userName:userID: — registers itself in the trade slot, tells the
    // current screen (enterSubView) and keeps it as the host.
    TransactionScreen(std::int32_t transactionKey, std::string userName, std::int32_t userID);
    ~TransactionScreen() override;

    // ---- the server's messages (the handlers call them while this view is registered)
    void onConfirmItemTransactionWithID(int userId, std::int64_t gold, std::int64_t stone,
                                        const std::shared_ptr<ItemInfo>& item) override;
    void onUnconfirmItemTransactionWithID(int userId) override;
    void onConfirmTransactionWithID(int userId) override;
    void onFinishTransactionWithGold(std::int64_t gold, std::int64_t stone, const std::shared_ptr<ItemInfo>& item,
                                     int inventoryId, int amount) override;
    void onLeaveTransactionWithKey(int transactionKey) override;
    void onChatTransactionWithID(int userId, const std::string& content) override;

    // ---- the player's actions
    void doPickItem();                                  // the item button: my items slide in
    void doPickItem(platform::ui::Button& cell);        // an item cell: that item is offered
    void doExit(platform::ui::Control& listBackdrop);   // the list's backdrop: the list slides out
    void doRemoveItem();                                // the remove button: no item offered
    void doneEditing();                                 // the editing backdrop
    void showMyMoney();                                 // the money button: amounts or money left
    void doConfirmItem();                               // confirm, or withdraw, my offer
    void doConfirmTransaction();                        // do-trade
    void doLeaveTransaction();                          // back: leave the trade
    void doChat();                                      // a private chat with the partner
    void doExit();                                      // closes the view

    // The first direct subview of `view` with the tag, or nullptr.
    static platform::ui::View* getControlByTag(int tag, platform::ui::View& view);

    // TextFieldDelegate (the gold and stone fields)
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool shouldChangeCharactersInRange(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    // ScrollViewDelegate (the item list: its cells follow the offset)
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

    // ---- state, for the views and tests
    platform::ui::TextField* goldField() const;
    platform::ui::TextField* stoneField() const;
    platform::ui::Button* doTradeButton() const;

protected:
    void didMoveToWindow() override;

private:
    void buildMyPanel();
    void buildOtherPanel();
    void buildItemBlock(platform::ui::View& panel, int tagBase);
    void buildMoneyView();
    void buildItemList();
    void buildScreenButtons();  // the chat and back buttons, over both panels
    void refreshMyItemInfo(const ItemInfo& item);
    void refreshOtherItemInfo(const ItemInfo& item, std::int64_t gold, std::int64_t stone);
    void showItem(platform::ui::View& panel, int tagBase, const ItemInfo& item);
    void clearMyItemInfo();
    void clearOtherItemInfoWithGold(std::int64_t gold, std::int64_t stone);
    void clearItem(platform::ui::View& panel, int tagBase);
    void updateMyMoneyWithGold(std::int64_t gold, std::int64_t stone);
    void lockItem();
    void unLockItem();
    void showDoTradeIfBothConfirmed();
    void endEditingAndSlideBack();
    void blink();
    void green();
    void red();
    void stopBlink();
    std::int64_t typedGold() const;
    std::int64_t typedStone() const;
    // The offer or the confirmation, unless one waits; both buttons are off until its answer.
    void sendTrade(MoneyAction action, const std::function<Sent()>& request);
    void enableTradeButtons(bool enabled);

    std::shared_ptr<platform::ui::View> vMyView_;
    std::shared_ptr<platform::ui::View> vOtherView_;
    std::shared_ptr<platform::ui::View> vMyItemListView_;
    std::shared_ptr<platform::ui::View> vMyMoneyView_;
    std::shared_ptr<platform::ui::View> imgPickItem_;
    std::shared_ptr<platform::ui::Button> listBackdrop_;
    Items myItemList_;
    std::unique_ptr<views::RecyclingCells> itemCells_;  // the item list's cells: only the rows in view
    std::vector<std::string> chatHistory_;
    ScreenSlot<> del_;  // the host: not owned, empty once it has gone
    std::int32_t key_;
    std::string uName_;
    std::int32_t uID_;
    std::int32_t nowInventoryID_ = -1;
    bool hisOfferHasItem_ = false;  // the partner's standing offer brings an item
    bool confirmedStatus_ = false;
    bool otherConfirmedStatus_ = false;
    bool isExistBtnExit_ = false;
    bool stopBlink_ = true;
    bool isConfirmTransaction_ = false;
    bool isShowMyMoney_ = false;
    bool closing_ = false;
    std::int64_t gold_ = 0;   // my gold when the view opened
    std::int64_t stone_ = 0;  // my stone when the view opened
    std::uint64_t blinkTimer_ = 0;
    platform::Font textFont_;  // the game font at 11 points, for most texts of the view

public:
    // The part of this class's interface that only the tests use.
    bool confirmedStatus() const { return confirmedStatus_; }
    bool isConfirmTransaction() const { return isConfirmTransaction_; }
    bool blinking() const { return !stopBlink_; }
    bool myPanelTakesTouches() const;
    std::int32_t nowInventoryID() const { return nowInventoryID_; }
    std::int64_t stoneAtOpening() const { return stone_; }
    const Items& myItemList() const { return myItemList_; }

    // ---- the player's actions
    platform::ui::View* control(int tag);  // anywhere in this view

    // The rest of this class's interface, which the game does not use.
    std::int32_t key() const { return key_; }
    std::int32_t partnerId() const { return uID_; }
    const std::string& partnerName() const { return uName_; }
    bool otherConfirmedStatus() const { return otherConfirmedStatus_; }
    std::int64_t goldAtOpening() const { return gold_; }
    const std::vector<std::string>& chatHistory() const { return chatHistory_; }
    platform::ui::View* itemListPanel() const { return vMyItemListView_.get(); }
    Screen* host() const { return del_.get(); }
    // The trade chat's text and input: the view has no chat panel (its chat button opens the
    // private chat), so both stay empty and a received line only joins chatHistory.
    std::shared_ptr<platform::ui::TextView> tvChat_;
    std::shared_ptr<platform::ui::TextField> txtChat_;

    // A server error text as a toast for 4 s. The server's error reaches the current screen,
    // which the trade view, shown over it, never is.
    void showErrorMessage(const std::string& text) override;
};

}  // namespace tavix::market
