#pragma once
// The hook through which the overlay views are drawn above the engine's frame and get input
// before the engine's layers. Points are view points (top-left origin, 480 x 320).

#include "platform/engine/Geometry.h"

#include <string_view>

namespace tavix::platform {

class Canvas;

// Key codes handed to OverlayHost::keyDown, with the modifier keys held or'ed in.
enum Key : int {
    KeyUnknown = 0,
    KeyReturn = 1,
    KeyBackspace = 2,
    KeyTab = 3,
    KeyEscape = 4,
    KeyLeft = 5,
    KeyRight = 6,
    KeyUp = 7,
    KeyDown = 8,
    KeyDelete = 9,
    KeyHome = 10,
    KeyEnd = 11,
};
// The modifier keys, above the key codes' bits.
inline constexpr int ModifierShift = 1 << 8;
inline constexpr int ModifierCtrl = 1 << 9;
inline constexpr int ModifierAlt = 1 << 10;
inline constexpr int kKeyCodeMask = 0xFF;
constexpr int keyCodeOf(int key) { return key & kKeyCodeMask; }     // the key without its modifiers
constexpr int modifiersOf(int key) { return key & ~kKeyCodeMask; }  // ModifierShift | ...

class OverlayHost {
public:
    virtual ~OverlayHost() = default;
    // True when an overlay view took the touch: the engine's layers then never see it
    // (nor its moves and end). Moves, ends and cancels come only for touches taken here.
    virtual bool touchBegan(int id, Point p) = 0;
    virtual void touchMoved(int id, Point p) = 0;
    virtual void touchEnded(int id, Point p) = 0;
    virtual void touchCancelled(int id) = 0;
    virtual void textInput(std::string_view utf8) = 0;
    virtual void textEditing(std::string_view composition, int cursor) = 0;
    virtual void keyDown(int key) = 0;  // a Key code, modifiers or'ed in
    // A step of the mouse wheel over point p, in notches (x to the right, y away from the
    // player; a trackpad gives fractions), Ctrl held or not. True when an overlay view is under
    // the point: the engine's layers then never see it.
    virtual bool wheel(Point p, Point notches, bool ctrl) = 0;
    virtual void update(double dt) = 0;  // once per frame, after the engine's scheduler
    virtual void draw(Canvas& canvas) = 0;  // once per frame, after the scene
};

}  // namespace tavix::platform
