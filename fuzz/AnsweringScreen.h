#pragma once
// Written by fuzz/answering_screen.py: do not edit; run the script again when a callback
// interface changes. One screen that answers every callback of the handlers and the sinks
// they report to, doing nothing but counting, so that every companion runs to its end.
// callbacks: 117

#include "core/Screen.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/RoomCallbacks.h"
#include "handlers/SocialCallbacks.h"
#include "handlers/SystemCallbacks.h"
#include "handlers/Notices.h"
#include "handlers/LoginLoadingView.h"

#include <cstddef>

namespace tavix::fuzz {

class AnsweringScreen final : public Screen,
                              public OnStartGame,
                              public InitPhysicMapAndShooter,
                              public OnBatleWithGameInfo,
                              public OnNextTurnHandler,
                              public OnMoveHandler,
                              public OnFireHandler,
                              public OnFinishGame,
                              public OnItemUseOnBattle,
                              public OnBonusWithType,
                              public OnTranformationWithUser,
                              public OnPushWithUserID,
                              public OnPlayerInfoBattle,
                              public OnDoneLoading,
                              public OnChat,
                              public OnChatVoice,
                              public OnReceiveSpellList,
                              public OnGetCharacterInfo,
                              public CheckPassPortResponse,
                              public OnReceiveGiftsList,
                              public RewardScenes,
                              public OnGiftExchangeInfo,
                              public OnLoadShopWithType,
                              public OnBuyItemSuccessWithCost,
                              public OnSellItem,
                              public OnEquipGearForChar,
                              public OnEquipGearForCharFailWithMessage,
                              public OnUnEquipGearForChar,
                              public ExchangeSuccess,
                              public OnLoadTransformClothesCost,
                              public OnLoadTransformLevelCost,
                              public OnLoadIncreaseItemStatCost,
                              public OnLoadMagicCost,
                              public TransformItemResponse,
                              public UpdateWithItemInfo,
                              public AlertPopup,
                              public OnLoginFail,
                              public OnRegisterInfoFail,
                              public OnRegisterInfoSuccessWithJson,
                              public HideMainView,
                              public OnCreateCharacterSuccess,
                              public OnChoseMagicSuccess,
                              public ShowErrorMessage,
                              public SocialShowErrorJoinRoom,
                              public OnDisconnectOnRoomWithMessage,
                              public FinishGameByDisconnect,
                              public FriendStoreReset,
                              public OnSubmitMarketItemWithID,
                              public OnCancleMarketItemWithID,
                              public OnBuyMarketItemWithInfo,
                              public OnSoldMarketItemWithID,
                              public OnViewMarketList,
                              public OnConfirmItemTransactionWithID,
                              public OnUnconfirmItemTransactionWithID,
                              public OnConfirmTransactionWithID,
                              public OnFinishTransactionWithGold,
                              public OnLeaveTransactionWithKey,
                              public OnChatTransactionWithID,
                              public SubViewHost,
                              public DrawAllMyItems,
                              public ResetItem,
                              public UpdateMoney,
                              public TradeViews,
                              public OnSysPaymentData,
                              public ResponseInAppPayment,
                              public OnReceiveRoomList,
                              public OnChoseRoom,
                              public OnJoinBoardSuccess,
                              public OnCreateRoomDone,
                              public OnGotoRoomDone,
                              public OnReceiveInviteJoinRoom,
                              public ShowAlertViewWithTextField,
                              public OnSomeOneJoinBoard,
                              public OnSOLeaveBoard,
                              public OnReady,
                              public OnTeamInfo,
                              public OnGetMapList,
                              public OnChoseMap,
                              public OnKickBySO,
                              public OnSetMaxRoomPlayer,
                              public OnReceivePlayerListToInvite,
                              public OnUpdateBetMoney,
                              public SocialShowUserInfo,
                              public SocialShowUserInfoFail,
                              public OnUserInfomation,
                              public OnPlayerInfoWithName,
                              public GetListTopUserLevel,
                              public GetListTopUserPercent,
                              public GetListTopStone,
                              public GetListTopGold,
                              public ResponseGetFriendsListSuccess,
                              public OnNewMsg,
                              public ResponseGetHistorySuccessWithFriendId,
                              public ResponseGetMessageSuccessFromFriend,
                              public OnRecieveMessage,
                              public OnIngameReceiveChat,
                              public OnReadMsgWithId,
                              public OnReadAllMessageOfPlayerId,
                              public OnMsgInbox,
                              public OnDeleteMail,
                              public OnGameConfig,
                              public InitMainScreenLayout,
                              public OnSysPlayerInfo,
                              public OnFinishTutorial,
                              public OnShowStoryContent,
                              public Notices,
                              public LoginLoadingView {
public:
    std::size_t calls = 0;

    void onStartGame() override { ++calls; }
    void initPhysicMapAndShooter() override { ++calls; }
    void onBatleWithGameInfo(const GamePlayInfo& gameInfo) override { ++calls; }
    void onNextTurnHandler(std::shared_ptr<NextturnData> nextTurn) override { ++calls; }
    void onMoveHandler(std::shared_ptr<CharacterMoveData> move) override { ++calls; }
    void onFireHandler(std::shared_ptr<BulletFireData> fire) override { ++calls; }
    void onFinishGame() override { ++calls; }
    void onItemUseOnBattle(std::shared_ptr<ItemInfo> item, bool isSuccess) override { ++calls; }
    void onBonusWithType(int kind, int amount, int userId) override { ++calls; }
    void onTranformationWithUser(int userId, float x, float y, float centerX, float centerY) override { ++calls; }
    void onPushWithUserID(int userId, float x, float y, int direction, int total) override { ++calls; }
    void onPlayerInfoBattle(std::shared_ptr<BatleUserInfo> info) override { ++calls; }
    void onDoneLoading() override { ++calls; }
    void onChat(int userId, const std::string& text) override { ++calls; }
    void onChatVoice(const std::vector<std::uint8_t>& sound, int userId, const std::string& fileType) override { ++calls; }
    void onReceiveSpellList(const std::vector<std::shared_ptr<ItemInfo>>& spells, int total) override { ++calls; }
    void onGetCharacterInfo() override { ++calls; }
    void checkPassPortResponse(const std::optional<std::string>& reason, bool success) override { ++calls; }
    void onReceiveGiftsList(const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType) override { ++calls; }
    void open(platform::Node& host, const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType, std::function<void()> onClose) override { ++calls; }
    void onGiftExchangeInfo() override { ++calls; }
    void onLoadShopWithType(int itemType, int totalItem, const ItemVector& items) override { ++calls; }
    void onBuyItemSuccessWithCost(std::int32_t cost, std::int32_t gold, const ItemVector& listItems) override { ++calls; }
    void onSellItem(const std::string& text, int itemId, int sellCost, int amountSell) override { ++calls; }
    void onEquipGearForChar(bool success, int inventoryId) override { ++calls; }
    void onEquipGearForCharFailWithMessage(const std::string& reason) override { ++calls; }
    void onUnEquipGearForChar(bool success, int inventoryId) override { ++calls; }
    void exchangeSuccess() override { ++calls; }
    void onLoadTransformClothesCost(int stone, int gold) override { ++calls; }
    void onLoadTransformLevelCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) override { ++calls; }
    void onLoadIncreaseItemStatCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) override { ++calls; }
    void onLoadMagicCost(const std::vector<MagicCost>& costs, int maxLevel) override { ++calls; }
    void transformItemResponse(const std::string& text, bool success) override { ++calls; }
    void updateWithItemInfo(const ItemPtr& item) override { ++calls; }
    UpdateWithItemInfo* alert() override { ++calls; return nullptr; }
    void onLoginFail() override { ++calls; }
    void onRegisterInfoFail(const std::string& notice) override { ++calls; }
    void onRegisterInfoSuccessWithJson(const std::string& activationData) override { ++calls; }
    void hideMainView() override { ++calls; }
    void onCreateCharacterSuccess() override { ++calls; }
    void onChoseMagicSuccess(int success, const std::string& reason) override { ++calls; }
    void showErrorMessage(const std::string& text) override { ++calls; }
    void socialShowErrorJoinRoom(const std::string& text) override { ++calls; }
    void onDisconnectOnRoomWithMessage(const std::string& text) override { ++calls; }
    void finishGameByDisconnect() override { ++calls; }
    void resetForNewLogin() override { ++calls; }
    void onSubmitMarketItemWithID(int inventoryId) override { ++calls; }
    void onCancleMarketItemWithID(int inventoryId) override { ++calls; }
    void onBuyMarketItemWithInfo(const std::shared_ptr<ItemInfo>& item) override { ++calls; }
    void onSoldMarketItemWithID(int inventoryId, std::int32_t goldGet, std::int32_t stoneGet) override { ++calls; }
    void onViewStaff(const Listings& listings) override { ++calls; }
    void onViewClothes(const Listings& listings) override { ++calls; }
    void onViewHat(const Listings& listings) override { ++calls; }
    void onViewHair(const Listings& listings) override { ++calls; }
    void onViewOther(const Listings& listings) override { ++calls; }
    void onConfirmItemTransactionWithID(int userId, std::int64_t gold, std::int64_t stone, const std::shared_ptr<ItemInfo>& item) override { ++calls; }
    void onUnconfirmItemTransactionWithID(int userId) override { ++calls; }
    void onConfirmTransactionWithID(int userId) override { ++calls; }
    void onFinishTransactionWithGold(std::int64_t gold, std::int64_t stone, const std::shared_ptr<ItemInfo>& item, int inventoryId, int amount) override { ++calls; }
    void onLeaveTransactionWithKey(int transactionKey) override { ++calls; }
    void onChatTransactionWithID(int userId, const std::string& content) override { ++calls; }
    void enterSubView() override { ++calls; }
    void exitFromSubView() override { ++calls; }
    void drawAllMyItems(int index) override { ++calls; }
    void resetItem() override { ++calls; }
    void updateMoney() override { ++calls; }
    void showInvitation(int transactionKey, const std::string& content) override { ++calls; }
    void openTrade(int transactionKey, const std::string& partnerName, int partnerId) override { ++calls; }
    void onSysPaymentData(int kind, const std::string& thumpUrl, const std::string& data) override { ++calls; }
    void responseInAppPayment(int resultFlag, const std::string& resultString) override { ++calls; }
    void onReceiveRoomList(const std::vector<RoomInfo>& rooms, int roomCount) override { ++calls; }
    void onChoseRoom() override { ++calls; }
    void onJoinBoardSuccess() override { ++calls; }
    void onCreateRoomDone(int boardId) override { ++calls; }
    void onGotoRoomDone(bool status) override { ++calls; }
    void onReceiveInviteJoinRoomByPlayer(const std::string& playerName, int roomId, int boardId, const std::string& roomName, int roomLevel, int type) override { ++calls; }
    void showAlertViewWithTextField(const std::string& text, const RoomToJoin& room) override { ++calls; }
    void onSomeOneJoinBoardWithId(int playerId) override { ++calls; }
    void onSOLeaveBoard(int playerId) override { ++calls; }
    void onReady(int playerId, bool ready) override { ++calls; }
    void onTeamInfo() override { ++calls; }
    void onGetMapList() override { ++calls; }
    void onChoseMap() override { ++calls; }
    void onKickBySO(int playerId) override { ++calls; }
    void onSetMaxRoomPlayer(int result) override { ++calls; }
    void onReceivePlayerListToInvite(const std::vector<std::shared_ptr<FriendPlayer>>& players) override { ++calls; }
    void onUpdateBetMoney() override { ++calls; }
    void socialShowUserInfo(const std::shared_ptr<Player>& player) override { ++calls; }
    void socialShowUserInfoFail() override { ++calls; }
    void onUserInfomation(const std::shared_ptr<Player>& player) override { ++calls; }
    void onPlayerInfoWithName(const std::shared_ptr<Player>& player) override { ++calls; }
    void getListTopUserLevel(const RankingRows& listTopUser) override { ++calls; }
    void getListTopUserPercent(const RankingRows& listTopUser) override { ++calls; }
    void getListTopStone(const RankingRows& listTopUser) override { ++calls; }
    void getListTopGold(const RankingRows& listTopUser) override { ++calls; }
    void responseGetFriendsListSuccess() override { ++calls; }
    void onNewMsg(bool hasNew) override { ++calls; }
    void responseGetHistorySuccessWithFriendId(std::int32_t partnerId) override { ++calls; }
    void responseGetMessageSuccessFromFriend(std::int32_t partnerId) override { ++calls; }
    void onRecieveMessage(const std::shared_ptr<const ChatMessage>& line) override { ++calls; }
    void onIngameReceiveChat(const std::string& text) override { ++calls; }
    void onReadMsgWithId(std::int32_t msgId) override { ++calls; }
    void onReadAllMessageOfPlayerId(std::int32_t partnerId) override { ++calls; }
    void onMsgInbox() override { ++calls; }
    void onDeleteMail(std::int32_t msgId) override { ++calls; }
    void onGameConfig() override { ++calls; }
    void initMainScreenLayout() override { ++calls; }
    void onSysPlayerInfo() override { ++calls; }
    void onFinishTutorial(const std::string& text) override { ++calls; }
    void onShowStoryContent() override { ++calls; }
    void makeText(const std::string& text, int seconds) override { ++calls; }
    void showAlert(Alert alert) override { ++calls; }
    void showLoading() override { ++calls; }
    void hideLoading() override { ++calls; }
};

}  // namespace tavix::fuzz
