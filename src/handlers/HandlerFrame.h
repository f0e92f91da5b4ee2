#pragma once
// The common frame of every message handler.
//
// A handler has two halves. The network half runs on the reader thread: it reads the fields
// in wire order into a typed struct (a read past the end throws and nothing is handed over)
// and hands the struct to its companion with handOver (or handOverAndWait for the thirteen
// companions the reader waits for: loginSuccess, loginFail, registerInfoSuccess,
// registerInfoFail, showErrorController, CreateCharacter (its three forms), onLoadShopController
// and the four workshop cost tables). The companion runs on the main thread, in arrival order:
// it applies the record changes, then calls the current screen only if the screen answers the
// callback (screenAnswering), or shows a toast or an alert. Room and battle companions drop
// messages for another room or board (isCurrentBoard).

#include "core/GameController.h"
#include "core/Screen.h"
#include "net/IGameMessageHandler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// The frame's own members are class-level members of GlobalLogicHandler, its one subclass.
class HandlerFrame {
public:
    static constexpr int toastSeconds = 2;      // every handler toast lasts 2 s

    // ---- hand-over from the reader thread to the main thread
    static void handOver(std::function<void()> companion);         // runs later; the reader goes on
    static void handOverAndWait(std::function<void()> companion);  // the reader waits until it ran

    // ---- the screen a companion calls (main thread)
    // The current screen (read when the companion runs) as the callback interface, or nullptr
    // when there is none or it does not answer that callback.
    template <class Callback>
    static Callback* screenAnswering() {
        return dynamic_cast<Callback*>(GameController::getScreen());
    }
    // The same for a slot of its own (GameController::getSocialScreen() and the like).
    template <class Callback>
    static Callback* answering(Screen* screen) {
        return dynamic_cast<Callback*>(screen);
    }

    static bool isCurrentBoard(int roomId, int boardId);  // both equal the current ones
    static bool isCurrentRoom(int roomId);

    // ---- notices (main thread)
    static void toast(std::string_view text);                        // for 2 s
    static void toastKey(std::string_view key);                      // the text of key (or the key), for 2 s
    static void showAlertViewWithMessage(std::string_view text);     // empty title, one "OK" button
    static void showLinkAlert(std::string_view text, std::string link);  // tag 10: CANCEL / OK opens the link
    static void gotoUrlByServerMessage();                            // the stored link in the browser
    static void showDialog(std::string_view text);                   // tag 11: the disconnect alert
    // The buttons of the alerts above: any button of the disconnect alert (tag 11) runs the
    // disconnect ending; button 1 of the link alert (tag 10) opens the link. Others do nothing.
    static void alertView(int tag, int buttonIndex);

    // True when text is present and contains part (byte for byte, or ignoring ASCII case).
    static bool string(const std::optional<std::string>& text, std::string_view containsString,
                       bool ignoringCase = false);

protected:
    HandlerFrame() = default;

public:
    // The part of this class's interface that only the tests use.
    // Tag 12: the text as title, a text field, "Cancel" and "OK", which do nothing more.
    static void showAlertViewWithTextField(std::string_view text);

    // The rest of this class's interface, which the game does not use.
    static void notYetHandled(const char* handler);  // the placeholder of a handler not built yet
    // Kept for the whole run (any thread).
    static bool getIsTryGetIPFromWap();              // false at start
    static void setIsTryGetIPFromWap(bool value);
    static std::vector<std::shared_ptr<IGameMessageHandler>> getGameMessageHandlers();
    static void addGameMessageHandler(std::shared_ptr<IGameMessageHandler> handler);  // once each
    static void onInGame(std::int8_t subCommand);    // a console line only
};

}  // namespace tavix
