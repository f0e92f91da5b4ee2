#pragma once
// The chat window: one full-screen view over the game view with three tabs (the world's lines
// of this run, the room's lines, private conversations with the partner strip), and below them
// one input line with a Send button that sends to the channel of the selected tab. The chat
// service makes it on the first showing, shows and closes it, and destroys it on every screen
// change (ChatWindowHolder, below, is what the service holds). Sent lines are never added here: each
// shows when the server sends it back. A partner's line that arrives while his conversation is
// shown is read: the conversation is marked read on the server, as opening it does.
//
// The input line keeps the whole typed text (at most 160 UTF-16 units) in mChatFull; while the
// player is not typing the field shows only the start of it that fits its width. A touch on the
// margin outside the inner area closes the window. Return in the input line sends, as Send does;
// the sending ends the typing (a phone's keyboard goes away), but on the desktop the line takes
// the keyboard back at once, so the next line follows with Return alone. On the desktop it is a
// modal panel: Tab stays in it, and Escape taps its margin, also while the player types. Main
// thread.

#include "core/social/ChatController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "social/ChatLineColours.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {
class Button;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::social {

class ChatItemView;
class FriendChat;
class NowChat;

class ChatManagerView : public platform::ui::View,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate,
                        public platform::ui::TextFieldDelegate,
                        public ChatLineColours {
public:
    static constexpr platform::Rect kFrame{0, 0, 480, 320};
    static constexpr platform::Rect kLiftedFrame{0, -130, 480, 320};  // while typing
    static constexpr platform::Rect kInnerArea{30, 30, 420, 260};     // a touch outside closes
    static constexpr platform::Point kMarginTap{15, 160};             // on the margin: Escape taps here
    static constexpr platform::Rect kListFrame{40, 70, 400, 190};
    static constexpr platform::Rect kTextFrame{43, 265, 353, 25};
    static constexpr std::size_t kMaxUnits = 160;  // of a typed line
    static constexpr double kSlideSeconds = 0.25;
    static constexpr const char* kCellIdentifier = "chatcell";
    static constexpr int kLineTag = 10;

    enum class Tab { None, World, Now, Private };

    // A new window on the game view, hidden, on its world tab with the world history drawn.
    static std::shared_ptr<ChatManagerView> create();
    ChatManagerView();
    ~ChatManagerView() override;

    // ---- showing
    void addToGLView();   // shown in front, titles looked up again, the appear effect
    void closeDialog();   // keyboard away, hidden (the private tab too)
    void showGlobalChat();
    void showNowChat();
    void hideNowChat();
    void showWithFriendId(std::int32_t playerId, const std::string& name);

    // ---- the tabs
    void worldTouched();
    void nowTouched();
    void privateTouched();
    Tab selectedTab() const;

    // ---- events the service passes on while shown
    void onGlobalChat();
    void drawListChatWith(const std::vector<std::shared_ptr<ChatMessage>>& lines);  // the world lines not drawn yet
    void onReceiveMessage(const std::shared_ptr<const ChatMessage>& line);
    void onGetMsgHistoryOfFriendId(std::int32_t partnerId);
    void resetChat();
    void onDeleteChat();

    // ---- the room's tab and the input line
    void clearNowChat();
    void setTarget(platform::ui::LifeGuard target, std::function<void()> send);
    void sendTouched();
    // The send of each tab; false when nothing was sent (the typed text then stays).
    bool worldSendMess(const std::string& line);    // needs a speaker
    bool privateSendMess(const std::string& line);  // to the chosen partner
    bool nowSendMess();                              // the waiting room sends it
    void touchItem(ChatItemView& line);  // a world line was touched

    bool mShown() const { return shown_; }
    const std::string& mChatFull() const { return chatFull_; }
    platform::ui::TextField* mText() const { return text_.get(); }
    NowChat* mNowChat() const { return nowChat_.get(); }
    // The longest start of `text` that fits `width` in the input line's font.
    std::string getTextCanShow(const std::string& text, float width) const;

    // The world list.
    int numberOfRows(platform::ui::TableView& table) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table, int row) override;
    float heightForRow(platform::ui::TableView& table, int row) override;

    // The input line.
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

    void touchesBegan(const platform::ui::ViewTouch& touch) override;

private:
    void build();
    void resetText();
    void setBtnSelect(platform::ui::Button& tab, platform::ui::View& content);
    void addChat(const std::shared_ptr<const ChatMessage>& line);  // one world line at the end
    void textChanged();
    void endEditing();  // takes the text once, then slides back
    void slide(const platform::Rect& frame);
    void emptyInput();

    std::shared_ptr<platform::ui::Button> tabWorld_, tabNow_, tabPrivate_, send_;
    std::shared_ptr<platform::ui::Label> noFriend_, noMess_;
    int countMess_ = 0;
    std::shared_ptr<platform::ui::TableView> table_;
    std::vector<std::shared_ptr<ChatItemView>> tableData_;
    std::shared_ptr<FriendChat> friendChat_;
    std::shared_ptr<NowChat> nowChat_;
    std::shared_ptr<platform::ui::TextField> text_;
    std::shared_ptr<platform::ui::View> mTouchView_;  // its frame is the inner area a touch must not leave
    platform::ui::LifeGuard mTarget_;
    std::function<void()> mSendNowChat_;
    bool shown_ = false;
    bool canSend_ = false;
    std::string chatFull_;
    platform::NotificationCenter::Registration keyboardObserver_;

public:
    // The part of this class's interface that only the tests use.

    // ---- the room's tab and the input line
    bool mCanSend() const { return canSend_; }
    FriendChat* mFriendChat() const { return friendChat_.get(); }
    platform::ui::TableView* mMessageTable() const { return table_.get(); }
    const std::vector<std::shared_ptr<ChatItemView>>& mTableData() const { return tableData_; }
    platform::ui::Button* mTabTG() const { return tabWorld_.get(); }
    platform::ui::Button* mTabHH() const { return tabNow_.get(); }
    platform::ui::Button* mTabCN() const { return tabPrivate_.get(); }
    platform::ui::Button* sendButton() const { return send_.get(); }
    platform::ui::Label* mNoFriendOnl() const { return noFriend_.get(); }
    platform::ui::Label* mNoMess() const { return noMess_.get(); }

    // The rest of this class's interface, which the game does not use.

    // ---- the room's tab and the input line
    int mCountMess() const { return countMess_; }
};

// What the chat service holds: the window on the game view, taken off it when this goes.
class ChatWindowHolder final : public ChatWindowView {
public:
    ChatWindowHolder();
    ~ChatWindowHolder() override;
    static std::unique_ptr<ChatWindowView> make();  // the maker the social screens install

    bool isShown() const override;
    void addToGLView() override;
    void closeDialog() override;
    void bringToFront() override;
    void showGlobalChat() override;
    void showNowChat() override;
    void hideNowChat() override;
    void showWithFriendId(std::int32_t playerId, const std::string& name) override;
    void onGlobalChat() override;
    void onReceiveMessage(const std::shared_ptr<const ChatMessage>& line) override;
    void onGetMsgHistoryOfFriendId(std::int32_t partnerId) override;
    void resetChat() override;
    void onDeleteChat() override;
    void drawNowChat(const ChatLog& lines) override;
    void addNowChat(const std::shared_ptr<ChatMessage>& line, bool animated) override;
    void clearNowChat() override;
    void setTarget(platform::ui::LifeGuard target, std::function<void()> send) override;
    std::string mChatFull() const override;
    std::string mText() const override;

private:
    std::shared_ptr<ChatManagerView> view_;

public:
    // The part of this class's interface that only the tests use.
    ChatManagerView& view() const { return *view_; }
};

}  // namespace tavix::social
