#include "platform/engine/InputScript.h"

#include "platform/engine/Director.h"
#include "platform/engine/Overlay.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace tavix::platform {
namespace {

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
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool toFloat(std::string_view w, float& out) {
    std::string s(w);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

bool toCount(std::string_view w, int& out) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && p == w.data() + w.size() && out >= 0;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> InputScript::parse(std::string_view text, std::string* error) {
    std::vector<ScriptCommand> out;
    int lineNo = 0;
    std::size_t start = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view raw = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        std::string_view line = trim(raw);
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
            if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            if (rest.empty()) return fail("type takes the text to type");
            c.text = std::string(rest);
        } else if (verb == "key") {
            c.kind = ScriptCommand::Kind::Key;
            if (w.size() != 2) return fail("key takes one name");
            if (w[1] == "return") c.key = KeyReturn;
            else if (w[1] == "backspace") c.key = KeyBackspace;
            else if (w[1] == "tab") c.key = KeyTab;
            else if (w[1] == "escape") c.key = KeyEscape;
            else return fail("unknown key '" + std::string(w[1]) + "'");
        } else if (verb == "screenshot") {
            c.kind = ScriptCommand::Kind::Screenshot;
            std::string_view rest = trim(line.substr(10));
            if (rest.empty()) return fail("screenshot takes a file path");
            c.text = std::string(rest);
        } else {
            return fail("unknown command '" + std::string(verb) + "'");
        }
        out.push_back(std::move(c));
    }
    return out;
}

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

void InputScriptPlayer::beforeFrame(Director& director) {
    // Touches in progress move one step a frame and end after their last step.
    for (auto it = pending_.begin(); it != pending_.end();) {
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
    while (next_ < commands_.size()) {
        const ScriptCommand& c = commands_[next_++];
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                if (c.frames > 0) {
                    waiting_ = c.frames - 1;  // this frame is the first of them
                    return;
                }
                break;
            case ScriptCommand::Kind::Tap: {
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
            case ScriptCommand::Kind::Screenshot:
                if (!director.saveScreenshot(c.text)) ++failedScreenshots_;
                break;
        }
    }
}

}  // namespace tavix::platform
