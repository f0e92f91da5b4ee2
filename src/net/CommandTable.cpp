/*
 * Holds the routing data for messages from the server: a constant table pairs a command number,
 * and for some commands a sub-command, with two log texts, a handler id and a guarded flag.
 * commandTable() hands the table out as a read-only view, while handlerName() turns a handler id
 * into text through a separate switch. The two are tied only by HandlerId, so a new handler needs
 * its case in the switch as well as its row. Nothing here dispatches a message or keeps changing
 * state, so the two functions can be called in any order.
 */
#include "net/CommandTable.h"

#include <optional>

namespace tavix {
namespace {

// Rows are filled in by position, and the two log columns have the same pointer type, so swapping
// them would still compile. The command and sub-command together are the key, and each pair occurs
// once; a command is listed either with noSubCommand or with numbered sub-commands, not both. The
// rows are not in numeric order (125 is followed by 19) and the numbers have gaps (46 goes from 6
// to 14), so neither a binary search nor indexing by number would work on the array as it stands.
constexpr CommandRoute routes[] = {
    // command, sub-command (or none), client-log line, console line, handler, guarded
    {-36, noSubCommand, "SC_SET_CLIENT_INFO", nullptr, HandlerId::onSetClientInfoOK, true},
    {3, noSubCommand, "SC_LOGIN_SUCESS", nullptr, HandlerId::onLoginSuccess, true},
    {4, noSubCommand, "SC_LOGIN_FAIL", nullptr, HandlerId::onLoginFail, true},
    {6, noSubCommand, "SC_SYS_LOBBY_LIST", "SC_SYS_LOBBY_LIST", HandlerId::onGetLobbyList, false},
    {7, noSubCommand, "SC_BOARD_LIST", "SC_BOARD_LIST", HandlerId::onReceiveBoardList, false},
    {10, noSubCommand, "SC_SYSTEM_ERROR_MESSAGE", nullptr, HandlerId::showError, false},
    {11, noSubCommand, "SC_KICK_PLAYER", "SC_KICK_PLAYER", HandlerId::onKickBySomeOne, false},
    {14, noSubCommand, "SC_SOMEONE_LEAVE_BOARD", "SC_SOMEONE_LEAVE_BOARD", HandlerId::onSomeOneLeaveBoard, false},
    {21, noSubCommand, "SC_SYS_CREATE_CHARACTER", "SC_SYS_CREATE_CHARACTER", HandlerId::onCreateCharacter, false},
    {22, noSubCommand, "SC_SYS_PLAYER_INFO", "SC_SYS_PLAYER_INFO", HandlerId::onSysPlayerInfo, false},
    {45, noSubCommand, "SC_SERVER_MESSAGE", nullptr, HandlerId::onServerMessage, true},
    {48, noSubCommand, "SC_MESSAGE_CLIENT_VERSION", nullptr, HandlerId::onMessageClientInfo, true},
    {61, noSubCommand, "SC_GAME_TYPE", "SC_GAME_TYPE", HandlerId::onSetGameType, false},
    {71, noSubCommand, "SC_CARD_PAYMENT", "SC_CARD_PAYMENT", HandlerId::onCardPayment, false},
    {79, noSubCommand, "SC_EXCHANGE", "SC_EXCHANGE", HandlerId::onExchange, false},
    {91, noSubCommand, "SC_FEEDBACK", nullptr, HandlerId::onFeedback, false},
    {100, noSubCommand, "SC_SYS_CHANGE_PASS", "SC_SYS_CHANGE_PASS", HandlerId::onChangePass, false},
    {102, noSubCommand, "SC_REGISTER_INFO", nullptr, HandlerId::onRegisterInfo, true},
    {108, noSubCommand, "SC_READY", "SC_READY", HandlerId::onReady, false},
    {123, noSubCommand, "SC_SYS_PAYMENT", "SC_SYS_PAYMENT", HandlerId::onSysPayment, false},
    {125, noSubCommand, "SC_IN_APP_PAYMENT", "SC_IN_APP_PAYMENT", HandlerId::onInAppPayment, false},
    {19, 1, "SC_GET_MSG_HISTORY", "SC_GET_MSG_HISTORY", HandlerId::onGetMsgHistory, false},
    {19, 2, "SC_SEND_MSG", "SC_SEND_MSG", HandlerId::onSendMsg, false},
    {19, 3, "SC_READ_MSG", "SC_READ_MSG", HandlerId::onReadMsg, false},
    {19, 4, "SC_GET_NEW_MSG", "SC_GET_NEW_MSG", HandlerId::onGetNewMsg, false},
    {19, 5, "SC_GET_MSG_INBOX", "SC_GET_MSG_INBOX", HandlerId::onGetMsgInbox, false},
    {19, 6, "SC_READ_ALL_HISTORY_MSG", "SC_READ_ALL_HISTORY_MSG", HandlerId::onReadAllHistoryMsg, false},
    {19, 7, "SC_DELETE_MSG", "SC_DELETE_MSG", HandlerId::onDeleteMsg, false},
    {19, 8, "SC_DELETE_ALL_MSG", "SC_DELETE_ALL_MSG", HandlerId::onDeleteAllMsg, false},
    {46, 1, "SC_LOAD_SHOP", "SC_LOAD_SHOP", HandlerId::onLoadShop, false},
    {46, 2, "SC_BUY_ITEM", "SC_BUY_ITEM", HandlerId::onBuyItem, false},
    {46, 3, "SC_SUB_SELL_SHOP", "SC_SUB_SELL_SHOP", HandlerId::onSellItem, false},
    {46, 4, "SC_SUB_LOAD_INVENTORY", "SC_SUB_LOAD_INVENTORY", HandlerId::onLoadInventory, false},
    {46, 5, "SC_SUB_EQUIP_GEAR", "SC_SUB_EQUIP_GEAR", HandlerId::onEquipGear, false},
    {46, 6, "SC_SUB_UNEQUIP_GEAR", "SC_SUB_UNEQUIP_GEAR", HandlerId::onUnEquipGear, false},
    {46, 14, "SUB_TRANSFORM_ITEM", "SC_SUB_TRANSFORM_ITEM", HandlerId::onTransformItem, false},
    {46, 15, "SUB_CHANGE_ITEM_LEVEL", "SC_SUB_CHANGE_ITEM_LEVEL", HandlerId::onTransformItem, false},
    {46, 16, "SUB_INCREASE_ITEM_STATS", "SC_SUB_INCREASE_ITEM_STATS", HandlerId::onIncreaseStats, false},
    {46, 17, "SUB_ADD_MAGIC_ITEM", "SC_SUB_ADD_MAGIC_ITEM", HandlerId::onAddMagic, false},
    {46, 18, "SUB_TRANSFORM_COST", "SC_SUB_TRANSFORM_COST", HandlerId::onTransformClothesCost, false},
    {46, 19, "SUB_GET_CHANGE_LEVEL_COST", "SC_SUB_GET_CHANGE_LEVEL_COST", HandlerId::onTransformLevelCost, false},
    {46, 20, "SUB_GET_INCREASE_STATS_COST", "SC_SUB_GET_INCREASE_STATS_COST", HandlerId::onIncreaseItemStatCost, false},
    {46, 21, "SUB_GET_ADD_MAGIC_COST", "SUB_GET_ADD_MAGIC_COST", HandlerId::onAddMagicCost, false},
    {46, 22, "SUB_RESET_ITEM", "SC_SUB_RESET_ITEM", HandlerId::onResetItem, false},
    {46, 23, "SUB_RESET_ITEM_PREVIEW", "SC_SUB_RESET_ITEM_PREVIEW", HandlerId::onResetItemPreview, false},
    {46, 24, "SC_CHECK_PASSPORT", nullptr, HandlerId::onCheckPassport, false},
    {99, 1, "SUB_ENABLE_TUTORIAL", nullptr, HandlerId::onTutorial, false},
    {99, 2, "SUB_DONE_TUTORIAL", nullptr, HandlerId::onDoneTutorial, false},
    // The join's answer under its own name: the client log reads one request, one answer.
    {104, 0, "SC_JOIN_BOARD", "SC_JOIN_BOARD", HandlerId::onJoinBoard, false},
    {104, 1, "SC_START_GAME", "SC_START_GAME", HandlerId::onStart, false},
    {104, 2, "SC_MOVE", "SC_MOVE", HandlerId::onMove, false},
    {104, 3, "SC_BONUS", "SC_BONUS", HandlerId::onBonus, false},
    {104, 4, "SC_FIRE", "SC_FIRE", HandlerId::onFire, false},
    {104, 6, "SC_SOMEONE_JOINBOARD", "SC_SOMEONE_JOINBOARD", HandlerId::onSomeOneJoinBoard, false},
    {104, 7, "SC_SET_MAX_PLAYER", "SC_SET_MAX_PLAYER", HandlerId::onSetMaxPlayer, false},
    {104, 9, "SC_SYS_CHAT_ROOM", "SC_SYS_CHAT_ROOM", HandlerId::onChat, false},
    {104, 10, "SC_SET_PASSWORD", "SC_SET_PASSWORD", HandlerId::onSetRoomPass, false},
    {104, 11, "SC_KICK_PLAYER", "SC_KICK_PLAYER", HandlerId::onKickBySomeOne, false},
    {104, 14, "SC_NEXT_TURN", "SC_NEXT_TURN", HandlerId::onNextTurn, false},
    {104, 15, "SC_SOMEONE_DIED", "SC_SOMEONE_DIED", std::nullopt, false},
    {104, 16, "SC_FINISH_GAME", "SC_FINISH_GAME", HandlerId::onFinishGame, false},
    {104, 18, "SC_TEAM_INFOR", "SC_TEAM_INFOR", HandlerId::onTeamInfor, false},
    {104, 19, "SC_PLAYER_INFOR", "SC_PLAYER_INFOR", HandlerId::onPlayerInfo, false},
    {104, 21, "SC_INGAME_GETAVATAR", "SC_INGAME_GETAVATAR", HandlerId::onGetAvatar, false},
    {104, 22, "SC_ITEM_USE", "SC_ITEM_USE", HandlerId::onItemUse, false},
    {104, 23, "SC_LIST_TOP_PLAYER", "SC_LIST_TOP_PLAYER", HandlerId::onGetListTopUser, false},
    {104, 25, "SC_GET_LIST_MAP", "SC_GET_LIST_MAP", HandlerId::onGetListMap, false},
    {104, 26, "SC_CHOOSE_MAP", "SC_CHOOSE_MAP", HandlerId::onChoseMap, false},
    {104, 27, "SC_GET_CHARACTER", "SC_GET_CHARACTER", HandlerId::onGetCharacter, false},
    {104, 30, "SC_DONE_LOADING", "SC_DONE_LOADING", HandlerId::onDoneLoading, false},
    {104, 32, "SC_CREATE_ROOM", "SC_CREATE_ROOM", HandlerId::onCreateRoom, false},
    {104, 33, "SC_GO_TO_ROOM", "SC_GO_TO_ROOM", HandlerId::onGotoRoom, false},
    {104, 34, "SC_GET_USER_SPELLS", "SC_GET_USER_SPELLS", HandlerId::onGetUserSpells, false},
    {104, 35, "SC_CHOOSE_SPELLS", "SC_CHOOSE_SPELLS", HandlerId::onChooseSpells, false},
    {104, 36, "SC_GET_ALL_SPELLS", "SC_GET_ALL_SPELLS", HandlerId::onGetAllSpells, false},
    {104, 38, "SC_USER_INFO", "SC_USER_INFO", HandlerId::onUserInfo, false},
    {104, 39, "SC_JOIN_PLAYER_ROOM", "SC_JOIN_PLAYER_ROOM", HandlerId::joinRoomWithPlayer, false},
    {104, 40, "SC_ROOM_NAME", "SC_ROOM_NAME", HandlerId::onSetRoomName, false},
    {104, 41, "GET_PLAYER_BY_NAME", "GET_PLAYER_BY_NAME", HandlerId::getPlayerInfo, false},
    {104, 43, "SC_GET_LIST_USER_ONLINE", "SC_GET_LIST_USER_ONLINE", HandlerId::onGetListUserOnline, false},
    {104, 44, "SC_INVITE_JOIN_ROOM", "SC_INVITE_JOIN_ROOM", HandlerId::onInviteJoinRoom, false},
    {104, 45, "SC_TRANFORMATION", "SC_TRANFORMATION", HandlerId::onTranformation, false},
    {104, 46, "SC_BONUS_ITEM", "SC_BONUS_ITEM", HandlerId::onUpdateBonusItem, false},
    {104, 48, "SC_STORY_CONTENT", "SC_STORY_CONTENT", HandlerId::onGetStoryContent, false},
    {104, 50, "SC_CHAT_VOICE", "SC_CHAT_VOICE", HandlerId::onChatVoice, false},
    {104, 52, "SC_SET_BET_MONEY", "SC_SET_BET_MONEY", HandlerId::onSetBetMoney, false},
    {104, 68, "SC_PUSH", "SC_PUSH", HandlerId::onPush, false},
    {111, 0, "SC_SYS_SUB_CHOSE_MAGIC_ELEMENT", "SC_SYS_SUB_CHOSE_MAGIC_ELEMENT", HandlerId::onChoseMagic, false},
    {111, 1, "SC_GAME_CONFIG", "SC_GAME_CONFIG", HandlerId::onGameConfig, false},
    {111, 2, "SC_GLOBAL_MESSAGE", "SC_GLOBAL_MESSAGE", HandlerId::onGlobalMessage, false},
    {111, 3, "SC_CHOOSE_GIFT", "SC_CHOOSE_GIFT", HandlerId::onChoseGifts, false},
    {111, 4, "SC_EVENT_GIFT_EXCHANGE_INFO", "SC_EVENT_GIFT_EXCHANGE_INFO", HandlerId::onGiftExchangeInfo, false},
    {111, 5, "SC_EXCHANGE_EVENT_GIFT", "SC_EXCHANGE_EVENT_GIFT", HandlerId::onExchangeGift, false},
    {121, 1, "SC_LIST_FRIEND_REQUEST", "SC_LIST_FRIEND_REQUEST", HandlerId::onGetFriendList, false},
    {121, 3, "SC_REQUEST_FRIEND", "SC_REQUEST_FRIEND", HandlerId::onRequestFriend, false},
    {121, 4, "SC_ACCEPT_REQUEST_FRIEND", "SC_ACCEPT_REQUEST_FRIEND", HandlerId::onAcceptRequestFriend, false},
    {121, 5, "SC_DENY_REQUEST_FRIEND", "SC_DENY_REQUEST_FRIEND", HandlerId::onDenyRequestFriend, false},
    {121, 6, "SC_REMOVE_FRIEND", "SC_REMOVE_FRIEND", HandlerId::onRemoveFriend, false},
    {121, 13, "SC_FRIEND_LIST_ONLINE", "SC_FRIEND_LIST_ONLINE", HandlerId::onGetFriendListOnline, false},
    {126, 53, "SC_SUBMIT_MARKET_ITEM", "SC_SUBMIT_MARKET_ITEM", HandlerId::onSubmitMarketItem, false},
    {126, 54, "SC_CANCEL_MARKET_ITEM", "SC_CANCEL_MARKET_ITEM", HandlerId::onCancelMarketItem, false},
    {126, 55, "SC_BUY_MARKET_ITEM", "SC_BUY_MARKET_ITEM", HandlerId::onBuyMarketItem, false},
    {126, 56, "SC_GET_MARKET_ITEMS_LIST", "SC_GET_MARKET_ITEMS_LIST", HandlerId::onGetMarketItemList, false},
    {126, 57, "SC_ITEM_SOLD_NOTIFICATION", "SC_ITEM_SOLD_NOTIFICATION", HandlerId::onItemSoldNotification, false},
    {126, 60, "SC_REQUIRE_TRANSACTION", "SC_REQUIRE_TRANSACTION", HandlerId::onRequireTransaction, false},
    {126, 61, "SC_ACCEPT_TRANSACTION", "SC_ACCEPT_TRANSACTION", HandlerId::onAcceptTransaction, false},
    {126, 62, "SC_CONFIRMED_ITEM", "SC_CONFIRMED_ITEM", HandlerId::onConfirmItemTransaction, false},
    {126, 63, "SC_CONFIRMED_TRANSACTION", "SC_CONFIRMED_TRANSACTION", HandlerId::onConfirmTransaction, false},
    {126, 64, "SC_LEAVE_TRANSACTION", "SC_LEAVE_TRANSACTION", HandlerId::onLeaveTransaction, false},
    {126, 65, "SC_INVITE_TRANSACTION", "SC_INVITE_TRANSACTION", HandlerId::onInviteTransaction, false},
    {126, 66, "SC_FINISH_TRANSACTION", "SC_FINISH_TRANSACTION", HandlerId::onFinishTransaction, false},
    {126, 67, "SC_CHAT_TRANSACTION", "SC_CHAT_TRANSACTION", HandlerId::onChatTransaction, false},
};

}  // namespace

// The span points at the array itself and takes its length from the initialiser, so an added row
// shows up with no count to update. The array has static storage, so the span and pointers to its
// rows stay valid for the whole run. A row's handler can be empty, as for 104/15, and must be
// checked before its value is used.
std::span<const CommandRoute> commandTable() { return routes; }

// Returns a string literal spelled like the enumerator, so the caller must not free it and can
// keep the pointer. It does not consult routes and therefore also names ids that no row carries.
// It takes a plain HandlerId, so a row's empty handler has to be dealt with before the call.
const char* handlerName(HandlerId handler) {
    // There is no default case, so a compiler with switch warnings on can report an enumerator
    // added without a name here; a default would silence that.
    switch (handler) {
        case HandlerId::onSetClientInfoOK: return "onSetClientInfoOK";
        // No row of routes leads to onConnectFail, onDisconnect or saveUserInfoWithMessage, so a
        // list of names built from the table alone would lack these three.
        case HandlerId::onConnectFail: return "onConnectFail";
        case HandlerId::onDisconnect: return "onDisconnect";
        case HandlerId::saveUserInfoWithMessage: return "saveUserInfoWithMessage";
        // Login success (3) and failure (4) are separate commands with separate handlers, so
        // neither handler has to work out the outcome from the command.
        case HandlerId::onLoginSuccess: return "onLoginSuccess";
        case HandlerId::onLoginFail: return "onLoginFail";
        case HandlerId::onGetLobbyList: return "onGetLobbyList";
        case HandlerId::onReceiveBoardList: return "onReceiveBoardList";
        // Command 10 has no console text and yet is not guarded, so a nullptr console column
        // cannot be read as the guarded flag.
        case HandlerId::showError: return "showError";
        // Two rows lead here, command 11 without a sub-command and 104/11, and both are logged as
        // SC_KICK_PLAYER. Neither this name nor the log text tells which of them arrived; only the
        // numbers do.
        case HandlerId::onKickBySomeOne: return "onKickBySomeOne";
        // Leaving is a command of its own (14), while joining, onSomeOneJoinBoard, comes as 104/6.
        case HandlerId::onSomeOneLeaveBoard: return "onSomeOneLeaveBoard";
        case HandlerId::onCreateCharacter: return "onCreateCharacter";
        // Four ids are easy to mix up: onSysPlayerInfo is 22, onPlayerInfo 104/19, onUserInfo
        // 104/38 and getPlayerInfo 104/41.
        case HandlerId::onSysPlayerInfo: return "onSysPlayerInfo";
        // This is command 45, guarded and without console text; onGlobalMessage is a different
        // route, 111/2, unguarded and with console text.
        case HandlerId::onServerMessage: return "onServerMessage";
        case HandlerId::onMessageClientInfo: return "onMessageClientInfo";
        case HandlerId::onSetGameType: return "onSetGameType";
        case HandlerId::onCardPayment: return "onCardPayment";
        case HandlerId::onExchange: return "onExchange";
        case HandlerId::onFeedback: return "onFeedback";
        case HandlerId::onChangePass: return "onChangePass";
        // Command 102 is the last of the six guarded rows, after -36, 3, 4, 45 and 48; none of the
        // six has console text.
        case HandlerId::onRegisterInfo: return "onRegisterInfo";
        case HandlerId::onReady: return "onReady";
        case HandlerId::onSysPayment: return "onSysPayment";
        case HandlerId::onInAppPayment: return "onInAppPayment";
        case HandlerId::onGetMsgHistory: return "onGetMsgHistory";
        case HandlerId::onSendMsg: return "onSendMsg";
        case HandlerId::onReadMsg: return "onReadMsg";
        case HandlerId::onGetNewMsg: return "onGetNewMsg";
        case HandlerId::onGetMsgInbox: return "onGetMsgInbox";
        case HandlerId::onReadAllHistoryMsg: return "onReadAllHistoryMsg";
        case HandlerId::onDeleteMsg: return "onDeleteMsg";
        case HandlerId::onDeleteAllMsg: return "onDeleteAllMsg";
        case HandlerId::onLoadShop: return "onLoadShop";
        case HandlerId::onBuyItem: return "onBuyItem";
        // The log texts for 46/3 say SC_SUB_SELL_SHOP, so a search for this handler name will not
        // find them.
        case HandlerId::onSellItem: return "onSellItem";
        case HandlerId::onLoadInventory: return "onLoadInventory";
        case HandlerId::onEquipGear: return "onEquipGear";
        case HandlerId::onUnEquipGear: return "onUnEquipGear";
        // Shared by 46/14 and 46/15, whose log texts do differ (SUB_TRANSFORM_ITEM and
        // SUB_CHANGE_ITEM_LEVEL). The handler name alone cannot tell the two apart, and a change
        // to the handler affects both.
        case HandlerId::onTransformItem: return "onTransformItem";
        case HandlerId::onIncreaseStats: return "onIncreaseStats";
        case HandlerId::onAddMagic: return "onAddMagic";
        // Costs have routes of their own, each four above its action: 46/18 goes with 46/14, 46/19
        // with 46/15, 46/20 with 46/16 and 46/21 with 46/17. The first two actions share one
        // handler, but their costs reach two.
        case HandlerId::onTransformClothesCost: return "onTransformClothesCost";
        case HandlerId::onTransformLevelCost: return "onTransformLevelCost";
        case HandlerId::onIncreaseItemStatCost: return "onIncreaseItemStatCost";
        // 46/21 has the same text in both log columns, without the SC_ that 46/14 to 46/20 carry
        // on the console, so a console search for it must leave the prefix out.
        case HandlerId::onAddMagicCost: return "onAddMagicCost";
        case HandlerId::onResetItem: return "onResetItem";
        case HandlerId::onResetItemPreview: return "onResetItemPreview";
        // 46/24 is the only row of command 46 without console text.
        case HandlerId::onCheckPassport: return "onCheckPassport";
        // Both tutorial routes, 99/1 and 99/2, have a client-log text and no console text.
        case HandlerId::onTutorial: return "onTutorial";
        case HandlerId::onDoneTutorial: return "onDoneTutorial";
        // Sub-command 0 is a real key here (104/0), as it is for onChoseMagic (111/0), so code
        // that took a zero sub-command to mean none would lose both routes.
        case HandlerId::onJoinBoard: return "onJoinBoard";
        case HandlerId::onStart: return "onStart";
        case HandlerId::onMove: return "onMove";
        case HandlerId::onBonus: return "onBonus";
        case HandlerId::onFire: return "onFire";
        case HandlerId::onSomeOneJoinBoard: return "onSomeOneJoinBoard";
        case HandlerId::onSetMaxPlayer: return "onSetMaxPlayer";
        case HandlerId::onChat: return "onChat";
        case HandlerId::onSetRoomPass: return "onSetRoomPass";
        // Between this route, 104/14, and onFinishGame, 104/16, lies 104/15, SC_SOMEONE_DIED. Its
        // row has log texts but std::nullopt as its handler, so there is nothing for this switch
        // to name.
        case HandlerId::onNextTurn: return "onNextTurn";
        case HandlerId::onFinishGame: return "onFinishGame";
        case HandlerId::onTeamInfor: return "onTeamInfor";
        case HandlerId::onPlayerInfo: return "onPlayerInfo";
        case HandlerId::onGetAvatar: return "onGetAvatar";
        case HandlerId::onItemUse: return "onItemUse";
        case HandlerId::onGetListTopUser: return "onGetListTopUser";
        case HandlerId::onGetListMap: return "onGetListMap";
        // onChoseMap, onChoseMagic and onChoseGifts are spelled differently from onChooseSpells.
        // The text follows the enumerator letter for letter, so that a logged name can be searched
        // for in the code.
        case HandlerId::onChoseMap: return "onChoseMap";
        case HandlerId::onGetCharacter: return "onGetCharacter";
        case HandlerId::onDoneLoading: return "onDoneLoading";
        case HandlerId::onCreateRoom: return "onCreateRoom";
        case HandlerId::onGotoRoom: return "onGotoRoom";
        case HandlerId::onGetUserSpells: return "onGetUserSpells";
        case HandlerId::onChooseSpells: return "onChooseSpells";
        case HandlerId::onGetAllSpells: return "onGetAllSpells";
        case HandlerId::onUserInfo: return "onUserInfo";
        case HandlerId::joinRoomWithPlayer: return "joinRoomWithPlayer";
        case HandlerId::onSetRoomName: return "onSetRoomName";
        case HandlerId::getPlayerInfo: return "getPlayerInfo";
        case HandlerId::onGetListUserOnline: return "onGetListUserOnline";
        case HandlerId::onInviteJoinRoom: return "onInviteJoinRoom";
        // The spelling matches the log text SC_TRANFORMATION of 104/45; onTransformItem is
        // unrelated by key and belongs to command 46.
        case HandlerId::onTranformation: return "onTranformation";
        case HandlerId::onUpdateBonusItem: return "onUpdateBonusItem";
        case HandlerId::onGetStoryContent: return "onGetStoryContent";
        case HandlerId::onChatVoice: return "onChatVoice";
        case HandlerId::onSetBetMoney: return "onSetBetMoney";
        case HandlerId::onPush: return "onPush";
        case HandlerId::onChoseMagic: return "onChoseMagic";
        case HandlerId::onGameConfig: return "onGameConfig";
        case HandlerId::onGlobalMessage: return "onGlobalMessage";
        case HandlerId::onChoseGifts: return "onChoseGifts";
        case HandlerId::onGiftExchangeInfo: return "onGiftExchangeInfo";
        case HandlerId::onExchangeGift: return "onExchangeGift";
        // 121/1 is logged as SC_LIST_FRIEND_REQUEST, close to the SC_REQUEST_FRIEND of 121/3,
        // which goes to onRequestFriend; the sub-command is the surer guide in a log.
        case HandlerId::onGetFriendList: return "onGetFriendList";
        case HandlerId::onRequestFriend: return "onRequestFriend";
        case HandlerId::onAcceptRequestFriend: return "onAcceptRequestFriend";
        case HandlerId::onDenyRequestFriend: return "onDenyRequestFriend";
        case HandlerId::onRemoveFriend: return "onRemoveFriend";
        case HandlerId::onGetFriendListOnline: return "onGetFriendListOnline";
        case HandlerId::onSubmitMarketItem: return "onSubmitMarketItem";
        case HandlerId::onCancelMarketItem: return "onCancelMarketItem";
        // Buying on the market is 126/55, while onBuyItem is 46/2, so the two purchases reach
        // separate handlers.
        case HandlerId::onBuyMarketItem: return "onBuyMarketItem";
        case HandlerId::onGetMarketItemList: return "onGetMarketItemList";
        case HandlerId::onItemSoldNotification: return "onItemSoldNotification";
        // The face-to-face trade uses 126/60 to 126/67; the market's own routes, 126/53 to 126/57,
        // share the command number, so the command alone does not separate them.
        case HandlerId::onRequireTransaction: return "onRequireTransaction";
        case HandlerId::onAcceptTransaction: return "onAcceptTransaction";
        // 126/62 reports an offer as confirmed or as withdrawn, and TransactionScreen has a
        // callback for each. This name in a log therefore does not prove that the offer stands.
        case HandlerId::onConfirmItemTransaction: return "onConfirmItemTransaction";
        // 126/63 is the do-trade step that follows the offers of 126/62. It moves no gold, stone
        // or item in the trade view, which waits for 126/66.
        case HandlerId::onConfirmTransaction: return "onConfirmTransaction";
        // The trade view's callback for 126/64 takes the transaction key, whereas those for 126/62
        // and 126/63 take a player id, so the two numbers must not be interchanged.
        case HandlerId::onLeaveTransaction: return "onLeaveTransaction";
        case HandlerId::onInviteTransaction: return "onInviteTransaction";
        // 126/66 is the message on which the trade view may change balances and items; if the bag
        // cannot take the received item, nothing is booked.
        case HandlerId::onFinishTransaction: return "onFinishTransaction";
        // 126/67 is the trade's own chat, apart from the room chat of onChat (104/9). The trade
        // view has no chat panel and just adds the line to its chatHistory.
        case HandlerId::onChatTransaction: return "onChatTransaction";
    }
    // Reached for a value that matches no case, such as an arbitrary integer cast to HandlerId.
    // Without this return the function would run off its end, which is undefined behaviour.
    return "unknown";
}

}  // namespace tavix
