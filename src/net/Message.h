#pragma once
// One message of the game-server protocol in plain form: a signed command byte and a body,
// with writes that append typed fields and reads that take them at a cursor.
// All integers are big-endian on the wire. Used by one thread at a time; no locks.
//
//   field  bytes                                   write         read
//   byte   1, signed                               writeByte     readByte (0 past the end)
//   bool   1: 1/0 written, non-zero read as true   writeBool     readBool
//   short  2, signed                               writeShort    readShort
//   int    4, signed                               writeInt      readInt
//   long   8, signed                               writeLong     readLong
//   float  4, IEEE 754 single bit pattern          writeFloat    readFloat
//   UTF    2-byte length L, then L bytes of UTF-8  writeUTF      readUTF
//   data   raw bytes to the end of the body        writeData     readData
//
// A read past the end of the body throws MessageRangeError, except readByte, which returns 0
// and leaves the cursor where it was (handlers rely on it for optional trailing bytes).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// A read ran past the end of a message body. Its text never holds body bytes.
class MessageRangeError : public std::out_of_range {
public:
    MessageRangeError() : std::out_of_range("MessageRangeError") {}
};

// A field holds a value the client cannot take (one whose arithmetic would overflow, a size
// beyond bounds): the reader refuses the message whole, as one cut short.
class MessageValueError : public std::out_of_range {
public:
    MessageValueError() : std::out_of_range("MessageValueError") {}
};

class Message {
public:
    static constexpr std::size_t maxUTFBytes = 32767;  // longest text readUTF accepts; writeUTF cuts there

    Message() = default;                                       // command 0, empty body
    explicit Message(std::int8_t command) : commandId_(command) {}
    Message(std::int8_t command, std::vector<std::uint8_t> body) : commandId_(command), data_(std::move(body)) {}

    // The receive form: the first byte is the command, the rest the body.
    // A missing buffer (nullopt) gives command 0 and an empty body; an empty buffer throws.
    static Message initWithRawData(std::optional<std::span<const std::uint8_t>> raw);

    // Writes append at the end of the body and never fail.
    void writeByte(std::int8_t value);
    void writeBool(std::int32_t value);                        // one byte: the low 8 bits (callers pass 1 or 0)
    void writeInt(std::int32_t value);
    void writeLong(std::int64_t value);
    void writeFloat(float value);
    void writeUTF(std::optional<std::string_view> text);       // nullopt: nothing at all; longer than
                                                               // maxUTFBytes: cut at a character boundary
    void writeData(std::span<const std::uint8_t> bytes);

    // Reads start at the cursor and move it past what they read.
    std::int8_t readByte();                                    // 0 at the end of the body, cursor unchanged
    int readBool();                                            // the byte 0..255; non-zero is true
    std::int32_t readInt();
    std::int64_t readLong();
    float readFloat();
    std::string readUTF();                                     // invalid UTF-8 gives an empty text
    std::optional<std::string> readUTFOrMissing();             // invalid UTF-8 gives nullopt
    std::vector<std::uint8_t> readData();                      // everything left; never fails

    std::size_t remaining() const {                           // bytes left after the cursor (0 when it is outside the body)
        return idx_ >= 0 && static_cast<std::size_t>(idx_) < data_.size() ? data_.size() - static_cast<std::size_t>(idx_) : 0;
    }
    bool available() const { return remaining() > 0; }

    std::int8_t commandId() const { return commandId_; }

    std::vector<std::uint8_t> plaintext() const;               // the command byte, then the body

private:
    std::span<const std::uint8_t> take(std::size_t count);     // throws MessageRangeError
    std::uint64_t readBigEndian(std::size_t count);
    void writeBigEndian(std::uint64_t value, std::size_t count);

    std::int8_t commandId_ = 0;
    std::vector<std::uint8_t> data_;
    std::int32_t idx_ = 0;

public:
    // The part of this class's interface that only the tests use.
    void setCommandId(std::int8_t command) { commandId_ = command; }
    void setData(std::vector<std::uint8_t> body) { data_ = std::move(body); }
    std::int32_t idx() const { return idx_; }                  // offset of the next byte to read
    void setIdx(std::int32_t index) { idx_ = index; }
    // A body of `maxLength` zero bytes to begin with; writes append after them.
    static Message initWithCommand(std::int8_t command, std::uint16_t maxLength);
    void writeShort(std::int16_t value);                       // appended like the other writes
    std::int16_t readShort();                                  // read at the cursor like the others
    std::vector<std::uint8_t> readDataWithLength(std::int16_t length);     // that many bytes; a negative
    std::vector<std::uint8_t> readDataWithIntLength(std::int32_t length);  // length throws too
    // The command byte, the body's length in 2 bytes (its low 16 bits), then the body: a form of
    // its own, not what the connection sends.
    std::vector<std::uint8_t> serialize() const;

    // The rest of this class's interface, which the game does not use.
    const std::vector<std::uint8_t>& data() const { return data_; }    // the body
};

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUTF8(std::span<const std::uint8_t> bytes);

// The longest prefix of text, at most maxBytes long, that ends on a UTF-8 character boundary.
std::string_view cutAtCharacterBoundary(std::string_view text, std::size_t maxBytes);

}  // namespace tavix
