#pragma once
// The chat service: the world-chat lines of this run, the chat window (made through the maker
// the social screens install, destroyed on every screen change), the choice whether world
// lines may show as a banner while the window is not shown, the format of chat times, and
// whether the player may send a world line (one speaker item per line). The message handlers
// hand it every world line and every private chat event; it passes them to the window while
// the window is shown.
//
// Any screen opens the window through this service: showView (world tab), showNowChat (the
// room's tab, from a waiting room) and showWithFriendId (a private conversation); hideChat
// closes it and keeps it for the next showing.
//
// Main thread only: the world-line handler appends its line and takes the speaker in one
// main-thread step, so the window never walks a history that changes under it; debug builds
// check the thread in getInstance(). The world history survives logins and screen changes.

#include "core/social/SocialRecords.h"
#include "platform/ui/Trackable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

// The chat window as the service and the screens drive it (the social screens implement it).
// It counts as shown from addToGLView until closeDialog.
class ChatWindowView {
public:
    virtual ~ChatWindowView() = default;  // removes the window from the game view
    virtual bool isShown() const = 0;

    // ---- showing
    virtual void addToGLView() = 0;   // shown in front of every other view, with the appear effect
    virtual void closeDialog() = 0;   // the keyboard goes, the window hides; lists and typed text stay
    virtual void bringToFront() = 0;  // in front of every other view of the game view
    virtual void showGlobalChat() = 0;                                               // the world tab
    virtual void showNowChat() = 0;                                                  // the room's tab, enabled
    virtual void hideNowChat() = 0;                                                  // the room's tab disabled
    virtual void showWithFriendId(std::int32_t playerId, const std::string& name) = 0;  // a private conversation

    // ---- events
    virtual void onGlobalChat() = 0;                                                 // draw the new world lines
    virtual void onReceiveMessage(const std::shared_ptr<const ChatMessage>& line) = 0;  // a private line
    virtual void onGetMsgHistoryOfFriendId(std::int32_t partnerId) = 0;              // redraw that conversation
    virtual void resetChat() = 0;                                                    // a conversation was deleted
    virtual void onDeleteChat() = 0;                                                 // one private line was deleted

    // ---- the room's tab, which a waiting room fills and sends from
    virtual void drawNowChat(const ChatLog& lines) = 0;                               // the room's lines, anew
    virtual void addNowChat(const std::shared_ptr<ChatMessage>& line, bool animated) = 0;  // one more below
    virtual void clearNowChat() = 0;                                                 // the tab emptied
    // Who sends a line typed on the room's tab: `send` runs while `target` lives.
    virtual void setTarget(platform::ui::LifeGuard target, std::function<void()> send) = 0;
    virtual std::string mChatFull() const = 0;  // the whole typed line
    virtual std::string mText() const = 0;      // what the input line holds now
};

// The one-line world-chat banner over the game; touching it opens the window on the world
// tab. The common views install it; with none installed no banner shows.
class WorldChatBanner {
public:
    virtual ~WorldChatBanner() = default;
    virtual void makeGlobalMessText(const std::string& text) = 0;
};

// Screens over which no world-chat banner shows (battle, tutorial, login, character creation,
// element choice) derive from this, so their subclasses are quiet as well.
class QuietForWorldChat {
public:
    virtual ~QuietForWorldChat() = default;
};

// Screens that keep a room's chat (the waiting rooms, normal and boss) derive from this: the
// window opened on its world tab over them keeps its room's tab; elsewhere that tab is disabled.
class RoomChatScreen {
public:
    virtual ~RoomChatScreen() = default;
};

class ChatController {
public:
    static constexpr std::int32_t kSpeakerItemId = 240;       // catalogue id of the speaker item
    static constexpr const char* kDateFormatKey = "DATE_TIME_LONG";  // text of the chat times' pattern

    static ChatController& getInstance();  // created on first use: reads the banner setting

    static void setBanner(std::shared_ptr<WorldChatBanner> banner);  // nullptr removes
    // How a new chat window is made (the social screens install it); without a maker the
    // window operations do nothing.
    using WindowMaker = std::function<std::unique_ptr<ChatWindowView>()>;
    static void setWindowMaker(WindowMaker maker);  // empty removes

    // ---- the window (main thread)
    void showView();     // the world tab; the room's tab disabled unless a waiting room is current
    void showNowChat();  // the room's tab, enabled
    void showWithFriendId(std::int32_t playerId, const std::string& name);  // private, the room's tab disabled
    void hideChat();     // closes the window if there is one; it stays for the next showing
    void releaseView() { chatView_.reset(); }  // destroys the window; the next show builds a new one

    const std::vector<std::shared_ptr<ChatMessage>>& mChatList() const { return chatList_; }  // oldest first
    ChatWindowView* mChatView() const { return chatView_.get(); }  // nullptr when there is no window
    std::string formatTime(std::int64_t millisecondsSince1970) const;  // in the device's time zone

    bool getGlobalMessState();             // the setting "GLOBALMESS"; absent: YES, saved at once
    void setGlobalMessState(bool state);   // saved at once
    bool canUseSpeaker() const;            // the player holds a speaker with a count above 0

    void addChat(std::shared_ptr<ChatMessage> line);  // a world line; my own line uses up one speaker
    void onGlobalChat();                   // the newest world line to the window, else as a banner
    void onRecieveMessage(const std::shared_ptr<const ChatMessage>& line);
    void responseGetHistorySuccessWithFriendId(std::int32_t partnerId);
    void resetFriendChat();
    void onDeleteChat();

    ChatController();

private:
    ChatWindowView* shownView() const;
    ChatWindowView* window();  // the window, made when there is none (nullptr without a maker)

    std::vector<std::shared_ptr<ChatMessage>> chatList_;
    std::unique_ptr<ChatWindowView> chatView_;
    bool globalMessState_ = true;
    std::string dateFormat_;

public:
    // The part of this class's interface that only the tests use.
    static void reset();                   // tests: a fresh service on next use

    // ---- the window (main thread)
    void setMChatView(std::unique_ptr<ChatWindowView> view) { chatView_ = std::move(view); }
    bool mGlobalMessState() const { return globalMessState_; }
    const std::string& mDateFormater() const { return dateFormat_; }  // the pattern of chat times

    // The rest of this class's interface, which the game does not use.
    // Plain setters of the fields (setGlobalMessState also saves the setting).
    void setMChatList(std::vector<std::shared_ptr<ChatMessage>> list) { chatList_ = std::move(list); }
    void setMGlobalMessState(bool state) { globalMessState_ = state; }
    void setMDateFormater(std::string pattern) { dateFormat_ = std::move(pattern); }
};

}  // namespace tavix
