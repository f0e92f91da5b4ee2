// The stand-in's part of the offline tutorial: the report that the lessons are done is answered
// with the closing text the tutorial shows; a skipped tutorial gets no answer.

#include "standin/World.h"
#include "support/ScriptedGameServer.h"

namespace tavix::standin {
namespace {

using testing::Msg;

constexpr std::int8_t kTutorial = 99;
constexpr std::int8_t kDone = 2;
constexpr const char* kClosingText = "Well done! You walked, aimed and hit your mark: the arena is open to you.";

void report(Session& session, Message& request) {
    if (request.readByte() != 1) return;
    session.send(Msg(kTutorial).byte(kDone).utf(kClosingText));
}

const Area trainingArea([](World& world) { world.on(kTutorial, kDone, report); });

}  // namespace
}  // namespace tavix::standin
