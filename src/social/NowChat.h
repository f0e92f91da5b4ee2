#pragma once
// The chat window's room tab: the lines of the waiting room the player sits in, one under
// another, newest at the bottom, with a thumb and track of its own. It keeps no lines: the
// waiting room keeps the room's chat, draws it in when its chat opens and appends each new line
// while the window shows. A touched line only highlights. Main thread.

#include "core/social/SocialRecords.h"
#include "platform/ui/ScrollView.h"
#include "social/ChatLineColours.h"

#include <functional>
#include <memory>

namespace tavix::platform::ui {
class ImageView;
}

namespace tavix::social {

class ChatItemView;

class NowChat : public platform::ui::ScrollView, public platform::ui::ScrollViewDelegate, public ChatLineColours {
public:
    static constexpr platform::Rect kFrame{40, 70, 400, 190};
    static constexpr float kLineWidth = 390;
    static constexpr float kTrackTop = 7;     // where the thumb's travel starts
    static constexpr float kTrackBottom = 176;  // and ends (190 less 14)

    NowChat();

    void drawListChatWith(const ChatLog& lines);  // the tab emptied, then every line in order
    void addChat(const std::shared_ptr<const ChatMessage>& line, bool animated);  // one more below
    void clearNowChat();  // every line out of use, nothing to scroll, no touch receiver
    void checkShowScroll();
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;  // its own delegate: moves the thumb

    std::vector<ChatItemView*> lineViews() const;  // in the order they were laid

private:
    void touchItem(ChatItemView& line);

    float contentHeight_ = 0;
    int countMess_ = 0;
    platform::ui::LifeGuard mTarget_;
    std::function<void(ChatItemView&)> mTouchAction_;
    std::shared_ptr<platform::ui::ImageView> track_, thumb_;
    bool showBar_ = false;

public:
    // The part of this class's interface that only the tests use.
    float mContentH() const { return contentHeight_; }
    int mCountMess() const { return countMess_; }
    bool mShowBar() const { return showBar_; }
    platform::ui::ImageView* mScrollBar() const { return thumb_.get(); }
    platform::ui::ImageView* mLine() const { return track_.get(); }

    // The rest of this class's interface, which the game does not use.
    // Who hears of a touched line (nobody by default).
    void setTarget(platform::ui::LifeGuard target, std::function<void(ChatItemView&)> touchAction);
};

}  // namespace tavix::social
