#pragma once
// What the application core asks of the layers above it and of the devices. The application
// installs the real ones at start-up; tests install fakes. Every call is safe when nothing is
// installed (it then does nothing, or answers the stated default).

#include <memory>
#include <string>
#include <string_view>

namespace tavix {

// The server connection's request operations the core sends.
class ServerRequests {
public:
    virtual ~ServerRequests() = default;
    virtual void setLanguageForApp(std::string_view languageCode) = 0;  // "vie" or "eng"
    virtual void getCharacter(int playerId) = 0;                          // the own character again
    virtual std::string version() const = 0;                              // the client version
    virtual bool isConnected() const { return false; }                   // the game server is connected
    virtual void connect() {}  // the application's override connects to the game server; this default has none
};

// The chat window's controller: releases the window before the scene changes.
class ChatWindow {
public:
    virtual ~ChatWindow() = default;
    virtual void releaseView() = 0;
};

// Sound effects, background music and vibration.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void playEffect(std::string_view file) = 0;
    virtual void preloadEffect(std::string_view file) {}
    virtual void playMusic(std::string_view file, bool loop) = 0;
    virtual void preloadMusic(std::string_view file) {}  // nothing while other music plays
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void vibrate() = 0;
};

// The in-app purchase helper, which start-up makes the payment store's observer for the run.
class PaymentObserver {
public:
    virtual ~PaymentObserver() = default;
    virtual void observePayments() = 0;  // from now on it receives every transaction, old ones too
};

class CoreServices {
public:
    static std::shared_ptr<ServerRequests> serverRequests();   // nullptr when none is installed
    static void setServerRequests(std::shared_ptr<ServerRequests> requests);
    static std::shared_ptr<ChatWindow> chatWindow();
    static void setChatWindow(std::shared_ptr<ChatWindow> chat);
    static std::shared_ptr<SoundOutput> soundOutput();
    static void setSoundOutput(std::shared_ptr<SoundOutput> sound);
    static std::shared_ptr<PaymentObserver> paymentObserver();
    static void setPaymentObserver(std::shared_ptr<PaymentObserver> observer);

    // The part of this class's interface that only the tests use.
    static void reset();                                       // tests: nothing installed
};

}  // namespace tavix
