#pragma once
// The chat service: the world-chat lines of this run, the chat window (built by the social
// screens, destroyed on every screen change), the choice whether world lines may show as a
// banner while the window is not shown, and whether the player may send a world line (one
// speaker item per line). The message handlers hand it every world line and every private
// chat event; it passes them to the window while the window is shown.
//
// Main thread only: the world-line handler appends its line and takes the speaker in one
// main-thread step, so the window never walks a history that changes under it; debug builds
// check the thread in getInstance(). The world history survives logins and screen changes.

#include "core/social/SocialRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

// The chat window as the service drives it (the social screens implement it).
class ChatWindowView {
public:
    virtual ~ChatWindowView() = default;  // removes the window from the game view
    virtual bool isShown() const = 0;
    virtual void onGlobalChat() = 0;                                                 // draw the new world lines
    virtual void onReceiveMessage(const std::shared_ptr<const ChatMessage>& line) = 0;  // a private line
    virtual void onGetMsgHistoryOfFriendId(std::int32_t partnerId) = 0;              // redraw that conversation
    virtual void resetChat() = 0;                                                    // a conversation was deleted
    virtual void onDeleteChat() = 0;                                                 // one private line was deleted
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

class ChatController {
public:
    static constexpr std::int32_t kSpeakerItemId = 240;  // catalogue id of the speaker item

    static ChatController& getInstance();  // created on first use: reads the banner setting
    static void reset();                   // tests: a fresh service on next use

    static void setBanner(std::shared_ptr<WorldChatBanner> banner);  // nullptr removes
    // How the chat window opens on its world tab (the social screens install it); main thread.
    using WindowOpener = std::function<void()>;
    static void setWindowOpener(WindowOpener opener);  // empty removes

    void showView();  // opens the chat window on its world tab; nothing without an opener

    const std::vector<std::shared_ptr<ChatMessage>>& mChatList() const { return chatList_; }  // oldest first
    ChatWindowView* mChatView() const { return chatView_.get(); }  // nullptr when there is no window
    void setMChatView(std::unique_ptr<ChatWindowView> view) { chatView_ = std::move(view); }
    bool mGlobalMessState() const { return globalMessState_; }

    bool getGlobalMessState();             // the setting "GLOBALMESS"; absent: YES, saved at once
    void setGlobalMessState(bool state);   // saved at once
    bool canUseSpeaker() const;            // the player holds a speaker with a count above 0

    void addChat(std::shared_ptr<ChatMessage> line);  // a world line; my own line uses up one speaker
    void onGlobalChat();                   // the newest world line to the window, else as a banner
    void onRecieveMessage(const std::shared_ptr<const ChatMessage>& line);
    void responseGetHistorySuccessWithFriendId(std::int32_t partnerId);
    void resetFriendChat();
    void onDeleteChat();
    void releaseView() { chatView_.reset(); }  // destroys the window; the next show builds a new one

    ChatController();

private:
    ChatWindowView* shownView() const;

    std::vector<std::shared_ptr<ChatMessage>> chatList_;
    std::unique_ptr<ChatWindowView> chatView_;
    bool globalMessState_ = true;
};

}  // namespace tavix
