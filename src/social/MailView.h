#pragma once
// The inbox panel of the social screen's mail tab: one row per conversation partner, newest
// conversation first, with the partner's name, the latest message cut to fit, its date and time,
// a read or unread icon and the number of unread messages; "NO_MAIL" in place of an empty list.
// Touching a row opens the chat window on that partner. The rows follow the store's inbox,
// which the panel reads and never changes: a private line moves its partner's row to the top
// (or adds one there) without a rebuild, read answers refill rows in place. Main thread.

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix {
class MailMessage;
}
namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::social {

// One row: one partner.
class MailItemView : public platform::ui::Button {
public:
    static constexpr platform::Color4B kCream{255, 227, 177, 255};
    static constexpr platform::Color4B kTimeColour{70, 190, 200, 255};
    static constexpr platform::Color4B kSelectedBorder{252, 230, 174, 255};
    static constexpr const char* kDateFormatKey = "DATE_TIME_SORT";

    MailItemView(float y, float width, float height, const MailMessage& mail);

    void resetMailMessage(const MailMessage& mail);
    void setCustomSelected(bool selected);  // a cream border while selected
    std::int32_t friendId() const { return friendId_; }
    // The whole text when it is at most (width - 30) wide, else the longest start of it that
    // fits with "..." after it ("..." alone at worst).
    static std::string getTextCanShow(const std::string& text, float width);

private:
    void createIconOnline(bool read);
    void initName(const std::string& name);    // the partner's name (the label made once)
    void initMessage(const std::string& text);  // the last line, shortened to fit
    void initTime(std::int64_t time);           // its time (milliseconds since 1970) as "DATE_TIME_SORT" says
    void initCountUnread(std::int32_t count);

    std::int32_t friendId_ = 0;
    std::shared_ptr<platform::ui::ImageView> readStatus_, countBackground_;
    std::shared_ptr<platform::ui::Label> name_, message_, time_, count_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::ImageView* readStatus() const { return readStatus_.get(); }
    platform::ui::Label* lbMessage() const { return message_.get(); }
    platform::ui::Label* countUnread() const { return count_.get(); }
    platform::ui::ImageView* countUnreadBG() const { return countBackground_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Label* lbName() const { return name_.get(); }
    platform::ui::Label* lbTime() const { return time_.get(); }
};

// The rows in a vertical list with a thumb of its own.
class MailScrollView : public platform::ui::ScrollView, public platform::ui::ScrollViewDelegate {
public:
    static constexpr float kStep = 70;  // a row and its gap, when a line moves rows
    static constexpr platform::Size kNewRow{220, 60};
    static constexpr float kTrackTop = 0, kTrackBottom = 250;
    static constexpr platform::Point kThumbOrigin{207, 9};

    explicit MailScrollView(const platform::Rect& frame);

    void setListMail(const std::vector<std::shared_ptr<MailMessage>>& inbox);  // every row anew, newest first
    void resetMailStatusWithList(const std::vector<std::shared_ptr<MailMessage>>& inbox);  // refilled in place
    void addNewMailItem(const MailMessage& newest);  // its partner's row to the top, or a new row there
    void setTarget(platform::ui::LifeGuard target, std::function<void()> touchMail);
    void touchMail(MailItemView& row);
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;  // its own delegate: moves the thumb

    std::int32_t selectedPlayerId() const { return selectedPlayerId_; }
    std::vector<MailItemView*> rows() const;  // in the order they were made

private:
    bool updateWithMail(const MailMessage& mail);
    void reOrderAllItemWithMail(MailItemView& row);
    void bringAllItemUpOneStep(float y);
    void moveAll(float distance);
    void removeOldMailItem();
    std::shared_ptr<MailItemView> makeRow(float y, float width, float height, const MailMessage& mail);

    platform::ui::WeakRef<MailItemView> oldSelectItem_;
    std::shared_ptr<platform::ui::ImageView> thumb_;
    platform::ui::LifeGuard targetTouchMail_;
    std::function<void()> touchMail_;
    std::int32_t selectedPlayerId_ = 0;

public:
    // The rest of this class's interface, which the game does not use.
    platform::ui::ImageView* scrollBar() const { return thumb_.get(); }
};

// The panel.
class MailView : public platform::ui::View {
public:
    static constexpr const char* kBackground = "i_khung_lon.png";
    static constexpr platform::Point kTrackOrigin{216, 9};

    MailView();

    void addToOpenGLView();                // shown, on top of the game view
    void removeFromSuperview() override;  // not shown any more, off the game view; kept for the next showing
    bool isShow() const { return isShow_; }

    void resetMailList();                                     // rows anew from the store
    void onReceiveMessageFromPlayerId(std::int32_t partnerId);  // a private line: the newest row moves up
    void onReadAllMessageOfPlayerId(std::int32_t partnerId);
    void onReadMsgWithMsgId(std::int32_t msgId);
    void onDeleteMailWithMsgId(std::int32_t msgId);
    void onDeleteMail();  // the rows anew from the store's inbox
    void onGetMsgHistoryOfPlayerId(std::int32_t partnerId);
    void touchMailItem();  // opens the chat window on the touched row's partner

private:
    void initLayout();
    void addScrollView();
    void addNoMailMessage();

    std::shared_ptr<MailScrollView> list_;
    std::shared_ptr<platform::ui::Label> noMail_;
    bool isShow_ = false;

public:
    // The part of this class's interface that only the tests use.
    MailScrollView* scrollView() const { return list_.get(); }
    platform::ui::Label* noMailLabel() const { return noMail_.get(); }
};

// The row picture of the social screen's lists, and its size (half its pixels, whole points).
std::string rowImageName();
platform::Size rowSize();
float rowGap();  // the y of "SOCIAL_ITEM_INFO_POS"

}  // namespace tavix::social
