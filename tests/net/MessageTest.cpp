/*
 * Checks how Message lays out typed fields in a byte body and reads them back through a cursor.
 * Writes append at the end while reads advance from the start, so a test can write and read the
 * same object. Around the body stand two whole forms: the plain one puts the command byte in
 * front, and the serial one adds a 16-bit body length after it. The tests also fix which bad reads
 * throw, which give an empty result, and that a refused read leaves the cursor alone.
 */
#include "net/Message.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tavix {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

struct WriteCase {
    const char* name;
    std::function<void(Message&)> write;
    Bytes expected;
};

TEST(MessageTest, EachFieldTypeWritesItsBigEndianBytes) {
    // A missing text writes nothing at all, while an empty one writes a zero length. A reader
    // therefore cannot tell that a missing text was left out; the next field's bytes stand in its
    // place.
    const std::vector<WriteCase> cases = {
        {"byte -1", [](Message& m) { m.writeByte(-1); }, {0xFF}},
        {"bool 1", [](Message& m) { m.writeBool(1); }, {0x01}},
        {"bool keeps the low byte", [](Message& m) { m.writeBool(0x102); }, {0x02}},
        {"short", [](Message& m) { m.writeShort(-2); }, {0xFF, 0xFE}},
        {"int", [](Message& m) { m.writeInt(0x01020304); }, {1, 2, 3, 4}},
        {"int negative", [](Message& m) { m.writeInt(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"long", [](Message& m) { m.writeLong(0x0102030405060708); }, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"float", [](Message& m) { m.writeFloat(1.0f); }, {0x3F, 0x80, 0, 0}},
        {"missing text", [](Message& m) { m.writeUTF(std::nullopt); }, {}},
        {"empty text", [](Message& m) { m.writeUTF(""); }, {0, 0}},
        {"accented text", [](Message& m) { m.writeUTF("\xC3\xA9"); }, {0, 2, 0xC3, 0xA9}},
        {"raw data", [](Message& m) { m.writeData(Bytes{7, 8}); }, {7, 8}},
    };
    for (const auto& c : cases) {
        Message message(5);
        c.write(message);
        EXPECT_EQ(message.data(), c.expected) << c.name;
    }
}

TEST(MessageTest, WorkedExampleReadsBackWhatWasWritten) {
    Message message(104);
    message.writeByte(9);
    message.writeInt(3);
    message.writeInt(7);
    message.writeUTF("hi");
    // 0x68 is command 104, and 13 body bytes follow: 1 for the byte, 4 for each int, then the
    // length 2 and the two letters.
    EXPECT_EQ(message.plaintext(), (Bytes{0x68, 9, 0, 0, 0, 3, 0, 0, 0, 7, 0, 2, 0x68, 0x69}));

    Message received = Message::initWithRawData(std::span<const std::uint8_t>(message.plaintext()));
    EXPECT_EQ(received.commandId(), 104);
    EXPECT_EQ(received.readByte(), 9);
    EXPECT_EQ(received.readInt(), 3);
    EXPECT_EQ(received.readInt(), 7);
    EXPECT_EQ(received.readUTF(), "hi");
    EXPECT_FALSE(received.available());
}

TEST(MessageTest, RemainingCountsTheBytesAfterTheCursorAndNoneOutsideTheBody) {
    Message message(1, Bytes{1, 2, 3, 4, 5});
    // The cursor may be set outside the body. With 5 bytes and cursor 9, a plain unsigned
    // subtraction would wrap to a huge count, so the result has to stop at 0.
    const std::pair<std::int32_t, std::size_t> cases[] = {{0, 5}, {3, 2}, {5, 0}, {9, 0}, {-1, 0}};
    for (const auto& [cursor, left] : cases) {
        message.setIdx(cursor);
        EXPECT_EQ(message.remaining(), left) << cursor;
        EXPECT_EQ(message.available(), left > 0) << cursor;
    }
}

TEST(MessageTest, ReadsPastTheEndThrowExceptReadByte) {
    Message empty(1);
    EXPECT_FALSE(empty.available());
    // At the end readByte gives 0 and leaves the cursor where it was, unlike the wider reads
    // below.
    EXPECT_EQ(empty.readByte(), 0);
    EXPECT_EQ(empty.idx(), 0);

    struct ShortRead {
        const char* name;
        std::size_t bodyBytes;  // one fewer than the read needs
        std::function<void(Message&)> read;
    };
    const std::vector<ShortRead> reads = {
        {"bool", 0, [](Message& m) { m.readBool(); }},   {"short", 1, [](Message& m) { m.readShort(); }},
        {"int", 3, [](Message& m) { m.readInt(); }},     {"long", 7, [](Message& m) { m.readLong(); }},
        {"float", 3, [](Message& m) { m.readFloat(); }}, {"UTF length", 1, [](Message& m) { m.readUTF(); }},
    };
    for (const auto& r : reads) {
        Message message(1, Bytes(r.bodyBytes, 0));
        EXPECT_THROW(r.read(message), MessageRangeError) << r.name;
    }
    Message threeBytes(1, Bytes{1, 2, 3});
    EXPECT_THROW(threeBytes.readInt(), MessageRangeError);
}

TEST(MessageTest, UTFLengthsAndInvalidText) {
    Message emptyText(1, Bytes{0, 0, 9});
    EXPECT_EQ(emptyText.readUTF(), "");
    // Only the two length bytes were taken; the 9 is still unread.
    EXPECT_EQ(emptyText.idx(), 2);

    // FF FF is -1 as a signed short and 65535 as an unsigned one; neither fits the two bytes left.
    Message negative(1, Bytes{0xFF, 0xFF, 1, 2});
    EXPECT_THROW(negative.readUTF(), MessageRangeError);

    Message tooLong(1, Bytes{0, 5, 'a', 'b'});
    EXPECT_THROW(tooLong.readUTF(), MessageRangeError);

    // C3 opens a two-byte character, but 28 cannot continue it. The length itself is good, so the
    // cursor still moves past all four bytes and the next read starts at 0, 1, 'x'.
    Message invalid(1, Bytes{0, 2, 0xC3, 0x28, 0, 1, 'x'});
    EXPECT_EQ(invalid.readUTFOrMissing(), std::nullopt);
    EXPECT_EQ(invalid.readUTF(), "x");  // the read goes on after a missing text
}

TEST(MessageTest, LongTextIsCutAtACharacterBoundaryAndItsLengthMatches) {
    // The text is one byte over the limit. A cut exactly at the limit would keep C3 without A9, so
    // the whole character goes and the written length is maxUTFBytes - 1.
    std::string text(Message::maxUTFBytes - 1, 'a');
    text += "\xC3\xA9";  // the two-byte character straddles the limit
    Message message(1);
    message.writeUTF(text);
    ASSERT_EQ(message.data().size(), 2 + Message::maxUTFBytes - 1);
    EXPECT_EQ(message.readUTF(), std::string(Message::maxUTFBytes - 1, 'a'));

    Message exact(1);
    exact.writeUTF(std::string(Message::maxUTFBytes, 'b'));
    EXPECT_EQ(exact.readUTF().size(), Message::maxUTFBytes);
}

TEST(MessageTest, ValidUTF8Table) {
    // C0 AF would spell '/' in two bytes, ED A0 80 is U+D800 and F4 90 80 80 is U+110000. The lone
    // 80 is a continuation byte with no lead before it.
    const std::vector<std::pair<Bytes, bool>> cases = {
        {bytesOf("plain"), true},     {{0xC3, 0xA9}, true},  {{0xE2, 0x82, 0xAC}, true},
        {{0xF0, 0x9F, 0x98, 0x80}, true}, {{0xC0, 0xAF}, false},  // overlong
        {{0xED, 0xA0, 0x80}, false},                            // surrogate
        {{0xF4, 0x90, 0x80, 0x80}, false},                      // past U+10FFFF
        {{0xE2, 0x82}, false},                                  // cut short
        {{0x80}, false},
    };
    for (const auto& [bytes, valid] : cases) EXPECT_EQ(isValidUTF8(bytes), valid);
}

TEST(MessageTest, RawDataFormsAndBoolAndData) {
    // The command is a signed byte: 0x9C is 156, and 156 - 256 = -100.
    const Bytes single{0x9C};
    Message onlyCommand = Message::initWithRawData(std::span<const std::uint8_t>(single));
    EXPECT_EQ(onlyCommand.commandId(), -100);
    EXPECT_FALSE(onlyCommand.available());

    // Absent data gives command 0 and an empty body, whereas data that is present but empty has no
    // command byte to read and throws.
    Message missing = Message::initWithRawData(std::nullopt);
    EXPECT_EQ(missing.commandId(), 0);
    EXPECT_TRUE(missing.data().empty());

    EXPECT_THROW(Message::initWithRawData(std::span<const std::uint8_t>()), MessageRangeError);

    // readBool hands back the raw byte, so 2 stays 2 and is not turned into 1.
    Message bools(1, Bytes{2, 0});
    EXPECT_EQ(bools.readBool(), 2);
    EXPECT_EQ(bools.readBool(), 0);

    // readData takes all that is left without a length prefix, so a body beyond 65535 bytes comes
    // back whole; at the end it gives an empty result instead of throwing.
    Message big(1, Bytes(70000, 7));
    EXPECT_EQ(big.readData().size(), 70000u);
    EXPECT_FALSE(big.available());
    EXPECT_TRUE(big.readData().empty());
}

TEST(MessageTest, FloatKeepsItsBitPattern) {
    for (const float value : {0.0f, -0.0f, 1.5f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity()}) {
        Message message(1);
        message.writeFloat(value);
        // Compared as bits because NaN differs from itself and -0.0 equals 0.0, which would hide a
        // lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(message.readFloat()), std::bit_cast<std::uint32_t>(value));
    }
}

TEST(MessageTest, ReadsOfAGivenLengthTheSerialFormAndAPrefilledBody) {
    Message message(1, Bytes{1, 2, 3, 4, 5});
    EXPECT_EQ(message.readDataWithLength(2), (Bytes{1, 2}));
    // The length is the argument and is not read from the body, so asking for 0 leaves the cursor
    // at 2.
    EXPECT_EQ(message.readDataWithIntLength(0), Bytes{});
    EXPECT_THROW(message.readDataWithIntLength(4), MessageRangeError) << "3 bytes left";
    EXPECT_THROW(message.readDataWithLength(-1), MessageRangeError);
    EXPECT_EQ(message.idx(), 2) << "a refused read takes nothing";
    EXPECT_EQ(message.readDataWithIntLength(3), (Bytes{3, 4, 5}));

    // The body starts with two zero bytes and the write goes after them, not over them. 0xFD is -3
    // as a signed byte.
    Message prefilled = Message::initWithCommand(-3, 2);
    prefilled.writeByte(9);
    EXPECT_EQ(prefilled.plaintext(), (Bytes{0xFD, 0, 0, 9}));
    EXPECT_EQ(prefilled.serialize(), (Bytes{0xFD, 0, 3, 0, 0, 9}));
    // The length keeps its low 16 bits.
    const Bytes long_ = Message(1, Bytes(0x10002, 0)).serialize();
    // One command byte, two length bytes and 0x10002 body bytes make 0x10005, though the length
    // field says only 2.
    EXPECT_EQ(long_.size(), 0x10005u);
    EXPECT_EQ(Bytes(long_.begin(), long_.begin() + 3), (Bytes{1, 0, 2}));
}

}  // namespace
}  // namespace tavix
