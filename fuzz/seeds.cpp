// Writes the seed inputs of the fuzz targets with the project's own writers:
//   fuzz_seeds <folder>              ->  <folder>/{frames,tea,message,dispatcher}/seed-N
//   fuzz_seeds <folder> <recorded>   ->  also, from the messages the tests recorded (see
//       tests/support/SeedRecorder.h), <folder>/{connection,screens,dispatcher,message,frames,tea}/<hash>:
//       each test's messages in order as connection and screens inputs (each stretch after the
//       messages the client's state there rests on), and each message on its own.
#include "FuzzInput.h"
#include "net/Frames.h"
#include "net/TEA.h"

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace tavix;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A file name from the contents, so that the same seed is written once.
std::string nameOf(const Bytes& bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const auto byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

void writeNamed(const fs::path& folder, const Bytes& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / nameOf(bytes), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The messages of one recorded test, in order.
std::vector<Message> readRecorded(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<Message> messages;
    unsigned char length[4];
    while (in.read(reinterpret_cast<char*>(length), 4)) {
        const std::size_t size = (std::size_t{length[0]} << 24) | (std::size_t{length[1]} << 16) |
                                 (std::size_t{length[2]} << 8) | length[3];
        Bytes plain(size);
        if (size == 0 || !in.read(reinterpret_cast<char*>(plain.data()), static_cast<std::streamsize>(size))) break;
        messages.push_back(Message::initWithRawData(std::span<const std::uint8_t>(plain)));
    }
    return messages;
}

// The messages before a point of a recorded session that the client's state there rests on:
// the last login answer and lobby list, and at a table its join answer, team information and
// chosen map, and during a battle its start and the word that everyone has loaded.
class SessionContext {
public:
    void follow(const Message& message) {
        const int command = message.commandId();
        const auto& body = message.data();
        const int sub = body.empty() ? 0 : static_cast<std::int8_t>(body[0]);
        if (command == 3) login_ = message;
        if (command == 6) lobbies_ = message;
        if (command != 104) return;
        if (sub == 0) {
            table_ = {message};
        } else if (!table_.empty() && (sub == 18 || sub == 26 || sub == 1 || sub == 30)) {
            table_.push_back(message);
        } else if (sub == 16) {  // the finish: back at the table
            std::erase_if(table_, [](const Message& m) { return !m.data().empty() && (m.data()[0] == 1 || m.data()[0] == 30); });
        }
    }
    std::vector<Message> messages() const {
        std::vector<Message> all;
        if (login_) all.push_back(*login_);
        if (lobbies_) all.push_back(*lobbies_);
        all.insert(all.end(), table_.begin(), table_.end());
        return all;
    }
    bool atTable() const { return !table_.empty(); }

private:
    std::optional<Message> login_;
    std::optional<Message> lobbies_;
    std::vector<Message> table_;
};

// The screen a stretch of a session most likely shows, from what its messages are about.
fuzz::StartingScreen screenFor(std::span<const Message> messages, bool atTable) {
    using fuzz::StartingScreen;
    for (const auto& message : messages) {
        switch (message.commandId()) {
            case 46: return StartingScreen::shop;
            case 126: return StartingScreen::fleaMarket;
            case 19:
            case 121: return StartingScreen::social;
            case 7: return StartingScreen::roomList;
            default: break;
        }
    }
    return atTable ? StartingScreen::roomList : StartingScreen::town;
}

void writeRecorded(const fs::path& out, const fs::path& recorded, const TEA& cipher) {
    constexpr std::size_t kMessagesPerInput = 24;  // a few exchanges of state, short enough to mutate
    constexpr std::size_t kScreenMessages = 12;    // the screens take frames after each message
    for (const auto& entry : fs::directory_iterator(recorded)) {
        const auto messages = readRecorded(entry.path());
        SessionContext context;
        for (std::size_t first = 0; first < messages.size(); first += kScreenMessages) {
            // Each stretch after the messages the client's state rests on, so that it agrees.
            const auto stretch = std::span(messages).subspan(first, std::min(kScreenMessages, messages.size() - first));
            auto played = context.messages();
            played.insert(played.end(), stretch.begin(), stretch.end());
            auto input = fuzz::connectionInput(played);
            for (std::size_t at = 0; at < input.size();) {  // 3 frames after each message
                input[at] = 0x03;
                at += 3 + ((std::size_t{input[at + 1]} << 8) | input[at + 2]);
            }
            input.insert(input.begin(), static_cast<std::uint8_t>(screenFor(stretch, context.atTable())));
            writeNamed(out / "screens", input);
            if (first % kMessagesPerInput == 0) {
                const auto longer = std::span(messages).subspan(first, std::min(kMessagesPerInput, messages.size() - first));
                auto connection = context.messages();
                connection.insert(connection.end(), longer.begin(), longer.end());
                writeNamed(out / "connection", fuzz::connectionInput(connection));
            }
            for (const auto& message : stretch) context.follow(message);
        }
        for (const auto& message : messages) {
            if (message.plaintext().size() > 4096) continue;  // large ones mutate slowly
            writeNamed(out / "dispatcher", fuzz::dispatcherInput(message));
            writeNamed(out / "message", message.plaintext());
            writeNamed(out / "frames", buildFrame(cipher, message));
            writeNamed(out / "tea", cipher.encrypt(message.plaintext()));
        }
    }
}

void write(const fs::path& folder, int index, const Bytes& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / ("seed-" + std::to_string(index)), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<Message> typicalMessages() {
    std::vector<Message> messages;
    Message fire(104);  // a battle message: sub-command, ids, bullets
    fire.writeByte(4);
    fire.writeInt(3);
    fire.writeInt(5);
    for (int bullet = 0; bullet < 3; ++bullet) {
        fire.writeInt(bullet);
        fire.writeFloat(1.5f * bullet);
        fire.writeFloat(-2.25f);
        fire.writeShort(static_cast<std::int16_t>(40 + bullet));
        fire.writeLong(1700000000000 + bullet);
        fire.writeBool(bullet % 2);
    }
    messages.push_back(fire);
    Message login(3);
    login.writeInt(77);
    login.writeUTF("player");
    login.writeUTF("\xC3\xA9t\xC3\xA9");
    login.writeLong(123456789);
    messages.push_back(login);
    Message answer(-36);
    answer.writeByte(1);
    messages.push_back(answer);
    messages.push_back(Message(4));
    Message chat(104);
    chat.writeByte(9);
    chat.writeInt(3);
    chat.writeInt(5);
    chat.writeUTF("hello");
    messages.push_back(chat);
    return messages;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    const fs::path out = argv[1];
    const TEA cipher(fuzz::handshakeTime);
    if (argc == 3) {
        writeRecorded(out, argv[2], cipher);
        return 0;
    }
    const auto messages = typicalMessages();
    Bytes stream;
    int index = 0;
    for (const auto& message : messages) {
        const auto frame = buildFrame(cipher, message);
        write(out / "frames", index, frame);
        stream.insert(stream.end(), frame.begin(), frame.end());
        write(out / "tea", index, cipher.encrypt(message.plaintext()));
        write(out / "message", index, message.plaintext());
        ++index;
    }
    stream.insert(stream.end(), {0, 0, 0, 1, 1});  // a frame without a body
    write(out / "frames", index, stream);
    write(out / "connection", 0, fuzz::connectionInput(messages));

    const auto table = commandTable();
    for (std::size_t row = 0; row < table.size(); ++row) {
        Bytes input{static_cast<std::uint8_t>(row)};
        const auto body = messages[row % messages.size()].data();
        input.insert(input.end(), body.begin(), body.end());
        write(out / "dispatcher", static_cast<int>(row), input);
    }
    return 0;
}
