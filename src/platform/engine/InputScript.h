#pragma once
// Input scripts: plain text, one command a line, that drive the client as a player would.
//     wait N                      let N frames pass
//     tap X Y                     touch down now, up on the next frame
//     drag X1 Y1 X2 Y2 FRAMES     touch down at the start, move evenly over FRAMES frames, up at the end
//     type TEXT                   the rest of the line as typed text
//     key [MOD+...]NAME           a key: return, backspace, tab, escape, left, right, up, down,
//                                 delete, home or end, with the modifiers held (shift, ctrl, alt),
//                                 e.g. key shift+tab, key ctrl+left
//     wheel X Y DX DY [ctrl]      a step of the mouse wheel over the point: DX notches to the
//                                 right, DY away from the player (fractions as a trackpad gives;
//                                 DY -1 scrolls a list on by one notch), with Ctrl held when
//                                 "ctrl" follows (a zoom of the battle field)
//     screenshot PATH             the current frame to a PNG file, once every picture asked for
//                                 so far that is read off the main thread has been handed over
//                                 and shown (no frame passes while it waits; the run fails, exit
//                                 code 3, when they take over 100 s)
//     until TEXT [MAXFRAMES]      wait until the client log holds a line with TEXT and the client
//                                 has settled for it (below); the run fails (exit code 3, TEXT
//                                 printed) when MAXFRAMES frames (default 6000) and as many
//                                 sixtieths of a second have both passed first. A trailing
//                                 number is MAXFRAMES, not part of TEXT.
//     down ID X Y                 touch ID goes down now (several touches may be down at once)
//     move ID X Y [ID X Y ...]    touch ID moves there now; several touches named on one line
//                                 move together in one event (a pinch)
//     up ID                       touch ID lifts now where it last was
//     close                       the window's close button, as the window manager reports it
//                                 (handled with the next frame's events)
//     # ...                       a comment (blank lines are skipped too)
// Coordinates are points of the 480 x 320 screen, origin at the top left. down, move, up, key and
// wheel take no frame of their own: put a wait between the steps of a gesture, and after a
// wheel step for a list that settles. Headless frames run as fast as they can, while an until
// waits too: the game's own time (a lesson's text every few seconds, an animation) passes at the
// pace of the work, not of the clock. An until's budget is both game time and real time (6000
// frames: 100 s of each), so that a wait for another thread or process (an answer, a time-out
// of the connection) has its real seconds however fast the frames go; once its frames are spent
// and it waits on the clock alone, the frames go at 60 a second, leaving the machine to the
// others.
//
// until reads only what the log gained after the script started, and each until looks past
// the line the previous one matched, so the same TEXT twice waits for a second line. Once the
// line is there, until goes on waiting until the settled check the application installed says
// yes: every server message whose line stood in the log by then has been handled and what it
// hands to the main thread has run, and every request whose line stood there is on its way;
// and every picture asked for so far has been read off the main thread and shown (AppHost adds
// that to the application's check).
// The frames that pass while it waits so hold the game's time (holdsGameTime,
// Director::holdFrame): the main queue's hand-overs run and a scene asked for comes in, but the
// clock, the scheduler, the actions and the views' animations stand still, so that however long
// the client takes to settle (pictures read on a busy machine), the command after the until
// finds the game at the moment of the line: a board shown for its seconds is still there.
// So the command after an until sees the message's whole effect (the records changed, the
// screen's answer shown): a screenshot or tap may follow at once. Lines the main thread writes
// come with their work done too; a line another thread writes (a failed download) promises
// only itself. Frames are only needed for the client's own animations, which take the same
// number of frames on any machine. Without a settled check (engine tests), the line alone ends
// the wait.

#include "platform/engine/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform {

class Director;

struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, Type, Key, Wheel, Screenshot, Until, Down, Move, Up, Close };
    static constexpr int kUntilFrames = 6000;  // until's default MAXFRAMES: 100 s of game time

    Kind kind = Kind::Wait;
    int frames = 0;     // wait, drag, until (MAXFRAMES)
    Point from, to;     // tap (from), drag, down, move (from) and wheel (from)
    std::string text;   // type, screenshot path, until
    int touch = 0;      // down, move, up: the script's touch ID
    std::vector<std::pair<int, Point>> moves;  // move: every touch that moves, with its point
    int key = 0;        // key: one of the Key codes of Overlay.h, modifiers or'ed in
    Point notches;      // wheel: x to the right, y away from the player
    bool ctrl = false;  // wheel: Ctrl held
    int line = 0;       // where it stood in the script
};

class InputScript {
public:
    // The commands, or nothing with `error` naming the first bad line.
    static std::optional<std::vector<ScriptCommand>> parse(std::string_view text, std::string* error = nullptr);
    static std::optional<std::vector<ScriptCommand>> load(const std::string& path, std::string* error = nullptr);
};

// Follows a log file from where it stood when made: `seen` tells whether a line written since
// then, after the line the previous match found, holds a text. Reads only the new bytes.
class LogFollower {
public:
    explicit LogFollower(std::filesystem::path file);
    bool seen(std::string_view text);

private:
    void readNew();
    std::filesystem::path file_;
    std::uintmax_t offset_ = 0;   // bytes of the file read so far
    std::string unread_;          // read text not yet passed by a match ('\n' starts each line)
    bool skipLine_ = false;       // the matched line has not ended yet: drop the rest of it
};

// Asked on the main thread after until has read its line: true once the client has settled for
// every line read so far. Empty: always settled.
using SettledCheck = std::function<bool()>;
// Seconds on a steady clock, for an until's real-time budget. Empty: the machine's steady clock.
using WaitClock = std::function<double()>;

// Plays commands into the director, frame by frame: call beforeFrame() before each frame.
class InputScriptPlayer {
public:
    // `clientLog` is the log until reads (an empty path: every until fails at once).
    explicit InputScriptPlayer(std::vector<ScriptCommand> commands, std::filesystem::path clientLog = {},
                               SettledCheck settled = {}, WaitClock clock = {});
    void beforeFrame(Director& director);
    // An until has read its line and waits for the client to settle: the frame that follows holds
    // the game's time (Director::holdFrame), so what the line stands for is not moved on by the wait.
    bool holdsGameTime() const { return until_ != nullptr && untilSeen_; }
    bool finished() const {
        return failure_ || (next_ >= commands_.size() && waiting_ == 0 && pending_.empty() && !until_);
    }
    int failedScreenshots() const { return failedScreenshots_; }
    const std::optional<std::string>& failure() const { return failure_; }  // an until that ran out
    // An until waits whose frames are spent: only real time is left of its budget.
    bool awaitingClock() const { return until_ != nullptr && untilFrames_ >= until_->frames; }

private:
    struct Pending {  // a touch in progress
        int id;
        Point from, to;
        int frames;  // total moves
        int done;
    };
    bool awaitLog();  // the until in progress: true once its line is seen and the client settled
    bool awaitPictures();  // false when the pictures in flight were not shown within until's budget

    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    int waiting_ = 0;
    std::vector<Pending> pending_;
    std::map<int, std::pair<int, Point>> held_;  // down touches: script ID -> director ID, last point
    int nextTouchId_ = 1;
    int failedScreenshots_ = 0;
    std::optional<LogFollower> log_;
    SettledCheck settled_;
    const ScriptCommand* until_ = nullptr;  // the until in progress
    bool untilSeen_ = false;                // its line is there; it waits for the client to settle
    int untilFrames_ = 0;                   // frames it has waited
    double untilSince_ = 0;                 // when it began, on clock_
    WaitClock clock_;
    std::optional<std::string> failure_;

public:
    // The part of this class's interface that only the tests use.
    bool awaitingLog() const { return until_ != nullptr; }                  // an until is waiting
};

}  // namespace tavix::platform
