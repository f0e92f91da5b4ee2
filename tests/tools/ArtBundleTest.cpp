// The art the manifests of tools/art and the bundle's layout tables name is all there, each
// picture with the size its manifest gives (twice its size in points).

#include "core/resources/Database.h"
#include "core/resources/JSONReader.h"
#include "core/resources/ResourceLists.h"
#include "physics/CollisionMapFile.h"
#include "platform/foundation/PlistValue.h"
#include "platform/media/SoundPlayer.h"
#include "platform/foundation/PropertyList.h"
#include "support/ResourceFolder.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using platform::PlistValue;

const fs::path kSource = TAVIX_SOURCE_DIR;
const fs::path kBundle = TAVIX_BUNDLE_DIR;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PictureSize {
    int width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PictureSize& s) { return out << s.width << " x " << s.height; }

// The size a PNG's header, a JPEG's frame header or a bit mask's header gives (a mask whose
// length is not its bits': nothing); nothing for anything else.
std::optional<PictureSize> pictureSize(const fs::path& path) {
    const std::string bytes = readAll(path);
    auto byte = [&](std::size_t at) { return std::uint32_t(std::uint8_t(bytes[at])); };
    auto big16 = [&](std::size_t at) { return int(byte(at) << 8 | byte(at + 1)); };
    auto big32 = [&](std::size_t at) { return int(byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3)); };
    if (path.extension() == ".bin") {
        if (bytes.size() < 8) return std::nullopt;
        const PictureSize size{big32(0), big32(4)};
        if (bytes.size() != 8 + (std::size_t(size.width) * std::size_t(size.height) + 7) / 8) return std::nullopt;
        return size;
    }
    if (bytes.size() > 24 && bytes.compare(1, 3, "PNG") == 0 && bytes.compare(12, 4, "IHDR") == 0)
        return PictureSize{big32(16), big32(20)};
    if (bytes.size() > 4 && byte(0) == 0xFF && byte(1) == 0xD8) {
        for (std::size_t at = 2; at + 9 < bytes.size();) {
            if (byte(at) != 0xFF) return std::nullopt;
            const std::uint32_t marker = byte(at + 1);
            if (marker >= 0xC0 && marker <= 0xC2) return PictureSize{big16(at + 7), big16(at + 5)};
            at += 2 + std::size_t(big16(at + 2));
        }
    }
    return std::nullopt;
}

struct ManifestPicture {
    std::string manifest;
    std::string name;
    fs::path path;
    PictureSize size;  // pixels
};

std::string numbered(const std::string& pattern, int n) {
    const auto at = pattern.find("%d");
    return at == std::string::npos ? pattern : pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

// Every picture of the manifests: numbered names and state variants expanded, as the tool does.
std::vector<ManifestPicture> manifestPictures() {
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(kSource / "tools" / "art"))
        if (item.path().extension() == ".json") files.push_back(item.path());
    std::sort(files.begin(), files.end());
    std::vector<ManifestPicture> pictures;
    for (const auto& file : files) {
        const auto document = nlohmann::json::parse(readAll(file));
        for (const auto& line : document.value("pictures", nlohmann::json::array())) {
            const double scale = line.value("pixels_per_point", 2.0);
            const PictureSize size{int(std::lround(line["size"][0].get<double>() * scale)),
                                   int(std::lround(line["size"][1].get<double>() * scale))};
            const std::string pattern = line["name"];
            const bool counted = pattern.find("%d") != std::string::npos;
            const int first = line.value("first", 1), count = counted ? line.value("count", 1) : 1;
            const fs::path folder = kSource / line.value("folder", std::string("bundle"));
            for (int i = 0; i < count; ++i) {
                for (const char* key : {"name", "pressed", "selected", "disabled"}) {
                    if (!line.contains(key)) continue;
                    const std::string name = numbered(line[key].get<std::string>(), first + i);
                    pictures.push_back({file.filename().string(), name, folder / name, size});
                }
            }
        }
    }
    return pictures;
}

TEST(ArtBundleTest, EveryManifestPictureExistsWithItsSize) {
    const auto pictures = manifestPictures();
    ASSERT_FALSE(pictures.empty());
    std::set<std::string> seen;
    for (const auto& picture : pictures) {
        EXPECT_TRUE(seen.insert(picture.path.string()).second) << picture.name << " is named twice";
        const auto size = pictureSize(picture.path);
        ASSERT_TRUE(size.has_value()) << picture.name << " (" << picture.manifest << ") is missing or no picture";
        EXPECT_EQ(*size, picture.size) << picture.name << " (" << picture.manifest << ")";
    }
}

// Every sheet of the manifests names its picture, which is there, and holds each of its frames
// whole, with the manifest's size, inside the picture.
TEST(ArtBundleTest, EverySheetHoldsItsFramesWithTheirSizes) {
    int sheets = 0;
    for (const auto& item : fs::directory_iterator(kSource / "tools" / "art")) {
        if (item.path().extension() != ".json") continue;
        const auto document = nlohmann::json::parse(readAll(item.path()));
        for (const auto& line : document.value("sheets", nlohmann::json::array())) {
            const std::string name = line["sheet"];
            const PlistValue sheet = platform::PropertyList::readFile(kBundle / name);
            ASSERT_TRUE(sheet.isDictionary()) << name;
            const auto picture = pictureSize(kBundle / sheet["image"].asString());
            ASSERT_TRUE(picture.has_value()) << name << " names " << sheet["image"].asString();
            const nlohmann::json groups = line.contains("groups") ? line["groups"] : nlohmann::json::array({line});
            for (const auto& group : groups) {
                const int first = group.value("first", 1), count = group.value("count", 1);
                for (int i = 0; i < count; ++i) {
                    const std::string frame = numbered(group["frame"].get<std::string>(), first + i);
                    const PlistValue& rect = sheet["frames"][frame];
                    ASSERT_EQ(rect.size(), 4u) << name << " lacks " << frame;
                    const int x = int(rect[0].asInt()), y = int(rect[1].asInt()), w = int(rect[2].asInt()), h = int(rect[3].asInt());
                    EXPECT_EQ(w, int(std::lround(group["size"][0].get<double>() * 2))) << frame;
                    EXPECT_EQ(h, int(std::lround(group["size"][1].get<double>() * 2))) << frame;
                    EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= picture->width && y + h <= picture->height) << frame;
                }
            }
            ++sheets;
        }
    }
    EXPECT_GT(sheets, 0);
}

// The sounds the game plays are there and decode (the audio device is SDL's silent one).
TEST(ArtBundleTest, EverySoundTheGamePlaysDecodes) {
    using platform::SoundPlayer;
    for (const char* music : {"nhacnen.mp3", "ingame0.mp3", "ingame1.mp3", "ingame2.mp3", "ingame3.mp3"}) {
        EXPECT_TRUE(fs::is_regular_file(kBundle / "sounds" / music)) << music;
        SoundPlayer::playMusic(music);
        if (SoundPlayer::audioAvailable()) {
            EXPECT_TRUE(SoundPlayer::isMusicPlaying()) << music;
        }
    }
    std::size_t cached = SoundPlayer::cachedEffects();
    for (const char* effect : {"sound_fire.mp3", "sound_explosion.mp3", "sound_wind.mp3"}) {
        EXPECT_TRUE(fs::is_regular_file(kBundle / "sounds" / effect)) << effect;
        SoundPlayer::preloadEffect(effect);
        if (SoundPlayer::audioAvailable()) {
            EXPECT_EQ(SoundPlayer::cachedEffects(), ++cached) << effect;
        }
    }
    SoundPlayer::shutdown();
}

// The name plates' bitmap font describes every glyph of its page inside the page.
TEST(ArtBundleTest, TheNamePlateFontDescribesGlyphsInsideItsPage) {
    std::ifstream in(kBundle / "maagkramp.fnt");
    ASSERT_TRUE(in);
    std::string line;
    std::optional<PictureSize> page;
    int glyphs = 0;
    std::set<int> ids;
    auto value = [](const std::string& text, const std::string& key) {
        const auto at = text.find(" " + key + "=");
        return at == std::string::npos ? -1 : std::stoi(text.substr(at + key.size() + 2));
    };
    while (std::getline(in, line)) {
        if (line.rfind("page ", 0) == 0) page = pictureSize(kBundle / line.substr(line.find("file=\"") + 6, line.rfind('"') - line.find("file=\"") - 6));
        if (line.rfind("char ", 0) != 0) continue;
        ASSERT_TRUE(page.has_value());
        const int x = value(line, "x"), y = value(line, "y"), w = value(line, "width"), h = value(line, "height");
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= page->width && y + h <= page->height) << line;
        ids.insert(value(line, "id"));
        ++glyphs;
    }
    EXPECT_GT(glyphs, 200);
    for (const int letter : {int('A'), int('z'), int('0'), int(' '), 0x1EA1 /* a with a dot below */, 0x111 /* d with a stroke */})
        EXPECT_TRUE(ids.count(letter)) << letter;
}

// Frame names of every sheet in the bundle (a property list with "frames").
std::set<std::string> sheetFrames() {
    std::set<std::string> frames;
    for (const auto& item : fs::directory_iterator(kBundle)) {
        if (item.path().extension() != ".plist") continue;
        const PlistValue sheet = platform::PropertyList::readFile(item.path());
        for (const auto& [name, rect] : sheet["frames"].dictionary()) frames.insert(name);
    }
    return frames;
}

// Collects the values of "Image" and "ImageClick" in a layout table, at any depth of grouping.
void layoutImages(const PlistValue& value, const std::string& where, std::vector<std::pair<std::string, std::string>>& out) {
    for (const auto& [key, entry] : value.dictionary()) {
        if ((key == "Image" || key == "ImageClick") && entry.type() == PlistValue::Type::String)
            out.emplace_back(where, entry.asString());
        else if (entry.isDictionary())
            layoutImages(entry, where + "/" + key, out);
    }
}

TEST(ArtBundleTest, LayoutTablesNameOnlyPicturesThatExist) {
    const auto frames = sheetFrames();
    std::vector<std::pair<std::string, std::string>> images;
    for (const auto& item : fs::directory_iterator(kBundle)) {
        const std::string name = item.path().filename().string();
        if (item.path().extension() != ".plist" || name == "Info.plist") continue;
        const PlistValue table = platform::PropertyList::readFile(item.path());
        if (table.contains("frames")) continue;  // a sheet, not a layout table
        layoutImages(table, name, images);
    }
    ASSERT_FALSE(images.empty());
    for (const auto& [where, image] : images)
        EXPECT_TRUE(fs::is_regular_file(kBundle / image) || frames.count(image)) << where << " names " << image;
}

// The stand-in's resource index names every file the art tool drew for the stand-in world, each
// under the link the client's resource lookup forms, and nothing that is not there.
TEST(StandinResourcesTest, TheIndexNamesEveryDrawnResourceUnderTheClientsLinks) {
    testing::TempRoot root;
    const fs::path folder = testing::standinResourceFolder();
    const std::string base = "http://resources.test/res/";
    Database database;
    database.open();
    const ResourceLists lists =
        ResourceListBuilder::build(JSONReader::initWithData(testing::resourceIndexFor(folder, base)), database, base);
    std::set<std::string> linked;
    for (const auto* list : {&lists.allDownloadLink, &lists.allDownloadLinkForce})
        for (const auto& object : *list) linked.insert(object.link().substr(base.size()));
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
    EXPECT_EQ(linked, files);

    // Every item, magic stone and spell of the world has its pictures (and the items their cut files).
    const auto world = nlohmann::json::parse(readAll(kSource / "tools" / "world" / "world.json"));
    for (const auto& item : world["items"]) {
        const std::string id = std::to_string(item["id"].get<int>());
        std::vector<std::string> wanted{"demo/" + id + ".png"};
        if (item["type"] != 4)
            wanted.insert(wanted.end(), {"character1/" + id + ".png", "text1/" + id + ".txt", "shop/" + id + ".png"});
        for (const auto& file : wanted) EXPECT_TRUE(files.count(file)) << file;
    }
    for (const auto& spell : world["spells"]) EXPECT_TRUE(files.count("boost/" + std::to_string(spell["id"].get<int>()) + ".png"));
    // Every map has its sky, thumbnail and icons, and each layer its picture; the terrain's
    // collision file has the terrain picture's size and the plan's.
    for (const auto& map : world["maps"]) {
        const std::string id = std::to_string(map["id"].get<int>());
        for (const auto& file : {"map/" + id + ".png", "thumb/" + id + ".png", "mapicon/" + id + ".0.png", "mapicon/" + id + ".1.png"})
            EXPECT_TRUE(files.count(file)) << file;
        for (const auto& plan : map["plans"]) {
            const std::string layer = std::to_string(plan["id"].get<int>());
            EXPECT_TRUE(files.count("object/" + layer + ".png")) << layer;
            if (plan["z"] != 0) continue;
            const std::string bits = readAll(folder / "object" / ("-" + layer + ".bin"));
            ASSERT_GE(bits.size(), 8u) << layer;
            auto big = [&](std::size_t at) { return int(std::uint8_t(bits[at])) << 24 | int(std::uint8_t(bits[at + 1])) << 16 | int(std::uint8_t(bits[at + 2])) << 8 | int(std::uint8_t(bits[at + 3])); };
            const PictureSize terrain{big(0), big(4)};
            EXPECT_EQ(pictureSize(folder / "object" / (layer + ".png")), terrain) << layer;
            EXPECT_EQ(terrain, (PictureSize{plan["width"].get<int>(), plan["height"].get<int>()})) << layer;
            EXPECT_EQ(bits.size(), 8 + (std::size_t(terrain.width) * std::size_t(terrain.height) + 7) / 8) << layer;
        }
    }
}

// Each magic stone of the world has a look of its own, and none has the stone money's: the gift
// cards show a stack of water cards beside an amount of stone.
TEST(StandinResourcesTest, EveryMagicStoneLooksLikeItselfAndNotLikeTheStoneMoney) {
    std::string money;
    for (const auto& manifest : fs::directory_iterator(kSource / "tools" / "art")) {
        if (manifest.path().extension() != ".json") continue;
        const auto pictures = nlohmann::json::parse(readAll(manifest.path())).value("pictures", nlohmann::json::array());
        for (const auto& picture : pictures)
            if (picture.value("name", "") == "i_iconStone.png") money = picture.value("illustration", "");
    }
    ASSERT_FALSE(money.empty()) << "the stone money's picture is drawn from an illustration";
    std::map<std::string, int> seen;  // a look, and the first magic stone drawn with it
    const auto world = nlohmann::json::parse(readAll(kSource / "tools" / "world" / "world.json"));
    for (const auto& item : world["items"]) {
        if (item["type"] != 4) continue;
        const int id = item["id"];
        const std::string look = item["look"].value("illustration", "stone");  // the art tool's default
        EXPECT_NE(look, money) << id << " looks like the stone money";
        const auto [first, fresh] = seen.emplace(look, id);
        EXPECT_TRUE(fresh) << id << " looks like " << first->second;
    }
}

// The battle reads each terrain's collision file: ground along the bottom, sky along the top
// (the tutorial's terrain and the sky islands' excepted at the bottom: islands float).
TEST(StandinResourcesTest, TerrainCollisionFilesReadWithGroundBelowAndSkyAbove) {
    const fs::path folder = testing::standinResourceFolder();
    for (const char* name : {"-8.bin", "-10.bin", "-14.bin"}) {
        const auto map = CollisionMapFile::load(folder / "object" / name);
        ASSERT_TRUE(map.has_value()) << name;
        const std::int64_t column = map->width / 2;
        EXPECT_TRUE(BitVector::get(map->bits.get(), column * map->height)) << name << ": no ground at the bottom";
        EXPECT_FALSE(BitVector::get(map->bits.get(), column * map->height + map->height - 1)) << name << ": ground at the top";
    }
}

// A cut file puts every piece of an item's picture into one cell of the 384 x 384 pose sheet.
TEST(StandinResourcesTest, CutFilesTakePiecesInsideTheirPictureAndPutThemInsideOneCell) {
    const fs::path folder = testing::standinResourceFolder();
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(folder / "text1")) {
        const std::string id = entry.path().stem().string();
        const auto picture = pictureSize(folder / "character1" / (id + ".png"));
        ASSERT_TRUE(picture.has_value()) << id;
        std::vector<int> numbers;
        std::stringstream text(readAll(entry.path()));
        for (int n; text >> n;) numbers.push_back(n);
        ASSERT_EQ(numbers.size() % 8, 0u) << id;
        for (std::size_t i = 0; i < numbers.size(); i += 8) {
            const int sl = numbers[i], st = numbers[i + 1], sr = numbers[i + 2], sb = numbers[i + 3];
            const int dl = numbers[i + 4], dt = numbers[i + 5], dr = numbers[i + 6], db = numbers[i + 7];
            EXPECT_TRUE(0 <= sl && sl < sr && sr <= picture->width && 0 <= st && st < sb && sb <= picture->height) << id;
            EXPECT_EQ(dr - dl, sr - sl) << id;
            EXPECT_EQ(db - dt, sb - st) << id;
            EXPECT_EQ(dl / 128, (dr - 1) / 128) << id << ": a piece across two cells";
            EXPECT_EQ(dt / 128, (db - 1) / 128) << id << ": a piece across two cells";
            EXPECT_LE(db, 384) << id;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tavix
