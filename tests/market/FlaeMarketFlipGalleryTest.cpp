// The flea market's flip drawn through the real renderer, headless, halfway through the turn in
// both directions, and its screenshots probed: the card and the flip picture turn in perspective,
// each with its near edge taller than its far one. The screenshots are kept as artefacts and pass
// the layout check in either language.

#include "market/MarketFixture.h"

#include "market/FlaeMarketScreen.h"

#include <cstdlib>
#include <filesystem>

namespace tavix::market::test {
namespace {

using platform::Color4B;
using platform::MutableTexture;

bool flipShotPlaceholder(Color4B c) { return c.r > 240 && c.g < 20 && c.b > 240; }  // the missing-picture magenta

bool flipShotDiffers(Color4B a, Color4B b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24; }

// Where one picture differs from another: the columns it reaches and the rows it covers in each.
struct FlipCoverage {
    int left = -1, right = -1;
    int height(const MutableTexture& with, const MutableTexture& without, int x) const {
        int top = -1, bottom = -1;
        for (int y = 0; y < with.pixelHeight(); ++y)
            if (flipShotDiffers(with.pixelAt(x, y), without.pixelAt(x, y))) {
                if (top < 0) top = y;
                bottom = y;
            }
        return top < 0 ? 0 : bottom - top + 1;
    }
};

FlipCoverage flipCoverage(const MutableTexture& with, const MutableTexture& without) {
    FlipCoverage c;
    for (int x = 0; x < with.pixelWidth(); ++x)
        for (int y = 0; y < with.pixelHeight(); ++y)
            if (flipShotDiffers(with.pixelAt(x, y), without.pixelAt(x, y))) {
                if (c.left < 0) c.left = x;
                c.right = x;
                break;
            }
    return c;
}

class FlaeMarketFlipGalleryTest : public MarketTest {
protected:
    // Kept among the artefacts (in the folder of the test's language) with its layout checked, or
    // a probe of a part drawn alone, neither kept nor checked.
    // Neither draws a frame first: the flip stays where the test stopped it. The pictures read
    // off the main thread are in place first.
    MutableTexture::Ptr shot(const std::string& name, bool kept) {
        EXPECT_TRUE(tavix::testing::pumpUntilPicturesShown());
        const auto path = kept ? tavix::testing::shotFolder(TAVIX_ARTEFACT_DIR) / name
                               : std::filesystem::path(::testing::TempDir()) / name;
        const bool saved = kept ? tavix::testing::saveCheckedScreenshot(path)
                                : platform::Director::instance().saveScreenshot(path.string());
        return saved ? MutableTexture::createFromImage(path.string()) : nullptr;
    }

    // Halfway through a flip: the whole screen kept, then the card and the flip picture each
    // drawn alone over what lies under them, to find where each shows.
    void probeHalfway(FlaeMarketScreen& screen, const std::string& name, bool cardNearOnTheRight) {
        SCOPED_TRACE(name);
        press(*screen.switchButton());
        ASSERT_TRUE(screen.isFlipping());
        for (int i = 0; i < 15; ++i) platform::ui::Animator::update(1.0 / 60);  // 0.25 of 0.5 s
        platform::ui::View* card = screen.card();
        platform::ui::View* flip = screen.listPanel()->subviews().back().get();
        ASSERT_NE(flip, card);
        ASSERT_TRUE(card->presentedTransform().isTurned());
        ASSERT_TRUE(flip->presentedTransform().isTurned());

        auto whole = shot(name, true);
        ASSERT_TRUE(whole);
        for (int y = 0; y < whole->pixelHeight(); y += 2)
            for (int x = 0; x < whole->pixelWidth(); x += 2)
                ASSERT_FALSE(flipShotPlaceholder(whole->pixelAt(x, y))) << "a picture is missing at " << x << ", " << y;

        flip->setHidden(true);
        auto cardAlone = shot("flip-card-alone.png", false);
        card->setHidden(true);
        auto neither = shot("flip-neither.png", false);
        flip->setHidden(false);
        auto flipAlone = shot("flip-picture-alone.png", false);
        card->setHidden(false);
        ASSERT_TRUE(cardAlone && neither && flipAlone);

        // The card turns away from the side it leaves for; the flip picture comes from the other.
        const FlipCoverage cardCover = flipCoverage(*cardAlone, *neither);
        ASSERT_GT(cardCover.right - cardCover.left, 40) << "the card shows";
        const int cardLeft = cardCover.height(*cardAlone, *neither, cardCover.left + 3);
        const int cardRight = cardCover.height(*cardAlone, *neither, cardCover.right - 3);
        const FlipCoverage flipCover = flipCoverage(*flipAlone, *neither);
        ASSERT_GT(flipCover.right - flipCover.left, 40) << "the flip picture shows";
        const int flipLeft = flipCover.height(*flipAlone, *neither, flipCover.left + 3);
        const int flipRight = flipCover.height(*flipAlone, *neither, flipCover.right - 3);
        if (cardNearOnTheRight) {
            EXPECT_GT(cardRight, cardLeft + 4) << "the card's near (right) edge is the taller";
            EXPECT_GT(flipLeft, flipRight + 4) << "the flip picture's near (left) edge is the taller";
        } else {
            EXPECT_GT(cardLeft, cardRight + 4) << "the card's near (left) edge is the taller";
            EXPECT_GT(flipRight, flipLeft + 4) << "the flip picture's near (right) edge is the taller";
        }
        settle();
        EXPECT_FALSE(screen.isFlipping());
    }
};

TEST_F(FlaeMarketFlipGalleryTest, HalfwayThroughEachFlipTheCardAndTheFlipPictureTurnInPerspective) {
    auto screen = std::make_shared<FlaeMarketScreen>();
    scene->addChild(screen);
    settle();
    ASSERT_EQ(screen->itemType(), FlaeMarketScreen::kMarketView);
    // To the own items: the card turns left (seen with +1.04/500, its right edge near), the
    // flip picture comes back from a right turn (seen with -1/500, its left edge near).
    probeHalfway(*screen, "flea-market-flip-to-my-items.png", true);
    ASSERT_EQ(screen->itemType(), FlaeMarketScreen::kMyItemsView);
    // And back: the other way round.
    probeHalfway(*screen, "flea-market-flip-to-market.png", false);
    EXPECT_EQ(screen->itemType(), FlaeMarketScreen::kMarketView);
    EXPECT_EQ(screen->card()->transform(), platform::ui::ViewTransform{});
}

}  // namespace
}  // namespace tavix::market::test
