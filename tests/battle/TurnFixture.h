#pragma once
// The own turn under test: the battle's fixture with the player's own turn begun, touches given
// in the HUD's engine points (origin at the bottom left), and the own turn's requests rendered as
// short lines with every field: "move room board who x,y dir:steps ...", "fire room board angle
// power", "chat room board 'text'", "private id name 'text'", "voice room board type bytes",
// "tutorial status", "leave board room board".

#include "battle/BattleFixture.h"

#include "battle/AngleLayer.h"
#include "battle/HUDLayer.h"
#include "core/GameController.h"
#include "platform/engine/Director.h"

#include <cstdio>
#include <string>

namespace tavix::battle::test {

class TurnTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        fixedMetrics();
    }

    // The battle with the player's own turn begun and the fighters standing.
    BatleScreen* myTurn() {
        auto* screen = begin(kMe);
        settleFighters();
        return screen;
    }
    static HUDLayer* hudOf(BatleScreen* screen) { return screen != nullptr ? screen->hud() : nullptr; }

    static platform::Point view(platform::Point engine) { return {engine.x, 320 - engine.y}; }
    static void down(int id, platform::Point engine) { platform::Director::instance().touchesBegan({{id, view(engine)}}); }
    static void moveTouch(int id, platform::Point engine) {
        platform::Director::instance().touchesMoved({{id, view(engine)}});
    }
    static void pinch(platform::Point a, platform::Point b) {
        platform::Director::instance().touchesMoved({{1, view(a)}, {2, view(b)}});
    }
    static void up(int id, platform::Point engine) { platform::Director::instance().touchesEnded({{id, view(engine)}}); }
    // A control's middle, in the HUD's engine points.
    static platform::Point middleOf(const platform::Node& control) {
        const platform::Rect r = HUDLayer::controlRect(control);
        return {r.midX(), r.midY()};
    }

    static std::string number(float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", double(value));
        return text;
    }

    // The own turn's requests since the last call.
    Lines turnRequests() {
        Lines lines;
        for (Message m : client_.sent) {
            const int command = m.commandId();
            const auto table = [&m] {
                const int room = m.readInt();
                return std::to_string(room) + " " + std::to_string(m.readInt());
            };
            if (command == 104) {
                const int sub = m.readByte();
                if (sub == 2) {
                    std::string line = "move " + table();
                    line += " " + std::to_string(m.readInt());
                    const float x = m.readFloat();
                    line += " " + number(x) + "," + number(m.readFloat());
                    while (m.available()) {
                        const int direction = m.readByte();
                        line += " " + std::to_string(direction) + ":" + std::to_string(m.readInt());
                    }
                    lines.push_back(line);
                } else if (sub == 4) {
                    std::string line = "fire " + table();
                    line += " " + std::to_string(m.readInt());
                    lines.push_back(line + " " + number(m.readFloat()));
                } else if (sub == 9) {
                    std::string line = "chat " + table();
                    lines.push_back(line + " '" + m.readUTF() + "'");
                } else if (sub == 50) {
                    std::string line = "voice " + table();
                    line += " " + m.readUTF();
                    lines.push_back(line + " " + std::to_string(m.readData().size()));
                } else if (sub == 30) {
                    lines.push_back("done loading " + table());
                } else {
                    lines.push_back("in room " + std::to_string(sub));
                }
            } else if (command == 19) {
                m.readByte();
                const int id = m.readInt();
                const std::string name = m.readUTF();
                lines.push_back("private " + std::to_string(id) + " " + name + " '" + m.readUTF() + "'");
            } else if (command == 99) {
                m.readByte();
                lines.push_back("tutorial " + std::to_string(m.readByte()));
            } else if (command == 15) {
                lines.push_back("leave board " + table());
            } else {
                lines.push_back("command " + std::to_string(command));
            }
        }
        client_.sent.clear();
        return lines;
    }
};

}  // namespace tavix::battle::test
