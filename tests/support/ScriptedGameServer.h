#pragma once
// A game server for tests on 127.0.0.1. For every client connection it reads the 9-byte
// handshake, keys its cipher from it, then runs its script and records every request.
//
// A script is a list of steps run in order:
//   server.expect(Msg(-36))                       // the next request: command -36, any fields
//         .send(Msg(-36).byte(1))                 // then send this message
//         .expect(Msg(1).utf("alice"))            // a login whose fields start with "alice"
//         .send(Msg(3).i32(7).utf("alice"));
// expect() matches when the command is equal and the request's body begins with the bytes of
// the expected fields; a request that does not match is recorded in mismatches() and the step
// is still taken. After the script ends the server keeps reading and recording.
//
// Beside the script, a request handler can answer (the stand-in's world, or a test whose
// answers depend on the request or the connection): every request that no expect step takes
// goes to it, on the server's thread, one at a time, with the connection it came on.
//   server.onRequest([](ScriptedGameServer::Connection& connection, Message& request) {
//       if (request.commandId() == 1) connection.send(Msg(connection.number() == 1 ? 4 : 3) ...);
//   });
// Connections are served one after the other: a new one is taken once the last has ended.

#include "net/Message.h"
#include "net/TEA.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavix::testing {

// A message built field by field.
class Msg {
public:
    explicit Msg(std::int8_t command) : message_(command) {}
    Msg& byte(std::int8_t value) { return message_.writeByte(value), *this; }
    Msg& boolean(bool value) { return message_.writeBool(value ? 1 : 0), *this; }
    Msg& i16(std::int16_t value) { return message_.writeShort(value), *this; }
    Msg& i32(std::int32_t value) { return message_.writeInt(value), *this; }
    Msg& i64(std::int64_t value) { return message_.writeLong(value), *this; }
    Msg& f32(float value) { return message_.writeFloat(value), *this; }
    Msg& utf(std::optional<std::string_view> text) { return message_.writeUTF(text), *this; }
    Msg& data(std::span<const std::uint8_t> bytes) { return message_.writeData(bytes), *this; }
    const Message& message() const { return message_; }
    operator Message() const { return message_; }  // NOLINT: a Msg stands wherever a Message does

private:
    Message message_;
};

class ScriptedGameServer {
public:
    using Bytes = std::vector<std::uint8_t>;

    ScriptedGameServer();   // listens on a free loopback port at once
    explicit ScriptedGameServer(std::uint16_t port);  // on that port when it is free, else on a free one
    ~ScriptedGameServer();  // stops and closes every socket
    ScriptedGameServer(const ScriptedGameServer&) = delete;
    ScriptedGameServer& operator=(const ScriptedGameServer&) = delete;

    std::uint16_t port() const { return port_; }

    // One client connection, as a request handler sees it.
    class Connection {
    public:
        int number() const { return number_; }    // 1 for the first connection accepted, then 2, ...
        void send(const Message& message);        // one whole frame on this connection
        void close();                             // ends this connection

    private:
        friend class ScriptedGameServer;
        Connection(ScriptedGameServer& server, int socket, int number) : server_(server), socket_(socket), number_(number) {}
        ScriptedGameServer& server_;
        int socket_;
        int number_;
    };
    using RequestHandler = std::function<void(Connection&, Message& request)>;
    using ClosedHandler = std::function<void(Connection&)>;

    // ---- the script (set it up before the client connects)
    ScriptedGameServer& expect(const Message& request);
    ScriptedGameServer& send(const Message& message);
    ScriptedGameServer& closeClient();              // step: close the connection when reached

    // ---- reactive answers (set before the client connects)
    ScriptedGameServer& onRequest(RequestHandler handler);  // each request no expect step takes
    ScriptedGameServer& onClosed(ClosedHandler handler);    // a connection that shook hands has ended

    // ---- what the client did
    std::vector<Message> requests() const;          // every request, in order, of every connection
    std::vector<std::string> mismatches() const;
    std::optional<std::array<std::uint8_t, 9>> handshake() const;  // of the latest connection
    int connections() const;                        // connections accepted so far
    int undecipherableFrames() const;               // client frames the server could not read
    bool clientClosed() const;                      // the latest connection ended
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
    bool waitForClientClosed(std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

    // ---- direct sends on the latest connection (after its handshake)
    void sendNow(const Message& message);           // one whole frame
    void sendFrame(std::span<const std::uint8_t> plaintext);   // enciphered and framed
    static Bytes frameFor(const TEA& cipher, std::span<const std::uint8_t> plaintext);
    void sendRaw(std::span<const std::uint8_t> bytes, std::size_t pieceSize = 0,
                 std::chrono::microseconds pause = std::chrono::microseconds(0));  // in pieces when pieceSize > 0
    void closeNow();                                // closes the latest connection now
    void pauseReading(bool paused);                 // stops taking the client's bytes (its sends back up)
    std::optional<TEA> cipher() const;              // the latest connection's cipher

private:
    struct Step {
        enum Kind { expectRequest, sendMessage, close } kind;
        Message message;
    };

    void serve();
    void serveClient(int client);
    bool readExactly(int client, std::uint8_t* into, std::size_t count);
    void writeLocked(int client, std::span<const std::uint8_t> bytes);
    void runSendSteps(int client, std::size_t& step);

    int listener_ = -1;
    int wake_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Step> script_;
    RequestHandler requestHandler_;
    ClosedHandler closedHandler_;
    std::vector<Message> requests_;
    std::vector<std::string> mismatches_;
    std::optional<std::array<std::uint8_t, 9>> handshake_;
    std::optional<TEA> tea_;
    int client_ = -1;
    int connections_ = 0;
    int undecipherable_ = 0;
    bool clientClosed_ = false;
    bool stopping_ = false;
    bool readingPaused_ = false;
    std::mutex writeMutex_;
};

}  // namespace tavix::testing
