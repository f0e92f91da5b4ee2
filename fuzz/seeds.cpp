// Writes the seed inputs of the fuzz targets with the project's own writers:
//   fuzz_seeds <folder>              ->  <folder>/{frames,tea,message,dispatcher}/seed-N
//   fuzz_seeds <folder> <recorded>   ->  also, from the messages the tests recorded (see
//       tests/support/SeedRecorder.h), <folder>/{connection,dispatcher,message,frames,tea}/<hash>:
//       each test's messages in order as connection inputs, and each message on its own.
#include "FuzzInput.h"
#include "net/Frames.h"
#include "net/TEA.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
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
        messages.push_back(Message::fromRawData(std::span<const std::uint8_t>(plain)));
    }
    return messages;
}

void writeRecorded(const fs::path& out, const fs::path& recorded, const TEA& cipher) {
    constexpr std::size_t kMessagesPerInput = 24;  // a few exchanges of state, short enough to mutate
    for (const auto& entry : fs::directory_iterator(recorded)) {
        const auto messages = readRecorded(entry.path());
        for (std::size_t first = 0; first < messages.size(); first += kMessagesPerInput) {
            const std::size_t count = std::min(kMessagesPerInput, messages.size() - first);
            writeNamed(out / "connection", fuzz::connectionInput(std::span(messages).subspan(first, count)));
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
