// Writes the seed inputs of the fuzz targets with the project's own writers:
//   fuzz_seeds <folder>  ->  <folder>/{frames,tea,message,dispatcher}/seed-N
#include "FuzzInput.h"
#include "net/Frames.h"
#include "net/TEA.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tavix;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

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
    if (argc != 2) return 2;
    const fs::path out = argv[1];
    const TEA cipher(fuzz::handshakeTime);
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

    const auto table = commandTable();
    for (std::size_t row = 0; row < table.size(); ++row) {
        Bytes input{static_cast<std::uint8_t>(row)};
        const auto body = messages[row % messages.size()].data();
        input.insert(input.end(), body.begin(), body.end());
        write(out / "dispatcher", static_cast<int>(row), input);
    }
    return 0;
}
