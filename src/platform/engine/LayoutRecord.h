#pragma once
// The layout record of one drawn frame, for checks of a screen's layout: what was drawn, in
// drawing order. Elements are the views and nodes (their class, place on screen, whether they
// take touches, clip, scroll or paint their whole frame); text lines are every line of text
// drawn on the screen (its element, text, font size, colour, box and clip) with the pixels its
// glyphs cover as rendered, before any clip. Director::saveScreenshot draws with a recorder
// when layout records are on (Director::setLayoutRecords, or TAVIX_LAYOUT_RECORD=1 in the
// environment) and writes the record as JSON beside the picture ("<picture>.layout.json").
// Main thread only.

#include "platform/engine/Canvas.h"
#include "platform/engine/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace tavix::platform {

struct LayoutElement {
    std::string kind;      // its class, without the project's namespaces ("ui::Label")
    Rect frame;            // screen points; the box around it when turned
    float alpha = 1;       // as drawn, its ancestors' included
    bool control = false;  // takes touches as a button does
    bool enabled = true;   // a control that answers touches now
    bool clips = false;    // keeps what it holds inside its frame
    bool scrolls = false;  // its content moves inside it, so it may lie beyond its frame
    bool filled = false;   // paints its frame with a colour or picture
    bool translucent = false;  // with a colour that lets what lies under it show through (a dim)
    bool node = false;     // an engine node (else an overlay view)
    bool moving = false;   // an animation carries it now: its place is on its way
    std::string picture;   // the picture it paints, by name, when it paints one
    std::string text;      // a text view's whole text (its lines say what was drawn of it)
    bool cut = false;      // it cut its text to fit, with "..."
    int lineLimit = 0;     // the lines a text view may take, as it was laid out for them; 0 any
    int tag = 0;
};

class LayoutRecorder {
public:
    // For a screen of `pixelsWide` x `pixelsHigh`, `pixelsPerPoint` pixels a point from the
    // top-left corner at `offset` pixels.
    LayoutRecorder(int pixelsWide, int pixelsHigh, float pixelsPerPoint, Point offset);
    ~LayoutRecorder();
    LayoutRecorder(const LayoutRecorder&) = delete;
    LayoutRecorder& operator=(const LayoutRecorder&) = delete;

    // The recorder of the frame being drawn (the last one made and not yet destroyed), or null.
    static LayoutRecorder* active();

    // An element begins; what is drawn until its leave() belongs to it (and to its ancestors).
    void enter(LayoutElement element);
    void leave();

    // A line's glyph coverage as rendered: one alpha byte every `step` bytes, rows `pitch` apart.
    struct Coverage {
        const std::uint8_t* alpha = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
        int step = 4;
    };
    // A line of text drawn with its rendering stretched over `pixels` (screen pixels, top-left
    // origin); `clip` is the clip in force, in pixels. Without coverage only the box is kept.
    void textLine(std::string_view text, const Font& font, Color4B colour, const Rect& pixels,
                  const std::optional<Rect>& clip, const Coverage& coverage);

    std::string json() const;
    bool write(const std::string& path) const;

    // A class's name without the project's namespaces, for `kind`.
    static std::string className(const std::type_info& type);

private:
    struct Line {
        int element = -1;
        std::string text;
        float fontSize = 0;
        Color4B colour;
        Rect box;                 // points
        std::optional<Rect> clip;  // points
        int maskX = 0, maskY = 0, maskWidth = 0, maskHeight = 0;  // pixels
        std::string mask;          // a digit a pixel, row after row: 0 none, 1 part, 2 whole glyph
    };
    struct Element {
        LayoutElement element;
        int parent = -1;
    };
    Rect toPoints(const Rect& pixels) const;

    int pixelsWide_, pixelsHigh_;
    float scale_;
    Point offset_;
    std::vector<Element> elements_;
    std::vector<int> open_;
    std::vector<Line> lines_;
    LayoutRecorder* previous_ = nullptr;
};

}  // namespace tavix::platform
