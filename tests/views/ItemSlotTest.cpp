// The item slot: its own copy of the record, the magic stone's count, the cover, the selection
// and the check, and its picture read on a worker thread from the downloaded resources.

#include "ViewsFixture.h"

#include "core/GameResources.h"
#include "core/resources/ResourceCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/Pump.h"
#include "support/ResourceFolder.h"
#include "views/CustomUIButton.h"

namespace tavix::views::test {
namespace {

using namespace platform;
using namespace platform::ui;

// Exercises CustomUIButton through its public calls and reads back its subviews, frames and copied
// record. The item() helper builds the record, and a factory turns it into a slot at once, while a
// picture that has to be read arrives later, during pumpUntil(). Tests about the record, count or
// cover therefore assert straight after construction, and tests about the picture go through
// loaded() or pump for themselves. The expected frames are worked out from this 64-point square,
// so changing it means recalculating them.
constexpr Rect kSlot{0, 0, 64, 64};

// The id doubles as the image id, so it also settles which picture the slot looks up. The default
// count of 0 stands for a stack with nothing in it.
ItemInfo item(std::int32_t type, std::int32_t id, std::int32_t count = 0) {
    ItemInfo record;
    record.setItemType(type);
    record.setItemId(id);
    record.setItemIdForImage(id);
    record.setCount(count);
    return record;
}

class ItemSlotTest : public ViewsTest {
protected:
    // The exact label widths expected below (7 points a digit) depend on the fixed metrics. The
    // folders are cached before a test builds a slot, because the picture's name is looked up
    // among the cached resources.
    void SetUp() override {
        ViewsTest::SetUp();
        fixedMetrics();
        tavix::testing::cacheResourceFolder(tavix::testing::standinResourceFolder(), {"item", "magic", "boost"});
    }
    // Returns a slot whose picture has arrived. The checks are EXPECT rather than ASSERT because
    // gtest's fatal assertions need a void function; after a timeout the caller still gets the
    // slot, with the failure recorded.
    static std::shared_ptr<CustomUIButton> loaded(const ItemInfo& record, bool showFull = false) {
        auto slot = CustomUIButton::initWithFrame(kSlot, record, showFull, solidPicture(128, 128, {250, 220, 90, 255}));
        EXPECT_FALSE(slot->isLoaded()) << "the picture is on its way when the grid gets the slot";
        EXPECT_TRUE(tavix::testing::pumpUntil([&] { return slot->isLoaded(); }));
        return slot;
    }
};

TEST_F(ItemSlotTest, KeepsItsOwnCopyOfTheFieldsTheGridsRead) {
    ItemInfo first = item(ItemInfo::kHat, 61);
    first.setItemName("Wizard hat");
    first.setAttack(12);
    first.setExtraEvade(4);
    first.setMagicType(101);
    first.setItemInUsed(true);       // not a slot's business
    first.setSellerName("somebody");
    ItemInfo second = item(ItemInfo::kClothes, 33);
    second.setItemName("Blue tunic");
    second.setCooldown(3);
    second.setStrengRequire(30);

    auto slot = CustomUIButton::initWithBoostItem(first, kSlot, {});
    // Changing the source after construction is what tells a copy from a kept reference.
    first.setItemName("changed afterwards");
    EXPECT_EQ(slot->itemInfo().itemName(), "Wizard hat") << "a copy, not the given record";
    EXPECT_EQ(slot->itemInfo().attack(), 12);
    EXPECT_EQ(slot->itemInfo().extraEvade(), 4);
    EXPECT_EQ(slot->itemInfo().magicType(), 101);
    EXPECT_FALSE(slot->itemInfo().itemInUsed());
    EXPECT_EQ(slot->itemInfo().sellerName(), "");

    // The second record sets neither attack nor magic type, so a merge instead of a full
    // replacement would leave 12 and 101 behind.
    slot->setItemInfo(second);
    EXPECT_EQ(slot->itemInfo().itemId(), 33);
    EXPECT_EQ(slot->itemInfo().itemName(), "Blue tunic");
    EXPECT_EQ(slot->itemInfo().cooldown(), 3);
    EXPECT_EQ(slot->itemInfo().strengRequire(), 30);
    EXPECT_EQ(slot->itemInfo().attack(), 0) << "nothing of the first record is left";
    EXPECT_EQ(slot->itemInfo().magicType(), 0);
}

TEST_F(ItemSlotTest, OnlyAMagicStoneOwnedShowsItsCountInTheBottomRightCorner) {
    struct Case {
        std::int32_t type;
        std::int32_t count;
        bool shown;
    };
    // The count of 3 on the other types shows that the type decides, and the stone with 0 shows
    // that the count must be above zero as well.
    const Case cases[] = {{ItemInfo::kStaff, 3, false},      {ItemInfo::kClothes, 3, false}, {ItemInfo::kHat, 3, false},
                          {ItemInfo::kHair, 3, false},       {ItemInfo::kMagicStone, 0, false},
                          {ItemInfo::kMagicStone, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " x" + std::to_string(c.count));
        auto slot = CustomUIButton::initWithBoostItem(item(c.type, 199, c.count), kSlot, {});
        slot->resetCountView();
        const Label* count = slot->countLabel();
        // A label that was never created counts as not shown, just like a hidden one.
        EXPECT_EQ(count != nullptr && !count->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_EQ(count->text(), "7");
            // Works out to x 55 and y 47: the 2-point gap is on the right, while the bottom edge
            // lies on the slot's own.
            EXPECT_EQ(count->frame(), (Rect{64 - 7 - 2, 64 - 17, 7, 17})) << "sized to the text, 2 points from the edge";
            EXPECT_EQ(count->font().size, CustomUIButton::kCountFontSize);
        }
    }
}

TEST_F(ItemSlotTest, AReusedSlotShowsTheNewCountAndNoneOnceTheStackIsUsedUp) {
    auto slot = CustomUIButton::initWithBoostItem(item(ItemInfo::kMagicStone, 199, 5), kSlot, {});
    slot->resetCountView();
    // setItemInfo() comes first, since resetCountView() takes its number from the record held at
    // that moment.
    slot->setItemInfo(item(ItemInfo::kMagicStone, 199, 12));
    slot->resetCountView();
    EXPECT_EQ(slot->countLabel()->text(), "12");
    EXPECT_EQ(slot->countLabel()->frame().size.width, 14) << "widened for the second digit, not cut";
    // The right edge stays at 64 - 2 = 62, so the wider label grows to the left, from x 55 to x
    // 48.
    EXPECT_EQ(slot->countLabel()->frame().maxX(), 62);

    slot->setItemInfo(item(ItemInfo::kMagicStone, 199, 0));
    slot->resetCountView();
    EXPECT_TRUE(slot->countLabel()->isHidden()) << "no stale number for a stack that is gone";
    slot->setItemInfo(item(ItemInfo::kHat, 61, 4));
    slot->resetCountView();
    EXPECT_TRUE(slot->countLabel()->isHidden()) << "nor for a hat in the reused slot";
}

TEST_F(ItemSlotTest, TheCoverFollowsShowFullAndTheGridsWish) {
    // A spell's slot is covered from the start until the grid takes the cover off.
    auto spell = CustomUIButton::initWithBoostItem(item(0, 1), kSlot, {});
    ASSERT_NE(spell->disableView(), nullptr);
    EXPECT_EQ(spell->disableView()->superview(), spell.get());
    EXPECT_FALSE(spell->disableView()->isHidden());
    // An inset of 7 on both sides leaves 64 - 14 = 50 points.
    EXPECT_EQ(spell->disableView()->frame(), (Rect{7, 7, 50, 50}));
    EXPECT_FLOAT_EQ(spell->disableView()->alpha(), 0.4f);
    EXPECT_FALSE(spell->disableView()->isUserInteractionEnabled()) << "touches reach the slot";
    spell->addDisableImage(false);
    // The cover is detached but disableView() still returns it, so the slot has to keep it alive
    // for the next addDisableImage(true).
    EXPECT_EQ(spell->disableView()->superview(), nullptr);
    EXPECT_FALSE(spell->customDisable());
    spell->addDisableImage(true);
    EXPECT_EQ(spell->subviews().back().get(), spell->disableView()) << "back on top of everything";

    // A slot made to show in full never shows its cover, even when the grid asks for it.
    auto full = loaded(item(ItemInfo::kHat, 61), true);
    // The grid's wish and showFull are kept apart: the cover is attached and customDisable() turns
    // true, yet the view stays hidden.
    full->addDisableImage(true);
    EXPECT_EQ(full->disableView()->superview(), full.get());
    EXPECT_TRUE(full->disableView()->isHidden());
    EXPECT_TRUE(full->customDisable());
}

TEST_F(ItemSlotTest, WhatTheGridSetsBeforeThePictureArrivesStillHolds) {
    auto slot = CustomUIButton::initWithFrame(kSlot, item(ItemInfo::kClothes, 33), false, {});
    // Nothing has pumped yet, so these three calls land before the picture, and its arrival must
    // not reset them.
    slot->setSelectedState(true);
    slot->setCheckedState(true);
    slot->addDisableImage(false);
    EXPECT_TRUE(slot->isSelecting());
    EXPECT_TRUE(slot->isSelected()) << "the button's own selected state too";
    ASSERT_TRUE(tavix::testing::pumpUntil([&] { return slot->isLoaded(); }));

    EXPECT_FALSE(slot->selectView()->isHidden());
    EXPECT_EQ(slot->contentView()->borderWidth(), CustomUIButton::kCheckedBorder);
    EXPECT_EQ(slot->disableView()->superview(), nullptr) << "the cover the grid took off stays off";
    // Back to front: frame (the button's background), picture, overlay, cover, count.
    EXPECT_EQ(slot->subviews().front().get(), slot->contentView());
    EXPECT_EQ(slot->subviews()[1].get(), slot->selectView());
}

TEST_F(ItemSlotTest, TheDownloadedPictureSitsInsetWithRoundedCorners) {
    // One record per lookup: the hat's picture comes from getItemObject(), the magic stone's from
    // getMagic().
    const struct {
        ItemInfo record;
        std::string picture;
    } cases[] = {
        {item(ItemInfo::kHat, 61), GameResources::getItemObject(61)},
        {item(ItemInfo::kMagicStone, 203, 2), GameResources::getMagic(203)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // If the lookup fell back, the name comparison below could match on the fallback and prove
        // nothing about the download.
        ASSERT_NE(c.picture, ResourceCache::kFallback) << "the stand-in's picture is among the downloads";
        auto slot = loaded(c.record);
        const ImageView* picture = slot->contentView();
        EXPECT_EQ(picture->frame(), (Rect{7, 7, 50, 50}));
        EXPECT_EQ(picture->cornerRadius(), CustomUIButton::kPictureRadius);
        EXPECT_TRUE(picture->clipsToBounds());
        ASSERT_NE(picture->image().texture(), nullptr);
        EXPECT_EQ(picture->image().texture()->name(), c.picture);
        EXPECT_TRUE(slot->selectView()->isHidden());
        EXPECT_EQ(slot->selectView()->frame(), kSlot);
    }
    // No resetCountView() here: loading alone has to bring up the count.
    EXPECT_EQ(loaded(item(ItemInfo::kMagicStone, 203, 2))->countLabel()->text(), "2");
}

TEST_F(ItemSlotTest, CheckingPopsTheSlotAndFramesThePictureUncheckingSquaresIt) {
    auto slot = loaded(item(ItemInfo::kHat, 61));
    // Unchecking is not skipped as a no-op: it takes the loaded picture's corners from
    // kPictureRadius to 0.
    slot->setCheckedState(false);
    EXPECT_EQ(slot->contentView()->cornerRadius(), 0) << "also on a slot never checked";
    EXPECT_EQ(slot->contentView()->borderWidth(), 0);

    slot->setCheckedState(true);
    EXPECT_TRUE(slot->isChecking());
    EXPECT_EQ(slot->contentView()->borderColor(), CustomUIButton::kCheckedColour);
    EXPECT_EQ(slot->contentView()->cornerRadius(), CustomUIButton::kCoverRadius);
    // Read before settle(), while the transform still holds the enlarged scale; afterwards it is
    // back at 1.
    EXPECT_FLOAT_EQ(slot->transform().scaleX, CustomUIButton::kPop) << "popping out";
    settle();
    EXPECT_FLOAT_EQ(slot->transform().scaleX, 1) << "and back";

    slot->setCheckedState(false);
    EXPECT_EQ(slot->contentView()->borderWidth(), 0);
    EXPECT_EQ(slot->contentView()->borderColor(), CustomUIButton::kUncheckedColour);
}

TEST_F(ItemSlotTest, AReadyPictureIsCentredAtHalfItsSize) {
    auto slot = CustomUIButton::initWithFrame(kSlot, true, solidPicture(60, 40, {200, 40, 40, 255}), {});
    // 60 x 40 pixels become 30 x 20 points, centred at (64 - 30) / 2 = 17 and (64 - 20) / 2 = 22.
    // No pumping is needed, as the picture is handed in ready.
    EXPECT_EQ(slot->contentView()->frame(), (Rect{17, 22, 30, 20}));
    EXPECT_TRUE(slot->disableView()->isHidden());
    EXPECT_TRUE(slot->selectView()->isHidden());
    slot->setSelectedState(true);
    EXPECT_FALSE(slot->selectView()->isHidden());
    slot->setSelectedState(false);
    EXPECT_TRUE(slot->selectView()->isHidden());
}

TEST_F(ItemSlotTest, ASlotGoneBeforeItsPictureArrivesIsLeftAlone) {
    // The returned shared_ptr is a temporary that dies with this statement, so expiry proves that
    // the pending read does not keep the slot alive.
    std::weak_ptr<CustomUIButton> gone = CustomUIButton::initWithFrame(kSlot, item(ItemInfo::kHat, 61), false, {});
    EXPECT_TRUE(gone.expired());
    // The picture reaches the texture cache in the same main-thread step that finds no slot.
    const std::string path = GameController::resourceImagePath(GameResources::getItemObject(61))->string();
    // Waiting for the cache entry makes sure the delivery really ran without its slot, rather than
    // the test ending before it.
    EXPECT_TRUE(tavix::testing::pumpUntil([&] { return TextureCache::cachedImage(path, kItemPicturePixels) != nullptr; }));
}

TEST_F(ItemSlotTest, ARoundedViewIsACircleAboutItsOldCentre) {
    View view(Rect(10, 20, 40, 30));  // centre (30, 35)
    CustomUIButton::setRoundedView(view, 16);
    // Half of 16 off the centre gives 30 - 8 = 22 and 35 - 8 = 27, and the same 8 as corner radius
    // makes the square a circle.
    EXPECT_EQ(view.frame(), Rect(22, 27, 16, 16));
    EXPECT_FLOAT_EQ(view.cornerRadius(), 8);
}

}  // namespace
}  // namespace tavix::views::test
