#pragma once
// Small text controls the screens share:
//   VKLabel             wraps its text word by word itself and draws the lines at a fixed line
//                       height, optionally stacked from the bottom (room settings, rankings).
//   LongTextField       keeps its full text but, while not edited, shows a copy cut to its width
//                       (the top-up screen's card serial and code).
//   PlaceHolderTextField draws its placeholder in its own text colour, font and alignment.
//   SReadOnlyTextView   a text view that can be scrolled but never edited or focused.
//   NameLabel           a building's name plate: white text on a plate sized to the text.
//   CardImageButton     a button that carries one top-up option.
// Main thread.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {
class ImageView;
}

namespace tavix::views {

class VKLabel : public platform::ui::Label {
public:
    static constexpr int kDefaultLineHeight = 10;

    VKLabel() = default;
    explicit VKLabel(const platform::Rect& frame);

    void setLineHeight(int height) { lineHeight_ = height; }

    // The lines the label draws: words (split at every single blank) fill a line while the line
    // and one blank fit the label's width; a word wider than the label gets a line of its own.
    // Lines are trimmed of blanks and tabs. When the number of lines is limited below the lines
    // built, the last visible line ends in "..." (a line that short becomes "...").
    std::vector<std::string> stringsFromText(const std::string& text) const;
    // Where line `index` of `lines` (all the lines built, drawn or not) starts in the label:
    // x by the alignment, y by the line height, from the top or, anchored, so that the last
    // line built ends at the bottom edge.
    platform::Point lineOrigin(std::size_t index, const std::vector<std::string>& lines) const;

    void drawContent(platform::ui::Painter& painter) override;

private:
    int lineHeight_ = kDefaultLineHeight;
    bool anchorBottom_ = false;

public:
    // The part of this class's interface that only the tests use.
    int lineHeight() const { return lineHeight_; }
    void setAnchorBottom(bool anchored) { anchorBottom_ = anchored; }

    // The rest of this class's interface, which the game does not use.
    bool anchorBottom() const { return anchorBottom_; }
};

class LongTextField : public platform::ui::TextField {
public:
    explicit LongTextField(const platform::Rect& frame) : platform::ui::TextField(frame) { init(); }

    const std::string& mFullText() const { return mFullText_; }
    void setMFullText(std::string text) { mFullText_ = std::move(text); }  // what shows stays
    // The longest start of the full text that fits the field's width (no ellipsis).
    void getNowText();

protected:
    // Focused: the full text shows. Left: an edited text becomes the full text (whatever it
    // reads, even exactly the shortened copy); the field then shows the shortened copy again.
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    void init();

    std::string mNowText_;
    std::string mFullText_;
    bool edited_ = false;  // the player changed the text since the field was focused

public:
    // The part of this class's interface that only the tests use.
    const std::string& mNowText() const { return mNowText_; }

    // The rest of this class's interface, which the game does not use.
    LongTextField() { init(); }
};

class PlaceHolderTextField : public platform::ui::TextField {
public:
    using platform::ui::TextField::TextField;

protected:
    platform::Point drawPlaceholder(platform::ui::Painter& painter, const platform::Rect& rect) override;
};

class SReadOnlyTextView : public platform::ui::TextView {
public:
    explicit SReadOnlyTextView(const platform::Rect& frame);

    // The rest of this class's interface, which the game does not use.
    SReadOnlyTextView() : SReadOnlyTextView(platform::Rect{}) {}
};

class NameLabel : public platform::ui::View {
public:
    static constexpr const char* kPlate = "title_body.png";
    static constexpr float kFontSize = 10;
    // The plate reaches this far beyond the text on each side, so accents and descenders stay on it.
    static constexpr platform::Size kMargin{4, 2};

    NameLabel(const std::string& name, platform::Point origin);
    void resetText(const std::string& name);  // resized to the new text; the origin stays

private:
    std::shared_ptr<platform::ui::Label> mName_;
    std::shared_ptr<platform::ui::ImageView> mBody_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mName() const { return mName_.get(); }
    platform::ui::ImageView* mBody() const { return mBody_.get(); }
};

class CardImageButton : public platform::ui::Button {
public:
    using platform::ui::Button::Button;

    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    bool usedefault() const { return usedefault_; }
    void setUsedefault(bool value) { usedefault_ = value; }
    std::int32_t phone() const { return phone_; }
    void setPhone(std::int32_t phone) { phone_ = phone; }
    std::int32_t money() const { return money_; }
    void setMoney(std::int32_t money) { money_ = money; }

private:
    std::string message_;
    std::string name_;
    bool usedefault_ = false;
    std::int32_t phone_ = 0;
    std::int32_t money_ = 0;
};

}  // namespace tavix::views
