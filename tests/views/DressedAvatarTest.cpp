// The dressed avatar: what the avatar string puts on it and in which order, its name, level and
// money views, seating and mirroring, re-dressing and trying items on, and what it takes along
// when it goes; the money plate it carries.

#include "ViewsFixture.h"

#include "core/GameResources.h"
#include "core/resources/ResourceCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/InflatingPicture.h"
#include "support/Pump.h"
#include "support/ResourceFolder.h"
#include "views/AvaMoney.h"
#include "views/AvatarCharacter.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace tavix::views::test {
namespace {

using namespace platform;
using namespace platform::ui;

// The picture a layer shows once the pictures asked for have been read: the downloaded item
// picture of the dressed avatar, or a bundle picture.
std::string itemPicture(std::int32_t id) {
    return GameResources::getCachedResource(std::to_string(id), "ITEM", "png", kResourceShop);
}
// The lookup's result is dereferenced without a check, so the name must be that of a picture in
// the bundle.
std::string bundlePicture(const std::string& name) { return GameController::resourceImagePath(name)->string(); }
// Waits for pictures still being read before it looks, since a layer has no texture until its
// picture arrives. A missing layer and a layer without a texture both give the empty string, so
// tests that care about the difference check the pointer too.
std::string shown(const Sprite* layer) {
    EXPECT_TRUE(tavix::testing::pumpUntilPicturesShown());
    return layer && layer->getTexture() ? layer->getTexture()->name() : "";
}

// Adds to the common views fixture what an avatar needs: item pictures among the downloads, and
// fixed text metrics so that label sizes can be given as plain numbers.
class DressedAvatarTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        // With these metrics the tests count on 7 points a character: "Mia" is 21 wide and "12345"
        // is 35.
        fixedMetrics();
        tavix::testing::cacheResourceFolder(tavix::testing::standinResourceFolder(), {"item"});
    }
    // The balances are gold first, then stone. The gold does not fit in 32 bits and the stone is
    // negative, so narrowing or dropping the sign would show in the labels. An id of -1 stands for
    // an avatar without a player.
    static std::shared_ptr<AvatarCharacter> player(const std::string& look, std::int32_t id = 7) {
        return AvatarCharacter::initWithAvataString(look, id, "Mia", 12, 5'000'000'000, -3);
    }
};

TEST_F(DressedAvatarTest, TheStringPutsOnTheBodyTheWornGearAndTheDefaultsOfWhatItDoesNotName) {
    struct Case {
        std::string look;
        bool male;
        std::int32_t hair, clothes;
        std::optional<std::int32_t> hat, staff;
    };
    // The string starts with the gender, followed by pairs of type and item: 0 is a staff, 1
    // clothes, 2 a hat, 3 hair, 4 a magic stone. "0_3_14_2_61_0_81_1_34" therefore reads as female
    // with hair 14, hat 61, staff 81 and clothes 34. Hair and clothes that are not named fall back
    // to the gender's defaults, 11 and 31 or 12 and 32.
    const Case cases[] = {
        {"1", true, 11, 31, {}, {}},
        {"2", false, 12, 32, {}, {}},                       // any gender but 1 is female
        {"", false, 12, 32, {}, {}},                        // an empty string too
        {"1_1_35", true, 11, 35, {}, {}},                   // clothes named: only the hair is the default
        {"0_3_14_2_61_0_81_1_34", false, 14, 34, 61, 81},
        {"1_2_61_2_63", true, 11, 31, 63, {}},              // a type named twice: the later pair
        {"1_4_199_3_13", true, 13, 31, {}, {}},             // a magic stone is no gear
        {"1_0_81_2", true, 11, 31, {}, 81},                 // a last type without its item
        {"1_3_../shop/13", true, 11, 31, {}, {}},           // text that is no number names no file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.look + "\"");
        auto avatar = player(c.look);
        EXPECT_EQ(shown(avatar->body()), bundlePicture(c.male ? "body_nam.png" : "body_nu.png"));
        EXPECT_EQ(shown(avatar->hair()), itemPicture(c.hair));
        EXPECT_EQ(shown(avatar->clothes()), itemPicture(c.clothes));
        // Checked by pointer, because an avatar that never wore a hat or staff has no layer at
        // all, which differs from a hidden one.
        EXPECT_EQ(avatar->hat() != nullptr, c.hat.has_value()) << "a hat and a staff exist only once worn";
        EXPECT_EQ(avatar->staff() != nullptr, c.staff.has_value());
        if (c.hat) {
            EXPECT_EQ(shown(avatar->hat()), itemPicture(*c.hat));
        }
        if (c.staff) {
            EXPECT_EQ(shown(avatar->staff()), itemPicture(*c.staff));
        }
    }
    // Guards the comparisons above. If the item pictures were not among the downloads, expected
    // and shown names could both be the fallback and the cases would pass without testing
    // anything.
    EXPECT_NE(itemPicture(61), ResourceCache::kFallback) << "the stand-in's pictures are among the downloads";
    EXPECT_EQ(shown(player("1_2_9999")->hat()), bundlePicture(ResourceCache::kFallback)) << "not downloaded: the fallback";
}

TEST_F(DressedAvatarTest, LayersStackFromTheSameCornerBodyHairHatClothesStaff) {
    // The string names staff, clothes, hat and hair, the reverse of how they are stacked. The
    // order of the layers must come from their depths and not from the order in the string.
    auto avatar = player("1_0_81_1_35_2_61_3_13");
    const Node* holder = avatar->avaLayout();
    EXPECT_FLOAT_EQ(holder->getScale(), 0.8f);
    EXPECT_EQ(holder->getPosition(), (Point{0, 0}));
    const std::vector<const Sprite*> bottomToTop{avatar->body(), avatar->hair(), avatar->hat(), avatar->clothes(),
                                                 avatar->staff()};
    // The loop indexes both lists together, so a difference in length has to stop the test here.
    ASSERT_EQ(holder->getChildren().size(), bottomToTop.size());
    for (std::size_t i = 0; i < bottomToTop.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(holder->getChildren()[i].get(), bottomToTop[i]);
        EXPECT_EQ(bottomToTop[i]->getZOrder(), int(i) + 1);
        EXPECT_EQ(bottomToTop[i]->getAnchorPoint(), (Point{0, 0}));
        EXPECT_EQ(bottomToTop[i]->getPosition(), (Point{0, 0}));
        EXPECT_FLOAT_EQ(bottomToTop[i]->getScale(), 1) << "one point per pixel, like the battle's figure parts";
    }
    // The avatar takes its size from the unscaled body. The holder's 0.8 does not count, or this
    // would be 120 x 120.
    EXPECT_EQ(avatar->getContentSize(), avatar->body()->getContentSize());
    EXPECT_EQ(avatar->getContentSize(), (Size{150, 150}));
    EXPECT_EQ(avatar->shadow()->getZOrder(), -1) << "under the figure";
    // The negative depth sorts the shadow ahead of the holder with the figure, which makes it the
    // first child and the first one drawn.
    EXPECT_EQ(avatar->getChildren().front().get(), avatar->shadow());
}

TEST_F(DressedAvatarTest, APlayersAvatarComesHiddenWithItsNameLevelKeyMarkShadowAndMoney) {
    auto avatar = player("1");
    // A player's avatar stays invisible until it is given a seat, and -1 is the slot of one not
    // seated yet.
    EXPECT_FALSE(avatar->isVisible());
    EXPECT_EQ(avatar->slotAppear(), -1);
    EXPECT_EQ(avatar->playerID(), 7);

    const Label* name = avatar->pNameLabel();
    EXPECT_EQ(name->frame(), (Rect{0, 285, 132, 14})) << "from the layout entry";
    EXPECT_EQ(name->font().size, 10);
    EXPECT_EQ(name->text(), "Mia");
    EXPECT_EQ(name->textColor(), AvatarCharacter::kNameColour);
    EXPECT_EQ(name->textAlignment(), TextAlign::Center);
    EXPECT_EQ(name->tag(), 7);
    const Size plate = picture("i_khung_ghi_lv.png").size();
    // The name's box starts at x 0, is 132 wide and ends at y 285 + 14 = 299. The level plate
    // begins there, and half of the width left over goes to either side.
    EXPECT_EQ(avatar->pLevelBG()->frame(), (Rect{(132 - plate.width) / 2, 299, plate.width, plate.height}))
        << "under the name, centred";
    EXPECT_EQ(avatar->pLevel()->frame(), avatar->pLevelBG()->frame());
    EXPECT_EQ(avatar->pLevel()->text(), "Lv: 12");
    EXPECT_EQ(avatar->pLevel()->textColor(), AvatarCharacter::kLevelColour);
    EXPECT_EQ(avatar->pLevel()->font().size, name->font().size);
    EXPECT_EQ(avatar->avaMoney()->goldLbl()->text(), "5000000000") << "balances stay 64-bit";
    EXPECT_EQ(avatar->avaMoney()->stoneLbl()->text(), "-3");
    EXPECT_TRUE(avatar->avaMoney()->isHidden());

    // Wholly left of the name (21 points wide, centred on 53), a point clear of its first letter.
    const float key = avatar->ownerKey()->getContentSize().width / 2;
    // The name's box starts 13 points left of the avatar and is 132 wide, so its centre is at 66 -
    // 13 = 53. Half of the 21 points of text puts the first letter at 42.5, and one point of gap
    // leaves 41.5 for the key's right edge. The key's position is its centre, hence the further
    // half of its shown width.
    EXPECT_EQ(avatar->ownerKey()->getPosition(), (Point{53 - 21.0f / 2 - 1 - key / 2, -2}));
    EXPECT_FALSE(avatar->ownerKey()->isVisible());
    EXPECT_EQ(avatar->readyMark()->getPosition(), (Point{65, 60}));
    EXPECT_FLOAT_EQ(avatar->readyMark()->getScale(), 0.5f);
    EXPECT_FALSE(avatar->readyMark()->isVisible());
    EXPECT_EQ(avatar->shadow()->getPosition(), (Point{65, 10}));

    avatar->ready(true);
    avatar->showOwnerKey(true);
    avatar->showMoney(true);
    EXPECT_TRUE(avatar->readyMark()->isVisible());
    EXPECT_TRUE(avatar->ownerKey()->isVisible());
    EXPECT_FALSE(avatar->avaMoney()->isHidden());
    // Hides the two texts but leaves the plate behind the level alone.
    avatar->showName(false);
    EXPECT_TRUE(name->isHidden());
    EXPECT_TRUE(avatar->pLevel()->isHidden());
    EXPECT_FALSE(avatar->pLevelBG()->isHidden()) << "the plate stays";
    // The stone comes first here, the opposite of the order when the avatar is created. Mixing
    // them up would swap the two balances.
    avatar->updateStone(7'000'000'000, 12345);
    EXPECT_EQ(avatar->avaMoney()->stoneLbl()->text(), "7000000000");
    EXPECT_EQ(avatar->avaMoney()->goldLbl()->text(), "12345");
}

TEST_F(DressedAvatarTest, AnAvatarWithoutAPlayerHasOnlyItsLayers) {
    // The id of -1 leaves out the name, level, money, mark and shadow. The layers are still made,
    // yet the content size stays zero.
    auto avatar = player("1_2_61", -1);
    EXPECT_EQ(avatar->pNameLabel(), nullptr);
    EXPECT_EQ(avatar->pLevel(), nullptr);
    EXPECT_EQ(avatar->avaMoney(), nullptr);
    EXPECT_EQ(avatar->readyMark(), nullptr);
    EXPECT_EQ(avatar->shadow(), nullptr);
    EXPECT_TRUE(avatar->nativeViews().empty());
    EXPECT_EQ(avatar->getContentSize(), (Size{0, 0}));
    // These calls must work although the views they would move or show do not exist. Seat 2 still
    // places the avatar at (250, 35).
    avatar->appearAtSlot(2);
    avatar->ready(true);
    avatar->showName(true);
    EXPECT_EQ(avatar->getPosition(), (Point{250, 35}));

    // This form takes a flag in place of the player's details. The flag decides whether there is a
    // shadow; in neither case is there a name.
    auto card = AvatarCharacter::initWithAvataString("0", 9, true);  // a social card's avatar
    EXPECT_TRUE(card->isVisible());
    EXPECT_FLOAT_EQ(card->avaLayout()->getScale(), 0.8f);
    ASSERT_NE(card->shadow(), nullptr);
    EXPECT_EQ(card->pNameLabel(), nullptr);
    EXPECT_EQ(AvatarCharacter::initWithAvataString("0", 9, false)->shadow(), nullptr);

    auto bare = AvatarCharacter::initWithAvataString("1_2_61", 9);  // the bare form: a shadow, full size
    EXPECT_TRUE(bare->isVisible());
    EXPECT_FLOAT_EQ(bare->avaLayout()->getScale(), 1.0f);
    ASSERT_NE(bare->shadow(), nullptr);
    EXPECT_EQ(bare->pNameLabel(), nullptr);
    EXPECT_EQ(shown(bare->hat()), itemPicture(61));
}

TEST_F(DressedAvatarTest, SeatsPlaceAndTurnTheAvatarAndItsViews) {
    struct Case {
        bool boss;
        std::int32_t slot;
        Point at;
        bool mirrored;
    };
    // At the usual table seats 0 and 1 are mirrored and 2 and 3 are not. At the boss table the
    // seats are 90 points apart and all four are mirrored. Slots 7 and 5 have no seat: the avatar
    // keeps its position but is still shown and remembers the number.
    const Case cases[] = {
        {false, 0, {0, 35}, true},    {false, 1, {90, 35}, true},   {false, 2, {250, 35}, false},
        {false, 3, {340, 35}, false}, {true, 0, {0, 35}, true},     {true, 1, {90, 35}, true},
        {true, 2, {180, 35}, true},   {true, 3, {270, 35}, true},
        {false, 7, {12, 80}, false},  // outside the seats: shown where it stands
        {true, 5, {12, 80}, true},    // the boss table still turns it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boss ? "boss " : "") + std::to_string(c.slot));
        auto avatar = player("1_0_81");
        // A position that matches no seat, so that an avatar left in place can be told from one
        // that was moved.
        avatar->setPosition(12, 80);
        c.boss ? avatar->appearInBossAtSlot(c.slot) : avatar->appearAtSlot(c.slot);
        EXPECT_TRUE(avatar->isVisible());
        EXPECT_EQ(avatar->slotAppear(), c.slot);
        EXPECT_EQ(avatar->getPosition(), c.at);
        EXPECT_EQ(avatar->isFlip(), c.mirrored);
        // The hat is left out of the list because this avatar wears none and its pointer is null.
        for (const Sprite* layer : {avatar->body(), avatar->hair(), avatar->clothes(), avatar->staff()})
            EXPECT_EQ(layer->isFlipX(), c.mirrored);
        // Shadow and ready mark are made at x 65 and go to 55 when a seat turns the avatar the
        // other way. Seat 2 gives 55; slot 7 is not mirrored either, but without a seat nothing
        // was turned and they stay at 65.
        const float markX = c.mirrored || c.slot > 3 ? 65 : 55;  // never turned: where they were made
        EXPECT_EQ(avatar->shadow()->getPosition(), (Point{markX, 10}));
        EXPECT_EQ(avatar->readyMark()->getPosition(), (Point{markX, 60}));
        if (c.slot < 4) {
            // The native views are not children of the avatar and have to be moved along. For seat
            // 1 at x 90 the name starts at 77 and the money plate at 125.
            EXPECT_EQ(avatar->pNameLabel()->frame().minX(), c.at.x - 13);
            EXPECT_EQ(avatar->pNameLabel()->frame().minY(), 285) << "only its x follows";
            EXPECT_FLOAT_EQ(avatar->pLevelBG()->frame().midX(), avatar->pNameLabel()->frame().midX());
            EXPECT_EQ(avatar->pLevel()->frame(), avatar->pLevelBG()->frame());
            EXPECT_EQ(avatar->avaMoney()->frame().origin, (Point{c.at.x + 35, AvaMoney::kStart.y}));
        }
    }
}

TEST_F(DressedAvatarTest, ReDressingStartsFromTheGenderPropertysDefaultsAndKeepsTheBody) {
    auto avatar = player("1_2_61_0_81_3_13");
    // Made male and now given a string that begins with 0. The defaults follow the gender
    // property, which creating the avatar did not set, so the hair becomes 12. Hat and staff are
    // hidden and their layers are kept for later use.
    avatar->resetAvatarLayout("0_1_36");
    EXPECT_FALSE(avatar->hat()->isVisible()) << "a hat the new string does not name comes off";
    EXPECT_FALSE(avatar->staff()->isVisible());
    EXPECT_EQ(shown(avatar->hair()), itemPicture(12)) << "the gender was never set: the female default";
    EXPECT_EQ(shown(avatar->clothes()), itemPicture(36));
    EXPECT_EQ(shown(avatar->body()), bundlePicture("body_nam.png")) << "the body stays whatever the string says";

    avatar->setGender(1);
    // Names no hair or clothes, so the earlier 36 must give way to the male default 31. The hat is
    // named twice and the later 64 wins.
    avatar->resetAvatarLayout("1_2_63_2_64");
    EXPECT_EQ(shown(avatar->hair()), itemPicture(11));
    EXPECT_EQ(shown(avatar->clothes()), itemPicture(31));
    EXPECT_TRUE(avatar->hat()->isVisible());
    EXPECT_EQ(shown(avatar->hat()), itemPicture(64));
    EXPECT_EQ(avatar->hat()->getZOrder(), AvatarCharacter::kHatDepth) << "the same layer, re-dressed";
}

TEST_F(DressedAvatarTest, TryingItemsOnChangesOneLayerAndNewLayersFaceTheWayTheOthersDo) {
    auto avatar = player("0");
    // Seated before the hat and staff exist. Their layers are made later and must take over the
    // mirroring already in force, or they would face away from the body.
    avatar->appearAtSlot(0);  // mirrored
    avatar->changeHat(62);
    avatar->changeStaff(84);
    EXPECT_EQ(shown(avatar->hat()), itemPicture(62));
    EXPECT_TRUE(avatar->hat()->isFlipX()) << "a new hat faces the way the figure does";
    EXPECT_TRUE(avatar->staff()->isFlipX());
    // An id of 0 takes the hat off by hiding its layer; the next real id shows that layer again.
    avatar->changeHat(0);
    EXPECT_FALSE(avatar->hat()->isVisible());
    avatar->changeHat(64);
    EXPECT_TRUE(avatar->hat()->isVisible());
    EXPECT_EQ(shown(avatar->hat()), itemPicture(64));
    avatar->changeGear(16, ItemInfo::kHair);
    avatar->changeGear(38, ItemInfo::kClothes);
    // A magic stone has no layer. The call must leave the figure as it is, which the count below
    // confirms: body, hair, clothes, hat and staff.
    avatar->changeGear(40, ItemInfo::kMagicStone);
    EXPECT_EQ(shown(avatar->hair()), itemPicture(16));
    EXPECT_EQ(shown(avatar->clothes()), itemPicture(38));
    EXPECT_EQ(avatar->avaLayout()->getChildrenCount(), 5u) << "no layer for another type";

    // Back to the defaults, type by type, for the gender asked.
    avatar->changeGearDefaultOfType(ItemInfo::kHair, true);
    // The gender is given with each call and not read from the avatar, so male hair and female
    // clothes can be asked for side by side.
    avatar->changeGearDefaultOfType(ItemInfo::kClothes, false);
    avatar->changeGearDefaultOfType(ItemInfo::kHat, true);
    avatar->changeGearDefaultOfType(ItemInfo::kStaff, true);
    avatar->changeGearDefaultOfType(ItemInfo::kMagicStone, true);
    EXPECT_EQ(shown(avatar->hair()), itemPicture(AvatarCharacter::kMaleHair));
    EXPECT_EQ(shown(avatar->clothes()), itemPicture(AvatarCharacter::kFemaleClothes));
    EXPECT_FALSE(avatar->hat()->isVisible());
    EXPECT_FALSE(avatar->staff()->isVisible());
    // Takes the picture of an item in place of the bundle's body picture. The layer's depth must
    // not change with it, or the body would cover the hair and clothes.
    avatar->changeBody(31);
    EXPECT_EQ(shown(avatar->body()), itemPicture(31));
    EXPECT_EQ(avatar->body()->getZOrder(), AvatarCharacter::kBodyDepth);
}

TEST_F(DressedAvatarTest, AnItemPictureNotYetReadIsReadOffTheMainThreadAndTheLastOneAskedForShows) {
    auto avatar = player("1");
    // Finishes the reads begun when the avatar was made, so that the count of 1 below belongs to
    // the hat alone.
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    // A downloaded picture may be large or broken: trying the hat on returns at once, its picture
    // still to be read and decoded on another thread; it shows when it has arrived.
    avatar->changeHat(62);
    EXPECT_EQ(TextureCache::readsInFlight(), 1) << "not read on the main thread";
    // The layer is there at once but has no texture yet; it stays empty until the picture arrives.
    EXPECT_EQ(avatar->hat()->getTexture(), nullptr);
    EXPECT_EQ(shown(avatar->hat()), itemPicture(62));
    // A picture in the cache shows at once; one asked for before it, still on its way, does not
    // show when it arrives.
    avatar->changeHat(64);
    // Hat 64 is still being read when 62 is asked for again, and 62 comes straight from the cache.
    // The later shown() lets the read of 64 finish, and its arrival must not replace the newer
    // choice.
    avatar->changeHat(62);
    EXPECT_EQ(avatar->hat()->getTexture()->name(), itemPicture(62));
    EXPECT_EQ(shown(avatar->hat()), itemPicture(62));
    // An avatar gone before its picture arrives takes nothing with it.
    avatar->changeStaff(81);
    // The staff's read is still under way here. Pumping afterwards lets it complete with no avatar
    // left, so whatever runs on arrival must not reach into the destroyed one.
    avatar.reset();
    EXPECT_TRUE(tavix::testing::pumpUntilPicturesShown());
}

// A layer is drawn at its picture's pixel size over the body: an item's picture is read for the
// body's place, a larger one scaled down to it off the main thread, one inflating far past it (a
// file of a few kilobytes holding 8192 x 2048 pixels, or 4096 x 4096 at 16 bits a channel)
// refused at its header, the layer then showing nothing, as for any unreadable picture.
TEST_F(DressedAvatarTest, AnItemPictureIsReadForTheBodysPlaceAndOneFarLargerIsRefused) {
    const auto folder = root_ / "large-items";
    // The place is 150 x 150 pixels and the proportions are kept. 300 x 300 is halved to 150 x
    // 150; 600 x 300 is divided by 4, which its width needs, and comes to 150 x 75.
    const struct {
        int id;
        std::string png;
        Size shown;  // empty: refused
    } cases[] = {
        {9061, tavix::testing::inflatingPng(300, 300), {150, 150}},
        {9062, tavix::testing::inflatingPng(600, 300), {150, 75}},
        {9063, tavix::testing::inflatingPng(8192, 2048), {}},
        {9064, tavix::testing::inflatingPng(4096, 4096, 0x5a28aaff, 16), {}},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directories(folder / "character1");
        std::filesystem::create_directories(folder / "shop");
        // An ordinary picture goes into character1 and the one under test into shop, both under
        // the same id. copy_file fails when its target exists, so the ids must differ and the
        // folder must be new.
        std::filesystem::copy_file(tavix::testing::standinResourceFolder() / "character1/61.png",
                                   folder / "character1" / (std::to_string(c.id) + ".png"));
        std::ofstream(folder / "shop" / (std::to_string(c.id) + ".png"), std::ios::binary) << c.png;
    }
    EXPECT_LT(cases[2].png.size(), 100'000u) << "a small file";
    // Called once the files are written, so that the new ids are found among the downloads.
    tavix::testing::cacheResourceFolder(folder, {"item"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ::testing::internal::CaptureStderr();
        auto avatar = player("1_2_" + std::to_string(c.id));
        // shown() pumps until the read is over, so a refusal has been written to stderr before the
        // capture ends on the next line. The capture is closed ahead of the branch because both
        // outcomes need it ended before the next case starts its own.
        const std::string name = shown(avatar->hat());
        const std::string said = ::testing::internal::GetCapturedStderr();
        // An empty size marks a refusal. The layer then has no texture, and the message must give
        // the size of the place and the picture's name.
        if (c.shown.empty()) {
            EXPECT_EQ(name, "");
            EXPECT_NE(said.find("Picture refused, "), std::string::npos) << said;
            EXPECT_NE(said.find(" pixels for 150 x 150: " + itemPicture(c.id)), std::string::npos) << said;
            continue;
        }
        EXPECT_EQ(name, itemPicture(c.id));
        EXPECT_EQ(avatar->hat()->getTexture()->contentSize(), c.shown);
        EXPECT_EQ(avatar->hat()->getContentSize(), c.shown);
    }
}

TEST_F(DressedAvatarTest, InTheShopTheAvatarShowsWithoutItsNameAndLevel) {
    auto avatar = player("1");
    avatar->imInShop(true);
    EXPECT_TRUE(avatar->isVisible());
    EXPECT_TRUE(avatar->pNameLabel()->isHidden());
    EXPECT_TRUE(avatar->pLevel()->isHidden());
    // Leaving the shop undoes both changes: the name is no longer hidden, and the avatar, which
    // has no seat, is invisible again.
    avatar->imInShop(false);
    EXPECT_FALSE(avatar->isVisible());
    EXPECT_FALSE(avatar->pNameLabel()->isHidden());
}

TEST_F(DressedAvatarTest, AGoneAvatarTakesItsViewsOffTheGameViewAndItsPicturesOutOfTheCache) {
    auto avatar = player("1_2_61");
    // The avatar hands out its native views but does not add them itself; the test puts them in
    // the game view as their user would.
    for (const auto& view : avatar->nativeViews()) gl().addSubview(view);
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    // Holding the texture keeps its name readable after the avatar is gone. It also makes the last
    // check stricter: the cache must drop its entry although the texture itself is still alive.
    const auto hat = avatar->hat()->getTexture();
    // Cached under the name together with the size it was read for. Checked before the avatar
    // goes, since the null at the end means something only if the entry was there.
    ASSERT_EQ(TextureCache::cachedImage(hat->name(), AvatarCharacter::kLayerPixels), hat);
    const std::size_t before = gl().subviews().size();
    avatar.reset();
    EXPECT_EQ(gl().subviews().size(), before - 4) << "name, level, plate and money leave";
    EXPECT_EQ(TextureCache::cachedImage(hat->name(), AvatarCharacter::kLayerPixels), nullptr);
}

TEST_F(DressedAvatarTest, TheCoreBuildsTheseAvatarsOnceTheFactoryIsInstalled) {
    AvatarCharacter::installFactory();
    auto made = tavix::AvatarCharacter::initWithAvataString("1_2_61", 42, "Tom", 3, 10, 20);
    // The factory is shared by the whole program. It is cleared right after use and before the
    // first assertion, so a failing test cannot leave it installed for the next one.
    tavix::AvatarCharacter::setFactory(nullptr);
    // The core hands back its own base type. The cast shows that the views' avatar was built, and
    // the calls through the base pointer below must reach it.
    auto avatar = std::dynamic_pointer_cast<AvatarCharacter>(made);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->playerID(), 42);
    EXPECT_EQ(avatar->pNameLabel()->text(), "Tom");
    made->setGender(1);
    made->showOwnerKey(true);
    EXPECT_TRUE(avatar->gender());
    EXPECT_TRUE(avatar->ownerKey()->isVisible());
}

TEST_F(DressedAvatarTest, TheMoneyPlateShowsGoldOverStoneEachBesideItsIcon) {
    AvaMoney plate(0, 5);
    EXPECT_TRUE(plate.isHidden());
    EXPECT_EQ(plate.frame().origin, AvaMoney::kStart);
    EXPECT_EQ(plate.frame().size, picture(AvaMoney::kPlateImage).size());
    EXPECT_EQ(plate.goldLbl()->text(), "0");
    // Copies of the frames, taken before the update, so that the old places can be compared with
    // the new ones.
    const Rect goldBefore = plate.goldLbl()->frame();
    const Rect stoneBefore = plate.stoneLbl()->frame();
    EXPECT_EQ(goldBefore.size, (Size{7, 17})) << "sized to its text";
    EXPECT_GT(stoneBefore.minY(), goldBefore.minY()) << "the stone row under the gold row";

    // Stone first, then gold, while the plate was created with gold first. The label grows from
    // one character to five, 7 to 35 points, and must do so to the right or its text would run
    // into the icon.
    plate.updateStone(12345, 67);
    EXPECT_EQ(plate.stoneLbl()->text(), "12345");
    EXPECT_EQ(plate.goldLbl()->text(), "67");
    EXPECT_EQ(plate.stoneLbl()->frame(), (Rect{stoneBefore.minX(), stoneBefore.minY(), 35, 17}))
        << "wider, its left edge kept";
    EXPECT_EQ(plate.frame().size, picture(AvaMoney::kPlateImage).size()) << "the plate does not grow";
}

}  // namespace
}  // namespace tavix::views::test
