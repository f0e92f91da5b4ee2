#pragma once
// Text labels: TrueType text (the game font "Windsor" is the bundle's DejaVuSans; an unknown
// font falls back to it) and bitmap-font text (text ".fnt" descriptions with one page image).

#include "platform/engine/Canvas.h"
#include "platform/engine/Node.h"

#include <memory>
#include <string>

namespace tavix::platform {

class LabelTTF : public Node {
public:
    using Ptr = std::shared_ptr<LabelTTF>;
    static Ptr create(const std::string& text, const std::string& fontName, float fontSize);
    // With dimensions the text wraps to the width and is aligned inside the box; the content
    // size is the box.
    static Ptr create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                      TextAlign alignment);
    LabelTTF();
    ~LabelTTF() override;

    const std::string& getString() const { return text_; }
    void setString(const std::string& text);
    const std::string& getFontName() const { return font_.name; }
    void setFontSize(float size);
    float getFontSize() const { return font_.size; }

    void draw(DrawContext& context) override;

private:
    void layout();
    std::string text_;
    Font font_;
    Size dimensions_;
    TextAlign align_ = TextAlign::Center;
    struct Cache;
    std::unique_ptr<Cache> cache_;

public:
    // The rest of this class's interface, which the game does not use.
    void setFontName(const std::string& name);
    void setDimensions(Size dimensions);
    void setHorizontalAlignment(TextAlign alignment);
};

class LabelBMFont : public Node {
public:
    using Ptr = std::shared_ptr<LabelBMFont>;
    static Ptr create(const std::string& text, const std::string& fntFile);
    LabelBMFont();

    void setString(const std::string& text);
    void draw(DrawContext& context) override;
    static void purgeCachedData();  // forgets parsed font descriptions

    struct Glyph {
        Rect rect;         // pixels in the page
        float xOffset = 0, yOffset = 0, xAdvance = 0;
    };
    struct FontData;

private:
    void layout();
    std::string text_;
    std::shared_ptr<FontData> font_;
    struct Placed {
        const Glyph* glyph;
        Point origin;  // bottom-left of the glyph in node space
    };
    std::vector<Placed> placed_;

public:
    // The part of this class's interface that only the tests use.
    const std::string& getString() const { return text_; }
};

}  // namespace tavix::platform
