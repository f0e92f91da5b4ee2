#pragma once
// Input scripts: plain text, one command a line, that drive the client as a player would.
//     wait N                      let N frames pass
//     tap X Y                     touch down now, up on the next frame
//     drag X1 Y1 X2 Y2 FRAMES     touch down at the start, move evenly over FRAMES frames, up at the end
//     type TEXT                   the rest of the line as typed text
//     key NAME                    return, backspace, tab or escape
//     screenshot PATH             the current frame to a PNG file
//     # ...                       a comment (blank lines are skipped too)
// Coordinates are points of the 480 x 320 screen, origin at the top left.

#include "platform/engine/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform {

class Director;

struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, Type, Key, Screenshot };
    Kind kind = Kind::Wait;
    int frames = 0;     // wait, drag
    Point from, to;     // tap (from), drag
    std::string text;   // type, screenshot path
    int key = 0;        // key: one of the Key codes of Overlay.h
    int line = 0;       // where it stood in the script
};

class InputScript {
public:
    // The commands, or nothing with `error` naming the first bad line.
    static std::optional<std::vector<ScriptCommand>> parse(std::string_view text, std::string* error = nullptr);
    static std::optional<std::vector<ScriptCommand>> load(const std::string& path, std::string* error = nullptr);
};

// Plays commands into the director, frame by frame: call beforeFrame() before each frame.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
    void beforeFrame(Director& director);
    bool finished() const { return next_ >= commands_.size() && waiting_ == 0 && pending_.empty(); }
    int failedScreenshots() const { return failedScreenshots_; }

private:
    struct Pending {  // a touch in progress
        int id;
        Point from, to;
        int frames;  // total moves
        int done;
    };
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    int waiting_ = 0;
    std::vector<Pending> pending_;
    int nextTouchId_ = 1;
    int failedScreenshots_ = 0;
};

}  // namespace tavix::platform
