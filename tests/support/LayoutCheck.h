#pragma once
// The layout check of a screenshot: the layout record drawn with it (written beside it as
// "<picture>.layout.json", platform/engine/LayoutRecord.h) read against the picture's pixels.
// It finds what a player could not read or reach:
//   cut        a label cut its text with "..." to fit its box
//   wrap       a caption (the text of a control: a button's title, a label on a button) whose
//              text, without a line break of its own, broke onto more than one line (one laid
//              out for two lines or more, as a two-line tab caption is, may)
//   plate      a text on a plate (a picture or panel under it that does not fill the screen)
//              whose first or last glyph meets another colour than the plate's field beside
//              it: the plate's rim or what lies past it, or an icon laid against the letters
//   overflow   glyphs beyond the text's own box or its parent's frame; inside a scroll view,
//              beyond the visible part of its row (the scroll view's child that holds it; an
//              edge the row goes on past by half a line or more is scrolled, not cut); beyond
//              the picture or panel under it (the last one drawn before it, its parent's or a
//              sibling's, under the middle and most of its glyphs, with the pieces of the same
//              picture beside it; not one that fills the screen)
//   overlap    glyphs of two texts in one place
//   offscreen  a text or a control beyond the 480 x 320 screen
//   contrast   a text that stands out from the pixels around its glyphs by less than 3:1, as a
//              whole, in any stretch of about two line heights, or over any picture under a
//              part of it that is no control (a torch, a shelf) (the caption of a control
//              switched off excepted: it is meant to stand back)
//   small      a text under 8 points
//   covers     a text laid over a control of another view, drawn after it (not the caption of a
//              control in front of it)
//   hidden     letters of a text under a picture of icon size drawn after it, where it is not
//              clear (an icon laid over a caption's end)
//   untranslated  in a Vietnamese screenshot, a text a player sees that shows a key of the text
//              tables or an English word: a literal, or a server's text in English
//              (support/UntranslatedText.h)
//   toast      a toast (a message of the game view, tagged 110) whose box lies over a control that
//              answers touches now, or that lies under a dialog's dim
//   obscured   a control that answers touches, a quarter to nine tenths of it under later opaque
//              views of other branches that cross its edge (a button half under the panel beside
//              it); what lies within its frame is laid on it (its picture, a ring, a badge)
//   undimmed   a picture drawn after a dialog's dim (a translucent colour over the screen) that is
//              not of the dim's own view: a piece of the screen behind that stands bright
// A view an animation carries (sliding in or out, crawling) is judged where it rests: its place
// against the screen's edges and its parent's frame is on its way, and not judged.
// A text counts only where a player sees it: drawn with some opacity, inside its clip, not
// behind a later view that fills the screen (a dialog's backdrop), and with its glyphs' pixels in
// its own colour in the picture, and not wholly under a later opaque view of another branch (so a
// text under a panel or a window is not judged on that picture).
// The allow list (tests/support/LayoutAllowed.txt) names faults the game's own places make;
// they are left out.

#include "platform/engine/Geometry.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavix::testing {

struct LayoutFault {
    std::string rule;     // "cut", "wrap", "overflow", "plate", "overlap", "offscreen", "contrast", "small",
                          // "covers", "hidden", "untranslated", "toast", "obscured", "undimmed"
    std::string subject;  // the text or control: its classes from the root ("ui::Label#110" with a tag), then its text
    std::string other;    // the second text or control of an overlap or a cover
    std::string detail;   // where, and the numbers
    std::string describe() const;
};

// The language a screenshot is drawn in: the untranslated rule judges a Vietnamese one.
enum class ShotLanguage { English, Vietnamese };

// Every fault of the screenshot's layout, the allowed ones left out; one "record" fault when the
// record or the picture cannot be read. The screenshot is in the test's language
// (support/LayoutShots.h).
std::vector<LayoutFault> layoutFaults(const std::filesystem::path& screenshot);
std::vector<LayoutFault> layoutFaults(const std::filesystem::path& screenshot, ShotLanguage language);
// Every fault, allowed or not (for the check's own tests), in the test's language or the one given.
std::vector<LayoutFault> allLayoutFaults(const std::filesystem::path& screenshot);
std::vector<LayoutFault> allLayoutFaults(const std::filesystem::path& screenshot, ShotLanguage language);
// Whether the allow list names the fault.
bool layoutFaultAllowed(const LayoutFault& fault);

// A line of text a player sees on the screenshot (drawn, unhidden, not under a dialog's backdrop
// or a later panel): its text, its box in screen points and its views' classes from the root.
struct SeenText {
    std::string text;
    platform::Rect box;
    std::string path;
};
// Every line a player sees on the screenshot, in drawing order; none when its record or picture
// cannot be read.
std::vector<SeenText> seenTexts(const std::filesystem::path& screenshot);
// Whether a player sees a line that reads `text` with its box meeting `within` (screen points).
bool showsText(const std::filesystem::path& screenshot, const std::string& text, const platform::Rect& within);

// A picture drawn on the screenshot: its name, its frame in screen points and its opacity as
// drawn (its ancestors' included).
struct DrawnPicture {
    std::string picture;
    platform::Rect frame;
    float alpha = 1;
};
// Every picture of the screenshot's record, in drawing order, wherever it lies (off the screen
// too); none when the record cannot be read.
std::vector<DrawnPicture> drawnPictures(const std::filesystem::path& screenshot);

// A test failure for each fault of the screenshot, naming the picture (drawn in the test's
// language, or in the one given: a screenshot after the player switched the language).
void expectReadableLayout(const std::filesystem::path& screenshot);
void expectReadableLayout(const std::filesystem::path& screenshot, ShotLanguage language);

}  // namespace tavix::testing
