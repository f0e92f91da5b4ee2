// The stand-in's voice clips at a table: a clip a player records is told to everyone else
// seated there, as the server's voice message with the speaker's id. A clip larger than a
// recording can be is not passed on.

#include "net/requests/BattleRequests.h"
#include "standin/Lobby.h"
#include "support/ScriptedGameServer.h"

namespace tavix::standin {
namespace {

using testing::Msg;

using lobby::kInRoom;
constexpr std::int8_t kVoice = 50;

void voice(Session& session, Message& request) {
    request.readInt();  // the channel and the table are the session's own
    request.readInt();
    const std::string type = request.readUTF();
    const std::vector<std::uint8_t> clip = request.readData();
    std::int32_t channel = 0;
    const lobby::Table* at = lobby::tableOf(session, &channel);
    if (at == nullptr || clip.empty() || clip.size() > BattleRequests::kMaxVoiceClipBytes) return;
    lobby::tell(channel, *at, Msg(kInRoom).byte(kVoice).i32(channel).i32(at->number).i32(session.player).utf(type).data(clip),
                session.number());
}

const Area tableTalkArea([](World& world) { world.on(kInRoom, kVoice, voice); });

}  // namespace
}  // namespace tavix::standin
