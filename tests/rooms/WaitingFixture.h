#pragma once
// The waiting rooms under test: the room screens' fixture with the real handlers and the dressed
// avatars installed, the stand-in world's item pictures and maps in the caches folder, the
// signed-in player, and tables joined the way the game joins them (the server's join answer and
// team information through the handlers). Requests read as short lines.

#include "rooms/RoomsFixture.h"

#include "core/ObjectRegistry.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/HandlerFakes.h"
#include "rooms/WaitingBossScreen.h"
#include "rooms/WaitingScreen.h"
#include "support/ResourceFolder.h"
#include "support/TableMessages.h"
#include "views/AvatarCharacter.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tavix::rooms::test {

namespace table = tavix::testing::table;
using Lines = std::vector<std::string>;

// The level-up reward as a room opens it: what was offered, and its close.
class RecordingRewards final : public RewardScenes {
public:
    void open(platform::Node&, const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType,
              std::function<void()> onClose) override {
        opened.push_back(std::to_string(gifts.size()) + " gifts, type " + std::to_string(giftType));
        close = std::move(onClose);
    }
    std::vector<std::string> opened;
    std::function<void()> close;
};

class WaitingTest : public RoomsTest {
protected:
    static constexpr int kMe = 77;
    static constexpr int kBoard = 4;

    void SetUp() override {
        RoomsTest::SetUp();
        fixedMetrics();
        GlobalLogicHandler::install();
        views::AvatarCharacter::installFactory();
        ScreenScenes::install(ScreenScenes::Kind::WaitingScreen, WaitingScreen::scene);
        ScreenScenes::install(ScreenScenes::Kind::WaitingBossScreen, WaitingBossScreen::scene);
        for (auto kind : {ScreenScenes::Kind::BatleScreen, ScreenScenes::Kind::BagScreen, ScreenScenes::Kind::SocialScreen})
            ScreenScenes::install(kind, [this, kind] {
                opened_.push_back(kind);
                return platform::Scene::create();
            });
        tavix::testing::cacheResourceFolder(tavix::testing::standinResourceFolder(), {"item", "map", "mapicon"});
        UIController::setMyInfo(nullptr);
        me()->setIDDB(kMe);
        me()->setUsername("alice");
        GameController::setBoardID(kBoard);
    }
    void TearDown() override {
        tavix::AvatarCharacter::setFactory({});
        RoomsTest::TearDown();
    }

    static std::shared_ptr<Player> me() { return UIController::myInfo(); }
    static table::Seated seated(int id, const std::string& name, bool ready = false, std::string avatar = "1") {
        return {id, name, 1500, std::int8_t(avatar.empty() || avatar[0] != '0'), std::move(avatar), 6, ready};
    }
    static table::Seated mine() { return seated(kMe, "alice", false, "1_1_37_3_13_2_61_0_81"); }

    // Joins a table of the channel, as the game does: the join answer opens the waiting room
    // (nothing answers it before), then the team information seats the players. Returns the room.
    WaitingRoom* join(int channel, int owner, const std::vector<table::Seated>& players,
                      const std::vector<table::TeamEntry>& teams, int mapId = 1) {
        GameController::setRoomID(channel);
        GameController::changeScreen(platform::Scene::create());  // from a screen that answers nothing
        testing::deliver(table::joinAnswer({channel, kBoard, owner, mapId, tableName(), "", 4, 0, 0}, players));
        if (!teams.empty()) testing::deliver(table::teamInfo(channel, kBoard, teams));
        frames(1);
        return dynamic_cast<WaitingRoom*>(GameController::getScreen());
    }
    // The table's name and the maps of the stand-in world as the server names them to a client in
    // the test's language.
    static std::string tableName() { return testing::inTestLanguage("Sunrise Duel", "Đấu Bình Minh"); }
    static std::string mapName(int id) {
        static const char* const names[][2] = {{"Green Valley", "Thung Lũng Xanh"}, {"Desert Ruins", "Phế Tích Sa Mạc"},
                                               {"Frozen Peaks", "Đỉnh Băng Giá"},   {"Lava Caves", "Hang Dung Nham"},
                                               {"Poison Swamp", "Đầm Lầy Độc"},     {"Sky Islands", "Đảo Trên Mây"},
                                               {"Dragon Gate", "Cổng Rồng"}};
        const auto& name = names[std::clamp(id, 1, 7) - 1];
        return testing::inTestLanguage(name[0], name[1]);
    }
    // The normal maps of the stand-in world, as the server lists them.
    static std::vector<table::MapEntry> normalMaps() {
        return {{1, mapName(1), 0}, {2, mapName(2), 0}, {3, mapName(3), 3}, {4, mapName(4), 5},
                {5, mapName(5), 8}, {6, mapName(6), 10}};
    }

    // The frame as drawn now, kept among the artefacts with its layout checked.
    platform::MutableTexture::Ptr shot(const std::string& name) { return capture(name); }

    // The requests sent since the last call, one short line each.
    Lines sentLines() {
        Lines lines;
        for (Message message : client_.sent) lines.push_back(line(message));
        client_.sent.clear();
        return lines;
    }
    static std::string line(Message& m) {
        const int command = m.commandId();
        const auto ids = [&m] {
            const int channel = m.readInt();
            return std::to_string(channel) + " " + std::to_string(m.readInt());
        };
        if (command == 108) {
            const std::string at = ids();
            return "ready " + at + (m.readBool() ? " yes" : " no");
        }
        if (command == 11) {
            const std::string at = ids();
            return "kick " + at + " " + std::to_string(m.readInt());
        }
        if (command == 121 || command == 126) {
            const int sub = m.readByte();
            return (command == 121 ? "friend request " : "market request ") + std::to_string(sub) + " " +
                   std::to_string(m.readInt());
        }
        if (command != 104) return describe(m);
        const int sub = m.readByte();
        switch (sub) {
            case 1: return "start " + ids();
            case 7: {
                const std::string at = ids();
                return "seats " + at + " " + std::to_string(m.readByte());
            }
            case 9: {
                const std::string at = ids();
                return "chat " + at + " '" + m.readUTF() + "'";
            }
            case 10: {
                const std::string at = ids();
                return "password " + at + " '" + m.readUTF() + "'";
            }
            case 17: return "change team " + ids();
            case 25: return "map list " + std::to_string(m.readInt());
            case 26: {
                const std::string at = ids();
                return "choose map " + at + " " + std::to_string(m.readInt());
            }
            case 38: return "user info " + std::to_string(m.readInt());
            case 40: {
                const std::string at = ids();
                return "room name " + at + " '" + m.readUTF() + "'";
            }
            case 43: return "online list";
            case 44: return "invite " + std::to_string(m.readInt());
            case 47: return "leave lobby";
            case 52: {
                const std::string at = ids();
                const int kind = m.readByte();
                return "bet " + at + (kind == 1 ? " gold " : " stone ") + std::to_string(m.readInt());
            }
            default: return "room request " + std::to_string(sub);
        }
    }
};

}  // namespace tavix::rooms::test
