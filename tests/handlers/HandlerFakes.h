#pragma once
// What the handler test families share: the recorded-call line, the screen that records the
// callbacks it gets, the notices that record their texts, and delivering a message the way the
// connection does.

#include "core/Screen.h"
#include "handlers/Notices.h"
#include "net/GlobalMessageHandler.h"
#include "net/Message.h"
#include "platform/foundation/MainQueue.h"
#include "support/SeedRecorder.h"

#include <sstream>
#include <string>
#include <vector>

namespace tavix::testing {

// Joins the arguments of a recorded call with blanks: call("onReady", 7, true) is "onReady 7 1".
template <class... Args>
std::string call(const char* name, const Args&... args) {
    std::ostringstream line;
    line << name;
    ((line << ' ' << args), ...);
    return line.str();
}

class RecordingScreen : public Screen {
public:
    std::vector<std::string> calls;
};

class PlainScreen : public RecordingScreen {};  // answers nothing

// Keeps the texts of the toasts and alerts the handlers show. (The room and session families
// record more of each notice and keep fakes of their own by the same name.)
class RecordingNotices : public Notices {
public:
    void makeText(const std::string& text, int) override { toasts.push_back(text); }
    void showAlert(Alert alert) override { alerts.push_back(alert.message); }
    std::vector<std::string> toasts;
    std::vector<std::string> alerts;
};

// The message through the real dispatcher (reader side), then its companion (main thread).
inline void deliver(const Message& message) {
    recordSeed(message.plaintext());  // for the fuzz corpora, when asked for
    Message copy = message;
    GlobalMessageHandler::getInstance().onMessage(copy);
    platform::MainQueue::drain();
}

}  // namespace tavix::testing
