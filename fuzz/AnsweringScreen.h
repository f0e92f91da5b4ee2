#pragma once
// Written by fuzz/answering_screen.py: do not edit; run the script again when a callback
// interface changes. One screen that answers every callback of the handlers and the sinks
// they report to, doing nothing but counting, so that every companion runs to its end.
// callbacks: 119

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

#include <array>
#include <cstddef>
#include <cstdio>

namespace tavix::fuzz {

// The callbacks by name, as Interface::method, in the order of AnsweringScreen::reached.
inline constexpr std::array<const char*, 116> answeringCallbacks = {
    "OnStartGame::onStartGame",
    "InitPhysicMapAndShooter::initPhysicMapAndShooter",
    "OnBatleWithGameInfo::onBatleWithGameInfo",
    "OnNextTurnHandler::onNextTurnHandler",
    "OnMoveHandler::onMoveHandler",
    "OnFireHandler::onFireHandler",
    "OnFinishGame::onFinishGame",
    "OnItemUseOnBattle::onItemUseOnBattle",
    "OnBonusWithType::onBonusWithType",
    "OnTranformationWithUser::onTranformationWithUser",
    "OnPushWithUserID::onPushWithUserID",
    "OnPlayerInfoBattle::onPlayerInfoBattle",
    "OnDoneLoading::onDoneLoading",
    "OnChat::onChat",
    "OnChatVoice::onChatVoice",
    "OnReceiveSpellList::onReceiveSpellList",
    "OnGetCharacterInfo::onGetCharacterInfo",
    "CheckPassPortResponse::checkPassPortResponse",
    "OnReceiveGiftsList::onReceiveGiftsList",
    "RewardScenes::open",
    "OnGiftExchangeInfo::onGiftExchangeInfo",
    "OnLoadShopWithType::onLoadShopWithType",
    "OnBuyItemSuccessWithCost::onBuyItemSuccessWithCost",
    "OnSellItem::onSellItem",
    "OnEquipGearForChar::onEquipGearForChar",
    "OnEquipGearForCharFailWithMessage::onEquipGearForCharFailWithMessage",
    "OnUnEquipGearForChar::onUnEquipGearForChar",
    "ExchangeSuccess::exchangeSuccess",
    "OnLoadTransformClothesCost::onLoadTransformClothesCost",
    "OnLoadTransformLevelCost::onLoadTransformLevelCost",
    "OnLoadIncreaseItemStatCost::onLoadIncreaseItemStatCost",
    "OnLoadMagicCost::onLoadMagicCost",
    "TransformItemResponse::transformItemResponse",
    "UpdateWithItemInfo::updateWithItemInfo",
    "AlertPopup::alert",
    "OnLoginFail::onLoginFail",
    "OnRegisterInfoFail::onRegisterInfoFail",
    "OnRegisterInfoSuccessWithJson::onRegisterInfoSuccessWithJson",
    "HideMainView::hideMainView",
    "OnCreateCharacterSuccess::onCreateCharacterSuccess",
    "OnChoseMagicSuccess::onChoseMagicSuccess",
    "ShowErrorMessage::showErrorMessage",
    "SocialShowErrorJoinRoom::socialShowErrorJoinRoom",
    "OnDisconnectOnRoomWithMessage::onDisconnectOnRoomWithMessage",
    "FinishGameByDisconnect::finishGameByDisconnect",
    "OnChangePassSuccess::onChangePassSuccess",
    "FriendStoreReset::resetForNewLogin",
    "OnSubmitMarketItemWithID::onSubmitMarketItemWithID",
    "OnCancleMarketItemWithID::onCancleMarketItemWithID",
    "OnBuyMarketItemWithInfo::onBuyMarketItemWithInfo",
    "OnSoldMarketItemWithID::onSoldMarketItemWithID",
    "OnViewMarketList::onViewStaff",
    "OnViewMarketList::onViewClothes",
    "OnViewMarketList::onViewHat",
    "OnViewMarketList::onViewHair",
    "OnViewMarketList::onViewOther",
    "OnConfirmItemTransactionWithID::onConfirmItemTransactionWithID",
    "OnUnconfirmItemTransactionWithID::onUnconfirmItemTransactionWithID",
    "OnConfirmTransactionWithID::onConfirmTransactionWithID",
    "OnFinishTransactionWithGold::onFinishTransactionWithGold",
    "OnLeaveTransactionWithKey::onLeaveTransactionWithKey",
    "OnChatTransactionWithID::onChatTransactionWithID",
    "SubViewHost::enterSubView",
    "SubViewHost::exitFromSubView",
    "DrawAllMyItems::drawAllMyItems",
    "ResetItem::resetItem",
    "UpdateMoney::updateMoney",
    "TradeViews::showInvitation",
    "TradeViews::openTrade",
    "OnSysPaymentData::onSysPaymentData",
    "ResponseInAppPayment::responseInAppPayment",
    "OnReceiveRoomList::onReceiveRoomList",
    "OnChoseRoom::onChoseRoom",
    "OnJoinBoardSuccess::onJoinBoardSuccess",
    "OnCreateRoomDone::onCreateRoomDone",
    "OnGotoRoomDone::onGotoRoomDone",
    "OnReceiveInviteJoinRoom::onReceiveInviteJoinRoomByPlayer",
    "ShowAlertViewWithTextField::showAlertViewWithTextField",
    "OnSomeOneJoinBoard::onSomeOneJoinBoardWithId",
    "OnSOLeaveBoard::onSOLeaveBoard",
    "OnReady::onReady",
    "OnTeamInfo::onTeamInfo",
    "OnGetMapList::onGetMapList",
    "OnChoseMap::onChoseMap",
    "OnKickBySO::onKickBySO",
    "OnSetMaxRoomPlayer::onSetMaxRoomPlayer",
    "OnReceivePlayerListToInvite::onReceivePlayerListToInvite",
    "OnUpdateBetMoney::onUpdateBetMoney",
    "SocialShowUserInfo::socialShowUserInfo",
    "SocialShowUserInfoFail::socialShowUserInfoFail",
    "OnUserInfomation::onUserInfomation",
    "OnPlayerInfoWithName::onPlayerInfoWithName",
    "GetListTopUserLevel::getListTopUserLevel",
    "GetListTopUserPercent::getListTopUserPercent",
    "GetListTopStone::getListTopStone",
    "GetListTopGold::getListTopGold",
    "ResponseGetFriendsListSuccess::responseGetFriendsListSuccess",
    "OnNewMsg::onNewMsg",
    "ResponseSendMessageSuccessWithFriendId::responseSendMessageSuccessWithFriendId",
    "ResponseGetHistorySuccessWithFriendId::responseGetHistorySuccessWithFriendId",
    "ResponseGetMessageSuccessFromFriend::responseGetMessageSuccessFromFriend",
    "OnRecieveMessage::onRecieveMessage",
    "OnIngameReceiveChat::onIngameReceiveChat",
    "OnReadMsgWithId::onReadMsgWithId",
    "OnReadAllMessageOfPlayerId::onReadAllMessageOfPlayerId",
    "OnMsgInbox::onMsgInbox",
    "OnDeleteMail::onDeleteMail",
    "OnGameConfig::onGameConfig",
    "InitMainScreenLayout::initMainScreenLayout",
    "OnSysPlayerInfo::onSysPlayerInfo",
    "OnFinishTutorial::onFinishTutorial",
    "OnShowStoryContent::onShowStoryContent",
    "Notices::makeText",
    "Notices::showAlert",
    "LoginLoadingView::showLoading",
    "LoginLoadingView::hideLoading",
};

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
                              public OnChangePassSuccess,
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
                              public ResponseSendMessageSuccessWithFriendId,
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
    std::array<std::size_t, answeringCallbacks.size()> reached{};  // calls of each callback

    // Writes how many callbacks ran at least once, then those that never ran.
    void printReached(std::FILE* out) const {
        std::size_t count = 0;
        for (const auto calls : reached) count += calls > 0;
        std::fprintf(out, "callbacks reached: %zu of %zu\n", count, reached.size());
        for (std::size_t at = 0; at < reached.size(); ++at)
            if (reached[at] == 0) std::fprintf(out, "  never: %s\n", answeringCallbacks[at]);
    }

    void onStartGame() override { reach(0); }
    void initPhysicMapAndShooter() override { reach(1); }
    void onBatleWithGameInfo(const GamePlayInfo& gameInfo) override { reach(2); }
    void onNextTurnHandler(std::shared_ptr<NextturnData> nextTurn) override { reach(3); }
    void onMoveHandler(std::shared_ptr<CharacterMoveData> move) override { reach(4); }
    void onFireHandler(std::shared_ptr<BulletFireData> fire) override { reach(5); }
    void onFinishGame() override { reach(6); }
    void onItemUseOnBattle(std::shared_ptr<ItemInfo> item, bool isSuccess) override { reach(7); }
    void onBonusWithType(int kind, int amount, int userId) override { reach(8); }
    void onTranformationWithUser(int userId, float x, float y, float centerX, float centerY) override { reach(9); }
    void onPushWithUserID(int userId, float x, float y, int direction, int total) override { reach(10); }
    void onPlayerInfoBattle(std::shared_ptr<BatleUserInfo> info) override { reach(11); }
    void onDoneLoading() override { reach(12); }
    void onChat(int userId, const std::string& text) override { reach(13); }
    void onChatVoice(const std::vector<std::uint8_t>& sound, int userId, const std::string& fileType) override { reach(14); }
    void onReceiveSpellList(const std::vector<std::shared_ptr<ItemInfo>>& spells, int total) override { reach(15); }
    void onGetCharacterInfo() override { reach(16); }
    void checkPassPortResponse(const std::optional<std::string>& reason, bool success) override { reach(17); }
    void onReceiveGiftsList(const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType) override { reach(18); }
    void open(platform::Node& host, const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType, std::function<void()> onClose) override { reach(19); }
    void onGiftExchangeInfo() override { reach(20); }
    void onLoadShopWithType(int itemType, int totalItem, const ItemVector& items) override { reach(21); }
    void onBuyItemSuccessWithCost(std::int32_t cost, std::int32_t gold, const ItemVector& listItems) override { reach(22); }
    void onSellItem(const std::string& text, int itemId, int sellCost, int amountSell) override { reach(23); }
    void onEquipGearForChar(bool success, int inventoryId) override { reach(24); }
    void onEquipGearForCharFailWithMessage(const std::string& reason) override { reach(25); }
    void onUnEquipGearForChar(bool success, int inventoryId) override { reach(26); }
    void exchangeSuccess() override { reach(27); }
    void onLoadTransformClothesCost(int stone, int gold) override { reach(28); }
    void onLoadTransformLevelCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) override { reach(29); }
    void onLoadIncreaseItemStatCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) override { reach(30); }
    void onLoadMagicCost(const std::vector<MagicCost>& costs, int maxLevel) override { reach(31); }
    void transformItemResponse(const std::string& text, bool success) override { reach(32); }
    void updateWithItemInfo(const ItemPtr& item) override { reach(33); }
    UpdateWithItemInfo* alert() override { reach(34); return nullptr; }
    void onLoginFail() override { reach(35); }
    void onRegisterInfoFail(const std::string& notice) override { reach(36); }
    void onRegisterInfoSuccessWithJson(const std::string& activationData) override { reach(37); }
    void hideMainView() override { reach(38); }
    void onCreateCharacterSuccess() override { reach(39); }
    void onChoseMagicSuccess(int success, const std::string& reason) override { reach(40); }
    void showErrorMessage(const std::string& text) override { reach(41); }
    void socialShowErrorJoinRoom(const std::string& text) override { reach(42); }
    void onDisconnectOnRoomWithMessage(const std::string& text) override { reach(43); }
    void finishGameByDisconnect() override { reach(44); }
    void onChangePassSuccess() override { reach(45); }
    void resetForNewLogin() override { reach(46); }
    void onSubmitMarketItemWithID(int inventoryId) override { reach(47); }
    void onCancleMarketItemWithID(int inventoryId) override { reach(48); }
    void onBuyMarketItemWithInfo(const std::shared_ptr<ItemInfo>& item) override { reach(49); }
    void onSoldMarketItemWithID(int inventoryId, std::int32_t goldGet, std::int32_t stoneGet) override { reach(50); }
    void onViewStaff(const Listings& listings) override { reach(51); }
    void onViewClothes(const Listings& listings) override { reach(52); }
    void onViewHat(const Listings& listings) override { reach(53); }
    void onViewHair(const Listings& listings) override { reach(54); }
    void onViewOther(const Listings& listings) override { reach(55); }
    void onConfirmItemTransactionWithID(int userId, std::int64_t gold, std::int64_t stone, const std::shared_ptr<ItemInfo>& item) override { reach(56); }
    void onUnconfirmItemTransactionWithID(int userId) override { reach(57); }
    void onConfirmTransactionWithID(int userId) override { reach(58); }
    void onFinishTransactionWithGold(std::int64_t gold, std::int64_t stone, const std::shared_ptr<ItemInfo>& item, int inventoryId, int amount) override { reach(59); }
    void onLeaveTransactionWithKey(int transactionKey) override { reach(60); }
    void onChatTransactionWithID(int userId, const std::string& content) override { reach(61); }
    void enterSubView() override { reach(62); }
    void exitFromSubView() override { reach(63); }
    void drawAllMyItems(int index) override { reach(64); }
    void resetItem() override { reach(65); }
    void updateMoney() override { reach(66); }
    void showInvitation(int transactionKey, const std::string& content) override { reach(67); }
    void openTrade(int transactionKey, const std::string& partnerName, int partnerId) override { reach(68); }
    void onSysPaymentData(int kind, const std::string& thumpUrl, const std::string& data) override { reach(69); }
    void responseInAppPayment(int resultFlag, const std::string& resultString) override { reach(70); }
    void onReceiveRoomList(const std::vector<RoomInfo>& rooms, int roomCount) override { reach(71); }
    void onChoseRoom() override { reach(72); }
    void onJoinBoardSuccess() override { reach(73); }
    void onCreateRoomDone(int boardId) override { reach(74); }
    void onGotoRoomDone(bool status) override { reach(75); }
    void onReceiveInviteJoinRoomByPlayer(const std::string& playerName, int roomId, int boardId, const std::string& roomName, int roomLevel, int type) override { reach(76); }
    void showAlertViewWithTextField(const std::string& text, const RoomToJoin& room) override { reach(77); }
    void onSomeOneJoinBoardWithId(int playerId) override { reach(78); }
    void onSOLeaveBoard(int playerId) override { reach(79); }
    void onReady(int playerId, bool ready) override { reach(80); }
    void onTeamInfo() override { reach(81); }
    void onGetMapList() override { reach(82); }
    void onChoseMap() override { reach(83); }
    void onKickBySO(int playerId) override { reach(84); }
    void onSetMaxRoomPlayer(int result) override { reach(85); }
    void onReceivePlayerListToInvite(const std::vector<std::shared_ptr<FriendPlayer>>& players) override { reach(86); }
    void onUpdateBetMoney() override { reach(87); }
    void socialShowUserInfo(const std::shared_ptr<Player>& player) override { reach(88); }
    void socialShowUserInfoFail() override { reach(89); }
    void onUserInfomation(const std::shared_ptr<Player>& player) override { reach(90); }
    void onPlayerInfoWithName(const std::shared_ptr<Player>& player) override { reach(91); }
    void getListTopUserLevel(const RankingRows& listTopUser) override { reach(92); }
    void getListTopUserPercent(const RankingRows& listTopUser) override { reach(93); }
    void getListTopStone(const RankingRows& listTopUser) override { reach(94); }
    void getListTopGold(const RankingRows& listTopUser) override { reach(95); }
    void responseGetFriendsListSuccess() override { reach(96); }
    void onNewMsg(bool hasNew) override { reach(97); }
    void responseSendMessageSuccessWithFriendId(std::int32_t friendId) override { reach(98); }
    void responseGetHistorySuccessWithFriendId(std::int32_t partnerId) override { reach(99); }
    void responseGetMessageSuccessFromFriend(std::int32_t partnerId) override { reach(100); }
    void onRecieveMessage(const std::shared_ptr<const ChatMessage>& line) override { reach(101); }
    void onIngameReceiveChat(const std::string& text) override { reach(102); }
    void onReadMsgWithId(std::int32_t msgId) override { reach(103); }
    void onReadAllMessageOfPlayerId(std::int32_t partnerId) override { reach(104); }
    void onMsgInbox() override { reach(105); }
    void onDeleteMail(std::int32_t msgId) override { reach(106); }
    void onGameConfig() override { reach(107); }
    void initMainScreenLayout() override { reach(108); }
    void onSysPlayerInfo() override { reach(109); }
    void onFinishTutorial(const std::string& text) override { reach(110); }
    void onShowStoryContent() override { reach(111); }
    void makeText(const std::string& text, int seconds) override { reach(112); }
    void showAlert(Alert alert) override { reach(113); }
    void showLoading() override { reach(114); }
    void hideLoading() override { reach(115); }

private:
    void reach(std::size_t callback) { ++reached[callback]; }
};

}  // namespace tavix::fuzz
