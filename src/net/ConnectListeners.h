#pragma once
// The two one-shot objects that want to hear how a connection attempt ended. A registration
// never keeps its object alive: an object that goes while registered is forgotten and never
// told. Register, tell and destroy them on the main thread.

namespace tavix {

class ConnectOKListener {
public:
    virtual void onConnectOK() = 0;    // the server accepted the client information

protected:
    ConnectOKListener() = default;
    ~ConnectOKListener();              // forgets its registration
};

class ConnectFailListener {
public:
    virtual void onConnectFail() = 0;  // the attempt failed or the server refused the client

protected:
    ConnectFailListener() = default;
    ~ConnectFailListener();
};

}  // namespace tavix
