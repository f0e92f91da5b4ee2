/*
 * Checks that property lists, XML or binary, read into one tree of values, and that lookups in it
 * never fail. Parsing gives an empty optional for broken input, while reading a file or a bundle
 * table gives a none value, so callers can look things up without checking first. One XML fixture,
 * also converted to binary, serves most of the tests. BundleInfo is checked last, on an Info.plist
 * written into the temporary bundle.
 */
#include "platform/foundation/BundleInfo.h"
#include "platform/foundation/PropertyList.h"

#include "TemporaryRoot.h"
#include "support/NotAFile.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using tavix::platform::BundleInfo;
using tavix::platform::Paths;
using tavix::platform::PlistValue;
using tavix::platform::PropertyList;
using tavix::platform::testing::TemporaryRoot;

namespace {

// A small layout-table-like list with every kind of value.
const std::string kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>LOGIN_FAIL_TITLE</key><string>Đăng nhập thất bại</string>
  <key>BUTTON_OK</key>
  <dict>
    <key>image</key><string>btn_ok.png</string>
    <key>iPhonePosition</key>
    <dict><key>x</key><integer>240</integer><key>y</key><real>160.5</real><key>f</key><string>14</string></dict>
  </dict>
  <key>OFFSETS</key><array><integer>-3</integer><integer>0</integer><integer>9000000000</integer></array>
  <key>ENABLED</key><true/>
  <key>HIDDEN</key><false/>
  <key>MASK</key><data>AAH/</data>
</dict>
</plist>
)";

// Parses the XML into a libplist tree and writes that tree out as binary. The library allocates
// both the tree and the bytes, so both are released here with its own functions.
std::string toBinary(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    EXPECT_NE(root, nullptr);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // Copied by length, as a binary list holds NUL bytes that would cut a plain C string short.
    std::string binary(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return binary;
}

// Returns void because ASSERT_TRUE needs it: on failure it leaves this function only, and the
// calling test goes on.
void expectTheFixture(const PlistValue& table) {
    ASSERT_TRUE(table.isDictionary());
    // Counts the top level only, not the entries of the nested dictionaries.
    EXPECT_EQ(table.size(), 6u);
    EXPECT_EQ(table["LOGIN_FAIL_TITLE"].asString(), "Đăng nhập thất bại");
    const auto& position = table["BUTTON_OK"]["iPhonePosition"];
    EXPECT_EQ(table["BUTTON_OK"]["image"].asString(), "btn_ok.png");
    EXPECT_EQ(position["x"].asInt(), 240);
    EXPECT_DOUBLE_EQ(position["y"].asReal(), 160.5);
    EXPECT_EQ(position["f"].asInt(), 14);  // a number written as text still reads as a number
    EXPECT_EQ(table["OFFSETS"].size(), 3u);
    EXPECT_EQ(table["OFFSETS"][0].asInt(), -3);
    // Past the 32-bit limit of 2147483647, so a narrower integer anywhere on the way would show
    // here.
    EXPECT_EQ(table["OFFSETS"][2].asInt(), 9000000000);
    EXPECT_TRUE(table["ENABLED"].asBool());
    // The fallback is true, so a false can only come from the list itself.
    EXPECT_FALSE(table["HIDDEN"].asBool(true));
    // The first byte is zero, so the data has to be kept by length and not as text ending at a
    // NUL.
    EXPECT_EQ(table["MASK"].data(), (PlistValue::Data{0x00, 0x01, 0xFF}));
}

}  // namespace

TEST(PropertyList, ReadsXmlAndBinaryListsAlike) {
    const auto xml = PropertyList::parse(kXml);
    ASSERT_TRUE(xml);
    expectTheFixture(*xml);

    const auto binary = toBinary(kXml);
    // True only if the text starts with "bplist"; otherwise the second half could read XML again
    // and prove nothing about binary lists.
    ASSERT_EQ(binary.rfind("bplist", 0), 0u);
    const auto fromBinary = PropertyList::parse(binary);
    ASSERT_TRUE(fromBinary);
    expectTheFixture(*fromBinary);
}

TEST(PropertyList, MissingEntriesReadAsNoneWithTheCallersFallback) {
    const auto table = PropertyList::parse(kXml).value();
    EXPECT_TRUE(table["NO_SUCH_KEY"].isNone());
    EXPECT_TRUE(table["NO_SUCH_KEY"]["deeper"][3].isNone());  // chained lookups never fail
    // The array has three entries, so index 3 is the first one past its end.
    EXPECT_TRUE(table["OFFSETS"][3].isNone());
    EXPECT_TRUE(table["LOGIN_FAIL_TITLE"]["x"].isNone());   // a key looked up in a text
    EXPECT_EQ(table["NO_SUCH_KEY"].asInt(-1), -1);
    EXPECT_EQ(table["NO_SUCH_KEY"].asString("fallback"), "fallback");
    EXPECT_EQ(table["BUTTON_OK"]["image"].asInt(-1), -1);    // a text that is no number
    EXPECT_FALSE(table.contains("NO_SUCH_KEY"));
    // An array asked for its dictionary gives an empty one, so a loop over it simply does nothing.
    EXPECT_TRUE(table["OFFSETS"].dictionary().empty());
}

TEST(PropertyList, BrokenInputReadsAsNothing) {
    const auto binary = toBinary(kXml);
    // The last three cases give their length (81, 67 and 67 bytes) because they contain NULs, at
    // which a string built from the bare literal would end.
    const std::string cases[] = {
        "",
        "not a property list at all",
        kXml.substr(0, kXml.size() / 2),           // cut-off XML
        binary.substr(0, binary.size() / 2),       // cut-off binary
        std::string("bplist00") + std::string(40, '\xff'),
        // Binary lists the system reader takes but then stops the program on: objects inside the
        // header, a dictionary naming one key twice, and a UTF-16 key holding a NUL.
        std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd2\x02\x02\x03\x03\x51\x4e\x52\x4f\x01\x10\x06\xa3\x00\x00\x00\x51\x02\x10\x03\x08\x01\x02\x03\x02\x04\x05\x06\x10\x01\x10\x02\x41\x03\x2a\x00\x00\x01\x01\x00\x0f\x12\x27\x2b\x0d\x0d\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x1c", 81),
        std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd2\x01\x01\x03\x03\x64\x4e\x52\x4f\x4b\x08\x00\x00\x00\x00\x00\x00\x00\x10\x03\x08\x0d\x0f\x12\x16\x18\x1a\x00\x64\x69\x63\x74\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x1c", 67),
        std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd2\x01\x02\x03\x02\x55\x6b\x65\x79\x4b\x12\x17\x04\x00\xf0\x60\x00\x00\x10\x03\x08\x0d\x0f\x12\x16\x18\x1a\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x1c", 67),
    };
    // PrintToString escapes the unprintable bytes, which keeps a failure message readable.
    for (const auto& bytes : cases) EXPECT_FALSE(PropertyList::parse(bytes)) << ::testing::PrintToString(bytes);
}

TEST(PropertyList, BundleTablesAreFoundByFileNameAndAMissingOneIsEmpty) {
    // Has to come before the calls to Paths::bundle(), which lies under this root while it lives;
    // otherwise the tables would be written into another bundle.
    TemporaryRoot root;
    TemporaryRoot::write(Paths::bundle() / "ResourcesList.plist", toBinary(kXml));
    TemporaryRoot::write(Paths::bundle() / "Broken.plist", "<plist><dict><key>A</key>");
    expectTheFixture(PropertyList::readBundle("ResourcesList.plist"));
    // A broken table and a missing one look the same to the caller: both are none.
    EXPECT_TRUE(PropertyList::readBundle("Broken.plist").isNone());
    EXPECT_TRUE(PropertyList::readBundle("NoSuchTable.plist").isNone());
    EXPECT_EQ(PropertyList::readBundle("NoSuchTable.plist").size(), 0u);
}

// A table that cannot be read reads as empty, and the console says why: something in its place
// that is no file (a pipe nobody writes to is not waited on, a link to /dev/zero not read without
// end), a file past the tables' bound, or none at all.
TEST(PropertyList, ATableThatCannotBeReadIsEmptyAndTheConsoleSaysWhy) {
    TemporaryRoot root;
    const auto table = Paths::bundle() / "ResourcesList.plist";
    auto cases = tavix::testing::notRegularFiles();
    cases.push_back(tavix::testing::pastTheBound(PropertyList::kMaxFileBytes, kXml));
    // Makes nothing, so the path stays empty after the loop has cleared it.
    cases.push_back({"missing", [](const std::filesystem::path&) {}, "missing"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left at this path, a folder with contents included;
        // finding nothing there is no error.
        std::filesystem::remove_all(table);
        c.make(table);
        ::testing::internal::CaptureStderr();
        // An EXPECT and not an ASSERT: leaving the test here would skip the next line, which ends
        // the capture of stderr.
        EXPECT_TRUE(PropertyList::readFile(table).isNone());
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The message must name the full path as well as the reason, so that the table at fault
        // can be found.
        EXPECT_NE(said.find("PropertyList: cannot read " + table.string() + ": " + c.reason), std::string::npos) << said;
    }
}

TEST(BundleInfo, EditionValuesWithAbsentKeysReadingAsNoAndZero) {
    TemporaryRoot root;
    // Asked before Info.plist exists. The checks after the write expect its values, so the answer
    // from the absent list must not be kept.
    EXPECT_FALSE(BundleInfo::boolValue("APP_BUILD_BROSK"));  // no information list at all
    EXPECT_EQ(BundleInfo::intValue("APP_PROVIDER"), 0);

    TemporaryRoot::write(Paths::bundle() / "Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>APP_ENABLE_APPSTORE</key><true/>
  <key>APP_PROVIDER</key><string>7</string>
</dict></plist>)");
    EXPECT_TRUE(BundleInfo::boolValue("APP_ENABLE_APPSTORE"));
    // This time the list is there and only the key is absent; the answer is the same no.
    EXPECT_FALSE(BundleInfo::boolValue("APP_BUILD_BROSK"));
    // The value is stored as text, yet reads as the number 7 here and as "7" below.
    EXPECT_EQ(BundleInfo::intValue("APP_PROVIDER"), 7);
    EXPECT_EQ(BundleInfo::stringValue("APP_PROVIDER"), "7");
}
