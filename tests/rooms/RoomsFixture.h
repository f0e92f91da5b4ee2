/*
 * Lets a room screen run in a test with its surroundings replaced by recorders. SetUp() installs
 * them, open() makes a screen current, and the test then acts on the screen and reads back what
 * was recorded. sent() empties its record on each call, while toasts, alerts and opened screens
 * pile up until the test ends. TearDown() undoes what points into the fixture before the base
 * class takes down the rest.
 */
#pragma once
// The room screens under test: the common views' headless director and window, a connection
// that records the requests (rendered as short lines), a recording busy overlay and notices,
// screen kinds that record what opens next, and the game channel 3 and boss channel 5.

#include "views/ViewsFixture.h"

#include "core/ScreenScenes.h"
#include "core/model/RoomRecords.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "net/GlobalService.h"
#include "net/Message.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scheduler.h"
#include "platform/foundation/Timers.h"
#include "support/RecordingClient.h"

#include <memory>
#include <string>
#include <vector>

namespace tavix::rooms::test {

// The flag is public so that a test can raise it by hand and see whether the code lowers it; shows
// counts the calls, also those made while it is already up.
struct RecordingOverlay final : tavix::LoginLoadingView {
    void showLoading() override { shown = true, ++shows; }
    void hideLoading() override { shown = false; }
    bool getIsLoading() const override { return shown; }
    bool shown = false;
    int shows = 0;
};

// Keeps a toast as "text/seconds", so one string comparison covers both. Alerts are kept whole,
// with their callbacks, so a test can press a button.
struct RecordingNotices final : Notices {
    void makeText(const std::string& text, int seconds) override { toasts.push_back(text + "/" + std::to_string(seconds)); }
    void showAlert(Alert alert) override { alerts.push_back(std::move(alert)); }
    std::vector<std::string> toasts;
    std::vector<Alert> alerts;
};

// A room of a list: the number, players and seats; a name of its own.
inline RoomInfo room(int number, int players = 1, int seats = 4) {
    RoomInfo info;
    info.setRoomID(number);
    info.setCountPlayer(players);
    info.setLimitPlayer(seats);
    // Keeps the map between 1 and 7: room 6 gets map 7, and room 7 starts again at 1.
    info.setMapID(number % 7 + 1);
    info.setOwnerLevel(number + 2);
    info.setRoomName("Table " + std::to_string(number));
    return info;
}

class RoomsTest : public views::test::ViewsTest {
protected:
    static constexpr int kGameChannel = 3;
    static constexpr int kBossChannel = 5;

    // The base class runs first, and the channel settings come last, when the recorders are in
    // place.
    void SetUp() override {
        ViewsTest::SetUp();
        platform::Timers::reset();
        GlobalService::getInstance().setSession(&client_);
        tavix::LoginLoadingView::install(overlay_);
        Notices::install(notices_);
        ScreenScenes::reset();
        // Each kind opens an empty scene and notes its name, so a test sees where the player is
        // led without building that screen. The callbacks hold this fixture's pointer, which is
        // why TearDown() resets them.
        for (auto kind : {ScreenScenes::Kind::MainScreen, ScreenScenes::Kind::WaitingScreen,
                          ScreenScenes::Kind::WaitingBossScreen, ScreenScenes::Kind::LoginScreen,
                          ScreenScenes::Kind::MarketScreen, ScreenScenes::Kind::RoomScreen,
                          ScreenScenes::Kind::RoomBossScreen, ScreenScenes::Kind::SocialScreen})
            ScreenScenes::install(kind, [this, kind] {
                opened_.push_back(kind);
                return platform::Scene::create();
            });
        GameController::setGameChannelId(kGameChannel);
        GameController::setBossChannelId(kBossChannel);
        GameController::setRoomID(kGameChannel);
        // With 1 the list opens at once, as on the way back from a waiting room; tests of the
        // quick-play pop-up set 0.
        GameController::setGoToRoomByScreen(1);
    }
    void TearDown() override {
        ScreenScenes::reset();
        // The session is a plain pointer to client_, a member of this fixture, so it must be
        // cleared before the fixture is destroyed.
        GlobalService::getInstance().setSession(nullptr);
        tavix::LoginLoadingView::install(nullptr);
        platform::Timers::reset();
        ViewsTest::TearDown();
    }

    // Makes the scene current the way the game does, and lets one frame run.
    template <class Screen>
    Screen* open() {
        GameController::changeScreen(Screen::scene());
        // Null if the current screen is of another type. The frame after it lets work put off to
        // the next frame happen before the test looks.
        auto* screen = dynamic_cast<Screen*>(GameController::getScreen());
        frames(1);
        return screen;
    }

    // The requests sent since the last call, one short line each.
    std::vector<std::string> sent() {
        std::vector<std::string> lines;
        // Copied on purpose: describe() reads the message and so moves its reading position.
        for (Message message : client_.sent) lines.push_back(describe(message));
        client_.sent.clear();
        return lines;
    }

    static std::string describe(Message& m) {
        const int command = m.commandId();
        if (command == 7) return "board list " + std::to_string(m.readInt());
        if (command == 46) return "passport " + std::to_string(m.readByte());
        if (command == 15) {
            // Read into a variable first, because C++ does not fix the order in which the operands
            // of + are evaluated. Two reads in one expression could swap the numbers.
            const int roomId = m.readInt();
            return "leave board " + std::to_string(roomId) + " " + std::to_string(m.readInt());
        }
        if (command != 104) return "command " + std::to_string(command);
        // Command 104 carries the room requests, told apart by this byte. It must be read before
        // the fields that follow it.
        const int sub = m.readByte();
        switch (sub) {
            case 0: {
                const int roomId = m.readInt();
                const int boardId = m.readInt();
                return "join " + std::to_string(roomId) + " " + std::to_string(boardId) + " '" + m.readUTF() + "'";
            }
            case 10: {
                const int roomId = m.readInt();
                const int boardId = m.readInt();
                return "password " + std::to_string(roomId) + " " + std::to_string(boardId) + " '" + m.readUTF() + "'";
            }
            case 32: {
                const int roomId = m.readInt();
                const std::string name = m.readUTF();
                return "create " + std::to_string(roomId) + " '" + name + "' '" + m.readUTF() + "'";
            }
            case 37: return "quick " + std::to_string(m.readInt());
            case 47: return "leave lobby";
            // An unknown request still gives a line, so an unexpected one makes a comparison fail
            // instead of going unnoticed.
            default: return "room request " + std::to_string(sub);
        }
    }

    testing::RecordingClient client_;
    std::shared_ptr<RecordingOverlay> overlay_ = std::make_shared<RecordingOverlay>();
    std::shared_ptr<RecordingNotices> notices_ = std::make_shared<RecordingNotices>();
    std::vector<ScreenScenes::Kind> opened_;
};

}  // namespace tavix::rooms::test
