#include "social/ChatItemView.h"

#include "core/GameResources.h"
#include "core/social/ChatController.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "social/ConfirmDeletion.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

namespace {

const Font& lineFont() {
    static const Font font{"Windsor", ChatItemView::kFontSize};
    return font;
}

// The lines a paragraph takes broken at its blanks to `width`, as the labels draw it: a word
// that does not fit on a line of its own is cut between characters.
int wrappedParagraph(const std::string& text, float width) {
    const auto fits = [&](const std::string& line) { return views::measureText(line, lineFont()).width <= width; };
    int lines = 0;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(i, end - i);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (fits(candidate) || (line.empty() && word.empty())) {
            line = candidate;
        } else if (!line.empty()) {
            ++lines;  // the same word again on a fresh line
            line.clear();
            continue;
        } else {
            const std::size_t characters = utf8::length(word);
            for (std::size_t j = 0; j < characters;) {
                const std::string more = line + std::string(utf8::substring(word, j, 1));
                if (!line.empty() && !fits(more)) {
                    ++lines;
                    line.clear();
                    continue;
                }
                line = more;
                ++j;
            }
        }
        i = end + 1;
    }
    return lines + 1;
}

// The lines of the whole text: each of its paragraphs starts a line.
int wrappedLines(const std::string& text, float width) {
    int lines = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines += wrappedParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width);
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

ChatItemView::ChatItemView() = default;

ChatItemView::~ChatItemView() = default;

void ChatItemView::setChatMessage(const std::shared_ptr<const ChatMessage>& line, Color4B colour, float width, float y,
                                  bool showTime, LifeGuard target, bool deletable, TouchAction touch) {
    chatMessage_ = line;
    target_ = std::move(target);
    hasTarget_ = true;
    deleteAction_ = deletable;
    mTouchAction_ = std::move(touch);

    const float nameWidth = setName(line->fromName(), colour);
    const float room = deleteAction_ ? kDeleteRoom : 0;
    // A very wide name still leaves the text a column of one point.
    const float column = std::max(1.0f, std::floor(width - nameWidth - kNameGap - room));
    setContent(line->text(), nameWidth + kNameGap, column);

    if (line->time() >= 0) {
        makeDeleteButton();
        if (showTime) {
            setShowTime(line->time());
        } else if (mTime_) {
            mTime_->setHidden(true);
        }
        if (deleteAction_) {
            const Size button = mDeleteBtn_->frame().size;
            const int half = nRow_ * heightRow_ / 2;  // whole points, as the row count is
            mDeleteBtn_->setFrame({width - button.width, float(half) - button.height / 2, button.width, button.height});
            if (mDeleteBtn_->superview() != this) addSubview(mDeleteBtn_);
        } else {
            mDeleteBtn_->removeFromSuperview();
        }
    } else {
        if (mTime_) mTime_->setHidden(true);
        if (mDeleteBtn_) mDeleteBtn_->removeFromSuperview();
    }
    setFrame({0, y, width, float(heightRow_ * nRow_)});
}

float ChatItemView::setName(const std::string& name, Color4B colour) {
    if (!mName_) {
        mName_ = make<Label>();
        mName_->setFont(lineFont());
        mName_->setTextAlignment(TextAlign::Left);
        mName_->setBackgroundColor(std::nullopt);
        addSubview(mName_);
        // A row holds a whole line of the font: cut down to whole points it would not, and the
        // text label would shorten its text to the rows it has.
        heightRow_ = int(std::ceil(views::measureText("Ag", lineFont()).height));
    }
    const std::string text = name + ":";
    const Size size = views::measureText(text, lineFont());
    mName_->setText(text);
    mName_->setTextColor(colour);
    mName_->setFrame({0, 0, size.width, size.height});
    return size.width;
}

void ChatItemView::setContent(const std::string& text, float left, float width) {
    if (!mContent_) {
        mContent_ = make<Label>();
        mContent_->setNumberOfLines(0);
        mContent_->setLineBreakMode(LineBreak::WordWrap);
        mContent_->setFont(lineFont());
        mContent_->setTextColor(kTextColour);
        mContent_->setTextAlignment(TextAlign::Left);
        mContent_->setBackgroundColor(std::nullopt);
        addSubview(mContent_);
    }
    const float oneLine = text.empty() ? 0 : views::measureText(text, lineFont()).width;
    nRow_ = int(std::ceil(oneLine / width));
    // Broken at words, a text may need more rows than its width alone tells.
    if (!text.empty()) nRow_ = std::max(nRow_, wrappedLines(text, width));
    mContent_->setText(text);
    mContent_->setFrame({left, 0, width, float(heightRow_ * nRow_)});
}

void ChatItemView::setShowTime(std::int64_t time) {
    if (!mTime_) {
        mTime_ = views::gameLabel({}, "", kTimeFontSize, kTimeColour);
        mTime_->setBackgroundColor(std::nullopt);
        addSubview(mTime_);
    }
    mTime_->setText(ChatController::getInstance().formatTime(time));
    mTime_->setFrame({kTimeFrame.origin.x, float(heightRow_ * nRow_), kTimeFrame.size.width, kTimeFrame.size.height});
    mTime_->setHidden(false);
    ++nRow_;
}

void ChatItemView::makeDeleteButton() {
    if (mAddDeleteBtn_) return;
    mAddDeleteBtn_ = true;
    mDeleteBtn_ = views::imageButton(kDeleteImage, kDeletePressedImage, {0, 0}, {16, 16});
    mDeleteBtn_->setFrame({0, 0, views::imageSize(kDeletePressedImage, {16, 16}).width,
                           views::imageSize(kDeletePressedImage, {16, 16}).height});
    mDeleteBtn_->addTarget(*this, TouchUpInside, [this](Control&) { askDelete(); });
}

void ChatItemView::askDelete() {
    // It sits beside the text a player reads: a deletion, which lasts, is asked for first.
    confirmDeletion(GameResources::textOf("SOCIAL_CONFIRM_DELETE_MESSAGE"), *this, [this] { deleteItem(); });
}

void ChatItemView::setShow(bool shown) {
    shown_ = shown;
    setHidden(!shown);
    target_ = {};
    hasTarget_ = false;
    deleteAction_ = false;
    mTouchAction_ = nullptr;
    highlight(false);
}

void ChatItemView::deleteItem() {
    if (!chatMessage_) return;
    GlobalService::getInstance().deleteMsg(chatMessage_->msgId(), chatMessage_->friendId());
}

bool ChatItemView::reacts() const { return hasTarget_ && mTouchAction_ && target_.alive(); }

void ChatItemView::highlight(bool on) {
    setCornerRadius(on ? 5 : 0);
    setBorderWidth(on ? 2 : 0);
}

void ChatItemView::touchesBegan(const ViewTouch&) {
    if (reacts()) highlight(true);
}

void ChatItemView::touchesEnded(const ViewTouch&) {
    if (!reacts()) return;
    highlight(false);
    auto keep = shared_from_this();  // the owner may rebuild its lists
    auto touch = mTouchAction_;
    touch(*this);
}

void ChatItemView::touchesCancelled(const ViewTouch&) { highlight(false); }

// The part of this class's interface that only the tests use.

bool ChatItemView::deleteShown() const { return mDeleteBtn_ && mDeleteBtn_->superview() == this; }

}  // namespace tavix::social
