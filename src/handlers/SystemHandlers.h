#pragma once
// Handlers of the system and configuration messages: the network halves the command table
// routes to (reader thread) read a typed value (handlers/SessionMessages.h) and hand it to
// their companion, which changes the records on the main thread and then calls the screen
// through the callbacks of handlers/SystemCallbacks.h. No companion is waited for. A base of
// GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

#include <string>

namespace tavix {

struct ServerNoticeData;
struct SysPlayerInfoData;
struct GameConfigData;
struct LobbyListData;
struct StoryContentData;

class SystemHandlers {
public:
    // ---- network halves (the command table routes here)
    void onGetLobbyList(Message& message);       // 6
    void onSysPlayerInfo(Message& message);      // 22
    void onServerMessage(Message& message);      // 45: kinds 0 and 1 an alert, 2 a link alert
    void onMessageClientInfo(Message& message);  // 48: the new-version link alert
    void onFeedback(Message& message);           // 91
    void onTutorial(Message& message);           // 99/1: the tutorial flag, on the reader thread
    void onDoneTutorial(Message& message);       // 99/2
    void onGetStoryContent(Message& message);    // 104/48
    void onGameConfig(Message& message);         // 111/1

    // ---- main-thread companions
    static void onServerMEssageControllerTypeInforOrPopup(const std::string& text);
    static void onServerMEssageControllerTypeWap(const std::string& text, const std::string& link);
    static void onMessageClientInfoController(const ServerNoticeData& notice);
    static void onSysPlayerInfoController(const SysPlayerInfoData& info);
    static void onGameConfigController(const GameConfigData& config);
    static void onLoadLobbyList(const LobbyListData& list);
    static void onFeedbackcontroller(const std::string& text);
    static void onDoneTutorialController(const std::string& text);
    static void onGetStoryContentController(const StoryContentData& story);
};

}  // namespace tavix
