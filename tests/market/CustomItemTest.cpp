// The item cell: an empty cell, the picture's inset, the ring and the tap that names the index.

#include "market/MarketFixture.h"

#include "market/CustomItem.h"
#include "core/resources/ResourceCache.h"
#include "platform/ui/ImageView.h"

namespace tavix::market::test {
namespace {

// Builds item cells directly, presses their buttons and inspects the views inside them. The item
// id decides what a cell gets: kEmpty leaves it without picture or working button, a real id gives
// both. The ring is created on first use and afterwards only hidden or shown.
class CustomItemTest : public MarketTest {};

TEST_F(CustomItemTest, AnEmptyCellShowsTheFrameOnlyAndTakesNoTaps) {
    int taps = 0;
    CustomItem empty("i_ncuu_khung_vat_pham.png", "", CustomItem::kEmpty, 5, 70, {}, [&](platform::ui::Button&) { ++taps; });
    EXPECT_EQ(empty.imgItem(), nullptr);
    EXPECT_FALSE(empty.btnItem()->isEnabled());
    EXPECT_EQ(empty.btnItem()->tag(), 0) << "its index is not recorded";
    press(*empty.btnItem());
    EXPECT_EQ(taps, 0);
    empty.removeAroundEffect();  // never shown: nothing happens
    EXPECT_EQ(empty.aroundImg(), nullptr);
}

TEST_F(CustomItemTest, ACellInsetsItsPictureTenPointsAndRingsOnce) {
    // Starts at -1, so the 7 seen later can only come from the tag of the pressed button.
    int tapped = -1;
    CustomItem cell("i_ncuu_khung_vat_pham.png", ResourceCache::kFallback, 501, 7, 70, {},
                    [&](platform::ui::Button& sender) { tapped = sender.tag(); });
    ASSERT_NE(cell.imgItem(), nullptr);
    // 70 less 10 on either side leaves 50.
    EXPECT_EQ(cell.imgItem()->frame(), platform::Rect(10, 10, 50, 50));
    EXPECT_FALSE(cell.imgItem()->isUserInteractionEnabled());
    press(*cell.btnItem());
    EXPECT_EQ(tapped, 7);
    cell.setAroundEffect();
    cell.setAroundEffect();
    std::size_t rings = 0;
    // Adds 1 for a subview that is the ring, so a second setAroundEffect must not attach it again.
    for (const auto& sub : cell.subviews()) rings += sub.get() == cell.aroundImg();
    EXPECT_EQ(rings, 1u);
    EXPECT_EQ(cell.aroundImg()->frame(), platform::Rect(0, 0, 70, 70));
    cell.removeAroundEffect();
    EXPECT_TRUE(cell.aroundImg()->isHidden());
    cell.setAroundEffect();
    EXPECT_FALSE(cell.aroundImg()->isHidden());
}

}  // namespace
}  // namespace tavix::market::test
