/*
 * Packs typed fields into a message body and unpacks them again. The fixed-size numeric writes,
 * except the one-byte ones, go through writeBigEndian, which appends to the body. The typed reads
 * get their bytes from take, which checks the range and moves the cursor, and readBigEndian folds
 * those bytes into a number. Fields carry no type marks, so they must be read in the order and
 * sizes they were written. Writing never moves the cursor, so a freshly built message reads from
 * its first field.
 */
#include "net/Message.h"

#include "platform/foundation/Log.h"

#include <bit>
#include <cstring>

namespace tavix {

// The command byte is taken as signed: 0xDC becomes -36, the form the command tables compare with.
Message Message::initWithRawData(std::optional<std::span<const std::uint8_t>> raw) {
    if (!raw) return Message();
    if (raw->empty()) throw MessageRangeError();
    const auto command = static_cast<std::int8_t>((*raw)[0]);
    return Message(command, std::vector<std::uint8_t>(raw->begin() + 1, raw->end()));
}

// Appends the low `count` bytes, highest first: 0x0102 with count 2 is shifted by 8, then by 0,
// giving 01 02.
void Message::writeBigEndian(std::uint64_t value, std::size_t count) {
    for (std::size_t i = count; i-- > 0;) data_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Message::writeByte(std::int8_t value) { data_.push_back(static_cast<std::uint8_t>(value)); }
void Message::writeBool(std::int32_t value) { data_.push_back(static_cast<std::uint8_t>(value & 0xFF)); }
void Message::writeInt(std::int32_t value) { writeBigEndian(static_cast<std::uint32_t>(value), 4); }
void Message::writeLong(std::int64_t value) { writeBigEndian(static_cast<std::uint64_t>(value), 8); }
void Message::writeFloat(float value) { writeBigEndian(std::bit_cast<std::uint32_t>(value), 4); }

// A missing text adds not even a length, while an empty one adds 00 00. The length is that of the
// cut text, so it matches the bytes that follow.
void Message::writeUTF(std::optional<std::string_view> text) {
    if (!text) return;
    const auto kept = cutAtCharacterBoundary(*text, maxUTFBytes);
    writeBigEndian(kept.size(), 2);
    data_.insert(data_.end(), kept.begin(), kept.end());
}

void Message::writeData(std::span<const std::uint8_t> bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }

// The cursor is tested before the subtraction, which would wrap if it stood past the end. A throw
// comes before the cursor moves. The span points into the body, so it must be used before the body
// changes.
std::span<const std::uint8_t> Message::take(std::size_t count) {
    if (idx_ < 0 || static_cast<std::size_t>(idx_) > data_.size() || data_.size() - idx_ < count)
        throw MessageRangeError();
    const std::span<const std::uint8_t> bytes(data_.data() + idx_, count);
    idx_ += static_cast<std::int32_t>(count);
    return bytes;
}

std::uint64_t Message::readBigEndian(std::size_t count) {
    std::uint64_t value = 0;
    for (const auto byte : take(count)) value = (value << 8) | byte;
    return value;
}

std::int8_t Message::readByte() {
    try {
        return static_cast<std::int8_t>(readBigEndian(1));
    } catch (const MessageRangeError& error) {
        platform::consoleDebug(error.what());
        return 0;
    }
}

int Message::readBool() { return static_cast<int>(readBigEndian(1)); }
std::int32_t Message::readInt() { return static_cast<std::int32_t>(readBigEndian(4)); }
std::int64_t Message::readLong() { return static_cast<std::int64_t>(readBigEndian(8)); }
float Message::readFloat() { return std::bit_cast<float>(static_cast<std::uint32_t>(readBigEndian(4))); }

// The text's bytes are taken before they are checked, so after invalid UTF-8 the cursor stands at
// the next field. When the body is too short for the text, the two length bytes stay consumed.
std::optional<std::string> Message::readUTFOrMissing() {
    const auto length = static_cast<std::int16_t>(readBigEndian(2));  // lengths of 0x8000 and more are negative
    if (length < 0) throw MessageRangeError();
    const auto bytes = take(static_cast<std::size_t>(length));
    if (!isValidUTF8(bytes)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

std::string Message::readUTF() { return readUTFOrMissing().value_or(std::string()); }

// The early return also covers a cursor outside the body, from which no valid iterator could be
// formed.
std::vector<std::uint8_t> Message::readData() {
    if (remaining() == 0) return {};
    std::vector<std::uint8_t> rest(data_.begin() + idx_, data_.end());
    idx_ = static_cast<std::int32_t>(data_.size());
    return rest;
}

std::vector<std::uint8_t> Message::plaintext() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(data_.size() + 1);
    bytes.push_back(static_cast<std::uint8_t>(commandId_));
    bytes.insert(bytes.end(), data_.begin(), data_.end());
    return bytes;
}

bool isValidUTF8(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The lead byte sets how many bytes follow and narrows the second one: E0 80 80 is refused
        // because 80 is below A0.
        std::size_t extra = 0;
        std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
        } else {
            return false;
        }
        // A lead byte standing last leaves n - i at 1, which is refused before bytes[i + 1] is
        // read.
        if (n - i <= extra) return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high) return false;
        for (std::size_t k = 2; k <= extra; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

std::string_view cutAtCharacterBoundary(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[end] is the first byte dropped. With C3 A9 and a limit of 1 it is A9, a continuation
    // byte, so end falls to 0 and the whole character goes.
    std::size_t end = maxBytes;
    // Step back over continuation bytes so that the cut never splits a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The part of this class's interface that only the tests use.

Message Message::initWithCommand(std::int8_t command, std::uint16_t maxLength) {
    // The cursor starts at 0, so reads meet the zero bytes before anything appended.
    return Message(command, std::vector<std::uint8_t>(maxLength, 0));
}

void Message::writeShort(std::int16_t value) { writeBigEndian(static_cast<std::uint16_t>(value), 2); }
std::int16_t Message::readShort() { return static_cast<std::int16_t>(readBigEndian(2)); }
std::vector<std::uint8_t> Message::readDataWithLength(std::int16_t length) { return readDataWithIntLength(length); }

std::vector<std::uint8_t> Message::readDataWithIntLength(std::int32_t length) {
    if (length < 0) throw MessageRangeError();
    const auto bytes = take(static_cast<std::size_t>(length));
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> Message::serialize() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(data_.size() + 3);
    bytes.push_back(static_cast<std::uint8_t>(commandId_));
    // The high byte goes first: a body of 300 bytes gives 01 2C.
    bytes.push_back(static_cast<std::uint8_t>(data_.size() >> 8));
    bytes.push_back(static_cast<std::uint8_t>(data_.size()));
    bytes.insert(bytes.end(), data_.begin(), data_.end());
    return bytes;
}

}  // namespace tavix
