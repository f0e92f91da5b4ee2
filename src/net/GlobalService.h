#pragma once
// The front of the server connection: holds the connection and the game server's address,
// connects with the receive dispatcher as listener, keeps the two one-shot connect listeners
// and offers one operation per request (the request families are its bases, one header each
// under net/requests/). Requests are fire-and-forget; a request queued while no connection is
// open is dropped when the next one starts.

#include "net/ConnectListeners.h"
#include "net/IMobileClient.h"
#include "net/requests/BattleRequests.h"
#include "net/requests/GiftRequests.h"
#include "net/requests/ItemRequests.h"
#include "net/requests/MarketRequests.h"
#include "net/requests/PaymentRequests.h"
#include "net/requests/RoomRequests.h"
#include "net/requests/SessionRequests.h"
#include "net/requests/SocialRequests.h"
#include "platform/foundation/SmsComposer.h"

#include <atomic>
#include <functional>
#include <cstdint>
#include <mutex>
#include <string>

namespace tavix {

class GlobalService final : public SessionRequests,
                            public SocialRequests,
                            public RoomRequests,
                            public GiftRequests,
                            public BattleRequests,
                            public MarketRequests,
                            public ItemRequests,
                            public PaymentRequests {
public:
    static GlobalService& getInstance();

    static std::int8_t CLIENT_TYPE();             // 1 unless replaced
    static const char* VERSION() { return "2.6.6"; }
    static std::int32_t PROVIDER();               // "APP_PROVIDER" of the bundle information, 0 when absent
    static bool isConnected();
    // Told, before the connect-OK listener, each time the server accepts the client information;
    // none unless set (nothing in the client sets one).
    using ConnectOKAction = std::function<void()>;
    static ConnectOKAction connectOKAction();

    void setHostName(const std::string& name);
    std::string hostName() const;
    void setHostPort(std::int32_t port);
    std::int32_t hostPort() const;

    void connect();                               // dispatcher as listener, then connect to host and port

    IMobileClient& session() const { return *session_.load(); }

    void setConnectOKListener(ConnectOKListener* listener);      // not owned
    ConnectOKListener* getConnectOKListener() const;
    void setConnectFailListener(ConnectFailListener* listener);  // not owned
    ConnectFailListener* getConnectFailListener() const;

private:
    friend class ConnectOKListener;
    friend class ConnectFailListener;
    GlobalService();
    void forget(const ConnectOKListener* listener);
    void forget(const ConnectFailListener* listener);

    std::atomic<IMobileClient*> session_;
    mutable std::mutex mutex_;
    std::string hostName_;
    std::int32_t hostPort_ = 0;
    ConnectOKListener* connectOKListioner_ = nullptr;      // told onConnectOK once; not owned
    ConnectFailListener* connectFailListioner_ = nullptr;  // told onConnectFail once; not owned

public:
    // The part of this class's interface that only the tests use.
    static void setCLIENT_TYPE(std::int8_t type);
    static void setPROVIDER(std::int32_t provider);  // by design, the next PROVIDER() overwrites it from the bundle
    static void setConnectOKAction(ConnectOKAction action);
    void setSession(IMobileClient* session);      // tests: another connection (not owned); nullptr: the real one

    // The rest of this class's interface, which the game does not use.
    // The address of a service that lists game servers, made on first use under the resource
    // host; nothing in the client reads it.
    static std::string linkGetHost();
    static void setLinkGetHost(std::string link);
    // The end of a text-message composer whose delegate this is (console line). Nothing makes it
    // the delegate: the screens that open a composer take its end themselves.
    void messageComposeViewController(platform::SmsComposer::Result result);
};

}  // namespace tavix
