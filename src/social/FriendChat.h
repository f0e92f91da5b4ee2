#pragma once
// The chat window's private tab: the partner strip over the conversation with the selected
// partner, drawn as line views (own lines and the partner's in their two colours, each with its
// time and delete button). It asks the server for a partner's history the first time that
// partner is selected (and locks the strip until it comes), marks a conversation read on the
// server when it is opened, draws it, appends a line that arrives for it, takes out a line the
// server deleted, and sends what is typed to the selected partner. The conversations live in
// the friends store; the tab only draws them. Line views are pooled: a draw frees them all and
// reuses them in order. Main thread.

#include "core/social/SocialRecords.h"
#include "platform/ui/ScrollView.h"
#include "social/ChatLineColours.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::social {

class ChatItemView;
class FriendScroll;

class FriendChat : public platform::ui::View, public platform::ui::ScrollViewDelegate, public ChatLineColours {
public:
    static constexpr platform::Rect kFrame{40, 70, 400, 190};
    static constexpr platform::Rect kMessageFrame{0, 35, 400, 155};
    static constexpr float kStripTrackTop = 25;
    static constexpr float kThumbTop = 7;  // the thumb's travel: 7 to the view's height less 14

    FriendChat();
    ~FriendChat() override;

    void showWithFriendId(std::int32_t partnerId);      // marked read, then selected in the strip
    void drawListChatWith(const ChatLog* lines);         // the whole conversation; none or empty: no messages
    void addChat(const std::shared_ptr<const ChatMessage>& line, bool animated);  // one more below
    void markAllMessageAsReadOfPlayerId(std::int32_t partnerId);  // asks the server when a line is unread
    // Sends the text to the selected partner; false (nothing sent) when the store has no entry
    // for the strip's partner.
    bool sendTextToPlayer(const std::string& text);
    void onDeleteChat();  // the selected conversation lost one line in the store
    void resetChat();     // a whole conversation was deleted: the selected partner anew
    void selectPlayer();  // the strip selected a partner

    FriendScroll* mFriendScroll() const { return strip_.get(); }

    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

private:
    void initBg();            // the strip's track
    void initFriendScroll();  // the partner strip
    void initScrollChat();    // the conversation's view, its thumb and track
    void initNoMess();        // the no-messages notice, made on first need
    static platform::Rect noMessPlace();
    bool checkToGetChatLogOfPlayerId(std::int32_t partnerId);  // false: a history was asked for
    void resetViewWithList(const ChatLog* lines);
    void bringUpAllViewHigherThan(float top, float distance);
    ChatItemView& findUnuseChatItem();
    void showNoMess(bool show);
    void checkShowScroll();

    std::shared_ptr<FriendScroll> strip_;
    std::shared_ptr<platform::ui::ScrollView> messages_;
    std::vector<std::shared_ptr<ChatItemView>> pool_;
    float contentHeight_ = 0;
    std::shared_ptr<platform::ui::Label> noMess_;
    std::shared_ptr<platform::ui::ImageView> thumb_, track_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::ScrollView* mMessageView() const { return messages_.get(); }
    const std::vector<std::shared_ptr<ChatItemView>>& mChatItemViewList() const { return pool_; }
    std::vector<ChatItemView*> shownLines() const;  // in use, top to bottom
    float mContentH() const { return contentHeight_; }
    platform::ui::Label* mNoMess() const { return noMess_.get(); }
    platform::ui::ImageView* mScrollBar() const { return thumb_.get(); }
    platform::ui::ImageView* mLine() const { return track_.get(); }
};

}  // namespace tavix::social
