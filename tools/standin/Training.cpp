// The stand-in's part of the offline tutorial: a new character's lesson waits, and the login road
// tells the client so (the tutorial flag) until the tutorial's report answers it; the report that
// the lessons are done is answered with the closing text the tutorial shows; a skipped tutorial
// gets no answer.

#include "standin/Training.h"

#include "support/ScriptedGameServer.h"

namespace tavix::standin {
namespace {

using testing::Msg;

constexpr std::int8_t kTutorial = 99;
constexpr std::int8_t kEnable = 1;
constexpr std::int8_t kDone = 2;
constexpr const char* kArea = "training";

void report(Session& session, Message& request) {
    const std::int8_t status = request.readByte();
    // Finished or declined, the lesson has had its answer: later logins do not offer it again.
    if (Account* account = accounts::of(session); account && training::waiting(*account)) {
        account->areas.erase(kArea);
        accounts::save();
    }
    if (status != 1) return;
    session.send(Msg(kTutorial).byte(kDone).utf(
        session.words("Well done! You walked, aimed and hit your mark: the arena is open to you.",
                      "Làm tốt lắm! Bạn đã biết đi, ngắm và bắn trúng đích: đấu trường đang chờ bạn.")));
}

const Area trainingArea([](World& world) { world.on(kTutorial, kDone, report); });

}  // namespace

namespace training {

void lessonWaits(Account& account) { account.areas[kArea] = {{"lesson", true}}; }

bool waiting(const Account& account) {
    const auto found = account.areas.find(kArea);
    return found != account.areas.end() && found->is_object() && found->value("lesson", false);
}

void tellLesson(Session& session, const Account& account) {
    if (waiting(account)) session.send(Msg(kTutorial).byte(kEnable).byte(1));
}

}  // namespace training
}  // namespace tavix::standin
