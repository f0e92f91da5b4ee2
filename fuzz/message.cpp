// The message reader fed arbitrary plaintext, read with a program of reads taken from the
// body itself. Texts read must write back to the same bytes.
#include "FuzzInput.h"

#include <cstdlib>

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Message message = Message::initWithRawData(std::span<const std::uint8_t>(data, size));
    try {
        while (message.available()) {
            switch (static_cast<std::uint8_t>(message.readByte()) % 9) {
                case 0: message.readBool(); break;
                case 1: message.readShort(); break;
                case 2: message.readInt(); break;
                case 3: message.readLong(); break;
                case 4: message.readFloat(); break;
                case 5: message.readUTF(); break;
                case 6:
                    if (const auto text = message.readUTFOrMissing()) {
                        Message copy(1);
                        copy.writeUTF(*text);
                        if (copy.readUTF() != *text || copy.available()) std::abort();
                    }
                    break;
                case 7: message.readData(); break;
                default: message.readByte(); break;
            }
        }
    } catch (const MessageRangeError&) {
    }
    return 0;
}
