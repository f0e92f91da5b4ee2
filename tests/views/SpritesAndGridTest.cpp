// The engine-side common views against a small bundle of their own (layout table, pictures and
// sheets of known sizes): the scroll bars' mapping, the sheet animation's frames, the layout
// sprite; the recycling grid's bookkeeping, and the cells of a long list that only its rows in
// view have.

#include "ViewsFixture.h"

#include "platform/engine/Director.h"
#include "platform/engine/MutableTexture.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Sprite.h"
#include "views/LayoutSprites.h"
#include "views/RecyclingCells.h"
#include "views/SUIScrollView.h"
#include "views/ScrollBar.h"
#include "views/Widgets.h"

#include <filesystem>
#include <fstream>

namespace tavix::views::test {
namespace {

using namespace platform;
using namespace platform::ui;

// Pixel sizes of the pictures of the small bundle.
constexpr int kLineWidth = 480, kLineHeight = 16;        // horizontal track: 240 points
constexpr int kTrackWidth = 20, kTrackHeight = 200;      // vertical track: 100 points
// Twelve coins take the numbering past nine, so their names need the leading zero; nine stars keep
// to one digit.
constexpr int kCoinFrames = 12, kStarFrames = 9;

// Each test gets a freshly written bundle with pictures of known size, so the expected positions
// below can be worked out by hand from the constants above and the layout table in SetUp.
class SpritesTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folder, and
        // the removal below clears what an earlier run with the same id may have left.
        bundle_ = std::filesystem::path(::testing::TempDir()) / ("views-bundle-" + std::to_string(::getpid()));
        std::filesystem::remove_all(bundle_);
        std::filesystem::create_directories(bundle_);
        picture("line.png", kLineWidth, kLineHeight);
        picture("knob.png", 48, 24);
        picture("vline.png", kTrackWidth, kTrackHeight);
        picture("vknob.png", 20, 20);
        sheet("coins", "coin_", kCoinFrames, true);
        sheet("stars", "star_", kStarFrames, false);
        // The stream is a temporary that closes at the end of this statement, so the list is
        // complete on disk before the bundle is switched. STARS and LOOSE_PLATE have no position
        // on purpose: the tests expect (0, 0) for them.
        std::ofstream(bundle_ / "ResourcesList.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>SCROLLBAR_LINE</key><dict><key>Image</key><string>line.png</string>
  <key>iPhonePosition</key><dict><key>x</key><integer>240</integer><key>y</key><integer>39</integer></dict></dict>
<key>SCROLLBAR_BAR</key><dict><key>Image</key><string>knob.png</string>
  <key>iPhonePosition</key><dict><key>x</key><integer>123</integer><key>y</key><integer>39</integer></dict></dict>
<key>SHOP_SPELL_SCROLLBAR_LINE</key><dict><key>Image</key><string>vline.png</string></dict>
<key>SHOP_SPELL_SCROLLBAR_BAR</key><dict><key>Image</key><string>vknob.png</string></dict>
<key>COINS</key><dict><key>SpritePlist</key><string>coins.plist</string><key>SpriteSheet</key><string>coins.png</string>
  <key>SpriteItemName</key><string>coin_%@.png</string><key>SpriteFirstItemName</key><string>coin_01.png</string>
  <key>iPhonePosition</key><dict><key>x</key><integer>100</integer><key>y</key><integer>50</integer></dict></dict>
<key>STARS</key><dict><key>SpritePlist</key><string>stars.plist</string><key>SpriteSheet</key><string>stars.png</string>
  <key>SpriteItemName</key><string>star_%d.png</string><key>SpriteFirstItemName</key><string>star_1.png</string></dict>
<key>PLATE</key><dict><key>Image</key><string>knob.png</string>
  <key>iPhonePosition</key><dict><key>x</key><integer>30</integer><key>y</key><integer>40</integer></dict></dict>
<key>LOOSE_PLATE</key><dict><key>Image</key><string>knob.png</string></dict>
</dict></plist>
)";
        // The switch comes before the sheets are loaded, because they are asked for by bare file
        // name. The frame cache is emptied first, so frames of an earlier bundle cannot stand in
        // for these.
        Paths::setBundle(bundle_);
        GameResources::reset();
        SpriteFrameCache::removeAllSpriteFrames();
        // A fatal failure in SetUp keeps the test body from running, so the tests may take both
        // sheets as loaded.
        ASSERT_TRUE(SpriteFrameCache::addSpriteFramesWithFile("coins.plist"));
        ASSERT_TRUE(SpriteFrameCache::addSpriteFramesWithFile("stars.plist"));
    }
    void TearDown() override {
        SpriteFrameCache::removeAllSpriteFrames();
        ViewsTest::TearDown();
        std::filesystem::remove_all(bundle_);
    }

    // The pictures are one flat colour, since the tests that use them look at sizes and positions
    // and not at pixels. A failed ASSERT returns from this helper alone; SetUp goes on, but the
    // test body is then not run.
    void picture(const std::string& name, int width, int height) {
        auto texture = RenderTexture::create(width, height);
        texture->beginWithClear({90, 120, 200, 255});
        texture->end();
        ASSERT_TRUE(texture->saveToFile((bundle_ / name).string()));
    }
    // A sheet of `count` frames of 10 x 10 pixels in one row, named prefix + 1 ... or 01 ...
    void sheet(const std::string& name, const std::string& prefix, int count, bool twoDigits) {
        picture(name + ".png", 10 * count, 10);
        std::ofstream plist(bundle_ / (name + ".plist"));
        plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>image</key><string>"
              << name << ".png</string><key>frames</key><dict>";
        for (int i = 1; i <= count; ++i) {
            // With two digits, 9 becomes "09" and 10 stays "10". The names must agree with the
            // SpriteItemName patterns in the layout table, or the animation finds no frames.
            const std::string number = twoDigits && i < 10 ? "0" + std::to_string(i) : std::to_string(i);
            // Each frame is written as x, y, width, height. Frame 12 starts at x 110, the last 10
            // pixels of a sheet 120 wide.
            plist << "<key>" << prefix << number << ".png</key><array><integer>" << 10 * (i - 1)
                  << "</integer><integer>0</integer><integer>10</integer><integer>10</integer></array>";
        }
        plist << "</dict></dict></plist>\n";
    }

    std::filesystem::path bundle_;
};

// The bar takes its track and knob from the two SCROLLBAR entries of the layout table, so changing
// line.png, knob.png or their positions changes each number here.
TEST_F(SpritesTest, TheHorizontalBarHoldsItsKnobOnTheTrack) {
    ScrollBar bar;
    // A 240-point track at x 240: the knob travels 240 - 48 points from x 240 / 2 + 3.
    EXPECT_EQ(bar.moveDistance(), 192);
    EXPECT_EQ(bar.startXBar(), 123);
    bar.setBar(100);
    EXPECT_EQ(bar.bar()->getPosition(), (Point{123, 39})) << "no distance set yet: the start, not a division by 0";
    bar.setMapDistance(400);
    // The offset is scaled from the map distance to the travel: 200 of 400 is half of 192, and 123
    // + 96 = 219. Offsets outside 0 to 400 stop at the ends, 123 and 123 + 192 = 315.
    const std::pair<int, float> cases[] = {{-50, 123}, {0, 123}, {200, 219}, {400, 315}, {900, 315}};
    for (const auto& [offset, x] : cases) {
        bar.setBar(offset);
        EXPECT_EQ(bar.bar()->getPosition(), (Point{x, 39})) << offset;
    }
}

TEST_F(SpritesTest, TheVerticalBarGlidesDownAndGrows) {
    auto bar = std::make_shared<VerticalScrollBar>();
    // The knob moves by an animation, which needs the bar to be in the running scene; the
    // horizontal bar above is placed at once and needs none.
    scene->addChild(bar);
    // A 100-point track: the knob runs from y 50 down to y -50.
    EXPECT_EQ(bar->moveDistance(), 100);
    EXPECT_EQ(bar->startXBar(), 50);
    bar->setMapDistance(200);
    bar->setZeroLocation(20);
    // The zero location is taken off first: offset 120 is 100 of 200, half of the 100-point
    // travel, so y is 50 - 50 = 0. Offset 0 lies before the zero location and stays at the top,
    // and 500 stays at the bottom.
    const std::pair<int, float> cases[] = {{20, 50}, {0, 50}, {120, 0}, {220, -50}, {500, -50}};
    for (const auto& [offset, y] : cases) {
        bar->setBar(offset);
        EXPECT_EQ(bar->queuedMoves(), 0u) << "a queued glide starts at once";
        frames(8);  // 0.1 s and a little
        EXPECT_NEAR(bar->bar()->getPosition().y, y, 0.01) << offset;
    }
    // No frame runs between this call and the check, so the knob has to be placed directly and not
    // by a glide. The fraction is dropped: 12.7 gives 12.
    bar->updatePos(12.7f);
    EXPECT_EQ(bar->bar()->getPosition(), (Point{0, 12}));
    bar->makeBigger();
    EXPECT_FLOAT_EQ(bar->moveDistance(), 140) << "1.4 times the former track";
    // The start is now minus half of the new distance, -140 / 2, where before the growth it was
    // plus half, 100 / 2.
    EXPECT_FLOAT_EQ(bar->startXBar(), -70);
    EXPECT_EQ(bar->bar()->getPosition(), (Point{0, 59.75f}));
}

TEST_F(SpritesTest, SheetFramesAreNamedByTheirCount) {
    struct Case {
        const char* format;
        int count;
        bool reverse;
        std::vector<std::string> names;
    };
    // "%d" gives the bare number and "%@" pads it to two digits. Reversing appends the same names
    // backwards, so 9 frames give 18 names with the last one twice in a row. A format without a
    // placeholder still gives one name for each count.
    const Case cases[] = {
        {"star_%d.png", 3, false, {"star_1.png", "star_2.png", "star_3.png"}},
        {"s%d", 9, true, {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s9", "s8", "s7", "s6", "s5", "s4", "s3", "s2", "s1"}},
        {"c%@", 10, false, {"c01", "c02", "c03", "c04", "c05", "c06", "c07", "c08", "c09", "c10"}},
        {"fixed.png", 2, false, {"fixed.png", "fixed.png"}},
        {"%s %d", 1, false, {"1 %d"}},  // one placeholder is filled, the rest stays text
    };
    for (const auto& c : cases) EXPECT_EQ(SpriteSheetView::frameNames(c.format, c.count, c.reverse), c.names) << c.format;
}

TEST_F(SpritesTest, ASheetAnimationPlaysItsFramesThenGoes) {
    // The frame time is 0.05 s, the first flag adds the way back, and the 1 is how many times it
    // plays.
    auto coins = std::make_shared<SpriteSheetView>("COINS", 0.05f, true, 1, true);
    ASSERT_EQ(coins->walkAnimFrames().size(), 2u * kCoinFrames) << "there and back";
    EXPECT_EQ(coins->walkAnimFrames().front()->name, "coin_01.png");
    // Index 12 is the first frame of the way back. It repeats coin_12, which index 11 has already
    // shown.
    EXPECT_EQ(coins->walkAnimFrames()[kCoinFrames]->name, "coin_12.png");
    EXPECT_EQ(coins->starSprite()->getPosition(), (Point{100, 50}));
    EXPECT_EQ(coins->starSprite()->getScale(), 0.5f);
    scene->addChild(coins);
    // That is 60 * 24 * 5 / 100 = 72 frames at 60 a second, or 1.2 s, and ten more so that the
    // removal at the end has happened too.
    frames(60 * 24 * 5 / 100 + 10);  // 24 frames of 0.05 s
    // The test's own shared pointer keeps the view alive after the scene has let go of it, so it
    // can still be asked.
    EXPECT_EQ(coins->getParent(), nullptr) << "played once, then it takes itself away";
    EXPECT_FALSE(coins->isVisible());

    auto stars = std::make_shared<SpriteSheetView>("STARS", 0.1f, false, 0, false);
    EXPECT_EQ(stars->walkAnimFrames().size(), std::size_t(kStarFrames));
    EXPECT_EQ(stars->starSprite()->getPosition(), (Point{0, 0}));
    scene->addChild(stars);
    // One round of nine frames at 0.1 s takes 0.9 s; 200 frames are about 3.3 s, long enough for
    // more than three rounds.
    frames(200);
    EXPECT_EQ(stars->getParent(), scene.get()) << "times 0 plays forever";

    auto missing = std::make_shared<SpriteSheetView>("NO_SUCH_SHEET", 0.1f, false, 0, true);
    EXPECT_TRUE(missing->walkAnimFrames().empty()) << "nothing to play, and nothing fails";
}

TEST_F(SpritesTest, ALayoutSpriteShowsAtHalfScaleAtItsPosition) {
    auto plate = CustomSprite::initWithResources("PLATE", "Go", 12, Color3B{255, 0, 0});
    EXPECT_EQ(plate->getScale(), 0.5f);
    EXPECT_EQ(plate->getAnchorPoint(), (Point{1, 1}));
    EXPECT_EQ(plate->getContentSize(), (Size{24, 12})) << "half of 48 x 24 pixels";
    EXPECT_EQ(plate->getPosition(), (Point{30, 40}));
    EXPECT_EQ(plate->getResName(), "PLATE");
    // This must be an ASSERT, because the lines after it go through the pointer.
    ASSERT_NE(plate->textInside(), nullptr);
    EXPECT_EQ(plate->textInside()->getPosition().x, 22);
    plate->setText("Stop");
    EXPECT_EQ(plate->textInside()->getString(), "Stop");
    EXPECT_EQ(CustomSprite::initWithResources("LOOSE_PLATE")->getPosition(), (Point{0, 0})) << "no position: (0, 0)";
}

// A picture redrawn at another size keeps its top on top, stretched over the new size, at two
// pixels a point; a size below a pixel gives nothing.
TEST_F(SpritesTest, APictureRedrawnAtAnotherSizeIsStretchedUpright) {
    // Red fills pixel rows 0 and 1 and blue rows 2 and 3, so a picture turned upside down on the
    // way would show blue on top.
    auto halves = MutableTexture::create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) halves->setPixelAt(x, y, y < 2 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255});
    const Image picture = Image::fromTexture(halves->texture());
    ASSERT_EQ(picture.size(), (Size{2, 2}));
    const Image redrawn = redrawnPicture(picture, {40, 20});
    ASSERT_FALSE(redrawn.empty());
    EXPECT_EQ(redrawn.size(), (Size{40, 20}));
    ASSERT_NE(redrawn.texture(), nullptr);
    EXPECT_EQ(redrawn.texture()->pixelWidth(), 80);
    // At two pixels a point, 0.2 points are 0.4 pixels, less than one whole pixel. The next line
    // checks that an empty source gives an empty picture as well.
    EXPECT_TRUE(redrawnPicture(picture, {0.2f, 20}).empty());
    EXPECT_TRUE(redrawnPicture(Image(), {40, 20}).empty());

    auto shown = make<ImageView>(Rect(100, 100, 40, 20));
    shown->setImage(redrawn);
    gl().addSubview(shown);
    const auto path = std::filesystem::path(::testing::TempDir()) / "redrawn.png";
    // The screenshot holds what has been drawn, so a frame is drawn after the view is added and
    // before the picture is saved.
    Director::instance().drawFrame();
    ASSERT_TRUE(Director::instance().saveScreenshot(path.string()));
    shown->removeFromSuperview();
    const auto screen = MutableTexture::createFromImage(path.string());
    ASSERT_NE(screen, nullptr);
    // The view covers x 100 to 140 and y 100 to 120. The samples lie near both sides and in the
    // middle, and y 103 and 116 keep clear of the seam at 110, where stretching may blend the
    // colours.
    for (const int x : {102, 120, 137}) {
        EXPECT_EQ(screen->pixelAt(x, 103), (Color4B{255, 0, 0, 255})) << "top, at x " << x;
        EXPECT_EQ(screen->pixelAt(x, 116), (Color4B{0, 0, 255, 255})) << "bottom, at x " << x;
    }
}

// ---- the grid

class FillingDelegate : public SUISCrollViewDelegate {
public:
    std::int32_t itemCount() override { return count; }
    // The tag tells which item a view was last filled with, and the count tells how often the grid
    // asked. A view that was moved but not refilled keeps its old tag.
    void setItemInfo(const ItemInfo& item, View& cell) override {
        cell.setTag(item.itemId());
        ++fills;
    }
    std::int32_t count = 0;
    int fills = 0;
};

class GridTest : public ViewsTest {
protected:
    // Nine cells (three rows of three) of 60 points over a list of `count` items, ids 0 up.
    SUIScrollView& grid(int count) {
        delegate.count = count;
        cells.clear();
        for (int i = 0; i < 9; ++i) cells.push_back(make<View>(Rect{0, 0, 50, 50}));
        // Cells of 60 points, three to a row, in a view 120 high: two rows fit, and the third row
        // of the pool covers the row that is partly in view during a scroll.
        grid_ = make<SUIScrollView>(Rect{0, 0, 180, 120}, 60, 3, cells, &delegate);
        std::vector<ItemInfo> items(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) items[std::size_t(i)].setItemId(i);
        grid_->setItemList(std::move(items));
        // Giving the list fills the pool already. The count goes back to 0 so that the tests see
        // just the fills their own scrolling causes.
        delegate.fills = 0;
        // The next call replaces grid_, so a reference kept from an earlier call must not be used
        // after it.
        return *grid_;
    }
    // The pool views in display order, by their index among the views given.
    std::vector<int> order() const {
        // A view that is not one of those handed over would come out as 9, one past the last
        // index, and fail the comparison.
        std::vector<int> out;
        for (const auto& view : grid_->drawingItem())
            out.push_back(int(std::find(cells.begin(), cells.end(), view) - cells.begin()));
        return out;
    }
    // The grid is given a plain pointer to the delegate. Members are destroyed in reverse order,
    // so grid_ goes before the delegate it points to; keep the delegate declared first.
    FillingDelegate delegate;
    std::vector<std::shared_ptr<View>> cells;
    std::shared_ptr<SUIScrollView> grid_;
};

TEST_F(GridTest, ContentHasOneRowPerStartedRowAndAtLeastOne) {
    // Seven items start a third row, 3 * 60 = 180, while six fill exactly two. An empty list keeps
    // the height of one row.
    const std::pair<int, float> cases[] = {{7, 180}, {6, 120}, {1, 60}, {0, 60}};
    for (const auto& [count, height] : cases) EXPECT_EQ(grid(count).contentSize(), (Size{180, height})) << count;
    EXPECT_EQ(grid(20).centreOf(4), (Point{90, 90}));
    EXPECT_EQ(cells[4]->center(), (Point{90, 90})) << "each view starts at its own item's cell";
    EXPECT_EQ(cells[8]->tag(), 8) << "a new list fills the pool from item 0";
    std::vector<std::shared_ptr<View>> four;
    for (int i = 0; i < 4; ++i) four.push_back(make<View>(Rect{0, 0, 50, 50}));
    // Item 3 is in row 1, column 1. The exact centre would be 61 + 30.5 = 91.5, and the grid gives
    // 91.
    EXPECT_EQ(make<SUIScrollView>(Rect{0, 0, 122, 122}, 61, 2, four, &delegate)->centreOf(3), (Point{91, 91}))
        << "half a cell drops its half point";
}

// Three rows of three views; scrolling moves whole rows of views to the other edge.
TEST_F(GridTest, ScrollingByRowsMovesViewsToTheOtherEdge) {
    auto& list = grid(20);
    list.setContentOffset({0, 59});
    EXPECT_EQ(delegate.fills, 0) << "within the first row";
    list.setContentOffset({0, 60});
    EXPECT_EQ(list.nowRow(), 1);
    // Row 0 has left the view, so its views 0 to 2 go to the end of the order, where they serve
    // row 3.
    EXPECT_EQ(order(), (std::vector<int>{3, 4, 5, 6, 7, 8, 0, 1, 2}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(cells[std::size_t(k)]->tag(), 9 + k) << "the top row's views show items 9 to 11";
        EXPECT_EQ(cells[std::size_t(k)]->center(), list.centreOf(9 + k));
    }
    // Back up one row: the bottom row's views show the first items again, where they started.
    list.setContentOffset({0, 0});
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(cells[0]->tag(), 0);
    EXPECT_EQ(cells[0]->center(), list.centreOf(0));

    // At the end of a list of 10: only the view with an item to show is refilled and moved.
    auto& short_ = grid(10);
    short_.setContentOffset({0, 60});
    EXPECT_EQ(delegate.fills, 1);
    EXPECT_EQ(cells[0]->tag(), 9);
    EXPECT_EQ(cells[1]->center(), short_.centreOf(1)) << "no item for it: it stays where it was";
    EXPECT_EQ(order(), (std::vector<int>{3, 4, 5, 6, 7, 8, 0, 1, 2})) << "the others still move round";
}

TEST_F(GridTest, ABounceAboveTheTopFillsNothingAboveTheFirstItem) {
    auto& list = grid(20);
    // The row is cut towards zero and not rounded down: -59 / 60 gives 0, where rounding down
    // would give -1 and move the views a whole row too early.
    list.setContentOffset({0, -59});
    EXPECT_EQ(list.nowRow(), 0) << "less than a cell above: still the top row";
    list.setContentOffset({0, -60});
    EXPECT_EQ(list.nowRow(), -1);
    EXPECT_EQ(delegate.fills, 0) << "items above the first are never filled";
    // The bottom row's views still move to the front, for the row above the first item. Nothing is
    // filled for it, but the order has to follow the row so that scrolling back finds the right
    // views.
    EXPECT_EQ(order(), (std::vector<int>{6, 7, 8, 0, 1, 2, 3, 4, 5}));
}

// A fling past more rows than the pool holds refills every view from the new top row.
TEST_F(GridTest, AFlingPastThePoolRefillsItFromTheNewTopRow) {
    auto& list = grid(35);
    // 600 / 60 = 10 rows, so the top item is 10 * 3 = 30. The nine views would reach item 38, but
    // the list ends at 34. The pool is not turned here: view k takes item 30 + k.
    list.setContentOffset({0, 600});
    EXPECT_EQ(list.nowRow(), 10);
    EXPECT_EQ(delegate.fills, 5) << "items 30 to 34";
    for (int k = 0; k < 5; ++k) EXPECT_EQ(cells[std::size_t(k)]->tag(), 30 + k);
    list.setContentOffset({0, 0});
    EXPECT_EQ(delegate.fills, 5 + 9);
    EXPECT_EQ(cells[0]->tag(), 0);
}

// A list of 20 items, three a row, in a view two rows high: cells for three rows only, each
// placed and filled with the item it shows, passed on row by row as the list scrolls, hidden
// where the list has no item; the same on a paged grid that scrolls sideways.
TEST_F(GridTest, ALongListHasCellsForTheRowsInViewOnlyAndPassesThemOnAsItScrolls) {
    for (const bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "pages side by side" : "rows one below another");
        auto grid = make<ScrollView>(Rect{0, 0, 180, 120});
        // Twenty items at three a row start seven rows, the last with two items.
        grid->setContentSize(horizontal ? Size{7 * 60, 120} : Size{180, 7 * 60});
        gl().addSubview(grid);
        int made = 0, fills = 0;
        // Direction, row step, items a row and rows in view. The pool is one row larger than the
        // view, (2 + 1) * 3 = 9 cells.
        RecyclingCells::Shape shape{horizontal, 60, 3, 2};
        RecyclingCells cells(
            *grid, shape,
            [&] {
                // The maker adds the cell to the grid itself; the fill function below both places
                // it and marks it with its item.
                ++made;
                auto cell = make<View>(Rect{0, 0, 50, 50});
                grid->addSubview(cell);
                return cell;
            },
            [&](int item, View& cell) {
                ++fills;
                cell.setTag(item);
                // Item 4 comes to (90, 90). The same formula serves both directions, because the
                // checks read tags and hidden flags and not positions.
                cell.setCenter({float(item % 3) * 60 + 30, float(item / 3) * 60 + 30});
            });
        grid->setDelegate(&cells);
        const auto offset = [&](float rows) {
            grid->setContentOffset(horizontal ? Point{rows * 60, 0} : Point{0, rows * 60});
        };
        // What each cell in view shows, item by item.
        const auto shown = [&] {
            std::vector<int> items;
            // An item that no cell holds at the moment gives null and is left out, so the result
            // is the range of items the pool covers, including the spare row.
            for (int item = 0; item < cells.count(); ++item)
                if (View* cell = cells.cellOf(item)) {
                    EXPECT_EQ(cell->tag(), item);
                    EXPECT_FALSE(cell->isHidden());
                    items.push_back(item);
                }
            return items;
        };
        const auto range = [](int from, int to) {
            std::vector<int> items;
            for (int item = from; item < to; ++item) items.push_back(item);
            return items;
        };

        cells.reload(2);
        EXPECT_EQ(made, 2) << "no more cells than items";
        // The counter runs on from the first reload: the two cells there are used again and seven
        // are added.
        cells.reload(20);
        EXPECT_EQ(made, 9) << "the two rows in view and the next";
        EXPECT_EQ(shown(), range(0, 9));
        fills = 0;
        offset(1);
        EXPECT_EQ(shown(), range(3, 12));
        EXPECT_EQ(fills, 3) << "only the row that came in";
        View* first = cells.cellOf(3);
        // At one and a half rows, parts of rows 1, 2 and 3 are in view, which are the three rows
        // the pool already holds.
        offset(1.5f);
        EXPECT_EQ(cells.cellOf(3), first) << "within a row nothing moves";
        offset(5);  // a fling: more rows than the pool
        EXPECT_EQ(shown(), range(15, 20)) << "from the new top row to the end";
        int hidden = 0;
        for (const auto& cell : cells.cells()) hidden += cell->isHidden() ? 1 : 0;
        // From row 5 the nine cells would stand for items 15 to 23. Items 15 to 19 exist, so 9 - 5
        // = 4 cells are left over and must be hidden, or they would still show old items.
        EXPECT_EQ(hidden, 4) << "the cells past the end show nothing";
        // Coming back also has to show the hidden cells again; `shown` checks that no cell in use
        // is still hidden.
        offset(0);
        EXPECT_EQ(shown(), range(0, 9));
        EXPECT_EQ(made, 9) << "no cell made anew";
        cells.reload(0);
        EXPECT_TRUE(shown().empty());
        for (const auto& cell : cells.cells()) EXPECT_TRUE(cell->isHidden());
    }
}

}  // namespace
}  // namespace tavix::views::test
