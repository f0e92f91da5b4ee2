/*
 * Sets up both ends of a visit to the item screens: the files to download and the answers to
 * requests. ItemPictures copies the wanted items' files into a temporary folder and has the host
 * serve it, while answerTownRoad tries its own cases first and then the town's load chain.
 * loginScript and townRoad describe the same way from the client's side.
 */
#include "support/ItemVisit.h"

#include "support/LoginForm.h"
#include "support/ResourceFolder.h"

#include <unistd.h>

namespace tavix::testing::item_visit {

namespace fs = std::filesystem;

ItemPictures::ItemPictures(ResourceHost& host, const std::vector<int>& ids) {
    static int made = 0;  // each its own folder, also beside another of this process
    folder_ = fs::temp_directory_path() /
              ("tavix-item-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    // A process id can come round again, so a folder left by a run that never reached its
    // destructor is cleared first.
    fs::remove_all(folder_);
    const fs::path standin = standinResourceFolder();
    for (const char* folder : {"character1", "text1", "shop", "demo"}) {
        fs::create_directories(folder_ / folder);
        for (int id : ids)
            for (const char* suffix : {".png", ".txt"}) {
                const fs::path file = standin / folder / (std::to_string(id) + suffix);
                // Missing files are skipped, but `ids` must not repeat one that has files:
                // copy_file throws when its target exists.
                if (fs::exists(file)) fs::copy_file(file, folder_ / folder / file.filename());
            }
    }
    serveResourceFolder(host, folder_);
}

ItemPictures::~ItemPictures() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(folder_, ignored);
}

bool answerTownRoad(ScriptedGameServer::Connection& connection, const Message& request, const town::Character& character,
                    const shop::ItemStats& base, const std::vector<shop::Owned>& owned) {
    const int sub = request.data().empty() ? -1 : static_cast<std::int8_t>(request.data().front());
    switch (request.commandId()) {
        case -36: connection.send(Msg(-36).byte(1)); return true;
        case 1:
            connection.send(Msg(3).i32(character.id).utf(character.name).utf("session-" + std::to_string(character.id)));
            connection.send(Msg(21).byte(1));  // the character is there
            return true;
        case 61:
            connection.send(Msg(61).utf(character.name).i32(40).i32(4000).i64(character.stone).i64(character.gold).utf(""));
            return true;
        case 104:
            if (sub == 27) {
                connection.send(shop::ownCharacter(character, shop::totals(base, owned), owned));
                return true;
            }
            // Other sub-commands of 104, such as 34 and 36 in townRoad, go on to the load chain
            // below.
            break;
        default: break;
    }
    if (auto chain = town::loadChainAnswer(request, character)) {
        connection.send(*chain);
        return true;
    }
    return false;
}

std::string loginScript(const std::string& name) {
    return "until RESOURCES UP TO DATE\nwait 60\n" + typeLogin(name, "secret") +
           "until SC_SYS_LOBBY_LIST\nwait 30\n";  // the town, built
}

std::vector<ExpectedRequest> townRoad(int playerId) {
    const auto any = [](Message& m) {  // what the login road's own tests check
        while (m.available()) m.readByte();
    };
    // The player's id is listed here because answerTownRoad answers 104 with sub-command 27
    // without reading it.
    return {
        {-36, -1, any}, {16, -1, any}, {1, -1, any}, {61, -1, any},  // the login road, the entry's
        {111, 1, noFields}, {104, 36, noFields}, {104, 34, noFields}, {104, 27, ints({playerId})},
        {121, 1, ints({0})}, {19, 5, ints({0})}, {6, -1, noFields},  // the town's load chain
    };
}

}  // namespace tavix::testing::item_visit
