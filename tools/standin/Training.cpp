// The stand-in's part of the offline tutorial: the report that the lessons are done is answered
// with the closing text the tutorial shows; a skipped tutorial gets no answer.

#include "standin/World.h"
#include "support/ScriptedGameServer.h"

namespace tavix::standin {
namespace {

using testing::Msg;

constexpr std::int8_t kTutorial = 99;
constexpr std::int8_t kDone = 2;
void report(Session& session, Message& request) {
    if (request.readByte() != 1) return;
    session.send(Msg(kTutorial).byte(kDone).utf(
        session.words("Well done! You walked, aimed and hit your mark: the arena is open to you.",
                      "Làm tốt lắm! Bạn đã biết đi, ngắm và bắn trúng đích: đấu trường đang chờ bạn.")));
}

const Area trainingArea([](World& world) { world.on(kTutorial, kDone, report); });

}  // namespace
}  // namespace tavix::standin
