/*
 * Turns script text into a list of commands and plays that list into the director, one call before
 * each frame. Parsing checks the whole text first and yields either every command or none, with an
 * error for the first bad line. The player then runs commands in order until one needs frames to
 * pass, and keeps what is left over between calls: touches still moving, frames to wait, an until
 * in progress. An until takes its answer from the log follower, which reads only the bytes added
 * to the file, and then from the settled check.
 */
#include "platform/engine/InputScript.h"

#include "platform/engine/Director.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/RenderImpl.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/MainQueue.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace tavix::platform {
namespace {

// A carriage return goes from the end too, so a script with CRLF line ends parses like one with
// LF. The result is a view into the caller's text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        // Blanks at the very end leave j equal to i; the test keeps that from adding an empty
        // word.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// strtof needs a terminated string, hence the copy. Its end pointer must reach the copy's end, so
// "12x" is refused, and isfinite refuses "inf", "nan" and values too large for a float. `out` may
// be written even when the answer is false.
bool toFloat(std::string_view w, float& out) {
    std::string s(w);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// from_chars takes a minus sign but no plus: "-1" is read and then refused by the range test, "+5"
// is refused outright. A number too big for an int comes back as an error in ec.
bool toCount(std::string_view w, int& out) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && p == w.data() + w.size() && out >= 0;
}

// "shift+tab": the key code with its modifiers, or nothing with `error` saying why.
std::optional<int> toKey(std::string_view name, std::string& error) {
    static constexpr std::pair<std::string_view, int> kKeys[] = {
        {"return", KeyReturn}, {"backspace", KeyBackspace}, {"tab", KeyTab},   {"escape", KeyEscape},
        {"left", KeyLeft},     {"right", KeyRight},         {"up", KeyUp},     {"down", KeyDown},
        {"delete", KeyDelete}, {"home", KeyHome},           {"end", KeyEnd}};
    static constexpr std::pair<std::string_view, int> kModifiers[] = {
        {"shift", ModifierShift}, {"ctrl", ModifierCtrl}, {"alt", ModifierAlt}};
    int modifiers = 0;
    // Takes one modifier off the front per turn: "ctrl+shift+tab" gives ctrl, then shift, and
    // leaves "tab" for the key table. "shift+" leaves an empty name, which is reported as an
    // unknown key.
    for (std::size_t plus = name.find('+'); plus != std::string_view::npos; plus = name.find('+')) {
        const std::string_view modifier = name.substr(0, plus);
        const auto* found = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                         [&](const auto& m) { return m.first == modifier; });
        if (found == std::end(kModifiers)) {
            error = "unknown modifier '" + std::string(modifier) + "'";
            return std::nullopt;
        }
        modifiers |= found->second;
        name.remove_prefix(plus + 1);
    }
    const auto* key = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& k) { return k.first == name; });
    if (key == std::end(kKeys)) {
        error = "unknown key '" + std::string(name) + "'";
        return std::nullopt;
    }
    return key->second | modifiers;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> InputScript::parse(std::string_view text, std::string* error) {
    std::vector<ScriptCommand> out;
    // Follows the downs and ups in script order, so that a move or up of a touch that is not down
    // is refused here, before anything is played.
    std::set<int> down;  // touches down at this point of the script
    int lineNo = 0;
    std::size_t start = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    // A last line without a line break sets start to size + 1, which ends the loop. Text that ends
    // in a break gives one more pass with an empty line, which is skipped: "wait 5\n" has size 7,
    // so start 7 still enters and start 8 does not.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view raw = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        std::string_view line = trim(raw);
        // Skipped lines have been counted already, so error messages match the line numbers of the
        // file. What gets past this test holds at least one word, which w[0] below relies on.
        if (line.empty() || line.front() == '#') continue;
        auto w = words(line);
        ScriptCommand c;
        c.line = lineNo;
        std::string_view verb = w[0];
        if (verb == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (w.size() != 2 || !toCount(w[1], c.frames)) return fail("wait takes a number of frames");
        } else if (verb == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            if (w.size() != 3 || !toFloat(w[1], c.from.x) || !toFloat(w[2], c.from.y)) return fail("tap takes X Y");
        } else if (verb == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            if (w.size() != 6 || !toFloat(w[1], c.from.x) || !toFloat(w[2], c.from.y) || !toFloat(w[3], c.to.x) ||
                !toFloat(w[4], c.to.y) || !toCount(w[5], c.frames) || c.frames < 1)
                return fail("drag takes X1 Y1 X2 Y2 FRAMES (at least 1)");
        } else if (verb == "type") {
            c.kind = ScriptCommand::Kind::Type;
            // Everything after the verb and one blank, blanks inside kept.
            std::string_view rest = line.substr(4);
            // Only one blank is taken, so two blanks after the verb type one leading blank. Blanks
            // at the end of the line are already gone with the trim above.
            if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            if (rest.empty()) return fail("type takes the text to type");
            c.text = std::string(rest);
        } else if (verb == "key") {
            c.kind = ScriptCommand::Kind::Key;
            if (w.size() != 2) return fail("key takes one name");
            std::string why;
            const auto key = toKey(w[1], why);
            if (!key) return fail(why);
            c.key = *key;
        } else if (verb == "wheel") {
            c.kind = ScriptCommand::Kind::Wheel;
            if (w.size() < 5 || w.size() > 6 || !toFloat(w[1], c.from.x) || !toFloat(w[2], c.from.y) ||
                !toFloat(w[3], c.notches.x) || !toFloat(w[4], c.notches.y) || (w.size() == 6 && w[5] != "ctrl"))
                return fail("wheel takes X Y DX DY and maybe ctrl");
            // The test above let a sixth word through only if it is "ctrl", so the count is
            // enough.
            c.ctrl = w.size() == 6;
        } else if (verb == "screenshot") {
            c.kind = ScriptCommand::Kind::Screenshot;
            // Cut from the line, not from the words, so that a path may hold blanks; 10 is the
            // length of the verb.
            std::string_view rest = trim(line.substr(10));
            if (rest.empty()) return fail("screenshot takes a file path");
            c.text = std::string(rest);
        } else if (verb == "until") {
            c.kind = ScriptCommand::Kind::Until;
            c.frames = ScriptCommand::kUntilFrames;
            std::string_view rest = trim(line.substr(5));
            // The last number is the limit only if a word of text stands before it: "until 42"
            // waits for the text "42" with the default limit, "until level 42" waits for "level"
            // for 42 frames, and "until level 42 600" waits for "level 42" for 600.
            if (int frames = 0; w.size() >= 3 && toCount(w.back(), frames)) {
                c.frames = frames;
                rest = trim(rest.substr(0, rest.size() - w.back().size()));
            }
            if (rest.empty() || c.frames < 1) return fail("until takes a text and maybe MAXFRAMES (at least 1)");
            c.text = std::string(rest);
        } else if (verb == "down") {
            c.kind = ScriptCommand::Kind::Down;
            if (w.size() != 4 || !toCount(w[1], c.touch) || !toFloat(w[2], c.from.x) || !toFloat(w[3], c.from.y))
                return fail("down takes ID X Y");
            if (!down.insert(c.touch).second) return fail("touch " + std::string(w[1]) + " is already down");
        } else if (verb == "move") {
            c.kind = ScriptCommand::Kind::Move;
            // The verb plus three words for each touch: 4, 7, 10 and so on.
            if (w.size() < 4 || (w.size() - 1) % 3 != 0) return fail("move takes ID X Y, once for each touch that moves");
            for (std::size_t i = 1; i < w.size(); i += 3) {
                int id = 0;
                Point to;
                if (!toCount(w[i], id) || !toFloat(w[i + 1], to.x) || !toFloat(w[i + 2], to.y))
                    return fail("move takes ID X Y, once for each touch that moves");
                if (!down.contains(id)) return fail("touch " + std::string(w[i]) + " is not down");
                for (const auto& [other, point] : c.moves)
                    if (other == id) return fail("touch " + std::string(w[i]) + " moves twice in one move");
                c.moves.emplace_back(id, to);
            }
            // The first touch is repeated in touch and from; the player itself works from moves.
            c.touch = c.moves.front().first;
            c.from = c.moves.front().second;
        } else if (verb == "up") {
            c.kind = ScriptCommand::Kind::Up;
            if (w.size() != 2 || !toCount(w[1], c.touch)) return fail("up takes ID");
            // Erasing the ID lets a later down use it again.
            if (down.erase(c.touch) == 0) return fail("touch " + std::string(w[1]) + " is not down");
        } else if (verb == "close") {
            c.kind = ScriptCommand::Kind::Close;
            if (w.size() != 1) return fail("close takes nothing");
        } else {
            return fail("unknown command '" + std::string(verb) + "'");
        }
        out.push_back(std::move(c));
    }
    return out;
}

// An empty file is no error: it gives an empty list of commands.
std::optional<std::vector<ScriptCommand>> InputScript::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), error);
}

LogFollower::LogFollower(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file_, error);
    // A log that does not exist yet counts from its first byte, so everything written to it later
    // is new.
    offset_ = error ? 0 : size;
}

void LogFollower::readNew() {
    std::error_code error;
    const auto size = std::filesystem::file_size(file_, error);
    if (error) return;
    if (size < offset_) offset_ = 0;  // the file was made anew
    if (size == offset_) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in.seekg(static_cast<std::streamoff>(offset_))) return;
    std::string added(static_cast<std::size_t>(size - offset_), '\0');
    in.read(added.data(), static_cast<std::streamsize>(added.size()));
    // A read may bring fewer bytes than the size promised. The offset moves on by what came, and
    // the rest is read next time.
    added.resize(static_cast<std::size_t>(in.gcount()));
    offset_ += added.size();
    // The rest of an already matched line is dropped, across several reads if need be. The line
    // break itself stays, as the start of the next line.
    if (skipLine_) {
        const auto end = added.find('\n');
        if (end == std::string::npos) return;
        added.erase(0, end);
        skipLine_ = false;
    }
    unread_ += added;
}

// A match is used up: asking again with the same text looks for a later line. The caller must
// therefore remember a true answer.
bool LogFollower::seen(std::string_view text) {
    readNew();
    const auto found = unread_.find(text);  // text holds no line break, so it lies within one line
    if (found == std::string::npos) {
        // Whole lines without it are passed for good; the last one may still be growing.
        const auto last = unread_.rfind('\n');
        // Keeps the part from the last break on: "\nfoo\nba" shrinks to "\nba", and once "r ready"
        // is appended a search for "bar ready" succeeds.
        if (last != std::string::npos) unread_.erase(0, last);
        return false;
    }
    const auto next = unread_.find('\n', found);
    // The matched line is still growing. Its coming bytes must not count as a new line, so readNew
    // is told to skip them.
    if (next == std::string::npos) {
        unread_.clear();
        skipLine_ = true;
    } else {
        unread_.erase(0, next);
    }
    return true;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptCommand> commands, std::filesystem::path clientLog,
                                     SettledCheck settled, WaitClock clock)
    : commands_(std::move(commands)), settled_(std::move(settled)), clock_(std::move(clock)) {
    if (!clientLog.empty()) log_.emplace(std::move(clientLog));
    if (!clock_)
        clock_ = [] {
            // Only differences between two readings are used, so the clock's starting point does
            // not matter.
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
}

// Runs on the frame an until starts and on each later one until it is done or has failed. The seen
// line is remembered in untilSeen_ because the follower has already passed it; from then on only
// the settled check is asked. Success is tested before the budget, so a line that arrives on the
// last call still counts.
bool InputScriptPlayer::awaitLog() {
    // The log is read before the check is asked: the check then covers the line just read.
    if (!untilSeen_) untilSeen_ = log_ && log_->seen(until_->text);
    if (untilSeen_ && (!settled_ || settled_())) {
        until_ = nullptr;
        return true;
    }
    // That many frames, and as many sixtieths of a second, have passed without it.
    const bool framesSpent = untilFrames_ >= until_->frames;
    // Counted after the comparison: with a limit of 10, calls one to ten raise the count to 10,
    // and the eleventh, ten frames after the first, finds the frames spent. The count then stays
    // there while the clock catches up.
    if (!framesSpent) ++untilFrames_;
    if (framesSpent && clock_() - untilSince_ >= until_->frames / 60.0) {
        const std::string what = untilSeen_ ? "the client did not settle after its log line with \""
                                            : "no client log line with \"";
        char seconds[32];
        // 6000 frames print as 100 s, 100 frames as 1.67 s.
        std::snprintf(seconds, sizeof seconds, "%.3g", until_->frames / 60.0);
        failure_ = "line " + std::to_string(until_->line) + ": " + what + until_->text + "\" within " +
                   std::to_string(until_->frames) + " frames and " + seconds + " s";
    }
    return false;
}

bool InputScriptPlayer::awaitPictures() {
    const auto shown = [] { return TextureCache::readsInFlight() == 0; };
    if (shown()) return true;
    // Their hand-overs run here, on the main thread, with no frame passing in between.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(ScriptCommand::kUntilFrames / 60);
    return MainQueue::drainUntil(shown, until);
}

// The order matters: touches in progress move first, then waits and an until may end the call, and
// only then do new commands run. A touch thus ends before the command that follows its gesture, in
// the same call.
void InputScriptPlayer::beforeFrame(Director& director) {
    if (failure_) return;
    // Touches in progress move one step a frame and end after their last step.
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Tested before moving, so the end comes one frame after the last step. A drag over 2
        // frames goes down on frame 1, is halfway on frame 2, arrives on frame 3 and lifts on
        // frame 4. A tap has 0 frames and lifts on the next call without reaching the division
        // below.
        if (it->done >= it->frames) {
            director.touchesEnded({{it->id, it->to}});
            it = pending_.erase(it);
            continue;
        }
        ++it->done;
        float f = float(it->done) / float(it->frames);
        director.touchesMoved({{it->id, it->from + (it->to - it->from) * f}});
        ++it;
    }
    if (waiting_ > 0) {
        --waiting_;
        return;
    }
    if (until_ && !awaitLog()) return;
    while (next_ < commands_.size()) {
        // next_ moves on before the command runs, so a return from within the switch does not play
        // it twice.
        const ScriptCommand& c = commands_[next_++];
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                if (c.frames > 0) {
                    // "wait 3" returns now with 2 left, the next two calls use those up, and the
                    // one after plays the next command. "wait 0" lets no frame pass.
                    waiting_ = c.frames - 1;  // this frame is the first of them
                    return;
                }
                break;
            case ScriptCommand::Kind::Tap: {
                // Taps, drags and downs draw from one counter, so a tap made while scripted
                // touches are held gets an ID of its own.
                int id = nextTouchId_++;
                director.touchesBegan({{id, c.from}});
                pending_.push_back({id, c.from, c.from, 0, 0});
                waiting_ = 0;
                return;  // the touch ends on the next frame
            }
            case ScriptCommand::Kind::Drag: {
                int id = nextTouchId_++;
                director.touchesBegan({{id, c.from}});
                pending_.push_back({id, c.from, c.to, c.frames, 0});
                waiting_ = c.frames;  // the next command waits for the drag to end
                return;
            }
            case ScriptCommand::Kind::Type: director.textInput(c.text); break;
            case ScriptCommand::Kind::Key: director.keyDown(c.key); break;
            case ScriptCommand::Kind::Wheel: director.wheel(c.from, c.notches, c.ctrl); break;
            case ScriptCommand::Kind::Screenshot:
                if (!awaitPictures()) {
                    failure_ = "line " + std::to_string(c.line) + ": the pictures asked for were not shown within " +
                               std::to_string(ScriptCommand::kUntilFrames / 60) + " s";
                    return;
                }
                // A picture that cannot be saved is counted and the script goes on; only the
                // time-out above stops it.
                if (!director.saveScreenshot(c.text)) ++failedScreenshots_;
                break;
            case ScriptCommand::Kind::Until:
                // Points into commands_, which must therefore stay unchanged while the until is in
                // progress.
                until_ = &c;
                untilSeen_ = false;
                untilFrames_ = 0;
                untilSince_ = clock_();
                // If the line is already there and the client has settled, the next command runs
                // in this same call with no frame between.
                if (!awaitLog()) return;
                break;
            case ScriptCommand::Kind::Down: {
                const int id = nextTouchId_++;
                // The last point is kept because an up names only the touch, while the director
                // wants a point with the end.
                held_[c.touch] = {id, c.from};
                director.touchesBegan({{id, c.from}});
                break;
            }
            case ScriptCommand::Kind::Move: {
                // Gathered first and sent in one call, so that the director gets all the touches
                // of a pinch together.
                std::vector<std::pair<int, Point>> moved;
                for (const auto& [script, to] : c.moves) {
                    if (auto touch = held_.find(script); touch != held_.end()) {
                        touch->second.second = to;
                        moved.emplace_back(touch->second.first, to);
                    }
                }
                director.touchesMoved(moved);
                break;
            }
            case ScriptCommand::Kind::Up:
                if (auto touch = held_.find(c.touch); touch != held_.end()) {
                    director.touchesEnded({{touch->second.first, touch->second.second}});
                    held_.erase(touch);
                }
                break;
            case ScriptCommand::Kind::Close: {
                SDL_Event close{};
                close.type = SDL_WINDOWEVENT;
                close.window.event = SDL_WINDOWEVENT_CLOSE;
                // Without a window the ID stays 0 from the initialisation above.
                if (auto* renderer = director.renderer(); renderer != nullptr && renderer->window() != nullptr)
                    close.window.windowID = SDL_GetWindowID(renderer->window());
                // SDL copies the event into its queue, so the local variable may go out of scope.
                SDL_PushEvent(&close);
                return;  // the next frame's events take it
            }
        }
    }
}

}  // namespace tavix::platform
