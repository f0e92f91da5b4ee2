#pragma once
// One chat line in every chat list (the world list, the room's tab, a private conversation):
// the sender's name and a colon in the sender's colour, the text beside it wrapped over as many
// rows as it needs, optionally a row with the line's date and time below it and a delete button
// at its right end. The view works out its own height, so lists stack lines one under another.
// While touched it shows rounded corners and a border and, when the touch ends, tells its owner.
// The delete button asks the player first, then the server to delete the line; the line goes
// when the answer has taken it out of the store. Main thread.

#include "core/social/SocialRecords.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tavix::platform::ui {
class Button;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::social {

class ChatItemView : public platform::ui::View {
public:
    static constexpr float kFontSize = 13;
    static constexpr float kTimeFontSize = 9;
    static constexpr float kNameGap = 3;          // between the colon and the text
    static constexpr float kDeleteRoom = 20;      // kept free for the delete button
    static constexpr platform::Color4B kTextColour{75, 55, 18, 255};
    static constexpr platform::Color4B kTimeColour{21, 93, 101, 255};
    static constexpr platform::Rect kTimeFrame{275, 0, 100, 12};  // y: below the text rows
    static constexpr const char* kDeleteImage = "i_delete_chat_the_gioi_click.png";
    static constexpr const char* kDeletePressedImage = "i_delete_chat_the_gioi_dongchat.png";

    using TouchAction = std::function<void(ChatItemView&)>;

    ChatItemView();
    ~ChatItemView() override;

    // Lays the line out `width` wide with its top at `y`. The owner (`target`) is told of a
    // touch through `touch` while it lives; `deletable` gives the line its delete button. A line
    // whose time is below 0 (a room's line) shows neither time nor delete button.
    void setChatMessage(const std::shared_ptr<const ChatMessage>& line, platform::Color4B colour, float width, float y,
                        bool showTime, platform::ui::LifeGuard target, bool deletable, TouchAction touch);
    // In use (shown) or free (hidden); either way the owner and its actions are forgotten.
    void setShow(bool shown);
    void askDelete();   // the delete button: asks the player first, then deleteItem
    void deleteItem();  // asks the server to delete the line

    int nRow() const { return nRow_; }                 // rows of text, plus the time's row
    int mHeightRow() const { return heightRow_; }      // one row: a line of the font, taken up to whole points
    const std::shared_ptr<const ChatMessage>& chatMessage() const { return chatMessage_; }
    bool mShown() const { return shown_; }

    void touchesBegan(const platform::ui::ViewTouch& touch) override;
    void touchesEnded(const platform::ui::ViewTouch& touch) override;
    void touchesCancelled(const platform::ui::ViewTouch& touch) override;

private:
    bool reacts() const;  // the owner lives and listens to touches
    void highlight(bool on);
    float setName(const std::string& name, platform::Color4B colour);  // the name's width
    void setContent(const std::string& text, float left, float width);
    void setShowTime(std::int64_t time);
    void makeDeleteButton();

    platform::ui::LifeGuard target_;
    bool hasTarget_ = false;
    bool deleteAction_ = false;  // the owner gave a delete operation: the line shows its button (which sends the delete itself)
    TouchAction mTouchAction_;
    bool mAddDeleteBtn_ = false;  // the delete button has been made
    std::shared_ptr<platform::ui::Label> mName_, mContent_, mTime_;
    std::shared_ptr<platform::ui::Button> mDeleteBtn_;
    int nRow_ = 0;
    int heightRow_ = 0;
    std::shared_ptr<const ChatMessage> chatMessage_;
    bool shown_ = false;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mName() const { return mName_.get(); }
    platform::ui::Label* mContent() const { return mContent_.get(); }
    platform::ui::Label* mTime() const { return mTime_.get(); }
    platform::ui::Button* mDeleteBtn() const { return mDeleteBtn_.get(); }
    bool deleteShown() const;  // the delete button lies on the line

    // The rest of this class's interface, which the game does not use.
    // Plain setters of the fields the lists read.
    void set_nRow(int rows) { nRow_ = rows; }
    void setMHeightRow(int height) { heightRow_ = height; }
    void set_chatMessage(std::shared_ptr<const ChatMessage> line) { chatMessage_ = std::move(line); }
    void setMShown(bool shown) { shown_ = shown; }
};

}  // namespace tavix::social
